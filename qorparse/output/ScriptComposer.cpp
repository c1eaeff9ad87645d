// The composer turns the lists the passes filled into the cleanup script:
// a full script when files or boot-time service deletions are due, a short
// one when only registry fixes, repairs and task files are due, otherwise
// the clean verdict. Items are written as they stand in the lists (paths were
// escaped for the script language when they were normalised).
//
// Every line goes out with its reasons: an item's line with what the passes
// recorded for that item, a fixed line with the part of the script it belongs
// to, a snippet line with its file and line and the findings that called for
// the snippet.
//
// A run in which some pass ended on an error is never shown as clean: the
// findings pane opens with a warning naming those passes, and the script pane
// shows that warning instead of the clean verdict.
#include "qorparse/output/Output.h"

#include "common/LowerCase.h"
#include "qorparse/bases/ScriptFiles.h"
#include "qorparse/bases/ScriptSnippet.h"
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

const QString kImagePathFile = QStringLiteral("Service_ImagePath.txt");
const QString kMonitorFile = QStringLiteral("CleanMonitorProvider.txt");
const QString kSfcFile = QStringLiteral("DelServiceSFC.txt");

// Rule names of the fixed lines.
const QString kPrologue = QStringLiteral("fixed prologue");
const QString kEpilogue = QStringLiteral("fixed epilogue");
const QString kOldBases = QStringLiteral("utility bases out of date");

struct Composer {
    AnalysisSession& s;
    ScriptSnippet imagePath;
    ScriptSnippet monitor;

    void line(const QString& text, const ReasonList& why)
    {
        // Lines the run driver wrote before the composer carry no reasons.
        while (s.Panes.scriptReasons.size() < s.Panes.script.size())
            s.Panes.scriptReasons.append(ReasonList());
        s.Panes.script.append(text);
        s.Panes.scriptReasons.append(why);
    }
    void fixed(const QString& text, const QString& rule) { line(text, fixedReason(rule)); }
    // A part of a snippet file, each line naming its place in the file and
    // the findings that called for the snippet.
    void snippetLines(const QStringList& texts, const QString& file, int first, const ReasonList& calledBy)
    {
        for (int i = 0; i < texts.size(); ++i) {
            ReasonList why { Reason {
                {}, {}, -1, {}, QStringLiteral("snippet"), file + QLatin1Char(':') + QString::number(first + i + 1) } };
            line(texts.at(i), why + calledBy);
        }
    }
    void each(const StringList& list, const QString& before, const QString& after)
    {
        for (const QString& item : list)
            line(before + item + after, s.Provenance.reasons(list, item));
    }
    static ReasonList fixedReason(const QString& rule) { return { Reason { {}, {}, -1, {}, rule, {} } }; }

    // The flagged files whose paths name sfc.sys, with their reasons.
    ReasonList sfcReasons() const
    {
        ReasonList out = fixedReason(QStringLiteral("sfc.sys rule"));
        for (const QString& item : s.FlaggedFiles)
            if (lowerCase(item).contains(QLatin1String("sfc.sys")))
                out += s.Provenance.reasons(s.FlaggedFiles, item);
        return out;
    }
    void warn(const QString& text) { s.Panes.addFinding(text, PaneColor::Red); }

    // The snippet as the run read it into list; false (list empty) when
    // there was no such file, which is not an error.
    static bool useSnippet(const ScriptFiles::File& file, StringList& list)
    {
        list = StringList(file.lines);
        return file.read;
    }

    void dropFlagged(StringList& list)
    {
        s.ScratchList.clear();
        for (const QString& item : list)
            if (!s.FlaggedFiles.contains(item))
                s.ScratchList.add(item);
        list = s.ScratchList;
        s.ScratchList.clear();
    }

    // Sorted, and "ExecuteRepair(01)" written as "ExecuteRepair(1)".
    void tidyRepairCommands()
    {
        s.RepairCommands.sort();
        for (int i = 0; i < s.RepairCommands.count(); ++i) {
            const QString before = s.RepairCommands[i];
            QString item = before;
            s.RepairCommands.set(i, item.replace(QStringLiteral("(0"), QStringLiteral("(")));
            s.Provenance.rename(s.RepairCommands, before, item);
        }
    }

    void imagePathFindings()
    {
        if (s.ImagePathFindings.isEmpty())
            return;
        s.Panes.addFinding(analyserText(AnalyserText::ImagePathHeading), PaneColor::Red);
        s.Panes.addFindingLines(s.ImagePathFindings, PaneColor::Red);
        if (!useSnippet(s.Snippets.imagePath, s.ImagePathScript))
            return;
        imagePath = ScriptSnippet::imagePath(s.ImagePathScript);
        if (!imagePath.usable) {
            warn(brokenSnippetWarning(kImagePathFile));
            return;
        }
        s.Recommendations.add(analyserText(AnalyserText::ImagePathAdvice));
        s.ImagePathScriptUsed = true;
        snippetLines(
            imagePath.head, kImagePathFile, imagePath.headFirst, s.Provenance.reasonsOfList(s.ImagePathFindings));
    }

