/*
 * Tests a path, command line or system file name against the bases and records the outcome in the
 * session as log lines, folders to delete, registry writes and file notes. MatchIndex picks the
 * base line, and the functions here act on it and pass its number on to Provenance. The system
 * file check carries state: line() may replace the path it is judging, so bSearchSystemFile runs
 * the first base line before it looks up the others.
 */
#include "qorparse/match/ListMatchers.h"

#include "qorparse/match/BaseRegex.h"
#include "qorparse/match/MatchIndex.h"
#include "qorparse/match/MatchRules.h"
#include "qorparse/match/MatchText.h"
#include "qorparse/match/PathNormalisation.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/PassError.h"
#include "qorparse/session/ReportDate.h"


bool bSearchRegExp(const QString& text, const QString& pattern)
{
    // The callers (the DNS check) search a handful of records: compiling
    // each time costs less than a shared table every thread would lock.
    const CompiledPattern compiled = compilePattern(pattern);
    // An invalid pattern is raised as an error, so it cannot pass for a text without a match.
    if (!compiled.regex)
        throw PassError(compiled.error);
    return searchAnsi(*compiled.regex, toAnsi(text), nullptr, -1);
}

bool bSearchMalware(AnalysisSession& s, const QString& file)
{
    const MatchIndex& index = s.Bases->index();
    const MatchIndex::MalwareHit hit = index.firstMalwareLine(file);
    if (hit.line < 0)
        return false;
    const MatchIndex::MalwareLine& line = index.malwareLine(hit.line);
    // A hit by pattern is logged with the pattern's text and returns here, so it never queues a
    // folder for deletion.
    if (hit.byPattern) {
        s.AnalysisLog.add(QStringLiteral("[Malware]-[") + line.pattern + QStringLiteral("] - ") + file);
        s.Provenance.noteSource(s, "Malware.txt", hit.line);
        return true;
    }
    if (line.chain == MatchIndex::MalwareLine::Folder || line.chain == MatchIndex::MalwareLine::FolderBelow) {
        // The cut drops the entry's last character, its closing backslash. With entry "\bad\" and
        // file "c:\temp\bad\x.exe", the entry starts at 7 and is 5 long, so the first 11
        // characters remain: "c:\temp\bad".
        const QString folder = line.chain == MatchIndex::MalwareLine::FolderBelow
                                   ? FormateNameFolder(file, line.entry)
                                   : file.left(file.toLower().indexOf(line.entry) + line.entry.size() - 1);
        // An empty folder would become a command on no path at all.
        if (!folder.isEmpty() && !s.FoldersToDelete.contains(folder))
            s.FoldersToDelete.add(folder);
    }
    s.AnalysisLog.add(QStringLiteral("[Malware]-[") + line.entry + QStringLiteral("] - ") + file);
    s.Provenance.noteSource(s, "Malware.txt", hit.line);
    return true;
}

bool bSearchIgnoreFile(AnalysisSession& s, const QString& file)
{
    return !s.Bases->index().ignoreBaseHolds(file);
}

// Both ends are inclusive. With the headers at 0 and 10 in a base of 20 lines, processes are 1 to
// 8 and tasks 11 to 19. A base of 20 lines without the task header gives tasks 20 to 19, an empty
// range that a loop from first to last skips.
CmdLineRange cmdLineRange(const StringList& base, const QString& section)
{
    const int process = base.indexOf(QStringLiteral("[Process List]"));
    const int task = base.indexOf(QStringLiteral("[Task Sheduler]"));
    CmdLineRange r;
    if (section == QLatin1String("TASKSHEDULER")) {
        // Without its header there is no task group: the process fragments
        // are not task fragments.
        r.first = task < 0 ? base.count() : task + 1;
        r.last = base.count() - 1;
    } else {
        r.first = process + 1;
        // The line just above the task header is the group's spacer. Without
        // that header the process group runs to the end of the base.
        r.last = task < 0 ? base.count() - 1 : task - 2;
    }
    return r;
}

bool bSearchOnCmdLine(AnalysisSession& s, const QString& file, const QString& cmdLine, const QString& section)
{
    if (cmdLine.isEmpty())
        return false;
    // The result is a line of the whole base, not a position within the section's range, so it can
    // index CmdLineBase directly.
    const int line = s.Bases->index().firstCmdLine(cmdLine.toLower(), section);
    if (line < 0)
        return false;
    s.AnalysisLog.add(QStringLiteral("[BlackCMDLine] ") + file + QStringLiteral(" = '") + s.Bases->CmdLineBase.at(line)
                      + QLatin1Char('\''));
    s.Provenance.noteSource(s, "CmdLineBase.txt", line);
    return true;
}

SystemFileLine::SystemFileLine(const QString& line)
    : lower(line.toLower())
{
    // The percent sign is tested first, so a Program Files line that also mentions system32 stays
    // ProgramFiles. A line with a backslash but neither marker gets no name here, and the index
    // leaves nameless lines out of its look-up.
    const qsizetype slash = lower.lastIndexOf(QLatin1Char('\\'));
    if (lower.contains(QLatin1Char('%'))) {
        kind = ProgramFiles;
        name = lower.mid(slash + 1);
        programFilesPlace = QString(lower).remove(QLatin1String("%programfiles%"));
    } else if (lower.contains(QLatin1String("system32\\")) || lower.contains(QLatin1String("syswow64\\"))) {
        kind = SystemFolder;
        name = lower.mid(slash + 1);
    } else if (slash < 0) {
        kind = BareName;
        name = lower;
    }
}

