/*
 * Checks the script that OutResult composes from the session's lists, together with the findings
 * it puts in the pane beside it. A test fills some lists, may supply snippet files, calls
 * OutResult and compares the lines. Some lists decide whether a full script, a short one or a
 * one-line verdict comes out; snippets add a head before begin and, for two of the three layouts,
 * a body inside the main block. ScriptSnippet's cutting is tested apart, on small texts and on the
 * shipped files. The last test starts from a report file, so that a failing pass reaches the
 * output.
 */
#include "TestSupport.h"

#include "qorparse/bases/ScriptFiles.h"
#include "qorparse/bases/ScriptSnippet.h"
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/driver/RunDriver.h"
#include "qorparse/output/Output.h"
#include "qorparse/session/ReportLoader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A started session with report facts of a 32-bit workstation whose bases
// were fresh at scan time; the lists are filled by each test.
struct ComposerFixture : ::testing::Test {
    TestApp app;
    // The initialiser calls app, so app must stay above it. Calling SetUp again reuses this
    // session, emptied and with the same report facts.
    std::unique_ptr<AnalysisSession> s = app.session();

    void SetUp() override
    {
        s->ClearList();
        s->CustomInit();
        s->LogVersion = QStringLiteral("4.43");
        // One day before the scan, under the ten days at which the bases count as old, so scripts
        // get no ExecuteAVUpdate line unless a test changes the date.
        s->BaseDate = QStringLiteral("14.03.2012");
        s->ScanDate = QStringLiteral("15.03.2012 10:20:30");
        s->WindowsText = QStringLiteral("Windows XP Service Pack 3");
        s->Architecture = QStringLiteral("x86");
    }
    void oldBases() { s->BaseDate = QStringLiteral("01.03.2012"); }
    // Writes Script/<name> and reads the snippets as a run does first.
    void snippet(const QString& name, const QString& text)
    {
        // The file has to be on disk before read() goes through the folder. path() is joined
        // without a separator, so it must end in one.
        app.writeFile(QStringLiteral("Script/") + name, text.toUtf8());
        s->Snippets = ScriptFiles::read(app.path() + QStringLiteral("Script/"));
    }
    QStringList findingTexts() const
    {
        QStringList out;
        for (const FindingLine& f : s->Panes.findings)
            out.append(f.text);
        return out;
    }
};

// Cut at the marker line: the head is the three lines up to and including it, the body what lies
// between begin and end., so IpBody1 and IpBody2. Both keywords are left out, because the composer
// writes its own.
const QString kImagePathSnippet = QStringLiteral(
    "{ head 1 }\r\nvar IpA : String;\r\n{ Главное выполнение }\r\nbegin\r\n IpBody1;\r\n IpBody2;\r\nend.\r\n");
const QString kMonitorSnippet = QStringLiteral(
    "{ 0 }\r\nvar\r\n  MonA : String;\r\n  MonB : String;\r\nbegin\r\n ClearLog;\r\n RegSearch('HKLM', '', 'esp');\r\n"
    " MonBody1;\r\n MonBody2;\r\nend.\r\n");
// Only the comment and the declaration are used, as the head. NotCopied shows that the body stays
// behind.
const QString kSfcSnippet = QStringLiteral("{ sfc }\r\nvar SourcePath : String;\r\nbegin\r\n NotCopied;\r\nend.\r\n");

} // namespace

