// The composer turns the lists the passes filled into the cleanup script:
// a full script when files or boot-time service deletions are due, a short
// one when only registry fixes, repairs and task files are due, otherwise
// the clean verdict. Items are written as they stand in the lists (paths were
// escaped for the script language when they were normalised).
//
// A run in which some pass ended on an error is never shown as clean: the
// findings pane opens with a warning naming those passes, and the script pane
// shows that warning instead of the clean verdict.
#include "qorparse/output/Output.h"

#include "qorparse/output/OutputTexts.h"
#include "qorparse/output/ScriptSnippet.h"
#include "qorparse/session/AnalysisSession.h"

#include <QFileInfo>

namespace {

const QString kImagePathFile = QStringLiteral("Service_ImagePath.txt");
const QString kMonitorFile = QStringLiteral("CleanMonitorProvider.txt");
const QString kSfcFile = QStringLiteral("DelServiceSFC.txt");

struct Composer {
    AnalysisSession& s;
    ScriptSnippet imagePath;
    ScriptSnippet monitor;

    void line(const QString& text) { s.Panes.script.append(text); }
    void lines(const QStringList& texts) { s.Panes.script.append(texts); }
    void each(const StringList& list, const QString& before, const QString& after)
    {
        for (const QString& item : list)
            line(before + item + after);
    }
    void warn(const QString& text) { s.Panes.addFinding(text, PaneColor::Red); }

    // Loads Script/<name> into list; false (list empty) when there is no
    // such file, which is not an error.
    bool loadSnippet(const QString& name, StringList& list)
    {
        list.clear();
        const QString path = s.AppDir + QStringLiteral("Script/") + name;
        return QFileInfo(path).isFile() && list.loadFromFile(path);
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
            QString item = s.RepairCommands[i];
            s.RepairCommands.set(i, item.replace(QStringLiteral("(0"), QStringLiteral("(")));
        }
    }

    void imagePathFindings()
    {
        if (s.ImagePathFindings.isEmpty())
            return;
        s.Panes.addFinding(OutputTexts::ImagePathHeading, PaneColor::Red);
        s.Panes.addFindingText(s.ImagePathFindings.text(), PaneColor::Red);
        if (!loadSnippet(kImagePathFile, s.ImagePathScript))
            return;
        imagePath = ScriptSnippet::imagePath(s.ImagePathScript);
        if (!imagePath.usable) {
            warn(OutputTexts::brokenSnippetWarning(kImagePathFile));
            return;
        }
        s.Recommendations.add(OutputTexts::ImagePathAdvice);
        s.ImagePathScriptUsed = true;
        lines(imagePath.head);
    }

    void monitorHead()
    {
        if (s.MonitorScriptLines.isEmpty())
            return;
        monitor = ScriptSnippet::monitorClean(s.MonitorCleanScript);
        if (monitor.usable)
            lines(monitor.head);
        else if (!s.MonitorCleanScript.isEmpty())
            warn(OutputTexts::brokenSnippetWarning(kMonitorFile));
    }

    // An infected sfc.sys: the service goes at boot time and the system file
    // comes back from its backup. The snippet's declarations are pasted once
    // however many flagged paths name sfc.sys: a second copy would declare
    // the same variable twice and the script would not compile.
    void sfcHead()
    {
        bool found = false;
        for (const QString& item : s.FlaggedFiles)
            found = found || item.toLower().contains(QLatin1String("sfc.sys"));
        if (!found)
            return;
        const bool present = loadSnippet(kSfcFile, s.SfcServiceScript);
        if (!s.BootDeleteServices.contains(QStringLiteral("sfc")))
            s.BootDeleteServices.add(QStringLiteral("sfc"));
        s.SfcScriptUsed = true;
        const ScriptSnippet sfc = ScriptSnippet::sfcService(s.SfcServiceScript);
        if (sfc.usable)
            lines(sfc.head);
        else if (present)
            warn(OutputTexts::brokenSnippetWarning(kSfcFile));
    }

