#pragma once

#include <QHash>
#include <QString>

class TVSEData;

// The help pane's knowledge (Timer1): the word under the caret and
// the help text of the command it names. The look-up is a hash from the
// lower-case name to the first command of that name, built once from the
// catalogue (not a scan of the catalogue on every tick).
class CommandHelp {
public:
    explicit CommandHelp(const TVSEData& catalogue);

    // The word at the caret: the run of letters, digits, underscores and
    // hyphens that holds the caret (the character at utf16Index) or ends just
    // before it, cut and trimmed, lower-cased. Empty when none.
    static QString WordAt(const QString& lineText, int utf16Index);

    // Index of the command named word (lower case); -1 when none.
    int Find(const QString& word) const { return m_index.value(word, -1); }

    // The untranslated help text for word: the CaretHint text for an empty
    // word; declaration, description and (version above 0) the version line
    // for a command; the quoted word and NotInCatalogue otherwise. *command
    // receives the command's index or -1.
    QString HelpText(const QString& word, int* command) const;

private:
    const TVSEData& m_catalogue;
    QHash<QString, int> m_index;
};
