// Scheduled tasks. A task whose program is malicious has its program flagged
// like any other file, and its own definition file scheduled for deletion so
// that the task goes with the program; a task that merely runs wmic.exe (a
// favourite of fileless loaders) loses its definition file only.
//
// The order of the tests decides what is logged: the heuristics first, then
// the malware base (only when the heuristics did not flag the program
// themselves), the command-line base whenever the malware base was not asked
// or did not match, and the hash bases only when neither base matched.
#include "qorparse/passes/Passes.h"

#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PassSupport.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

// The task's definition file: the job name in the task's own folder (SHPath),
// else in the Tasks folder of Windows. Empty when the task names no job, or
// when there is no folder to put it in. Normalised and escaped like every
// path the script names.
QString taskFileOf(const AnalysisSession& s, const XmlNode& task)
{
    if (!task.usable("JobName"))
        return QString();
    QString folder = task.usable("SHPath") ? task.text("SHPath") : s.WinDir;
    if (folder.isEmpty())
        return QString();
    if (!task.usable("SHPath")) {
        if (!folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('\\');
        folder += QStringLiteral("Tasks\\");
    }
    QString job = task.text("JobName");
    // One backslash between folder and job, however the report spelled them.
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    while (job.startsWith(QLatin1Char('\\')))
        job.remove(0, 1);
    if (job.isEmpty())
        return QString();
    return CorrectFileName(s, folder + job);
}

void scheduleTaskFile(AnalysisSession& s, const QString& taskFile, bool once)
{
    if (taskFile.isEmpty())
        return;
    if (once && s.TaskFilesToDelete.contains(taskFile))
        return;
    s.TaskFilesToDelete.add(taskFile);
}

void examineUnverifiedTask(AnalysisSession& s, RecordUnderTest& r)
{
    const XmlNode& task = r.node;
    if (task.usable("FullCmd"))
        r.setCmdLine(task.text("FullCmd"));
    const QString taskFile = taskFileOf(s, task);

    bool notFlaggedByHeuristics = true;
    if (bHeuristic(s, r)) {
        scheduleTaskFile(s, taskFile, false);
        if (!s.FlaggedFiles.containsFolded(r.lowerFile)) {
            s.FlaggedFiles.add(r.file);
            s.AnalysisLog.add(QStringLiteral("[Heuristic] ") + r.file);
            notFlaggedByHeuristics = false;
        }
    }

    bool notFlaggedByBases = true;
    if ((notFlaggedByHeuristics && bSearchMalware(s, r)) || bSearchOnCmdLine(s, r, QStringLiteral("TASKSHEDULER"))) {
        if (!s.FlaggedFiles.containsFolded(r.lowerFile))
            s.FlaggedFiles.add(r.file);
        notFlaggedByBases = false;
        scheduleTaskFile(s, taskFile, true);
    }

    if (notFlaggedByBases && s.SearchMd5) {
        const QString tag = hashFindingTag(s, r.md5);
        if (!tag.isEmpty()) {
            scheduleTaskFile(s, taskFile, false);
            if (!s.FlaggedFiles.containsFolded(r.lowerFile)) {
                s.FlaggedFiles.add(r.file);
                logHashFinding(s, r, tag);
            }
        }
    }

    recentFileTest(s, r);
}

// QOR leaves Windows' own command-line tools unverified ("3"); only a task
// that starts wmic.exe is worth removing among them.
void examineWmicTask(AnalysisSession& s, const RecordUnderTest& r)
{
    if (!r.lowerFile.contains(QStringLiteral("wmic.exe")))
        return;
    const QString taskFile = taskFileOf(s, r.node);
    if (taskFile.isEmpty())
        return;
    scheduleTaskFile(s, taskFile, false);
    s.AnalysisLog.add(QStringLiteral("[wmic.exe] ") + taskFile);
}

} // namespace

void SearchTaskSheduler(AnalysisSession& s)
{
    if (!enterSection(s, QStringLiteral("TaskScheduler")))
        return;
    const XmlNode node = s.CurrentSectionNode;
    const int count = node.childCount();
    for (int i = 0; i < count; ++i) {
        RecordUnderTest r;
        if (GetNameFileMD5(s, i, r)) {
            if (r.node.equals("CheckResult", QStringLiteral("-1")))
                examineUnverifiedTask(s, r);
            else if (r.node.equals("CheckResult", QStringLiteral("3")))
                examineWmicTask(s, r);
        }
        s.progressStep();
    }
}
