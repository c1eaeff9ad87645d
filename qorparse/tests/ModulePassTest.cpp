/*
 * Checks which modules the DLL pass flags, watches or leaves alone, and what it logs for them. The
 * fixture writes small text bases and opens a session; a test then loads a report, runs
 * SearchProcces and after it SearchDLL, and compares the lists left in that session. The order
 * counts, since the PID control depends on what the process pass stored. Tests that loop over
 * cases call SetUp again, which replaces the session and so drops the findings of the previous
 * case.
 */
#include "TestSupport.h"

#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ModulePass : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("svchost32.exe\r\n\\evil\\\r\n"));
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("dddddddddddddddddddddddddddddddd\r\n"));
        // The entry names kernel32.dll together with its folder: the copy in system32 goes
        // unflagged, while C:\WINDOWS\Temp\kernel32.dll gets a [SystemFile] line.
        app.writeBase(QStringLiteral("SystemFile.txt"), QStringLiteral("system32\\kernel32.dll\r\n"));
        // The match has to ignore case, since the report's path spells the folder Trusted.
        app.writeBase(QStringLiteral("IgnoreFiles.txt"), QStringLiteral("\\trusted\\\r\n"));
        s = app.session();
    }

    // The process pass supplies the shell's PID, as in a run.
    void run(int pidControlCount)
    {
        s->PidControlCount = pidControlCount;
        loadReport(*s, fixture("module-pid-control.xml"));
        SearchProcces(*s);
        SearchDLL(*s);
    }

    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

TEST_F(ModulePass, PidControlAndFileTests)
{
    run(3);
    EXPECT_EQ(s->PidFlaggedModules.lines(),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\system32\\inject.dll"), QStringLiteral("C:\\WINDOWS\\svchost32.exe") }));
    EXPECT_EQ(s->PidWatchedModules.lines(), QStringList { QStringLiteral("C:\\WINDOWS\\system32\\helper.dll") });
    // The process already flagged svchost32.exe; the PID control lists it again.
    EXPECT_EQ(s->FlaggedFiles.lines(),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\svchost32.exe"),
            QStringLiteral("C:\\WINDOWS\\system32\\inject.dll"),
            QStringLiteral("C:\\WINDOWS\\svchost32.exe"),
            QStringLiteral("C:\\Program Files\\Trusted\\hook.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\evil\\x.dll"),
            QStringLiteral("C:\\Program Files\\Other\\copy.dll"),
            QStringLiteral("C:\\WINDOWS\\Temp\\kernel32.dll"),
        }));
    // Seven entries in the flagged list, seven lines here, in the same order: a line gives the
    // reason for the entry at its place. svchost32.exe has two, one from the malware base and one
    // from the PID control.
    EXPECT_EQ(s->AnalysisLog.lines(),
        (QStringList {
            QStringLiteral("[Malware]-[svchost32.exe] - C:\\WINDOWS\\svchost32.exe"),
            QStringLiteral("[PID Control] [3] C:\\WINDOWS\\system32\\inject.dll"),
            QStringLiteral("[PID Control] [3] C:\\WINDOWS\\svchost32.exe"),
            // Ignored: no PID control, but the hash still counts.
            QStringLiteral("[HashBase] C:\\Program Files\\Trusted\\hook.dll = dddddddddddddddddddddddddddddddd"),
            QStringLiteral("[Malware]-[\\evil\\] - C:\\WINDOWS\\system32\\evil\\x.dll"),
            QStringLiteral("[Common MD5] C:\\Program Files\\Other\\copy.dll = 44444444444444444444444444444444"),
            QStringLiteral("[SystemFile] C:\\WINDOWS\\Temp\\kernel32.dll"),
        }));
    EXPECT_EQ(s->RecentFiles.lines(), QStringList { QStringLiteral("C:\\WINDOWS\\system32\\kernel32.dll") });
    EXPECT_TRUE(s->ProcessesToTerminate.lines() == QStringList { QStringLiteral("C:\\WINDOWS\\svchost32.exe") });
}

