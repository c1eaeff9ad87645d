/*
 * Runs the autorun pass over small reports and compares what it leaves in the session: the log,
 * the flagged files, the registry values to delete or rewrite, and the plain autorun list. The
 * fixture writes four small bases and takes a session; a test then loads a report and runs the
 * pass. Findings of earlier passes are either put into the session by hand first or produced by
 * running those passes. Lists are compared whole and in order, so an extra or moved line fails
 * too.
 */
#include "TestSupport.h"

#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Ends with the opening quote of the third argument; a test adds the value name and the closing
// quote, as in kRunRef + "heur'".
const QString kRunRef = QStringLiteral("'HKEY_LOCAL_MACHINE','Software\\Microsoft\\Windows\\CurrentVersion\\Run','");
// Compared as plain text, so the short hive name and the blanks after the commas count. The comma
// after userinit.exe is part of the value.
const QString kUserinitRestore
    = QStringLiteral("'HKLM', 'SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon', 'UserInit', "
                     "GetEnvironmentVariable('WinDir')+'\\system32\\userinit.exe,'");

class AutorunPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One bare file name and one piece of a path. The log names the line that matched, as in
        // [svchost32.exe] and [\evil\].
        app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("svchost32.exe\r\n\\evil\\\r\n"));
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("dddddddddddddddddddddddddddddddd\r\n"));
        app.writeBase(QStringLiteral("SystemFile.txt"), QStringLiteral("system32\\svchost.exe\r\n"));
        // Lower case here, yet it must cover C:\Trusted\shell.exe in the Winlogon test, so the
        // match takes no notice of case.
        app.writeBase(QStringLiteral("IgnoreFiles.txt"), QStringLiteral("\\trusted\\\r\n"));
        s = app.session();
    }

    // Runs the autorun pass alone. Whatever a test wants from earlier passes has to be in the
    // session before the call; loading a report leaves the PID and MD5 lists in place.
    void run(const char* name)
    {
        loadReport(*s, fixture(name));
        SearchAutorun(*s);
    }

    // Declared before s and so destroyed after it: the session goes first, while the TestApp that
    // made it still exists.
    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

// The nine log lines and the nine flagged files run in parallel. Paths under [Shell Control] are
// expected in lower case in both lists, the other kinds with their capitals.
TEST_F(AutorunPass, WinlogonControl)
{
    run("autorun-winlogon.xml");
    EXPECT_EQ(s->AnalysisLog.lines(),
        (QStringList {
            QStringLiteral("[Shell Control Key] C:\\WINDOWS\\system32\\explorer.exe >>> NationalName = "
                           "Не определено или возможно имя файла содержит национальные символы"),
            QStringLiteral("[Shell Control Key] C:\\WINDOWS\\fake.exe >>> NationalName = Y"),
            QStringLiteral("[Shell Control] c:\\windows\\bad1.exe"),
            QStringLiteral("[Shell Control] c:\\windows\\bad2.exe"),
            QStringLiteral("[Shell Control] c:\\windows\\bad3.exe"),
            QStringLiteral("[Userinit Control Key] C:\\WINDOWS\\ui.exe"),
            QStringLiteral("[System Control Key] C:\\WINDOWS\\sys.exe"),
            QStringLiteral("[Shell Control] c:\\windows\\bad4.exe"),
            // Ignored, so no Winlogon entry: only the hash can flag it.
            QStringLiteral("[HashBase] C:\\Trusted\\shell.exe = dddddddddddddddddddddddddddddddd"),
        }));
    // The bare name, the system's own shell by its full path, the system
    // userinit and a longer value name are left alone.
    EXPECT_EQ(s->FlaggedFiles.lines(),
        (QStringList { QStringLiteral("C:\\WINDOWS\\system32\\explorer.exe"), QStringLiteral("C:\\WINDOWS\\fake.exe"),
            QStringLiteral("c:\\windows\\bad1.exe"), QStringLiteral("c:\\windows\\bad2.exe"),
            QStringLiteral("c:\\windows\\bad3.exe"), QStringLiteral("C:\\WINDOWS\\ui.exe"),
            QStringLiteral("C:\\WINDOWS\\sys.exe"), QStringLiteral("c:\\windows\\bad4.exe"),
            QStringLiteral("C:\\Trusted\\shell.exe") }));
    // Userinit is reset once, however many of its pieces were flagged.
    EXPECT_EQ(s->RegStrParamWrites.lines(), QStringList { kUserinitRestore });
    // Winlogon values are repaired, never deleted.
    EXPECT_TRUE(s->RegParamsToDelete.isEmpty());
    EXPECT_TRUE(s->AutorunFiles.isEmpty());
}

