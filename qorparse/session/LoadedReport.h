#pragma once

#include "qorparse/session/LogDocument.h"

#include <QString>
#include <QStringList>

#include <array>

// The loaded report and the facts its header gives: what ReadFile and
// ValueLogs produce, read by every run of that report.
class LoadedReport {
public:
    LogDocument Document;
    XmlNode RootNode;

    QString LogVersion;
    QString ScanDate;
    QString BaseDate;
    QString BootMode;
    QString WindowsText;
    QString Architecture;
    QString WinDir;
    QString ProfileDir;
    QString SystemDrive;
    // ProfileFolders[1] .. ProfileFolders[19]; index 0 is unused.
    std::array<QString, 20> ProfileFolders;

    bool HtmLoaded = false;
    bool XmlLoaded = false;
    bool IsAdmin = false;
    bool IsWow64 = false;
    bool ConsoleSession = false;
    bool IsServerOs = false;

    // The "ID Error: " lines and refused archive members of every load, kept
    // beyond the findings pane, which a run empties.
    QStringList LoadErrors;
};
