/*
 * Runs the scheduled-task pass, SearchTaskSheduler, over report XML and compares the lists it
 * leaves in the session: task files to delete, flagged files, recent files and the log. The
 * fixture writes three small bases into a temporary folder and then starts a session on that
 * folder. One test loads a fixture report with many tasks and checks how their results add up in
 * order. The other feeds single tasks, each to a fresh session, so that no find carries over from
 * one case to the next.
 */
#include "TestSupport.h"

#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class TaskPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("badtask.exe\r\n"));
        // Two sections, so that the pass has to pick its own lines: "/quiet" belongs to the
        // process list, "mshta http" to the tasks.
        app.writeBase(QStringLiteral("CmdLineBase.txt"),
            QStringLiteral("[Process List]\r\n/quiet\r\n\r\n[Task Sheduler]\r\nmshta http\r\n"));
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("CCCC0000000000000000000000000003\r\n"));
        s = app.session();
    }

    // Declared before s and therefore destroyed after it: the temporary folder outlives the
    // session that points into it.
    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

TEST_F(TaskPass, FlagsProgramsAndSchedulesTheirTaskFiles)
{
    loadReport(*s, fixture("task-job-files-and-wmic.xml"));
    // Taken after loading, so that the difference checked at the end counts the steps of the pass
    // alone.
    const int progressBefore = s->Panes.progressPosition;
    SearchTaskSheduler(*s);

    // List equality covers order and repeats, so a task file scheduled once too often fails as
    // surely as a missing one.
    EXPECT_EQ(lines(s->TaskFilesToDelete),
        (QStringList {
            // No SHPath: the Tasks folder of the report's Windows.
            QStringLiteral("C:\\WINDOWS\\Tasks\\At1.job"),
            QStringLiteral("D:\\Jobs\\Updater.job"),
            // Heuristics and the command-line base: scheduled once.
            QStringLiteral("C:\\WINDOWS\\Tasks\\Both.job"),
            // Heuristics and the hash base: scheduled by each.
            QStringLiteral("C:\\WINDOWS\\Tasks\\HeurHash.job"),
            QStringLiteral("C:\\WINDOWS\\Tasks\\HeurHash.job"),
            QStringLiteral("C:\\WINDOWS\\Tasks\\Wmi.job"),
        }));
    // No program is expected twice here, although HeurHash.job stands twice in the list above.
    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\badtask.exe"),
            QStringLiteral("C:\\Program Files\\Updater\\badtask.exe"),
            QStringLiteral("C:\\WINDOWS\\1234.exe"),
            QStringLiteral("C:\\WINDOWS\\5678.exe"),
            // Flagged, though it names no task file.
            QStringLiteral("C:\\Program Files\\Lost\\badtask.exe"),
        }));
    // The hash base match schedules a task file but is expected to add no line here.
    EXPECT_EQ(lines(s->AnalysisLog),
        (QStringList {
            QStringLiteral("[Malware]-[badtask.exe] - C:\\WINDOWS\\badtask.exe"),
            QStringLiteral("[Malware]-[badtask.exe] - C:\\Program Files\\Updater\\badtask.exe"),
            QStringLiteral("[Heuristic] C:\\WINDOWS\\1234.exe"),
            // Asked though the heuristics flagged the program already.
            QStringLiteral("[BlackCMDLine] C:\\WINDOWS\\1234.exe = 'mshta http'"),
            QStringLiteral("[Heuristic] C:\\WINDOWS\\5678.exe"),
            // Code "3": the task file goes, wmic.exe itself stays.
            QStringLiteral("[wmic.exe] C:\\WINDOWS\\Tasks\\Wmi.job"),
            QStringLiteral("[Malware]-[badtask.exe] - C:\\Program Files\\Lost\\badtask.exe"),
        }));
    EXPECT_EQ(lines(s->RecentFiles), QStringList { QStringLiteral("C:\\Program Files\\Good\\good.exe") });
    EXPECT_TRUE(s->RemoteMd5List.isEmpty());
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 10);
}