TEST_F(ModulePass, ThresholdDecidesThePidControl)
{
    // inject.dll is flagged at 2 and 3 but not at 4, and two.dll at 2 but not at 3. From 4 on,
    // both lists are empty.
    struct Case {
        int count;
        QStringList flagged;
        QStringList watched;
    } cases[] = {
        { 2,
            { QStringLiteral("C:\\WINDOWS\\system32\\inject.dll"), QStringLiteral("C:\\WINDOWS\\system32\\two.dll"),
                QStringLiteral("C:\\WINDOWS\\svchost32.exe") },
            { QStringLiteral("C:\\WINDOWS\\system32\\helper.dll") } },
        { 4, {}, {} },
        { 1000, {}, {} },
    };
    for (const Case& c : cases) {
        SetUp();
        run(c.count);
        EXPECT_EQ(s->PidFlaggedModules.lines(), c.flagged) << c.count;
        EXPECT_EQ(s->PidWatchedModules.lines(), c.watched) << c.count;
    }
    EXPECT_TRUE(s->AnalysisLog.lines().filter(QStringLiteral("[PID Control]")).isEmpty());
}

TEST_F(ModulePass, NoShellPidFlagsNothing)
{
    loadReport(*s,
        reportXml(QStringLiteral("<DLL><ITEM File=\"C:\\WINDOWS\\system32\\inject.dll\" CheckResult=\"-1\" Descr=\"\" "
                                 "LegalCopyright=\"\" UsedBy=\"4,1680,2000\"/></DLL>")));
    // Set after loading, so it is the passes that must drop it: the report has no PROCESS section,
    // and UsedBy contains 1680, which a kept PID would match.
    s->ExplorerPid = QStringLiteral("1680"); // left by an earlier report
    SearchProcces(*s);
    SearchDLL(*s);
    EXPECT_TRUE(s->PidFlaggedModules.isEmpty());
    EXPECT_TRUE(s->FlaggedFiles.isEmpty());
}

// The PIDs are counted as the list of the last module tested splits them:
// empty pieces left out, a quoted group one PID.
TEST_F(ModulePass, PidsAreCountedAsTheListSplitsThem)
{
    // The threshold is 2 and the shell is 1680. Two plain PIDs reach it, one does not.
    // '4,1680',2000 splits into "4,1680" and "2000", which is enough by count, yet neither piece
    // equals 1680, so nothing is flagged.
    const struct {
        const char* usedBy;
        bool flagged;
        QStringList pids;
    } cases[] = {
        { ",4,,1680,", true, { QStringLiteral("4"), QStringLiteral("1680") } },
        { "4,1680", true, { QStringLiteral("4"), QStringLiteral("1680") } },
        { "1680", false, { QStringLiteral("1680") } },
        { "'4,1680',2000", false, { QStringLiteral("4,1680"), QStringLiteral("2000") } },
        { "\"4\",1680", true, { QStringLiteral("4"), QStringLiteral("1680") } },
    };
    for (const auto& c : cases) {
        SetUp();
        s->PidControlCount = 2;
        // Escaping is needed for the case with double quotes, which would otherwise end the UsedBy
        // attribute early.
        loadReport(*s,
            reportXml(QStringLiteral("<PROCESS><ITEM File=\"C:\\WINDOWS\\explorer.exe\" CheckResult=\"0\" "
                                     "PID=\"1680\"/></PROCESS><DLL><ITEM File=\"C:\\WINDOWS\\a.dll\" "
                                     "CheckResult=\"-1\" Descr=\"\" LegalCopyright=\"\" UsedBy=\"")
                + QString::fromUtf8(c.usedBy).toHtmlEscaped() + QStringLiteral("\"/></DLL>")));
        SearchProcces(*s);
        SearchDLL(*s);
        EXPECT_EQ(!s->PidFlaggedModules.isEmpty(), c.flagged) << c.usedBy;
        EXPECT_EQ(s->ModuleUserPids.lines(), c.pids) << c.usedBy;
    }
}

} // namespace