    void monitorHead()
    {
        if (s.MonitorScriptLines.isEmpty())
            return;
        monitor = ScriptSnippet::monitorClean(s.MonitorCleanScript);
        if (monitor.usable)
            snippetLines(
                monitor.head, kMonitorFile, monitor.headFirst, s.Provenance.reasonsOfList(s.MonitorScriptLines));
        else if (!s.MonitorCleanScript.isEmpty())
            warn(brokenSnippetWarning(kMonitorFile));
    }

    // An infected sfc.sys: the service goes at boot time and the system file
    // comes back from its backup. The snippet's declarations are pasted once
    // however many flagged paths name sfc.sys: a second copy would declare
    // the same variable twice and the script would not compile.
    void sfcHead()
    {
        bool found = false;
        for (const QString& item : s.FlaggedFiles)
            found = found || lowerCase(item).contains(QLatin1String("sfc.sys"));
        if (!found)
            return;
        const bool present = useSnippet(s.Snippets.sfcService, s.SfcServiceScript);
        if (!s.BootDeleteServices.contains(QStringLiteral("sfc"))) {
            s.BootDeleteServices.add(QStringLiteral("sfc"));
            s.Provenance.add(s.BootDeleteServices, QStringLiteral("sfc"), sfcReasons());
        }
        s.SfcScriptUsed = true;
        const ScriptSnippet sfc = ScriptSnippet::sfcService(s.SfcServiceScript);
        if (sfc.usable)
            snippetLines(sfc.head, kSfcFile, sfc.headFirst, sfcReasons());
        else if (present)
            warn(brokenSnippetWarning(kSfcFile));
    }

    void printMonitorFinding()
    {
        for (const QString& item : s.FlaggedFiles) {
            if (!lowerCase(item).contains(QLatin1String("\\esp")))
                continue;
            for (const FindingLine& f : s.Panes.findings)
                if (f.text == analyserText(AnalyserText::PrintMonitorHeading))
                    return;
            warn(analyserText(AnalyserText::PrintMonitorHeading));
            warn(analyserText(AnalyserText::PrintMonitorLogs));
            s.Panes.addFinding(QString());
            return;
        }
    }

    void taskFiles()
    {
        each(s.TaskFilesToDelete, QStringLiteral(" DeleteFile('"),
            s.IsWow64 ? QStringLiteral("', '64');") : QStringLiteral("', '32');"));
    }

    void repairCommands() { each(s.RepairCommands, QString(), QStringLiteral(";")); }

    void imagePathBody()
    {
        if (s.ImagePathScriptUsed)
            snippetLines(
                imagePath.body, kImagePathFile, imagePath.bodyFirst, s.Provenance.reasonsOfList(s.ImagePathFindings));
    }

