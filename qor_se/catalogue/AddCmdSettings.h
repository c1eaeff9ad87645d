#pragma once

#include "qor_se/catalogue/Top20List.h"

#include <QString>

// What the add-command dialog keeps in the editor's settings file: the state
// of its comment box, the last command taken and the Top 20 list. Reads and
// writes ignore errors: an unreadable file gives the defaults, an
// unwritable one loses the change.
class AddCmdSettings {
public:
    bool comment = true;
    QString lastCmd; // lower-cased; "-" after OK with nothing selected
    Top20List top20;

    static AddCmdSettings Load(const QString& iniPath);

    // The dialog was closed with OK. selectedName is the command taken, or
    // empty when nothing was selected (the Top 20 list then stays as it was).
    void Accept(const QString& selectedName, bool commentTicked);
    // Writes Comment, LastCmd and, when a command was taken, the Top 20 list.
    bool Save(const QString& iniPath) const;

private:
    bool m_top20Changed = false;
};