SystemFileCheck::SystemFileCheck(AnalysisSession& session, const QString& f, const QString& svc,
                                 const QString& sec, int index)
    : s(session), file(f), lowerFile(f.toLower()), service(svc), section(sec)
{
    lowerWinDir = session.WinDir.toLower();
    if (s.CurrentSectionNode)
        record = s.CurrentSectionNode.child(index);
}

SystemFileCheck::Step SystemFileCheck::line(const SystemFileLine& l)
{
    // This is a reference: once the service step below replaces lowerFile, the later tests see the
    // new path, although candidate was decided on the old one.
    const QString& lf = lowerFile;
    const QString expected = l.expected(lowerWinDir);
    bool candidate = false;
    switch (l.kind) {
    case SystemFileLine::ProgramFiles:
        if (textContains(lf, l.name)) {
            // Under Program Files only a path lacking the expected text is suspect; anywhere else
            // the name alone is enough.
            if (lf.contains(QLatin1String(":\\program files (x86)\\")) || lf.contains(QLatin1String(":\\program files\\")))
                candidate = !textContains(lf, expected);
            else
                candidate = true;
        }
        break;
    case SystemFileLine::SystemFolder:
        // The base can clear a misplaced file: a line for the bare name, or for the syswow64 copy,
        // means the name is accepted outside this line's folder.
        if (textContains(lf, l.name) && !textContains(lf, expected))
            candidate = !s.Bases->SystemFileBase.contains(l.name)
                        && !s.Bases->SystemFileBase.contains(QStringLiteral("syswow64\\") + l.name);
        break;
    case SystemFileLine::BareName:
        if (textContains(lf, l.name) && !textContains(lf, expected))
            candidate = true;
        // A copy in either system folder is dropped as a candidate when the base has its own
        // system32 line for that name.
        if (lf.contains(QStringLiteral("system32\\") + l.name) || lf.contains(QStringLiteral("syswow64\\") + l.name))
            candidate = candidate && !s.Bases->SystemFileBase.contains(QStringLiteral("system32\\") + l.name);
        break;
    case SystemFileLine::Other:
        break;
    }

    if (section == QLatin1String("SERVICE")) {
        // A service started from an alternate data stream: have it start
        // automatically from a plain file once the stream is gone.
        const QStringList parts = splitDelimited(file, QStringLiteral(":"));
        const QString startWrite = QStringLiteral("'HKLM', 'SYSTEM\\CurrentControlSet\\Services\\") + service
                                   + QStringLiteral("', 'Start', 2");
        // The drive's colon alone gives two parts, so a third means a second colon, the mark of a
        // stream. The recorded write also keeps the path from being replaced again for the same
        // service.
        if (!file.contains(QLatin1Char('=')) && parts.size() >= 3 && !s.RegIntParamWrites.contains(startWrite)) {
            s.RegIntParamWrites.add(startWrite);
            file = s.WinDir.left(2) + parts.at(2);
            lowerFile = file.toLower();
        }
    }

    // A process or DLL exactly at its expected path is only noted for differing dates; the
    // candidate branch is not reached for it.
    if ((section == QLatin1String("PROCESS") || section == QLatin1String("DLL")) && textContains(lf, l.name)
        && lf == expected) {
        // Both dates are needed to say they differ.
        if (record.usable("CreateDate") && record.usable("ChangeDate")
            && parseReportDate(record.text("CreateDate")) != parseReportDate(record.text("ChangeDate"))
            && !s.SystemFileDateMismatch.contains(file))
            s.SystemFileDateMismatch.add(file);
    } else if (candidate) {
        // The name must start a path component. For "svchost.exe", "c:\temp\svchost.exe" has a
        // backslash before it, but "c:\temp\mysvchost.exe" has a "y" and is not flagged. The
        // position can be -1 when the service step has replaced the path.
        const qsizetype pos = lf.indexOf(l.name);
        const bool afterBackslash = pos >= 0 && lf.at(pos == 0 ? 0 : pos - 1) == QLatin1Char('\\');
        if (afterBackslash && !s.FlaggedFiles.contains(file)) {
            s.AnalysisLog.add(QStringLiteral("[SystemFile] ") + file);
            return Found;
        }
    }

    // The file is already normalised; normalising it again would escape its
    // apostrophes twice.
    const auto copyright = record.attribute("LegalCopyright");
    if (copyright && copyright->isEmpty() && !s.NoCopyrightFiles.contains(file) && !s.FlaggedFiles.contains(file))
        s.NoCopyrightFiles.add(file);
    return Continue;
}

bool bSearchSystemFile(AnalysisSession& s, const QString& file, const QString& service, const QString& section,
                       int index)
{
    SystemFileCheck check(s, file, service, section, index);
    // The emptiness test also guards the front() call below, which needs at least one line.
    if (s.Bases->SystemFileBase.isEmpty() || !check.judged())
        return false;
    const MatchIndex& matcher = s.Bases->index();
    // The first line does everything that does not depend on the line: the
    // service stream, the copyright note.
    if (check.line(matcher.systemFileLines().front()) == SystemFileCheck::Found) {
        s.Provenance.noteSource(s, "SystemFile.txt", 0);
        return true;
    }
    std::vector<int> lines;
    matcher.systemFileLinesNaming(check.lowerFile, lines);
    for (int i : lines) {
        if (!check.judged())
            break;
        if (check.line(matcher.systemFileLines()[size_t(i)]) == SystemFileCheck::Found) {
            s.Provenance.noteSource(s, "SystemFile.txt", i);
            return true;
        }
    }
    return false;
}
