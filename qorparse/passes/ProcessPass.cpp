// The process pass: every running executable is tested in a fixed order
// (heuristics, then the malware and command-line bases, then the hash bases,
// then the system-file places) and the first test that fires decides. A hit
// terminates the process and quarantines and deletes its file. On the way the
// pass notes the PID of the Windows shell, which the module pass needs to
// tell an injected module from an ordinary one.
#include "qorparse/passes/PassSupport.h"
#include "qorparse/passes/Passes.h"

#include "qorparse/match/TextTests.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

// Terminate, quarantine and delete; the MD5 is remembered so that copies of
// the same file under other names are found by hash.
void addProcessFinding(AnalysisSession& s, bool rememberMd5)
{
    s.ProcessesToTerminate.add(s.CurrentFile);
    s.FlaggedFiles.add(s.CurrentFile);
    if (rememberMd5)
        AddListOfRemoteMD5(s, s.CurrentMd5);
}

void noteExplorer(AnalysisSession& s, const XmlNode& record, const QString& explorerPath)
{
    if (!(record.equals("CheckResult", QStringLiteral("0")) || record.equals("CheckResult", QStringLiteral("-1"))))
        return;
    if (!record.usable("File"))
        return;
    const QString file = record.text("File");
    s.CurrentFile = file;
    if (textContains(file.toLower(), explorerPath) && record.usable("PID"))
        s.ExplorerPid = record.text("PID");
}

void testProcess(AnalysisSession& s, const XmlNode& record, int index)
{
    if (!GetNameFileMD5(s, index))
        return;
    if (record.usable("CmdLine"))
        s.CurrentCmdLine = record.text("CmdLine");

    bool notByHeuristics = true;
    bool notByBases = true;
    bool notByHash = true;
    const bool notIgnored = bSearchIgnoreFile(s, s.CurrentFile);

    if (notIgnored && !s.FlaggedFiles.contains(s.CurrentFile) && bHeuristic(s, s.CurrentFile)) {
        addProcessFinding(s, true);
        s.AnalysisLog.add(QStringLiteral("[Heuristic] ") + s.CurrentFile);
        notByHeuristics = false;
    }

    if (notIgnored && notByHeuristics && !s.FlaggedFiles.contains(s.CurrentFile)) {
        // The command-line base is asked only when the malware base is silent.
        if (bSearchMalware(s, s.CurrentFile)
            || bSearchOnCmdLine(s, s.CurrentFile, s.CurrentCmdLine, QStringLiteral("PROCESS"))) {
            addProcessFinding(s, true);
            notByBases = false;
        }
    }

    // The hash speaks for itself: an ignored path does not protect a known
    // file. An empty MD5 (code "3" records carry none) identifies nothing.
    if (notByHeuristics && notByBases && s.SearchMd5 && !s.CurrentMd5.isEmpty()
        && !s.FlaggedFiles.contains(s.CurrentFile)) {
        if (s.Bases->HashBase.contains(s.CurrentMd5)) {
            addProcessFinding(s, false);
            s.AnalysisLog.add(QStringLiteral("[HashBase] ") + s.CurrentFile + QStringLiteral(" = ") + s.CurrentMd5);
            notByHash = false;
        }
        else if (s.RemoteMd5List.contains(s.CurrentMd5)) {
            addProcessFinding(s, false);
            s.AnalysisLog.add(QStringLiteral("[Common MD5] ") + s.CurrentFile + QStringLiteral(" = ") + s.CurrentMd5);
            notByHash = false;
        }
    }

    if (notIgnored && notByHeuristics && notByBases && notByHash
        && bSearchSystemFile(s, s.CurrentFile, QString(), QStringLiteral("PROCESS"), index))
        addProcessFinding(s, true);

    // Recent files are collected for ignored files too: the consultant wants
    // to see everything new, not only what the bases judge.
    if (record.usable("CreateDate") && !s.FlaggedFiles.contains(s.CurrentFile))
        SearchCreateToNMounth(s, record.text("CreateDate"), s.CurrentFile);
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

    const QString explorerPath = s.WinDir.toLower() + QStringLiteral("explorer.exe");
    for (int i = 0; i < section.childCount(); ++i) {
        const XmlNode record = section.child(i);
        s.CurrentMd5.clear();
        s.CurrentCmdLine.clear();
        s.CurrentIs64.clear();
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        noteExplorer(s, record, explorerPath);
        testProcess(s, record, i);
        s.progressStep();
    }
}