TEST_F(ComposerFixture, ChoosesFullShortOrCleanFromTheListsThatDecide)
{
    using Fill = std::function<void(AnalysisSession&)>;
    enum Outcome { Full, Short, Clean };
    // A flagged file or a boot-time service gives a full script; any one of the seven lists marked
    // Short is enough for a short one. A deciding list is filled alone, so one that stops deciding
    // shows up by its case name.
    const struct {
        const char* name;
        Fill fill;
        Outcome outcome;
    } cases[] = {
        { "nothing", [](AnalysisSession&) {}, Clean },
        { "flagged file", [](AnalysisSession& s) { s.FlaggedFiles.add("c:\\x.exe"); }, Full },
        { "boot-time service", [](AnalysisSession& s) { s.BootDeleteServices.add("svc"); }, Full },
        { "repair", [](AnalysisSession& s) { s.RepairCommands.add(" ExecuteRepair(01)"); }, Short },
        { "task file", [](AnalysisSession& s) { s.TaskFilesToDelete.add("c:\\t.exe"); }, Short },
        { "value deletion", [](AnalysisSession& s) { s.RegParamsToDelete.add("'HKLM', 'k', 'v'"); }, Short },
        { "key deletion", [](AnalysisSession& s) { s.RegKeysToDelete.add("'HKLM', 'k'"); }, Short },
        { "integer write", [](AnalysisSession& s) { s.RegIntParamWrites.add("'HKLM', 'k', 'v', 1"); }, Short },
        { "value write", [](AnalysisSession& s) { s.RegParamWrites.add("'HKLM', 'k', 'v', 'REG_SZ', 'x'"); }, Short },
        { "ImagePath finding", [](AnalysisSession& s) { s.ImagePathFindings.add("wuauserv"); }, Short },
        // These are written only inside a full script and never decide.
        { "others alone",
            [](AnalysisSession& s) {
                s.ProcessesToTerminate.add("p.exe");
                s.ServicesToStop.add("a");
                s.FoldersToDelete.add("c:\\d");
                s.BhoToDelete.add("{1}");
                s.ClsidToDelete.add("{2}");
                s.RegStrParamWrites.add("'HKLM', 'k', 'v', 'x'");
                s.ServicesToDelete.add("b");
            },
            Clean },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.fill(*s);
        OutResult(*s);
        const QStringList& script = s->Panes.script;
        ASSERT_FALSE(script.isEmpty());
        if (c.outcome == Clean) {
            EXPECT_EQ(script, QStringList { analyserText(AnalyserText::CleanVerdict) });
            EXPECT_FALSE(s->ScriptWritten);
            continue;
        }
        EXPECT_TRUE(s->ScriptWritten);
        EXPECT_EQ(script.first(), "begin");
        EXPECT_EQ(script.last(), "end.");
        // ExecuteSysClean appears only in the full form and RebootWindows(false) only in the short
        // one, so the pair tells the two apart; the full script on a workstation reboots with
        // true.
        EXPECT_EQ(script.contains("ExecuteSysClean;"), c.outcome == Full);
        EXPECT_EQ(script.contains("RebootWindows(false);"), c.outcome == Short);
    }
}

TEST_F(ComposerFixture, FullScriptWritesEveryListInItsPlace)
{
    oldBases();
    s->FlaggedFiles.add("c:\\bad\\a.exe");
    s->ProcessesToTerminate.add("c:\\bad\\p.exe");
    s->ServicesToStop.add("svcstop");
    s->FoldersToDelete.add("c:\\bad\\dir");
    s->TaskFilesToDelete.add("c:\\task.exe");
    s->MonitorScriptLines.add(" RegSearch('HKLM', '', 'esp2a');");
    s->BhoToDelete.add("{B}");
    s->ClsidToDelete.add("{C}");
    s->RegParamsToDelete.add("'HKLM', 'k', 'v'");
    s->RegKeysToDelete.add("'HKLM', 'k\\{1}'");
    s->RegIntParamWrites.add("'HKLM', 'k', 'i', 0");
    s->RegStrParamWrites.add("'HKLM', 'k', 's', 'x'");
    s->RegParamWrites.add("'HKLM', 'k', 'p', 'REG_SZ', 'y'");
    s->ServicesToDelete.add("svcdel");
    s->BootDeleteServices.add("bootsvc");
    // Added out of order: the script has 1, 9, 10. Padding makes text order agree with number
    // order, where an unpadded 10 would come before 9.
    s->RepairCommands.add(" ExecuteRepair(10)");
    s->RepairCommands.add(" ExecuteRepair(09)");
    s->RepairCommands.add(" ExecuteRepair(01)");
    OutResult(*s);

    // Order matters here: processes and services are stopped before files are touched, and
    // quarantine comes before deletion, because a deleted file can no longer be copied. Folders
    // are quarantined first but deleted after the single files. The task file is deleted without
    // being quarantined. ServicesToDelete goes to DeleteService ahead of BC_ImportALL,
    // BootDeleteServices to BC_DeleteSvc between ExecuteSysClean and BC_Activate.
    const QStringList expected = {
        "begin",
        "ExecuteAVUpdate;",
        "ExecuteFile('net.exe', 'stop tcpip /y', 0, 15000, true);",
        "SearchRootkit(true, true);",
        "SetQORGuardStatus(True);",
        " TerminateProcessByName('c:\\bad\\p.exe');",
        " StopService('svcstop');",
        " QuarantineFileF('c:\\bad\\dir', '*', true, '', 0 ,0);",
        " QuarantineFile('c:\\bad\\a.exe', '');",
        " DeleteFile('c:\\task.exe', '32');",
        " DeleteFile('c:\\bad\\a.exe', '32');",
        " DeleteFileMask('c:\\bad\\dir', '*', true);",
        " DeleteDirectory('c:\\bad\\dir');",
        " ClearLog;",
        " RegSearch('HKLM', '', 'esp2a');",
        " DelBHO('{B}');",
        " DelCLSID('{C}');",
        " RegKeyParamDel('HKLM', 'k', 'v');",
        " RegKeyDel('HKLM', 'k\\{1}');",
        " RegKeyIntParamWrite('HKLM', 'k', 'i', 0);",
        " RegKeyStrParamWrite('HKLM', 'k', 's', 'x');",
        " RegKeyParamWrite('HKLM', 'k', 'p', 'REG_SZ', 'y');",
        " DeleteService('svcdel');",
        "BC_ImportALL;",
        "ExecuteSysClean;",
        " BC_DeleteSvc('bootsvc');",
        "BC_Activate;",
        " ExecuteRepair(1);",
        " ExecuteRepair(9);",
        " ExecuteRepair(10);",
        " ExecuteWizard('SCU', 2, 3, true);",
        "RebootWindows(true);",
        "end.",
    };
    EXPECT_EQ(s->Panes.script, expected);
    EXPECT_TRUE(s->ScriptWritten);
    EXPECT_EQ(s->Panes.status[5], "Windows XP Service Pack 3 [x86]");
}

