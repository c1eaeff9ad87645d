#include "TestSupport.h"

#include "qorparse/driver/RunDriver.h"
#include "qorparse/match/PassError.h"
#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QStringList withTag(const StringList& log, const QString& tag)
{
    QStringList out;
    for (const QString& line : log)
        if (line.startsWith(tag))
            out.append(line);
    return out;
}

// Ten lines: the composer takes lines 1 to 3 and 7 up to the last but one.
const QByteArray kMonitorSnippet = "// monitor clean-up\r\nvar\r\n  Found : Integer;\r\n  Key : String;\r\nbegin\r\n"
                                   "// main\r\nbegin\r\n  Found := 0;\r\n  Key := '';\r\nend.\r\n";

class ShellExtPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.writeBase(QStringLiteral("Malware.txt"),
            QStringLiteral("evilbar.dll\r\nnameless.dll\r\nshellhook.dll\r\nshellhook2.dll\r\n"
                           "shellhook3.dll\r\nshellhook4.dll\r\n"));
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("BBBB0000000000000000000000000002\r\n"));
    }

    void start()
    {
        s = app.session();
        loadReport(*s, fixture("shellext-clsid-hash-and-monitors.xml"));
    }

    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

TEST_F(ShellExtPass, BhoIsRemovedByItsOwnClsidOnlyWhenTheMalwareBaseNamesIt)
{
    start();
    const int progressBefore = s->Panes.progressPosition;
    SearchBHO(*s);

    // Two records of one BHO: one DelBHO, one file. A hash finding removes the
    // file alone, and so does a malware finding without a CLSID.
    EXPECT_EQ(lines(s->BhoToDelete), QStringList { QStringLiteral("{11111111-AAAA-BBBB-CCCC-000000000001}") });
    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\Program Files\\EvilBar\\evilbar.dll"),
            QStringLiteral("C:\\Program Files\\Toolbar\\hashed.dll"),
            QStringLiteral("C:\\Program Files\\EvilBar\\nameless.dll"),
            QStringLiteral("C:\\Program Files\\Good\\copy.dll"),
        }));
    EXPECT_EQ(lines(s->RemoteMd5List), QStringList { QStringLiteral("AAAA0000000000000000000000000001") });
    EXPECT_EQ(withTag(s->AnalysisLog, QStringLiteral("[HashBase] ")),
        QStringList {
            QStringLiteral("[HashBase] C:\\Program Files\\Toolbar\\hashed.dll = BBBB0000000000000000000000000002") });
    // The MD5 of a file flagged earlier in the run finds its copy, whatever the case.
    EXPECT_EQ(withTag(s->AnalysisLog, QStringLiteral("[Common MD5] ")),
        QStringList {
            QStringLiteral("[Common MD5] C:\\Program Files\\Good\\copy.dll = aaaa0000000000000000000000000001") });
    // A flagged file is not collected as recent; an old one neither.
    EXPECT_EQ(lines(s->RecentFiles), QStringList { QStringLiteral("C:\\Program Files\\Good\\fresh.dll") });
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 8);
}

TEST_F(ShellExtPass, ExplorerExtensionNeverSchedulesAnotherRecordsClsid)
{
    start();
    SearchExplorerExt(*s);

    EXPECT_EQ(lines(s->ClsidToDelete),
        (QStringList {
            // Scheduled again for the second record of the same CLSID.
            QStringLiteral("{77777777-AAAA-BBBB-CCCC-000000000007}"),
            QStringLiteral("{77777777-AAAA-BBBB-CCCC-000000000007}"),
            QStringLiteral("{88888888-AAAA-BBBB-CCCC-000000000008}"),
            // Escaped so the DelCLSID literal stays one string.
            QStringLiteral("{9999' + Chr(39) + '9999}"),
        }));
    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\system32\\shellhook.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\shellhook2.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\unnamed-hashed.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\shellhook3.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\hashed-ext.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\shellhook4.dll"),
        }));
    EXPECT_EQ(withTag(s->AnalysisLog, QStringLiteral("[HashBase] ")).size(), 2);
    EXPECT_EQ(lines(s->RemoteMd5List), QStringList { QStringLiteral("DDDD0000000000000000000000000007") });
}

