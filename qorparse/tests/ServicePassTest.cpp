/*
 * Runs the service and driver passes over a small report and checks what they leave in the
 * session: services to delete, to stop or to delete at boot, flagged files, advice and the log.
 * SetUp writes the bases, opens the session, loads the report and flags one file as an earlier
 * pass would. A test then calls run(), which takes services before drivers, or loads a report of
 * its own and calls the service pass alone. Lists are compared in order, so the order of records
 * and passes counts.
 */
#include "TestSupport.h"

#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ServicePass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bases must be written before app.session(), which returns a session that has already
        // loaded them.
        app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("badsvc.exe\r\nbaddrv.sys\r\ntempbad.exe\r\n"));
        // The second heading is the divider: infsvc stands above it, plainbad, natblack and badsvc
        // below it.
        app.writeBase(QStringLiteral("BlackService.txt"),
            QStringLiteral("[Службы Файловых вирусов]\r\ninfsvc\r\n\r\n[Обычные вредные службы]\r\n"
                           "plainbad\r\nnatblack\r\nbadsvc\r\n"));
        app.writeBase(QStringLiteral("LegalService.txt"), QStringLiteral("GoodSvc\r\ntmplegal\r\n"));
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("dddddddddddddddddddddddddddddddd\r\n"));
        app.writeBase(QStringLiteral("SystemFile.txt"), QStringLiteral("system32\\drivers\\beep.sys\r\n"));
        s = app.session();
        loadReport(*s, fixture("service-and-driver-tests.xml"));
        // What the process pass found before.
        s->FlaggedFiles.add(QStringLiteral("C:\\WINDOWS\\svchost32.exe"));
    }

    void run()
    {
        SearchService(*s);
        SearchDrivers(*s);
    }

    // Declared before s, so that it is destroyed after the session made from it.
    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

TEST_F(ServicePass, SchedulesStopsAndFlagsByEachTest)
{
    // Progress is measured as a difference, so the test does not depend on where loading left it.
    const int progressBefore = s->Panes.progressPosition;
    run();
    // One service can give two lines: badsvc is hit by its file name and by its own name, yet it
    // stands once in the lists below.
    EXPECT_EQ(s->AnalysisLog.lines(),
        (QStringList {
            QStringLiteral("[Malware]-[badsvc.exe] - C:\\WINDOWS\\system32\\badsvc.exe"),
            QStringLiteral("[BlackService] - [badsvc] - C:\\WINDOWS\\system32\\badsvc.exe"),
            // Legal name: the base speaks, the pass does nothing.
            QStringLiteral("[Malware]-[badsvc.exe] - C:\\Program Files\\Good\\badsvc.exe"),
            QStringLiteral("[BlackService] - [infsvc] - C:\\WINDOWS\\system32\\infected.exe"),
            QStringLiteral("[Malware]-[badsvc.exe] - C:\\WINDOWS\\natmal\\badsvc.exe"),
            QStringLiteral("[BlackService] - [natblack] - C:\\WINDOWS\\system32\\nb.exe"),
            // A Temp executable is never given to the malware base.
            QStringLiteral("[Run from the TEMP] C:\\WINDOWS\\Temp\\tempbad.exe = tmpsvc"),
            QStringLiteral("[List of remote] C:\\WINDOWS\\svchost32.exe = procsvc"),
            // A code "3" record acts under its own name; the nameless one after it is skipped.
            QStringLiteral("[Run from the TEMP] C:\\WINDOWS\\Temp\\ghost.exe = ghost"),
            QStringLiteral("[HashBase] C:\\Program Files\\H\\h.exe = dddddddddddddddddddddddddddddddd"),
            QStringLiteral("[Common MD5] C:\\Program Files\\C\\c.exe = 11111111111111111111111111111111"),
            QStringLiteral("[Malware]-[baddrv.sys] - C:\\WINDOWS\\system32\\drivers\\baddrv.sys"),
        }));
    // natmal and natblack are absent here although the log names them: they go to
    // BootDeleteServices instead. The service with the legal name is in neither list.
    EXPECT_EQ(s->ServicesToDelete.lines(),
        (QStringList { QStringLiteral("badsvc"), QStringLiteral("infsvc"), QStringLiteral("tmpsvc"),
            QStringLiteral("procsvc"), QStringLiteral("ghost"), QStringLiteral("hashsvc"), QStringLiteral("copysvc"),
            QStringLiteral("baddrv") }));
    // Malware and black-list hits stop only running services; the other tests stop always.
    EXPECT_EQ(s->ServicesToStop.lines(),
        (QStringList { QStringLiteral("badsvc"), QStringLiteral("natmal"), QStringLiteral("tmpsvc"),
            QStringLiteral("procsvc"), QStringLiteral("ghost"), QStringLiteral("hashsvc"), QStringLiteral("copysvc"),
            QStringLiteral("baddrv") }));
    EXPECT_EQ(s->BootDeleteServices.lines(), (QStringList { QStringLiteral("natmal"), QStringLiteral("natblack") }));
    // National records keep their executables; the \SystemRoot\ driver path is no system-file finding.
    EXPECT_EQ(s->FlaggedFiles.lines(),
        (QStringList { QStringLiteral("C:\\WINDOWS\\svchost32.exe"),
            QStringLiteral("C:\\WINDOWS\\system32\\badsvc.exe"), QStringLiteral("C:\\WINDOWS\\system32\\infected.exe"),
            QStringLiteral("C:\\WINDOWS\\Temp\\tempbad.exe"), QStringLiteral("C:\\WINDOWS\\Temp\\ghost.exe"),
            QStringLiteral("C:\\Program Files\\H\\h.exe"), QStringLiteral("C:\\Program Files\\C\\c.exe"),
            QStringLiteral("C:\\WINDOWS\\system32\\drivers\\baddrv.sys") }));
    // The MD5 that caught c.exe is remembered; the one found in the hash base,
    // dddddddddddddddddddddddddddddddd, is not.
    EXPECT_EQ(s->RemoteMd5List.lines(), QStringList { QStringLiteral("11111111111111111111111111111111") });
    // Only a name above the divider of the black list raises the file-infection advice.
    EXPECT_EQ(s->Recommendations.lines(), QStringList { s->FileInfectionText });
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 15);
}

