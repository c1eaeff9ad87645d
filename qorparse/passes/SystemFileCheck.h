#pragma once

#include "qorparse/match/MatchRules.h"
#include "qorparse/session/LogDocument.h"

#include <QString>

#include <algorithm>
#include <optional>

class AnalysisSession;
struct RecordUnderTest;

// One call of bSearchSystemFile: the file as it stands (the service stream
// check may replace it) and the record it came from. It refers to the
// record's texts rather than copying them, so it lives within the call.
struct SystemFileCheck {
    enum Step { Continue, Found };

    SystemFileCheck(AnalysisSession& s, const RecordUnderTest& r, const QString& section);
    // index: the record in the section being walked.
    SystemFileCheck(AnalysisSession& s, const QString& file, const QString& service, const QString& section, int index);
    SystemFileCheck(const SystemFileCheck&) = delete;
    SystemFileCheck& operator=(const SystemFileCheck&) = delete;
    // The whole test of one base line, in the order of the rule: candidate,
    // service stream, dates, verdict, copyright.
    // nameFound: the line was picked because its name occurs in the file as
    // it stood at replacements() == nameFound; -1 when nothing is known.
    Step line(const SystemFileLine& l, int nameFound = -1);
    // How often the service stream check has replaced the file so far.
    int replacements() const { return m_replacements; }
    // Files without a backslash are never judged.
    // Asked before every line; a path's first backslash is a few units in.
    bool judged() const
    {
        const QString& f = file();
        return std::find(f.cbegin(), f.cend(), QLatin1Char('\\')) != f.cend();
    }
    const QString& file() const { return *m_file; }
    const QString& lowerFile() const { return *m_lowerFile; } // kept in step with file

    AnalysisSession& s;
    const QString& service;
    // The section's parts in the rule, settled once for all the lines.
    const bool serviceSection;
    const bool processOrModule;
    XmlNode record;
    const QString& lowerWinDir;

private:
    const QString* m_file;
    const QString* m_lowerFile;
    // The file once the service stream check has replaced it, or the
    // folded file the caller did not have.
    QString m_ownFile, m_ownLowerFile;
    int m_replacements = 0;
    // The record's copyright is empty: asked once, for the first line.
    std::optional<bool> m_noCopyright;
};
