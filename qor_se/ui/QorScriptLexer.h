#pragma once

#include <Qsci/qscilexercustom.h>

#include <QSet>
#include <QString>

// Highlighting of QOR scripts for the script pane: the engine's own lexer
// (qorcheck::Lexer, the one the syntax check reads) splits the text, so what
// is drawn as a string, a keyword or a comment is what the check will see.
// Catalogue commands are a second keyword set, drawn bold in gray;
// their names come from the catalogue at run time, never from this file.
//
// Styling is incremental: Scintilla asks for a range, the lexer restarts at
// the start of its first line and reads the previous line's state (0, or the
// kind of block comment still open at its end) from Scintilla's line states.
// The engine lexer skips comments and blanks; the gaps between its tokens
// are therefore scanned here for comments only.
class QorScriptLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style { Default = 0, Comment = 1, Keyword = 2, String = 3, Number = 4, Command = 5, Operator = 6 };

    explicit QorScriptLexer(QObject* parent = nullptr);

    // Lower-case names drawn in the command style.
    void setCommandNames(const QSet<QString>& names);
    const QSet<QString>& commandNames() const { return m_commands; }

    const char* language() const override { return "QOR"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;
    void styleText(int start, int end) override;

    // The styles of text (UTF-16 units) when its first line begins with
    // block-comment state `state` (0 none, 1 inside "{", 2 inside "(*").
    // lineEndStates receives the state at the end of every line of text.
    // Public for tests; styleText converts the result to bytes.
    QList<quint8> StyleChunk(const QString& text, int state, QList<int>* lineEndStates) const;

private:
    QSet<QString> m_commands;
};