TEST_F(ServicePass, SwitchesOffTempAndHashTests)
{
    // The options are set between loading and run(). The first accounts for tmpsvc and ghost, the
    // second for hashsvc and copysvc.
    s->SearchTempServices = false;
    s->SearchMd5 = false;
    run();
    for (const char* name : { "tmpsvc", "ghost", "hashsvc", "copysvc" })
        EXPECT_FALSE(s->ServicesToDelete.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(s->FlaggedFiles.contains(QStringLiteral("C:\\WINDOWS\\Temp\\tempbad.exe")));
    // tempbad.exe is in the malware base, but even with the Temp test off it is not looked up
    // there, so the log has no line on it.
    EXPECT_TRUE(s->AnalysisLog.lines().filter(QStringLiteral("tempbad")).isEmpty());
}

TEST_F(ServicePass, BlackListWithoutDividerGivesNoAdvice)
{
    // infsvc is now the fourth line and no heading stands below it. The service is still deleted;
    // only the advice is lost.
    app.writeBase(QStringLiteral("BlackService.txt"), QStringLiteral("a\r\nb\r\nc\r\ninfsvc\r\n"));
    // A new session is needed because the one from SetUp holds the old black list. It also starts
    // without the file flagged there.
    s = app.session();
    loadReport(*s, fixture("service-and-driver-tests.xml"));
    run();
    EXPECT_TRUE(s->ServicesToDelete.contains(QStringLiteral("infsvc")));
    EXPECT_TRUE(s->Recommendations.isEmpty());
}

TEST_F(ServicePass, NamelessRecordsNeverActUnderAnEarlierName)
{
    // This report replaces the one from SetUp. Its second record has an empty name and a file from
    // the malware base; the third has no Name at all and a file already flagged. Both would be
    // findings if the name okservice were carried over to them, so empty lists show that it is
    // not.
    loadReport(*s,
        reportXml(
            QStringLiteral("<Service>"
                           "<ITEM File=\"C:\\WINDOWS\\system32\\ok.exe\" CheckResult=\"-1\" Name=\"okservice\"/>"
                           "<ITEM File=\"C:\\WINDOWS\\system32\\badsvc.exe\" CheckResult=\"-1\" Name=\"\" State=\"4\"/>"
                           "<ITEM File=\"C:\\WINDOWS\\svchost32.exe\" CheckResult=\"3\"/>"
                           "</Service>")));
    SearchService(*s);
    EXPECT_TRUE(s->ServicesToDelete.isEmpty());
    EXPECT_TRUE(s->ServicesToStop.isEmpty());
    EXPECT_TRUE(s->AnalysisLog.isEmpty());
}

} // namespace

namespace {

// Service names go into script string literals.
TEST_F(ServicePass, ApostropheInNameIsEscapedForTheScript)
{
    loadReport(*s,
        reportXml(QStringLiteral(
            "<Service><ITEM File=\"C:\\WINDOWS\\Temp\\x.exe\" CheckResult=\"-1\" Name=\"it&apos;s\"/></Service>")));
    SearchService(*s);
    EXPECT_EQ(s->ServicesToDelete.lines(), QStringList { QStringLiteral("it' + Chr(39) + 's") });
    // The log is for reading and keeps the name as reported; only the list that feeds the script
    // is escaped.
    EXPECT_EQ(
        s->AnalysisLog.lines(), QStringList { QStringLiteral("[Run from the TEMP] C:\\WINDOWS\\Temp\\x.exe = it's") });
}

} // namespace
