#pragma once

#include "common/BaseText.h"

#include <QString>

// The per-line rules of the matchers, shared by the straight walk over a
// base and by the indexed search, which only chooses which lines to visit.

// The lines of the command-line base examined for a section, inclusive;
// empty when first > last.
struct CmdLineRange {
    int first = 0;
    int last = -1;
};
CmdLineRange cmdLineRange(const BaseText& base, const QString& section);

// One SystemFile line read once: its kind, the file name it gives and where
// that file belongs.
struct SystemFileLine {
    enum Kind { ProgramFiles, SystemFolder, BareName, Other };
    Kind kind = Other;
    QString lower; // the line in lower case
    QString name; // text after the last backslash; empty for Other
    // ProgramFiles: the line without "%programfiles%". The other kinds
    // belong under the report's Windows folder: lower-cased WinDir + lower.
    QString programFilesPlace;

    explicit SystemFileLine(const QString& line);
    // Whether a folded text holds, or is, the place the file belongs
    // (empty for Other), tested without making it: a record is tested
    // against several lines.
    bool placeIn(QStringView text, QStringView lowerWinDir) const;
    bool isPlace(QStringView text, QStringView lowerWinDir) const;
};