    void fullScript()
    {
        s.ScriptWritten = true;
        monitorHead();
        sfcHead();
        fixed(QStringLiteral("begin"), kPrologue);
        if (!s.BasesFresh)
            fixed(QStringLiteral("ExecuteAVUpdate;"), kOldBases);
        if (!s.IsServerOs)
            fixed(QStringLiteral("ExecuteFile('net.exe', 'stop tcpip /y', 0, 15000, true);"), kPrologue);
        if (!s.IsWow64) {
            fixed(QStringLiteral("SearchRootkit(true, true);"), kPrologue);
            if (!s.IsServerOs)
                fixed(QStringLiteral("SetQORGuardStatus(True);"), kPrologue);
        }
        each(s.ProcessesToTerminate, QStringLiteral(" TerminateProcessByName('"), QStringLiteral("');"));
        each(s.ServicesToStop, QStringLiteral(" StopService('"), QStringLiteral("');"));
        each(s.FoldersToDelete, QStringLiteral(" QuarantineFileF('"), QStringLiteral("', '*', true, '', 0 ,0);"));
        each(s.FlaggedFiles, QStringLiteral(" QuarantineFile('"), QStringLiteral("', '');"));
        taskFiles();
        each(s.FlaggedFiles, QStringLiteral(" DeleteFile('"), QStringLiteral("', '32');"));
        if (s.SfcScriptUsed)
            line(analyserText(AnalyserText::SfcRecoverLine), sfcReasons());
        printMonitorFinding();
        imagePathBody();
        each(s.FoldersToDelete, QStringLiteral(" DeleteFileMask('"), QStringLiteral("', '*', true);"));
        each(s.FoldersToDelete, QStringLiteral(" DeleteDirectory('"), QStringLiteral("');"));
        if (!s.MonitorScriptLines.isEmpty()) {
            line(QStringLiteral(" ClearLog;"),
                fixedReason(QStringLiteral("print monitor cleanup"))
                    + s.Provenance.reasonsOfList(s.MonitorScriptLines));
            for (const QString& item : s.MonitorScriptLines)
                line(item, s.Provenance.reasons(s.MonitorScriptLines, item));
            if (monitor.usable)
                snippetLines(
                    monitor.body, kMonitorFile, monitor.bodyFirst, s.Provenance.reasonsOfList(s.MonitorScriptLines));
        }
        each(s.BhoToDelete, QStringLiteral(" DelBHO('"), QStringLiteral("');"));
        each(s.ClsidToDelete, QStringLiteral(" DelCLSID('"), QStringLiteral("');"));
        each(s.RegParamsToDelete, QStringLiteral(" RegKeyParamDel("), QStringLiteral(");"));
        each(s.RegKeysToDelete, QStringLiteral(" RegKeyDel("), QStringLiteral(");"));
        each(s.RegIntParamWrites, QStringLiteral(" RegKeyIntParamWrite("), QStringLiteral(");"));
        each(s.RegStrParamWrites, QStringLiteral(" RegKeyStrParamWrite("), QStringLiteral(");"));
        each(s.RegParamWrites, QStringLiteral(" RegKeyParamWrite("), QStringLiteral(");"));
        each(s.ServicesToDelete, QStringLiteral(" DeleteService('"), QStringLiteral("');"));
        if (!s.IsWow64)
            fixed(QStringLiteral("BC_ImportALL;"), kEpilogue);
        fixed(QStringLiteral("ExecuteSysClean;"), kEpilogue);
        each(s.BootDeleteServices, QStringLiteral(" BC_DeleteSvc('"), QStringLiteral("');"));
        if (!s.IsWow64)
            fixed(QStringLiteral("BC_Activate;"), kEpilogue);
        repairCommands();
        fixed(QStringLiteral(" ExecuteWizard('SCU', 2, 3, true);"), kEpilogue);
        if (s.IsWow64)
            fixed(QStringLiteral(" CreateQurantineArchive(GetQORDirectory + 'quarantine.zip');"), kEpilogue);
        if (!s.IsServerOs)
            fixed(QStringLiteral("RebootWindows(true);"), kEpilogue);
        fixed(QStringLiteral("end."), kEpilogue);
    }

    void shortScript()
    {
        s.ScriptWritten = true;
        fixed(QStringLiteral("begin"), kPrologue);
        if (!s.BasesFresh)
            fixed(QStringLiteral("ExecuteAVUpdate;"), kOldBases);
        taskFiles();
        each(s.RegParamsToDelete, QStringLiteral(" RegKeyParamDel("), QStringLiteral(");"));
        each(s.RegKeysToDelete, QStringLiteral(" RegKeyDel("), QStringLiteral(");"));
        each(s.RegIntParamWrites, QStringLiteral(" RegKeyIntParamWrite("), QStringLiteral(");"));
        each(s.RegParamWrites, QStringLiteral(" RegKeyParamWrite("), QStringLiteral(");"));
        imagePathBody();
        repairCommands();
        if (!s.IsServerOs)
            fixed(QStringLiteral("RebootWindows(false);"), kEpilogue);
        fixed(QStringLiteral("end."), kEpilogue);
    }

    bool shortScriptDue() const
    {
        return !s.RepairCommands.isEmpty() || !s.TaskFilesToDelete.isEmpty() || !s.RegParamsToDelete.isEmpty()
            || !s.RegKeysToDelete.isEmpty() || !s.RegIntParamWrites.isEmpty() || !s.ImagePathFindings.isEmpty()
            || !s.RegParamWrites.isEmpty();
    }

    void run()
    {
        ActualDtBase(s);
        s.Panes.log = s.AnalysisLog.lines();
        if (!s.PassErrors.isEmpty())
            warn(incompleteAnalysisWarning(s.PassErrors));
        dropFlagged(s.NoCopyrightFiles);
        dropFlagged(s.RecentFiles);
        s.SetStatusPanel(5, s.WindowsText + QStringLiteral(" [") + s.Architecture + QStringLiteral("]"));
        s.SfcScriptUsed = false;
        s.ImagePathScriptUsed = false;
        tidyRepairCommands();
        imagePathFindings();

        if (!s.FlaggedFiles.isEmpty() || !s.BootDeleteServices.isEmpty())
            fullScript();
        else if (shortScriptDue())
            shortScript();
        else if (!s.PassErrors.isEmpty())
            fixed(incompleteAnalysisWarning(s.PassErrors), QStringLiteral("incomplete analysis"));
        else
            fixed(analyserText(AnalyserText::CleanVerdict), QStringLiteral("clean verdict"));
        OutRecommendations(s);
    }
};

} // namespace

void OutResult(AnalysisSession& s)
{
    Composer { s, {}, {} }.run();
}
