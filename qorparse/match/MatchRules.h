#pragma once

#include "common/StringList.h"
#include "qorparse/session/LogDocument.h"

#include <QString>

class AnalysisSession;

// The per-line rules of the matchers, shared by the straight walk over a
// base and by the indexed search, which only chooses which lines to visit.

// The lines of the command-line base examined for a section, inclusive;
// empty when first > last.
struct CmdLineRange {
    int first = 0;
    int last = -1;
};
CmdLineRange cmdLineRange(const StringList& base, const QString& section);

// One SystemFile line read once: its kind, the file name it gives and where
// that file belongs.
struct SystemFileLine {
    enum Kind { ProgramFiles, SystemFolder, BareName, Other };
    Kind kind = Other;
    QString lower; // the line in lower case
    QString name;  // text after the last backslash; empty for Other
    // ProgramFiles: the line without "%programfiles%". The other kinds
    // belong under the report's Windows folder: lower-cased WinDir + lower.
    QString programFilesPlace;

    explicit SystemFileLine(const QString& line);
    QString expected(const QString& lowerWinDir) const
    {
        return kind == ProgramFiles ? programFilesPlace : (kind == Other ? QString() : lowerWinDir + lower);
    }
};

// One call of bSearchSystemFile: the file as it stands (the service stream
// check may replace it) and the record it came from.
struct SystemFileCheck {
    enum Step { Continue, Found };

    SystemFileCheck(AnalysisSession& s, const QString& file, const QString& service, const QString& section,
                    int index);
    // The whole test of one base line, in the order of the rule: candidate,
    // service stream, dates, verdict, copyright.
    Step line(const SystemFileLine& l);
    // Files without a backslash are never judged.
    bool judged() const { return file.contains(QLatin1Char('\\')); }

    AnalysisSession& s;
    QString file;
    QString lowerFile; // kept in step with file
    QString service;
    QString section;
    XmlNode record;
    QString lowerWinDir;
};