struct TaskCase {
    const char* name;
    // Pasted as it stands into one ITEM element, so it must be a run of well-formed, quoted XML
    // attributes.
    const char* task;
    const char* flaggedBefore; // by an earlier pass, or empty
    const char* md5Before; // in the shared MD5 list, or empty
    QStringList taskFiles;
    QStringList ownLog; // the lines this pass writes itself
};

TEST_F(TaskPass, ResolvesTaskFilesAndFindings)
{
    // In the apostrophe case the name ends up between single quotes in a script: Bob' closes the
    // literal, Chr(39) supplies the character and 's.job opens a new one. In the copy case the MD5
    // is upper case in the report and lower case in the list, so the match must ignore case, while
    // the log keeps the report's spelling.
    const TaskCase cases[] = {
        { "SHPath without its trailing backslash", R"(File="C:\WINDOWS\badtask.exe" JobName="x.job" SHPath="D:\Jobs")",
            "", "", { QStringLiteral("D:\\Jobs\\x.job") }, {} },
        { "apostrophe in the job name is escaped for the script",
            R"(File="C:\WINDOWS\badtask.exe" JobName="Bob's.job")", "", "",
            { QStringLiteral("C:\\WINDOWS\\Tasks\\Bob' + Chr(39) + 's.job") }, {} },
        { "program flagged by an earlier pass keeps its task file scheduled",
            R"(File="C:\WINDOWS\badtask.exe" JobName="Again.job")", R"(C:\WINDOWS\badtask.exe)", "",
            { QStringLiteral("C:\\WINDOWS\\Tasks\\Again.job") }, {} },
        { "copy of a file flagged earlier in the run",
            R"(File="C:\Program Files\App\copy.exe" MD5="EEEE0000000000000000000000000005" JobName="Copy.job")", "",
            "eeee0000000000000000000000000005", { QStringLiteral("C:\\WINDOWS\\Tasks\\Copy.job") },
            { QStringLiteral("[Common MD5] C:\\Program Files\\App\\copy.exe = EEEE0000000000000000000000000005") } },
        { "no MD5 never matches a hash", R"(File="C:\Program Files\App\app.exe" JobName="App.job")", "", "", {}, {} },
    };
    for (const TaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = app.session();
        loadReport(*run,
            reportXml(QStringLiteral("<TaskScheduler><ITEM CheckResult=\"-1\" ") + QString::fromUtf8(c.task)
                + QStringLiteral("/></TaskScheduler>")));
        // Looks at the first character, so "" means nothing to add; a null pointer is not allowed
        // in the table.
        if (*c.flaggedBefore)
            run->FlaggedFiles.add(QString::fromUtf8(c.flaggedBefore));
        if (*c.md5Before)
            run->RemoteMd5List.add(QString::fromUtf8(c.md5Before));
        // A blank line in the hash base must not match a record without an MD5.
        KnowledgeBase withBlank = *run->Bases;
        withBlank.HashBase.add(QString());
        // The blank line goes into a copy, and the prepared result must replace the session's
        // bases before the pass runs.
        run->Bases = KnowledgeBase::prepare(withBlank);
        SearchTaskSheduler(*run);
        EXPECT_EQ(lines(run->TaskFilesToDelete), c.taskFiles);
        // The badtask.exe cases also log a [Malware] line; it is left out so that ownLog can stay
        // empty for them.
        QStringList own;
        for (const QString& line : run->AnalysisLog)
            if (!line.startsWith(QStringLiteral("[Malware]")))
                own.append(line);
        EXPECT_EQ(own, c.ownLog);
        // Each case has one program, so a second entry would mean that one flagged beforehand was
        // added again.
        EXPECT_LE(run->FlaggedFiles.count(), 1);
    }
}

} // namespace
