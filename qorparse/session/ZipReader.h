#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Unpacks a report archive member by member. Each member that extracts
// cleanly is handed to onExtracted before the next is read, in archive
// order. Members that are damaged (bad CRC, unreadable), encrypted, too
// large for a plain zip, or whose stored path would leave destDir are not
// extracted and are listed in the result. Names are CP866 unless the member
// is flagged UTF-8.
struct ZipResult {
    bool opened = false;
    QString openError;
    QStringList refused; // "name: reason"
};

ZipResult extractZip(const QString& zipPath, const QString& destDir,
                     const std::function<void(const QString& extractedPath)>& onExtracted);

// The stored path made safe to join under a folder: backslashes become
// slashes; empty when it is absolute or climbs out with "..".
QString safeMemberPath(const QString& storedName);
