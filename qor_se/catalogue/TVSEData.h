#pragma once

#include "qor_se/catalogue/TQORCmdDescr.h"
#include "qor_se/catalogue/TQORCmdGroup.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// The command catalogue: groups and commands of QOR's script language in file
// order, read from Base/vse_ru.qor. Windows, the syntax check and the wizards
// address commands by their index in commands().
class TVSEData {
public:
    // The group filter tag that stands for every group.
    static constexpr qint64 kAllGroups = 0x7FFFFFFF;

    explicit TVSEData(const QString& baseFolder);

    // Empties both arrays and reads baseFolder + "vse_ru.qor"; true on success.
    bool LoadCatalogue();
    // The same for a file image in memory; fileName names it in diagnostics.
    bool LoadCatalogueData(QByteArray image, const QString& fileName);

    // Reads `count` records of a decoded body (type 1 group, 2 command, any
    // other type byte alone), appending in file order, and each record's type
    // byte to types when given; false when the body ends early, the count is
    // negative or a text holds a byte Windows-1251 leaves undefined. Records
    // read before stay.
    static bool ReadCatalogueRecords(const QByteArray& body, qint32 count, QList<TQORCmdGroup>& groups,
        QList<TQORCmdDescr>& commands, QList<quint8>* types = nullptr);

    const QList<TQORCmdGroup>& groups() const { return m_groups; }
    // Commands in catalogue order: name, kind, declaration and the rest.
    const QList<TQORCmdDescr>& commands() const { return m_commands; }

    // Index of the first command whose name equals name (lower-cased); -1 when none.
    int IndexOfCommand(const QString& name) const;

    // The text that inserts a call of command `index`: CR LF, a blank, and
    // the call, with a comment line before it when asked and there is one.
    // An index out of range gives the empty text.
    QString BuildCallText(int index, bool withComment) const;
    static QString BuildCallText(const TQORCmdDescr& command, bool withComment);

    // The comment a command gets: its comment field translated and trimmed,
    // or its translated description when that is "*".
    static QString CommentText(const TQORCmdDescr& command);

    // The add-command list: indexes of the commands in the group (kAllGroups
    // for all) whose lower-cased declaration or stored description contains
    // the trimmed, lower-cased filter text.
    QList<int> FilterCommands(qint64 groupTag, const QString& filterText) const;
    // What a list shows for a command: the declaration without its first
    // "procedure " and first "function " (case ignored).
    static QString ListEntryText(const QString& declaration);
    // List entries (text, index) of the given commands, sorted as the
    // editor's lists sort (case ignored, stable).
    QList<QPair<QString, int>> SortedListEntries(const QList<int>& indexes) const;
    // The entry the dialog preselects for LastCmd: the first entry, in list
    // order, whose lower-cased text starts with lastCmd; -1 when none or lastCmd is empty.
    static int FindLastCmdEntry(const QList<QPair<QString, int>>& entries, const QString& lastCmd);

    void ReportError(const QString& message) const;
    void setErrorReporter(std::function<void(const QString&)> reporter) { m_reporter = std::move(reporter); }

    const QString& baseFolder() const { return m_baseFolder; }

private:
    QString m_baseFolder;
    QList<TQORCmdGroup> m_groups;
    QList<TQORCmdDescr> m_commands;
    std::function<void(const QString&)> m_reporter;
};
