/*
 * Runs the process pass over small reports and checks what it leaves in the session: flagged
 * files, files to terminate, log lines, hashes, recent files and the Explorer PID. The fixture
 * writes five bases and then opens a session; a test loads a report and only then calls
 * SearchProcces. The main lists are compared whole, so an extra, missing or reordered entry fails.
 * Two tests run the pass again on the same session, to show that the Explorer PID of one report
 * does not leak into the next.
 */
#include "TestSupport.h"

#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new object of this type for each test, so the bases and the session start
// afresh and a switch turned off in one test does not reach another.
class ProcessPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("svchost32.exe\r\n"));
        // The base is split by bracketed headings. The flag under [Process List] is the one the
        // expected log reports, in small letters although it is written here with capitals;
        // -taskonly sits under the other heading and appears in no expected line.
        app.writeBase(QStringLiteral("CmdLineBase.txt"),
            QStringLiteral("[Process List]\r\n-BadFlag\r\n\r\n[Task Sheduler]\r\n-taskonly\r\n"));
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD\r\n"));
        app.writeBase(QStringLiteral("SystemFile.txt"), QStringLiteral("system32\\svchost.exe\r\n"));
        app.writeBase(QStringLiteral("IgnoreFiles.txt"), QStringLiteral("\\trusted\\\r\n"));
        // The session is opened last, so the bases are in place whether it reads them now or
        // during the pass.
        s = app.session();
    }

    // Declared before the session, so that it is destroyed after it: members go in reverse order
    // of declaration.
    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

TEST_F(ProcessPass, TestsInPrecedenceAndRecordsEachFindingOnce)
{
    loadReport(*s, fixture("process-findings.xml"));
    // Taken after loading, so the check at the end measures the steps of the pass alone.
    const int progressBefore = s->Panes.progressPosition;
    SearchProcces(*s);

    EXPECT_EQ(s->ExplorerPid, QStringLiteral("1680"));
    const QStringList flagged = {
        QStringLiteral("C:\\WINDOWS\\1234.exe"),
        QStringLiteral("C:\\Program Files\\Copy\\renamed.exe"),
        QStringLiteral("C:\\WINDOWS\\svchost32.exe"),
        QStringLiteral("C:\\Program Files\\Tool\\tool.exe"),
        QStringLiteral("C:\\Program Files\\Hashed\\known.exe"),
        QStringLiteral("C:\\WINDOWS\\Temp\\svchost.exe"),
        QStringLiteral("C:\\Program Files\\Trusted\\sure.exe"),
    };
    EXPECT_EQ(lines(s->FlaggedFiles), flagged);
    // Comparing with the same list proves that both lists get the same files in the same order,
    // each file once.
    EXPECT_EQ(lines(s->ProcessesToTerminate), flagged);
    // Seven flagged files give exactly seven log lines, one rule to each. The tag in brackets
    // shows which test answered, so changing the order of the tests inside the pass shows up here.
    EXPECT_EQ(lines(s->AnalysisLog),
        (QStringList {
            QStringLiteral("[Heuristic] C:\\WINDOWS\\1234.exe"),
            QStringLiteral("[Common MD5] C:\\Program Files\\Copy\\renamed.exe = AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
            // The malware base answers first: its command line is not consulted.
            QStringLiteral("[Malware]-[svchost32.exe] - C:\\WINDOWS\\svchost32.exe"),
            QStringLiteral("[BlackCMDLine] C:\\Program Files\\Tool\\tool.exe = '-badflag'"),
            QStringLiteral("[HashBase] C:\\Program Files\\Hashed\\known.exe = dddddddddddddddddddddddddddddddd"),
            QStringLiteral("[SystemFile] C:\\WINDOWS\\Temp\\svchost.exe"),
            // An ignored path is still caught by its hash.
            QStringLiteral("[HashBase] C:\\Program Files\\Trusted\\sure.exe = dddddddddddddddddddddddddddddddd"),
        }));
    // Hash findings do not spread their MD5 further.
    EXPECT_EQ(lines(s->RemoteMd5List),
        (QStringList { QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
            QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"), QStringLiteral("cccccccccccccccccccccccccccccccc"),
            QStringLiteral("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee") }));
    // Ignored files are still collected as recent; 30 days is inside, 65 is not.
    EXPECT_EQ(lines(s->RecentFiles),
        (QStringList {
            QStringLiteral("C:\\Program Files\\Trusted\\7.exe"), QStringLiteral("C:\\Program Files\\Old\\old.exe") }));
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 13);
}

