/*
 * Carries the dialog's settings through Load, Accept and Save. Accept changes memory only, and
 * nothing reaches the file until Save.
 */
#include "qor_se/catalogue/AddCmdSettings.h"

#include "common/IniFile.h"

namespace {
const QString kSection = QStringLiteral("AddCmd");
}

AddCmdSettings AddCmdSettings::Load(const QString& iniPath)
{
    const IniFile ini(iniPath);
    AddCmdSettings s;
    s.comment = ini.readBool(kSection, QStringLiteral("Comment"), true);
    // Lower-cased on reading, so the case in which the name was stored does not matter.
    s.lastCmd = ini.readString(kSection, QStringLiteral("LastCmd")).toLower();
    s.top20.Load(ini);
    return s;
}

void AddCmdSettings::Accept(const QString& selectedName, bool commentTicked)
{
    comment = commentTicked;
    if (selectedName.isEmpty()) {
        lastCmd = QStringLiteral("-");
        return;
    }
    lastCmd = selectedName;
    top20.Take(selectedName);
    // Save is const and leaves this set, so later saves of the same object write the list again.
    m_top20Changed = true;
}

bool AddCmdSettings::Save(const QString& iniPath) const
{
    IniFile ini(iniPath);
    if (m_top20Changed)
        top20.Save(ini);
    ini.writeBool(kSection, QStringLiteral("Comment"), comment);
    ini.writeString(kSection, QStringLiteral("LastCmd"), lastCmd);
    return ini.save(iniPath);
}
