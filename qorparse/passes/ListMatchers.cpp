#include "qorparse/passes/ListMatchers.h"

#include "qorparse/match/BaseRegex.h"
#include "qorparse/match/MatchIndex.h"
#include "qorparse/match/MatchRules.h"
#include "qorparse/match/MatchText.h"
#include "qorparse/match/PassError.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/passes/RecordUnderTest.h"
#include "qorparse/passes/SystemFileCheck.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportDate.h"

// A pattern that does not compile throws PassError rather than counting as no match; SearchNetDiag
// catches it to add the base line's number. The text is converted with toAnsi before the search.
bool bSearchRegExp(const QString& text, const QString& pattern)
{
    // The callers (the DNS check) search a handful of records: compiling
    // each time costs less than a shared table every thread would lock.
    const CompiledPattern compiled = compilePattern(pattern);
    if (!compiled.regex)
        throw PassError(compiled.error);
    return searchAnsi(*compiled.regex, toAnsi(text), nullptr, -1);
}

namespace {

// The entry passed in must be the one for lowerText, since the scan is stored in it without
// checking. The returned reference points into that entry.
const MatchIndex::PathHits& hitsIn(
    AnalysisSession& s, RunState::PathAnswers& a, const MatchIndex& index, const QString& lowerText)
{
    if (!a.hits) {
        // The folder keeps its trailing backslash: in c:\temp\a.exe the last one is at 7, so the
        // first 8 characters, c:\temp\, are the prefix whose scan is requested from the session.
        // With no backslash, -1 + 1 gives 0 and the whole text is scanned by itself.
        const qsizetype folder = lowerText.lastIndexOf(QLatin1Char('\\')) + 1;
        a.hits = folder > 0 ? index.scanPath(lowerText, s.folderScan(index, QStringView(lowerText).left(folder)))
                            : index.scanPath(lowerText);
    }
    return *a.hits;
}

MatchIndex::MalwareHit firstMalwareLine(AnalysisSession& s, const QString& lowerFile)
{
    RunState::PathAnswers& a = s.pathAnswers(s.Bases, lowerFile);
    if (!a.malware) {
        const MatchIndex& index = s.Bases->index();
        a.malware = index.firstMalwareLine(lowerFile, hitsIn(s, a, index, lowerFile));
    }
    return *a.malware;
}

} // namespace

bool bSearchMalware(AnalysisSession& s, const RecordUnderTest& r)
{
    const MatchIndex& index = s.Bases->index();
    const MatchIndex::MalwareHit hit = firstMalwareLine(s, r.lowerFile);
    if (hit.line < 0)
        return false;
    const QString& file = r.file;
    const MatchIndex::MalwareLine& line = index.malwareLine(hit.line);
    // A pattern hit is logged with its pattern and returns here, so it never queues a folder for
    // deletion.
    if (hit.byPattern) {
        s.AnalysisLog.add(
            QStringLiteral("[Malware]-[") + index.malwarePattern(hit.line) + QStringLiteral("] - ") + file);
        s.Provenance.noteSource(s, "Malware.txt", hit.line);
        return true;
    }
    if (line.chain == MatchIndex::MalwareLine::Folder || line.chain == MatchIndex::MalwareLine::FolderBelow) {
        const QString folder = line.chain == MatchIndex::MalwareLine::FolderBelow
            ? FormateNameFolder(file, line.entry)
            : file.left(r.lowerFile.indexOf(line.entry) + line.entry.size() - 1);
        // An empty folder would become a command on no path at all.
        if (!folder.isEmpty() && !s.FoldersToDelete.contains(folder))
            s.FoldersToDelete.add(folder);
    }
    s.AnalysisLog.add(QStringLiteral("[Malware]-[") + line.entry + QStringLiteral("] - ") + file);
    s.Provenance.noteSource(s, "Malware.txt", hit.line);
    return true;
}

namespace {

RecordUnderTest fileAlone(const QString& file)
{
    RecordUnderTest r;
    r.setFile(file);
    return r;
}

} // namespace

bool bSearchMalware(AnalysisSession& s, const QString& file)
{
    return bSearchMalware(s, fileAlone(file));
}

// The result is inverted: true means the ignore base does not hold the file, false means it does.
bool bSearchIgnoreFile(AnalysisSession& s, const RecordUnderTest& r)
{
    RunState::PathAnswers& a = s.pathAnswers(s.Bases, r.lowerFile);
    if (!a.ignored) {
        const MatchIndex& index = s.Bases->index();
        a.ignored = index.ignoreBaseHolds(r.lowerFile, hitsIn(s, a, index, r.lowerFile));
    }
    return !*a.ignored;
}

bool bSearchIgnoreFile(AnalysisSession& s, const QString& file)
{
    return bSearchIgnoreFile(s, fileAlone(file));
}

bool bSearchOnCmdLine(AnalysisSession& s, const RecordUnderTest& r, const QString& section)
{
    // An empty command line matches nothing, whatever the base holds.
    if (r.cmdLine.isEmpty())
        return false;
    const int line = s.Bases->index().firstCmdLine(r.lowerCmdLine, section);
    if (line < 0)
        return false;
    // The quoted text is the base's line, not the record's own command line.
    s.AnalysisLog.add(QStringLiteral("[BlackCMDLine] ") + r.file + QStringLiteral(" = '")
        + s.Bases->CmdLineBase.at(line) + QLatin1Char('\''));
    s.Provenance.noteSource(s, "CmdLineBase.txt", line);
    return true;
}

bool bSearchOnCmdLine(AnalysisSession& s, const QString& file, const QString& cmdLine, const QString& section)
{
    RecordUnderTest r = fileAlone(file);
    r.setCmdLine(cmdLine);
    return bSearchOnCmdLine(s, r, section);
}

bool bSearchSystemFile(AnalysisSession& s, const RecordUnderTest& r, const QString& section)
{
    SystemFileCheck check(s, r, section);
    if (s.Bases->SystemFileBase.isEmpty() || !check.judged())
        return false;
    const MatchIndex& matcher = s.Bases->index();
    // The first line does everything that does not depend on the line: the
    // service stream, the copyright note.
    if (check.line(matcher.systemFileLines().front()) == SystemFileCheck::Found) {
        s.Provenance.noteSource(s, "SystemFile.txt", 0);
        return true;
    }
    RunState::PathAnswers& a = s.pathAnswers(s.Bases, check.lowerFile());
    if (!a.systemFileLines) {
        std::vector<int> naming;
        matcher.systemFileLinesNaming(hitsIn(s, a, matcher, check.lowerFile()), naming);
        a.systemFileLines = std::move(naming);
    }
    // The answers of a path never move, whatever else is asked meanwhile;
    // each line here names the file as it stood when they were found.
    const std::vector<int>& lines = *a.systemFileLines;
    const int named = check.replacements();
    for (int i : lines) {
        if (!check.judged())
            break;
        if (check.line(matcher.systemFileLines()[size_t(i)], named) == SystemFileCheck::Found) {
            s.Provenance.noteSource(s, "SystemFile.txt", i);
            return true;
        }
    }
    return false;
}

bool bSearchSystemFile(
    AnalysisSession& s, const QString& file, const QString& service, const QString& section, int index)
{
    RecordUnderTest r = fileAlone(file);
    r.serviceName = service;
    r.index = index;
    // The index refers to the section being walked, so CurrentSectionNode must already be that
    // section; if it is null, the record keeps its default node.
    if (s.CurrentSectionNode)
        r.node = s.CurrentSectionNode.child(index);
    return bSearchSystemFile(s, r, section);
}
