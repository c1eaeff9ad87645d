// The process pass: every running executable is tested in a fixed order
// (heuristics, then the malware and command-line bases, then the hash bases,
// then the system-file places) and the first test that fires decides. A hit
// terminates the process and quarantines and deletes its file. On the way the
// pass notes the PID of the Windows shell, which the module pass needs to
// tell an injected module from an ordinary one.
#include "qorparse/passes/PassSupport.h"
#include "qorparse/passes/Passes.h"

#include "common/LowerCase.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

// Terminate, quarantine and delete; the MD5 is remembered so that copies of
// the same file under other names are found by hash.
void addProcessFinding(AnalysisSession& s, const RecordUnderTest& r, bool rememberMd5)
{
    s.ProcessesToTerminate.add(r.file);
    s.FlaggedFiles.add(r.file);
    if (rememberMd5)
        AddListOfRemoteMD5(s, r.md5);
}

void noteExplorer(AnalysisSession& s, const XmlNode& record, const QString& explorerPath)
{
    if (!(record.equals("CheckResult", QStringLiteral("0")) || record.equals("CheckResult", QStringLiteral("-1"))))
        return;
    if (!record.usable("File"))
        return;
    if (textContains(lowerCase(record.text("File")), explorerPath) && record.usable("PID"))
        s.ExplorerPid = record.text("PID");
}

void testProcess(AnalysisSession& s, int index)
{
    RecordUnderTest r;
    if (!GetNameFileMD5(s, index, r))
        return;
    const XmlNode& record = r.node;
    if (record.usable("CmdLine"))
        r.setCmdLine(record.text("CmdLine"));

    bool notByHeuristics = true;
    bool notByBases = true;
    bool notByHash = true;
    const bool notIgnored = bSearchIgnoreFile(s, r);

    if (notIgnored && !s.FlaggedFiles.containsFolded(r.lowerFile) && bHeuristic(s, r)) {
        addProcessFinding(s, r, true);
        s.AnalysisLog.add(QStringLiteral("[Heuristic] ") + r.file);
        notByHeuristics = false;
    }

    if (notIgnored && notByHeuristics && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
        // The command-line base is asked only when the malware base is silent.
        if (bSearchMalware(s, r) || bSearchOnCmdLine(s, r, QStringLiteral("PROCESS"))) {
            addProcessFinding(s, r, true);
            notByBases = false;
        }
    }

    // The hash speaks for itself: an ignored path does not protect a known
    // file. An empty MD5 (code "3" records carry none) identifies nothing.
    if (notByHeuristics && notByBases && s.SearchMd5 && !r.md5.isEmpty()
        && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
        const QString tag = hashFindingTag(s, r.md5);
        if (!tag.isEmpty()) {
            addProcessFinding(s, r, false);
            logHashFinding(s, r, tag);
            notByHash = false;
        }
    }

    if (notIgnored && notByHeuristics && notByBases && notByHash && bSearchSystemFile(s, r, QStringLiteral("PROCESS")))
        addProcessFinding(s, r, true);

    // Recent files are collected for ignored files too: the consultant wants
    // to see everything new, not only what the bases judge.
    recentFileTest(s, r);
}

} // namespace

void SearchProcces(AnalysisSession& s)
{
    // A report without an Explorer record must never borrow the shell PID of
    // the report analysed before it.
    s.ExplorerPid.clear();
    if (!enterSection(s, QStringLiteral("PROCESS")))
        return;
    const XmlNode section = s.CurrentSectionNode;

    const QString explorerPath = lowerCase(s.WinDir) + QStringLiteral("explorer.exe");
    for (int i = 0; i < section.childCount(); ++i) {
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        noteExplorer(s, section.child(i), explorerPath);
        testProcess(s, i);
        s.progressStep();
    }
}
