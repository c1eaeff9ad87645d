#pragma once

#include "qorparse/match/MatchRules.h"
#include "qorparse/session/LogDocument.h"

#include <QString>

class AnalysisSession;
struct RecordUnderTest;

// One call of bSearchSystemFile: the file as it stands (the service stream
// check may replace it) and the record it came from.
struct SystemFileCheck {
    enum Step { Continue, Found };

    SystemFileCheck(AnalysisSession& s, const RecordUnderTest& r, const QString& section);
    // index: the record in the section being walked.
    SystemFileCheck(AnalysisSession& s, const QString& file, const QString& service, const QString& section, int index);
    // The whole test of one base line, in the order of the rule: candidate,
    // service stream, dates, verdict, copyright.
    Step line(const SystemFileLine& l);
    // Files without a backslash are never judged.
    bool judged() const { return file.contains(QLatin1Char('\\')); }

    AnalysisSession& s;
    QString file;
    QString lowerFile; // kept in step with file
    QString service;
    // The section's parts in the rule, settled once for all the lines.
    bool serviceSection = false;
    bool processOrModule = false;
    XmlNode record;
    QString lowerWinDir;
};