TEST_F(ShellExtPass, PrintMonitorInSpoolerTempFileIsRemovedByRegistrySearch)
{
    app.writeFile(QStringLiteral("Script/CleanMonitorProvider.txt"), kMonitorSnippet);
    start();
    s->MonitorCleanScript.add(QStringLiteral("left from the last run"));
    const int progressBefore = s->Panes.progressPosition;
    SearchPrintExt(*s);

    EXPECT_EQ(s->MonitorCleanScript.count(), 10);
    EXPECT_EQ(s->MonitorCleanScript.at(2), QStringLiteral("  Found : Integer;"));
    // esp*.tmp only (code "3" included), each file once; espnet.dll is no spooler temp file.
    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\system32\\esp2a.tmp"),
            QStringLiteral("C:\\WINDOWS\\system32\\ESP7.TMP"),
        }));
    EXPECT_EQ(lines(s->MonitorScriptLines),
        (QStringList {
            QStringLiteral(" RegSearch('HKLM', '', 'esp2a');"),
            QStringLiteral(" RegSearch('HKLM', '', 'ESP7');"),
        }));
    EXPECT_TRUE(s->RemoteMd5List.isEmpty());
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 5);
}

TEST_F(ShellExtPass, MissingMonitorSnippetFlagsTheFileAndMarksTheRunIncomplete)
{
    start();
    EXPECT_THROW(SearchPrintExt(*s), PassError);
    // The file still goes; the bare registry search does not.
    EXPECT_TRUE(s->FlaggedFiles.contains(QStringLiteral("C:\\WINDOWS\\system32\\ESP7.TMP")));
    EXPECT_TRUE(s->MonitorScriptLines.isEmpty());
    EXPECT_TRUE(s->MonitorCleanScript.isEmpty());

    // Without a malicious monitor the missing snippet costs nothing.
    auto clean = app.session();
    loadReport(*clean,
        reportXml(QStringLiteral(
            "<PrintEXT><ITEM File=\"C:\\WINDOWS\\system32\\localspl.dll\" CheckResult=\"-1\"/></PrintEXT>")));
    EXPECT_NO_THROW(SearchPrintExt(*clean));
    EXPECT_TRUE(clean->FlaggedFiles.isEmpty());
}

TEST_F(ShellExtPass, EachRunPastesTheMonitorSnippetAsItStoodWhenTheRunBegan)
{
    const QString snippet = QStringLiteral("Script/CleanMonitorProvider.txt");
    app.writeFile(snippet, kMonitorSnippet);
    start();
    Button1Click(*s);
    EXPECT_TRUE(s->PassErrors.isEmpty());
    EXPECT_TRUE(s->Panes.script.contains(QStringLiteral("  Found : Integer;")));

    QByteArray edited = kMonitorSnippet;
    edited.replace("Found : Integer", "Found : Cardinal");
    app.writeFile(snippet, edited);
    Button1Click(*s);
    EXPECT_TRUE(s->PassErrors.isEmpty());
    EXPECT_TRUE(s->Panes.script.contains(QStringLiteral("  Found : Cardinal;")));
    EXPECT_FALSE(s->Panes.script.contains(QStringLiteral("  Found : Integer;")));

    // Gone before the next run: the monitors are flagged, the run says what
    // it could not do.
    QFile::remove(app.path() + snippet);
    Button1Click(*s);
    EXPECT_TRUE(s->MonitorCleanScript.isEmpty());
    ASSERT_EQ(s->PassErrors.size(), 1);
    EXPECT_TRUE(s->PassErrors[0].startsWith(QStringLiteral("SearchPrintExt: ")));
    EXPECT_TRUE(s->FlaggedFiles.contains(QStringLiteral("C:\\WINDOWS\\system32\\ESP7.TMP")));
}

TEST_F(ShellExtPass, ReportWithoutTheSectionsChangesNothing)
{
    s = app.session();
    loadReport(*s, reportXml(QString()));
    const int progressBefore = s->Panes.progressPosition;
    SearchBHO(*s);
    SearchExplorerExt(*s);
    SearchPrintExt(*s);
    EXPECT_TRUE(s->FlaggedFiles.isEmpty());
    EXPECT_TRUE(s->AnalysisLog.isEmpty());
    EXPECT_EQ(s->Panes.progressPosition, progressBefore);
}

} // namespace