TEST_F(ComposerFixture, OneFlaggedFileOnAFreshWorkstationGivesTwelveLines)
{
    s->FlaggedFiles.add("c:\\x.exe");
    OutResult(*s);
    // Ten lines of frame plus one quarantine and one deletion. The frame is begin, the network
    // stop, the rootkit search, the guard, the two BC_ lines, ExecuteSysClean, the wizard, the
    // reboot and end.; fresh bases add no update line.
    EXPECT_EQ(s->Panes.script.size(), 12);
    EXPECT_TRUE(s->Panes.script.contains(" QuarantineFile('c:\\x.exe', '');"));
    EXPECT_TRUE(s->Panes.script.contains(" DeleteFile('c:\\x.exe', '32');"));
}

TEST_F(ComposerFixture, SixtyFourBitServerLeavesOutBootCleanerNetworkStopAndReboot)
{
    // Both flags are set, so the expected script is their combined effect. The rootkit search and
    // the guard line are gone too, and an archive line comes before end. The task file is deleted
    // with '64' but the flagged file with '32', even on a 64-bit system.
    s->IsWow64 = true;
    s->IsServerOs = true;
    s->FlaggedFiles.add("c:\\f.exe");
    s->TaskFilesToDelete.add("c:\\t.exe");
    OutResult(*s);
    const QStringList expected = {
        "begin",
        " QuarantineFile('c:\\f.exe', '');",
        " DeleteFile('c:\\t.exe', '64');",
        " DeleteFile('c:\\f.exe', '32');",
        "ExecuteSysClean;",
        " ExecuteWizard('SCU', 2, 3, true);",
        " CreateQurantineArchive(GetQORDirectory + 'quarantine.zip');",
        "end.",
    };
    EXPECT_EQ(s->Panes.script, expected);
    EXPECT_TRUE(s->Recommendations.contains(analyserText(AnalyserText::ManualReboot)));
}