TEST_F(ProcessPass, SwitchesAndExplorerPidBelongToTheRun)
{
    // The switches must be set before the pass runs. SearchMd5 governs both hash rules:
    // renamed.exe was a common-MD5 finding and known.exe a HashBase finding, and neither may be
    // flagged now.
    s->SearchMd5 = false;
    s->SearchRecentFiles = false;
    loadReport(*s, fixture("process-findings.xml"));
    SearchProcces(*s);
    EXPECT_FALSE(s->FlaggedFiles.contains(QStringLiteral("C:\\Program Files\\Copy\\renamed.exe")));
    EXPECT_FALSE(s->FlaggedFiles.contains(QStringLiteral("C:\\Program Files\\Hashed\\known.exe")));
    // Without the hash test the system-file test sees the Temp copy all the same.
    EXPECT_TRUE(s->FlaggedFiles.contains(QStringLiteral("C:\\WINDOWS\\Temp\\svchost.exe")));
    EXPECT_TRUE(s->RecentFiles.isEmpty());

    // The next report has no Explorer record: the old PID must not survive.
    loadReport(*s,
        reportXml(QStringLiteral("<PROCESS><ITEM File=\"C:\\WINDOWS\\notepad.exe\" CheckResult=\"0\" "
                                 "PID=\"99\"/></PROCESS>")));
    SearchProcces(*s);
    EXPECT_TRUE(s->ExplorerPid.isEmpty());
}

TEST_F(ProcessPass, ExplorerRecordNeedsItsPidAndCode)
{
    // Codes -1 and 0 are accepted and 3 is not. The path matches whatever its case, but the folder
    // counts, so explorer.exe under C:\Other gives no PID.
    struct Case {
        const char* record;
        const char* pid;
    } cases[] = {
        { "<ITEM File=\"c:\\windows\\EXPLORER.EXE\" CheckResult=\"-1\" PID=\"7\"/>", "7" },
        { "<ITEM File=\"C:\\WINDOWS\\explorer.exe\" CheckResult=\"3\" PID=\"7\"/>", "" },
        { "<ITEM File=\"C:\\WINDOWS\\explorer.exe\" CheckResult=\"0\" PID=\"\"/>", "" },
        { "<ITEM File=\"C:\\Other\\explorer.exe\" CheckResult=\"0\" PID=\"7\"/>", "" },
        // A later Explorer record wins.
        { "<ITEM File=\"C:\\WINDOWS\\explorer.exe\" CheckResult=\"0\" PID=\"7\"/>"
          "<ITEM File=\"C:\\WINDOWS\\explorer.exe\" CheckResult=\"0\" PID=\"8\"/>",
            "8" },
    };
    // The cases share one session on purpose: the first leaves PID 7, and the second passes only
    // if the run clears it.
    for (const Case& c : cases) {
        loadReport(
            *s, reportXml(QStringLiteral("<PROCESS>") + QString::fromUtf8(c.record) + QStringLiteral("</PROCESS>")));
        SearchProcces(*s);
        EXPECT_EQ(s->ExplorerPid, QString::fromUtf8(c.pid)) << c.record;
    }
}

TEST_F(ProcessPass, ReportWithoutSectionIsAnEmptyPass)
{
    loadReport(*s, reportXml(QStringLiteral("<DLL/>")));
    // Planted by hand, so the check below passes only if the PID is cleared even when the report
    // has no PROCESS section.
    s->ExplorerPid = QStringLiteral("1");
    SearchProcces(*s);
    EXPECT_TRUE(s->ExplorerPid.isEmpty());
    EXPECT_TRUE(s->AnalysisLog.isEmpty());
}

} // namespace