// Ten log lines stand against eight deletions: a find can be reported and still keep its registry
// value, so the two lists are not parallel.
TEST_F(AutorunPass, GeneralTestsWithTheirDeletionExclusions)
{
    // What the earlier passes of the run left.
    s->FlaggedFiles.add(QStringLiteral("C:\\WINDOWS\\procbad.exe"));
    // The MD5 that common.exe carries in the log below. Without it that entry would get no [Common
    // MD5] line, as HashBase.txt holds only the run of d's.
    s->RemoteMd5List.add(QStringLiteral("77777777777777777777777777777777"));
    // One module flagged and one merely watched; both are expected under the same [PID Control]
    // label.
    s->PidFlaggedModules.add(QStringLiteral("C:\\WINDOWS\\system32\\inject.dll"));
    s->PidWatchedModules.add(QStringLiteral("C:\\WINDOWS\\system32\\helper.dll"));
    // Taken before the report is loaded, so the 19 at the end is the net movement over loading and
    // pass together, whatever position the session started from.
    const int progressBefore = s->Panes.progressPosition;
    run("autorun-general-tests.xml");

    EXPECT_EQ(s->AnalysisLog.lines(),
        (QStringList {
            QStringLiteral("[Heuristic] C:\\WINDOWS\\5.exe"),
            QStringLiteral("[Malware]-[svchost32.exe] - C:\\WINDOWS\\svchost32.exe"),
            QStringLiteral("[Malware]-[\\evil\\] - C:\\WINDOWS\\system32\\evil\\aa.dll"),
            QStringLiteral("[PID Control] C:\\WINDOWS\\system32\\inject.dll"),
            QStringLiteral("[HashBase] C:\\Program Files\\H\\hashed.exe = dddddddddddddddddddddddddddddddd"),
            QStringLiteral("[Common MD5] C:\\Program Files\\C\\common.exe = 77777777777777777777777777777777"),
            QStringLiteral("[SystemFile] C:\\WINDOWS\\Temp\\svchost.exe"),
            // The copy command's source file, on the Windows drive.
            QStringLiteral("[Malware]-[\\evil\\] - C:\\WINDOWS\\system32\\evil\\bb.exe"),
            QStringLiteral("[PID Control] C:\\WINDOWS\\system32\\helper.dll"),
            QStringLiteral("[Heuristic] C:\\WINDOWS\\6.exe"),
        }));
    // AppInit_DLLs (malware) and load (heuristic) keep their values; PID-control load does not.
    EXPECT_EQ(s->RegParamsToDelete.lines(),
        (QStringList {
            kRunRef + QStringLiteral("heur'"),
            kRunRef + QStringLiteral("svc32'"),
            QStringLiteral("'HKEY_LOCAL_MACHINE','Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows','load'"),
            kRunRef + QStringLiteral("hashed'"),
            kRunRef + QStringLiteral("common'"),
            kRunRef + QStringLiteral("sysfile'"),
            kRunRef + QStringLiteral("copier'"),
            QStringLiteral("'HKEY_LOCAL_MACHINE','SOFTWARE\\Microsoft\\Shared Tools\\MSConfig\\startupreg\\ie','ie'"),
        }));
    // The event-log source of the anti-virus is taken off the list again.
    EXPECT_EQ(s->FlaggedFiles.lines(),
        (QStringList { QStringLiteral("C:\\WINDOWS\\5.exe"), QStringLiteral("C:\\WINDOWS\\svchost32.exe"),
            QStringLiteral("C:\\WINDOWS\\system32\\evil\\aa.dll"), QStringLiteral("C:\\WINDOWS\\system32\\inject.dll"),
            QStringLiteral("C:\\Program Files\\H\\hashed.exe"), QStringLiteral("C:\\Program Files\\C\\common.exe"),
            QStringLiteral("C:\\WINDOWS\\Temp\\svchost.exe"), QStringLiteral("C:\\WINDOWS\\system32\\evil\\bb.exe"),
            QStringLiteral("C:\\WINDOWS\\system32\\helper.dll"), QStringLiteral("C:\\WINDOWS\\6.exe") }));
    // Entries that no test objected to. The text is type, file, key and value name; for win.ini
    // the file itself stands in the brackets and no value name follows.
    EXPECT_EQ(s->AutorunFiles.lines(),
        (QStringList {
            QStringLiteral("[Run] C:\\Program Files\\Opera\\opera.exe >>> "
                           "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run] opera"),
            QStringLiteral("[Load] C:\\Program Files\\Ok\\ok.exe >>> "
                           "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows] run"),
            QStringLiteral("[WIN.INI] C:\\Program Files\\Ini\\ini.exe >>> [C:\\WINDOWS\\win.ini]"),
        }));
    // This entry is mended, not deleted, so it is absent from RegParamsToDelete. The variable
    // stays unexpanded because REG_EXPAND_SZ leaves that to whoever reads the value.
    EXPECT_EQ(s->RegParamWrites.lines(),
        QStringList { QStringLiteral(
            "'HKEY_LOCAL_MACHINE', 'SYSTEM\\CurrentControlSet\\Services\\Eventlog\\System\\ip100Avista', "
            "'EventMessageFile', 'REG_EXPAND_SZ', '%SystemRoot%\\System32\\netevent.dll'") });
    // Malware and heuristic finds spread their MD5; hash finds do not.
    EXPECT_EQ(s->RemoteMd5List.lines(),
        (QStringList { QStringLiteral("77777777777777777777777777777777"),
            QStringLiteral("55555555555555555555555555555555"), QStringLiteral("33333333333333333333333333333333") }));
    // An ignored entry is not collected as recent here.
    EXPECT_EQ(s->RecentFiles.lines(), QStringList { QStringLiteral("C:\\Program Files\\Opera\\opera.exe") });
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 19);
}