TEST_F(ComposerFixture, ShortScriptKeepsItsOrderAndCarriesTheImagePathSnippet)
{
    oldBases();
    s->IsWow64 = true;
    snippet("Service_ImagePath.txt", kImagePathSnippet);
    // The lists are filled in an order unlike that of the script, so the expected lines show the
    // composer's order and not the test's.
    s->RepairCommands.add(" ExecuteRepair(02)");
    s->RegParamWrites.add("'HKLM', 'k', 'p', 'REG_SZ', 'y'");
    s->RegIntParamWrites.add("'HKLM', 'k', 'i', 0");
    s->RegParamsToDelete.add("'HKLM', 'k', 'v'");
    s->RegKeysToDelete.add("'HKLM', 'k\\{1}'");
    s->TaskFilesToDelete.add("c:\\t.exe");
    s->ImagePathFindings.add("Нестандартный ключ реестра для системной службы wuauserv");
    OutResult(*s);
    // The head stands before begin because declarations must come ahead of the main block, and the
    // update line comes right after begin. The snippet body follows the registry writes and
    // precedes the repairs. On a 64-bit workstation the reboot stays.
    const QStringList expected = {
        "{ head 1 }",
        "var IpA : String;",
        "{ Главное выполнение }",
        "begin",
        "ExecuteAVUpdate;",
        " DeleteFile('c:\\t.exe', '64');",
        " RegKeyParamDel('HKLM', 'k', 'v');",
        " RegKeyDel('HKLM', 'k\\{1}');",
        " RegKeyIntParamWrite('HKLM', 'k', 'i', 0);",
        " RegKeyParamWrite('HKLM', 'k', 'p', 'REG_SZ', 'y');",
        " IpBody1;",
        " IpBody2;",
        " ExecuteRepair(2);",
        "RebootWindows(false);",
        "end.",
    };
    EXPECT_EQ(s->Panes.script, expected);
    EXPECT_TRUE(s->ImagePathScriptUsed);
    EXPECT_TRUE(s->Recommendations.contains(analyserText(AnalyserText::ImagePathAdvice)));
    ASSERT_GE(s->Panes.findings.size(), 2);
    EXPECT_EQ(s->Panes.findings[0].text, analyserText(AnalyserText::ImagePathHeading));
    EXPECT_EQ(s->Panes.findings[1].text, "Нестандартный ключ реестра для системной службы wuauserv");
    EXPECT_EQ(s->Panes.findings[1].color, PaneColor::Red);
}

TEST_F(ComposerFixture, ImagePathSnippetMissingOrBrokenIsLeftOutWithItsAdvice)
{
    // A missing file is passed over without a warning, while a file that is there but cannot be
    // cut gives one; an empty file belongs to the second group.
    const struct {
        const char* name;
        const char* file; // nullptr: no file
        bool warned;
    } cases[] = {
        { "missing", nullptr, false },
        { "no marker", "var A : String;\r\nbegin\r\n X;\r\nend.\r\n", true },
        { "ends at the marker", "var A : String;\r\n{ Главное выполнение }\r\n", true },
        { "empty", "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case keeps a snippet file written for one from being found by the
        // next.
        TestApp localApp;
        auto ls = localApp.session();
        ls->ClearList();
        ls->BaseDate = s->BaseDate;
        ls->ScanDate = s->ScanDate;
        if (c.file)
            localApp.writeFile("Script/Service_ImagePath.txt", QByteArray(c.file));
        ls->Snippets = ScriptFiles::read(localApp.path() + QStringLiteral("Script/"));
        ls->ImagePathFindings.add("finding");
        OutResult(*ls);
        // The finding still decides for a short script, so begin, the reboot and end. remain, with
        // neither head nor body.
        const QStringList expected = { "begin", "RebootWindows(false);", "end." };
        EXPECT_EQ(ls->Panes.script, expected);
        EXPECT_FALSE(ls->ImagePathScriptUsed);
        EXPECT_FALSE(ls->Recommendations.contains(analyserText(AnalyserText::ImagePathAdvice)));
        bool warned = false;
        for (const FindingLine& f : ls->Panes.findings)
            warned = warned || f.text == brokenSnippetWarning("Service_ImagePath.txt");
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(ls->Panes.findings[1].text, "finding");
    }
}

TEST_F(ComposerFixture, MonitorAndSfcSnippetsGoAroundTheirLines)
{
    s->MonitorCleanScript.setText(kMonitorSnippet);
    snippet("DelServiceSFC.txt", kSfcSnippet);
    s->MonitorScriptLines.add(" RegSearch('HKLM', '', 'esp2a');");
    // esp2a.tmp and ESP9.tmp count as print monitor files and the two sfc.sys paths as the sfc
    // service, whatever the case of the letters.
    s->FlaggedFiles.add("c:\\windows\\system32\\esp2a.tmp");
    s->FlaggedFiles.add("c:\\windows\\system32\\drivers\\sfc.sys");
    s->FlaggedFiles.add("c:\\windows\\system32\\dllcache\\SFC.SYS");
    s->FlaggedFiles.add("c:\\windows\\system32\\ESP9.tmp");
    OutResult(*s);
    // Both heads come before begin, monitor first. The sfc recovery line follows the deletions,
    // the monitor body follows the search lines, and BC_DeleteSvc('sfc') is added though the test
    // put nothing in BootDeleteServices.
    const QStringList expected = {
        "var",
        "  MonA : String;",
        "  MonB : String;",
        // Pasted once for two sfc.sys paths: twice would declare SourcePath twice.
        "{ sfc }",
        "var SourcePath : String;",
        "begin",
        "ExecuteFile('net.exe', 'stop tcpip /y', 0, 15000, true);",
        "SearchRootkit(true, true);",
        "SetQORGuardStatus(True);",
        " QuarantineFile('c:\\windows\\system32\\esp2a.tmp', '');",
        " QuarantineFile('c:\\windows\\system32\\drivers\\sfc.sys', '');",
        " QuarantineFile('c:\\windows\\system32\\dllcache\\SFC.SYS', '');",
        " QuarantineFile('c:\\windows\\system32\\ESP9.tmp', '');",
        " DeleteFile('c:\\windows\\system32\\esp2a.tmp', '32');",
        " DeleteFile('c:\\windows\\system32\\drivers\\sfc.sys', '32');",
        " DeleteFile('c:\\windows\\system32\\dllcache\\SFC.SYS', '32');",
        " DeleteFile('c:\\windows\\system32\\ESP9.tmp', '32');",
        analyserText(AnalyserText::SfcRecoverLine),
        " ClearLog;",
        " RegSearch('HKLM', '', 'esp2a');",
        " MonBody1;",
        " MonBody2;",
        "BC_ImportALL;",
        "ExecuteSysClean;",
        " BC_DeleteSvc('sfc');",
        "BC_Activate;",
        " ExecuteWizard('SCU', 2, 3, true);",
        "RebootWindows(true);",
        "end.",
    };
    EXPECT_EQ(s->Panes.script, expected);
    EXPECT_TRUE(s->SfcScriptUsed);
    // Two print monitor files, one warning.
    const QStringList findings = findingTexts();
    EXPECT_EQ(findings.count(analyserText(AnalyserText::PrintMonitorHeading)), 1);
    const int at = int(findings.indexOf(analyserText(AnalyserText::PrintMonitorHeading)));
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 2, findings.size());
    EXPECT_EQ(findings[at + 1], analyserText(AnalyserText::PrintMonitorLogs));
    EXPECT_EQ(findings[at + 2], QString());
    EXPECT_EQ(s->Panes.findings[at].color, PaneColor::Red);
}

