#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Unpacks a report archive member by member. Each member that extracts
// cleanly is handed to onExtracted before the next is read, in archive
// order. Members that are damaged (bad CRC, unreadable), encrypted, too
// large for a plain zip, whose data overlaps another member's, or whose stored
// path would leave destDir are not extracted and are listed in the result; a
// refused member leaves no file behind. Names are CP866 unless the member is
// flagged UTF-8.

// What is left of one load's allowance; shared by nested archives, spent by
// every member extracted. Once spent, the remaining members are refused.
struct ZipBudget {
    std::uint64_t bytesLeft = 0;
    int membersLeft = 0;
};

struct ZipResult {
    bool opened = false;
    QString openError;
    QStringList refused; // "name: reason"
};

ZipResult extractZip(const QString& zipPath, const QString& destDir, ZipBudget& budget,
    const std::function<void(const QString& extractedPath)>& onExtracted);

// The stored path made safe to join under a folder: backslashes become
// slashes; empty when it is absolute or climbs out with "..".
QString safeMemberPath(const QString& storedName);