    void printMonitorFinding()
    {
        for (const QString& item : s.FlaggedFiles) {
            if (!item.toLower().contains(QLatin1String("\\esp")))
                continue;
            for (const FindingLine& f : s.Panes.findings)
                if (f.text == OutputTexts::PrintMonitorHeading)
                    return;
            warn(OutputTexts::PrintMonitorHeading);
            warn(OutputTexts::PrintMonitorLogs);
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

    void fullScript()
    {
        s.ScriptWritten = true;
        monitorHead();
        sfcHead();
        line(QStringLiteral("begin"));
        if (!s.BasesFresh)
            line(QStringLiteral("ExecuteAVUpdate;"));
        if (!s.IsServerOs)
            line(QStringLiteral("ExecuteFile('net.exe', 'stop tcpip /y', 0, 15000, true);"));
        if (!s.IsWow64) {
            line(QStringLiteral("SearchRootkit(true, true);"));
            if (!s.IsServerOs)
                line(QStringLiteral("SetQORGuardStatus(True);"));
        }
        each(s.ProcessesToTerminate, QStringLiteral(" TerminateProcessByName('"), QStringLiteral("');"));
        each(s.ServicesToStop, QStringLiteral(" StopService('"), QStringLiteral("');"));
        each(s.FoldersToDelete, QStringLiteral(" QuarantineFileF('"), QStringLiteral("', '*', true, '', 0 ,0);"));
        each(s.FlaggedFiles, QStringLiteral(" QuarantineFile('"), QStringLiteral("', '');"));
        taskFiles();
        each(s.FlaggedFiles, QStringLiteral(" DeleteFile('"), QStringLiteral("', '32');"));
        if (s.SfcScriptUsed)
            line(OutputTexts::SfcRecoverLine);
        printMonitorFinding();
        if (s.ImagePathScriptUsed)
            lines(imagePath.body);
        each(s.FoldersToDelete, QStringLiteral(" DeleteFileMask('"), QStringLiteral("', '*', true);"));
        each(s.FoldersToDelete, QStringLiteral(" DeleteDirectory('"), QStringLiteral("');"));
        if (!s.MonitorScriptLines.isEmpty()) {
            line(QStringLiteral(" ClearLog;"));
            lines(s.MonitorScriptLines.lines());
            if (monitor.usable)
                lines(monitor.body);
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
            line(QStringLiteral("BC_ImportALL;"));
        line(QStringLiteral("ExecuteSysClean;"));
        each(s.BootDeleteServices, QStringLiteral(" BC_DeleteSvc('"), QStringLiteral("');"));
        if (!s.IsWow64)
            line(QStringLiteral("BC_Activate;"));
        repairCommands();
        line(QStringLiteral(" ExecuteWizard('SCU', 2, 3, true);"));
        if (s.IsWow64)
            line(QStringLiteral(" CreateQurantineArchive(GetQORDirectory + 'quarantine.zip');"));
        if (!s.IsServerOs)
            line(QStringLiteral("RebootWindows(true);"));
        line(QStringLiteral("end."));
    }

    void shortScript()
    {
        s.ScriptWritten = true;
        line(QStringLiteral("begin"));
        if (!s.BasesFresh)
            line(QStringLiteral("ExecuteAVUpdate;"));
        taskFiles();
        each(s.RegParamsToDelete, QStringLiteral(" RegKeyParamDel("), QStringLiteral(");"));
        each(s.RegKeysToDelete, QStringLiteral(" RegKeyDel("), QStringLiteral(");"));
        each(s.RegIntParamWrites, QStringLiteral(" RegKeyIntParamWrite("), QStringLiteral(");"));
        each(s.RegParamWrites, QStringLiteral(" RegKeyParamWrite("), QStringLiteral(");"));
        if (s.ImagePathScriptUsed)
            lines(imagePath.body);
        repairCommands();
        if (!s.IsServerOs)
            line(QStringLiteral("RebootWindows(false);"));
        line(QStringLiteral("end."));
    }

    bool shortScriptDue() const
    {
        return !s.RepairCommands.isEmpty() || !s.TaskFilesToDelete.isEmpty() || !s.RegParamsToDelete.isEmpty()
            || !s.RegKeysToDelete.isEmpty()
            || !s.RegIntParamWrites.isEmpty() || !s.ImagePathFindings.isEmpty() || !s.RegParamWrites.isEmpty();
    }

    void run()
    {
        ActualDtBase(s);
        s.Panes.log = s.AnalysisLog.lines();
        if (!s.PassErrors.isEmpty())
            warn(OutputTexts::incompleteAnalysisWarning(s.PassErrors));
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
            line(OutputTexts::incompleteAnalysisWarning(s.PassErrors));
        else
            line(OutputTexts::CleanVerdict);
        OutRecommendations(s);
    }
};

} // namespace

void OutResult(AnalysisSession& s)
{
    Composer { s, {}, {} }.run();
}