TEST_F(ComposerFixture, SfcSnippetMissingStillSchedulesTheRepairWithoutAHead)
{
    s->FlaggedFiles.add("c:\\windows\\system32\\drivers\\sfc.sys");
    // Already listed in capitals, the service is not added a second time as sfc: one BC_DeleteSvc
    // line stays, in the spelling that was there.
    s->BootDeleteServices.add("SFC");
    OutResult(*s);
    EXPECT_EQ(s->Panes.script.first(), "begin");
    EXPECT_TRUE(s->Panes.script.contains(analyserText(AnalyserText::SfcRecoverLine)));
    EXPECT_EQ(s->Panes.script.count(" BC_DeleteSvc('SFC');"), 1);
    EXPECT_EQ(s->Panes.script.filter("BC_DeleteSvc").size(), 1);
}

TEST_F(ComposerFixture, MonitorSnippetTooShortLeavesOnlyTheSearchLines)
{
    // Five lines, while the shortest text the monitor layout takes has eight. The snippet is
    // dropped whole, head included, so the script starts with begin.
    s->MonitorCleanScript.setText("{ 0 }\r\nvar\r\n  A : String;\r\nbegin\r\nend.\r\n");
    s->MonitorScriptLines.add(" RegSearch('HKLM', '', 'esp1');");
    s->FlaggedFiles.add("c:\\windows\\system32\\esp1.tmp");
    OutResult(*s);
    EXPECT_EQ(s->Panes.script.first(), "begin");
    const int at = int(s->Panes.script.indexOf(" ClearLog;"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(s->Panes.script[at + 1], " RegSearch('HKLM', '', 'esp1');");
    EXPECT_EQ(s->Panes.script[at + 2], "BC_ImportALL;");
    EXPECT_TRUE(findingTexts().contains(brokenSnippetWarning("CleanMonitorProvider.txt")));
}

TEST_F(ComposerFixture, FlaggedFilesLeaveTheAdviceListsAndLogFillsItsPane)
{
    // Flagged in capitals but listed in small letters: the comparison has to ignore case for
    // c:\a.exe to leave both lists.
    s->FlaggedFiles.add("C:\\A.EXE");
    s->NoCopyrightFiles.setText("c:\\b.dll\nc:\\a.exe\nc:\\c.dll\n");
    s->RecentFiles.setText("c:\\a.exe\nc:\\d.dll\n");
    s->AnalysisLog.add("[Heuristic] c:\\a.exe");
    OutResult(*s);
    EXPECT_EQ(s->NoCopyrightFiles.lines(), (QStringList { "c:\\b.dll", "c:\\c.dll" }));
    EXPECT_EQ(s->RecentFiles.lines(), QStringList { "c:\\d.dll" });
    EXPECT_EQ(s->Panes.log, QStringList { "[Heuristic] c:\\a.exe" });
}

TEST_F(ComposerFixture, AnIncompleteAnalysisIsNeverShownAsClean)
{
    // An entry is the pass name, a colon and the message. The warning takes the names before the
    // colon and joins them with commas, so the messages do not show in it.
    s->PassErrors = { "SearchDLL: 'x' is not a valid date", "SearchHosts: bad pattern" };
    const QString warning
        = QStringLiteral("Внимание: анализ неполный, проходы завершились с ошибкой: SearchDLL, SearchHosts.");
    EXPECT_EQ(incompleteAnalysisWarning(s->PassErrors), warning);

    OutResult(*s);
    // With no deciding list filled the clean verdict would be due; the warning is shown instead of
    // it.
    EXPECT_EQ(s->Panes.script, QStringList { warning });
    EXPECT_FALSE(s->ScriptWritten);
    ASSERT_FALSE(s->Panes.findings.isEmpty());
    EXPECT_EQ(s->Panes.findings[0].text, warning);
    EXPECT_EQ(s->Panes.findings[0].color, PaneColor::Red);

    // With a script written the warning still opens the findings.
    SetUp();
    s->PassErrors = { "SearchDLL: boom" };
    s->FlaggedFiles.add("c:\\x.exe");
    OutResult(*s);
    EXPECT_EQ(s->Panes.script.first(), "begin");
    EXPECT_EQ(s->Panes.findings[0].text, incompleteAnalysisWarning({ "SearchDLL: boom" }));
}

TEST_F(ComposerFixture, UnreadableDatesNeverStopTheComposerNorAskForABaseUpdate)
{
    // A zero date cannot be read. ActualDtBase logs the error and leaves the bases fresh, so the
    // script is composed without ExecuteAVUpdate and the advice shows both dates as the report
    // gave them.
    s->BaseDate = QStringLiteral("00.00.0000");
    s->FlaggedFiles.add("c:\\x.exe");
    OutResult(*s);
    ASSERT_GE(s->Panes.script.size(), 2);
    EXPECT_FALSE(s->Panes.script.contains("ExecuteAVUpdate;"));
    EXPECT_TRUE(s->Recommendations.contains("Дата обновления баз: 00.00.0000\nДата сканирования: 15.03.2012 10:20:30"));
    EXPECT_TRUE(s->Panes.log.last().startsWith("[Error] ActualDtBase: "));
}

TEST(ScriptSnippet, LayoutsAreCutAtTheirFixedPlacesAndBrokenFilesRefused)
{
    // Image path: the marker must be followed by begin and the text must close with end., blank
    // lines after it not counting; an empty body is allowed. Monitor: the places are fixed, so
    // eight lines are the least, seven are refused, and with exactly eight the body is empty. Sfc:
    // the head runs to the SourcePath declaration, and without that line the text is refused.
    const struct {
        const char* name;
        ScriptSnippet (*cut)(const StringList&);
        const char* text;
        bool usable;
        QStringList head;
        QStringList body;
    } cases[] = {
        { "image path", ScriptSnippet::imagePath, "h\n{ Главное выполнение }\nbegin\nb1\nb2\nend.\n", true,
            { "h", "{ Главное выполнение }" }, { "b1", "b2" } },
        { "image path, empty body", ScriptSnippet::imagePath, "{ Главное выполнение }\nbegin\nend.", true,
            { "{ Главное выполнение }" }, {} },
        { "image path, blank lines after end.", ScriptSnippet::imagePath,
            "{ Главное выполнение }\nbegin\nb1\nend.\n\n  \n", true, { "{ Главное выполнение }" }, { "b1" } },
        { "image path, no marker", ScriptSnippet::imagePath, "h\nbegin\nb1\nend.\n", false, {}, {} },
        { "image path, no begin", ScriptSnippet::imagePath, "{ Главное выполнение }\nb1\nend.\n", false, {}, {} },
        { "image path, no end", ScriptSnippet::imagePath, "{ Главное выполнение }\nbegin\nb1\n", false, {}, {} },
        { "monitor", ScriptSnippet::monitorClean, "0\n1\n2\n3\n4\n5\n6\n7\n8\nend.\n", true, { "1", "2", "3" },
            { "7", "8" } },
        { "monitor, shortest", ScriptSnippet::monitorClean, "0\n1\n2\n3\n4\n5\n6\nend.\n", true, { "1", "2", "3" },
            {} },
        { "monitor, too short", ScriptSnippet::monitorClean, "0\n1\n2\n3\n4\n5\nend.\n", false, {}, {} },
        { "monitor, empty", ScriptSnippet::monitorClean, "", false, {}, {} },
        { "sfc", ScriptSnippet::sfcService, "{c}\nvar SourcePath : String;\nbegin\nx;\nend.\n", true,
            { "{c}", "var SourcePath : String;" }, {} },
        { "sfc, no declaration", ScriptSnippet::sfcService, "{c}\nbegin\nend.\n", false, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringList lines;
        lines.setText(QString::fromUtf8(c.text));
        const ScriptSnippet cut = c.cut(lines);
        EXPECT_EQ(cut.usable, c.usable);
        // A refused text must leave head and body empty as well, so nothing of it can be pasted by
        // mistake.
        EXPECT_EQ(cut.head, c.head);
        EXPECT_EQ(cut.body, c.body);
    }
}

TEST(ScriptSnippet, ShippedSnippetsFitTheirLayouts)
{
    const QString dir = QStringLiteral(QOR_SHIPPED_DATA_DIR "/Script/");
    const struct {
        const char* file;
        ScriptSnippet (*cut)(const StringList&);
        bool hasBody;
    } cases[] = {
        { "Service_ImagePath.txt", ScriptSnippet::imagePath, true },
        { "CleanMonitorProvider.txt", ScriptSnippet::monitorClean, true },
        { "DelServiceSFC.txt", ScriptSnippet::sfcService, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        StringList lines;
        ASSERT_TRUE(lines.loadFromFile(dir + QLatin1String(c.file)));
        const ScriptSnippet cut = c.cut(lines);
        EXPECT_TRUE(cut.usable);
        EXPECT_FALSE(cut.head.isEmpty());
        EXPECT_EQ(cut.body.isEmpty(), !c.hasBody);
        // Pasted together into one script: neither part may open or close
        // a main block of its own.
        for (const QString& l : cut.head + cut.body) {
            // Trimmed and lowered first, so an indented or capitalised Begin is caught too.
            EXPECT_NE(l.trimmed().toLower(), "begin");
            EXPECT_NE(l.trimmed().toLower(), "end.");
        }
    }
}

TEST(OutputRun, APassEndingOnAnErrorMarksTheWholeRunIncomplete)
{
    TestApp app;
    auto s = app.session();
    // Goes the way of a real run, loading and then analysing, so that PassErrors is filled by the
    // pass and not by the test.
    ReadFile(*s, QStringLiteral(QOR_TEST_DATA_DIR "/pass-errors/process-unreadable-create-date.xml"), 0);
    Button1Click(*s);
    ASSERT_EQ(s->PassErrors.size(), 1);
    // The entry opens with the pass name, from which the warning is built; the log repeats the
    // whole entry after [Error].
    EXPECT_TRUE(s->PassErrors[0].startsWith("SearchProcces: "));
    const QString warning = incompleteAnalysisWarning(s->PassErrors);
    EXPECT_EQ(s->Panes.script, QStringList { warning });
    ASSERT_FALSE(s->Panes.findings.isEmpty());
    EXPECT_EQ(s->Panes.findings[0].text, warning);
    EXPECT_EQ(s->Panes.findings[0].color, PaneColor::Red);
    EXPECT_TRUE(s->Panes.log.contains("[Error] " + s->PassErrors[0]));
}