// A web address is logged and its Run value deleted, but it names no file on the disk, so
// FlaggedFiles stays empty. The advice must be there exactly once.
TEST_F(AutorunPass, WebAddressesAndLinkAdvice)
{
    run("autorun-web-addresses.xml");
    EXPECT_EQ(s->AnalysisLog.lines(), QStringList { QStringLiteral("[http://] http://promo.example/start") });
    EXPECT_EQ(s->RegParamsToDelete.lines(), QStringList { kRunRef + QStringLiteral("promo'") });
    EXPECT_EQ(s->Recommendations.lines(), QStringList { s->LinkInfectionText });
    EXPECT_TRUE(s->FlaggedFiles.isEmpty());
}

// The whole chain as a run has it: the process pass finds the shell, the
// module pass flags an injected module, the autorun pass deletes its value.
TEST_F(AutorunPass, UsesWhatTheModulePassFound)
{
    // UsedBy names three processes, among them 1680, the PID of explorer.exe in the PROCESS
    // section. No base of the fixture lists inject.dll, so the autorun find rests on what the
    // module pass left.
    loadReport(*s,
        reportXml(QStringLiteral(
            "<PROCESS><ITEM File=\"C:\\WINDOWS\\explorer.exe\" CheckResult=\"0\" PID=\"1680\"/></PROCESS>"
            "<DLL><ITEM File=\"C:\\WINDOWS\\system32\\inject.dll\" CheckResult=\"-1\" Descr=\"\" "
            "LegalCopyright=\"\" UsedBy=\"4,1680,2000\"/></DLL>"
            "<AUTORUN><ITEM File=\"C:\\WINDOWS\\system32\\inject.dll\" CheckResult=\"-1\" Type=\"REG\" "
            "X1=\"HKEY_LOCAL_MACHINE\" X2=\"Software\\Microsoft\\Windows\\CurrentVersion\\Run\" "
            "X3=\"inj\"/></AUTORUN>")));
    // The order counts: the module pass needs the shell found by the process pass, and the autorun
    // pass needs the module flagged by the module pass.
    SearchProcces(*s);
    SearchDLL(*s);
    SearchAutorun(*s);
    EXPECT_EQ(s->RegParamsToDelete.lines(), QStringList { kRunRef + QStringLiteral("inj'") });
    // Two passes report the module, hence two log lines below, but the file is listed once.
    EXPECT_EQ(s->FlaggedFiles.lines(), QStringList { QStringLiteral("C:\\WINDOWS\\system32\\inject.dll") });
    EXPECT_EQ(s->AnalysisLog.lines(),
        (QStringList { QStringLiteral("[PID Control] [3] C:\\WINDOWS\\system32\\inject.dll"),
            QStringLiteral("[PID Control] C:\\WINDOWS\\system32\\inject.dll") }));
}

} // namespace

namespace {

// Registry references go into script string literals.
TEST_F(AutorunPass, ApostropheInValueNameIsEscapedForTheScript)
{
    // XML turns &apos; into a plain apostrophe, which would end the script literal early. The
    // entry is a web address because its value is then deleted without help from any base.
    loadReport(*s,
        reportXml(QStringLiteral(
            "<AUTORUN><ITEM File=\"http://x.example/\" CheckResult=\"3\" Type=\"REG\" X1=\"HKEY_CURRENT_USER\" "
            "X2=\"Software\\Microsoft\\Windows\\CurrentVersion\\Run\" X3=\"it&apos;s\"/></AUTORUN>")));
    SearchAutorun(*s);
    EXPECT_EQ(s->RegParamsToDelete.lines(),
        QStringList { QStringLiteral(
            "'HKEY_CURRENT_USER','Software\\Microsoft\\Windows\\CurrentVersion\\Run','it' + Chr(39) + 's'") });
}

} // namespace
