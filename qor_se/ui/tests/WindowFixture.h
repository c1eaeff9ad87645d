#pragma once

#include "qor_se/ui/TMain.h"

#include <QString>
#include <QTemporaryDir>

// A folder that looks like an installed editor: the program's place (its
// .ini and .loc beside it) and Base/ with the built English language file and
// a small catalogue packed for the tests. Commands, in catalogue order:
// DeleteFile (4.4), DeleteFileMask (4.0), QuarantineFile ("*" comment),
// ClearQuarantine (version 0), RegKeyDel (group 2), FileExists (kind 2),
// then Cmd01 .. Cmd22 (group 3) for the Top 20 list.
class WindowFixture {
public:
    WindowFixture();
    bool ok() const { return m_ok; }
    QString folder() const { return m_dir.path(); }
    QString iniPath() const;
    // LANG=EN plus extra arguments.
    TMainSetup setup(const QStringList& arguments = {}) const;

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
