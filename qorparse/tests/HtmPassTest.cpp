/*
 * Tests the last passes of an analysis: PrepareLogHTM, which sorts warning lines of the HTML log
 * into findings, advice, repairs and registry writes, and SearchNetDiag, which checks DNS answers
 * against patterns from a base. Page tests either place lines straight into the session or read a
 * page from disk. The DNS tests pair records with base lines by position. A final test runs the
 * passes in sequence on the shipped infected sample, so their results build up in one session.
 */
#include "TestSupport.h"

#include "qorparse/match/PassError.h"
#include "qorparse/passes/Passes.h"
#include "qorparse/session/LogHeader.h"
#include "qorparse/session/ReportLoader.h"

#include <gtest/gtest.h>

namespace {

const QString kFileInfection = QStringLiteral("<<< Заражение файловым вирусом!");
const QString kKido = QStringLiteral("<<< Заражение Kido или TDSS!");
const QString kRepair09 = QStringLiteral(" ExecuteRepair(09)");
const QString kRepair14 = QStringLiteral(" ExecuteRepair(14)");
// The start of a registry write, up to and including the comma before the value; the tests append
// the expected hosts folder.
const QString kHostsKey
    = QStringLiteral("'HKEY_LOCAL_MACHINE', 'SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters', 'DataBasePath', "
                     "'REG_EXPAND_SZ', ");

// Loads a report without sections, so the header still sets the system details, then supplies the
// page lines directly. This avoids page reading and decoding, which the tests on files from disk
// cover.
std::unique_ptr<AnalysisSession> sessionWithHtm(
    TestApp& app, const QStringList& lines, const QString& header = defaultHeader())
{
    auto s = app.session();
    loadReport(*s, reportXml(QString(), header));
    s->HtmLogLines = StringList(lines);
    return s;
}

} // namespace

TEST(HtmPass, WarningLinesGoToTheirLists)
{
    // One line with two warnings in it. It is expected in both Recommendations and
    // DebuggerFindings, so a match on one warning must not stop the search for the other.
    const QString restoreAndDebugger = QStringLiteral(
        "<font>>>> Опасно - отладчик процесса \"taskmgr.exe\"; Восстановление системы: Отключено</font>");
    // This line itself is expected in none of the lists compared below.
    const QString systemDebugger = QStringLiteral("Обнаружен отладчик системного процесса \"lsass.exe\"");
    const QString masking1 = QStringLiteral(">>> Подозрение на маскировку ключа реестра службы\\драйвера \"b\"");
    const QString masking2 = QStringLiteral(">>> Suspicion for service/driver reg key masking \"a\"");
    const QString qorModified = QStringLiteral("<b>>>>> Danger - the qor.exe file has been modified</b>");
    TestApp app;
    auto s = sessionWithHtm(app,
        { restoreAndDebugger, systemDebugger, masking1, masking2, qorModified,
            QStringLiteral("Searching for masking processes and drivers - complete"),
            QStringLiteral("Internal task manager in use"), QStringLiteral("") });
    PrepareLogHTM(*s);
    // Entries follow the order of the page. The infection note is joined to its line by a line
    // feed and forms one entry with it, not a second one.
    EXPECT_EQ(s->Recommendations.lines(),
        (QStringList {
            restoreAndDebugger, qorModified + QLatin1Char('\n') + kFileInfection, QStringLiteral("Включён QORPM") }));
    EXPECT_EQ(s->DebuggerFindings.lines(), QStringList { restoreAndDebugger });
    // The Kido note follows the first masking line only. The second masking line is added without
    // another note, and the line about a completed search is not taken for a finding.
    EXPECT_EQ(s->MaskingFindings.lines(), (QStringList { masking1, kKido, masking2 }));
    // One repair, although two of the lines report a debugger.
    EXPECT_EQ(s->RepairCommands.lines(), QStringList { kRepair09 });
    EXPECT_TRUE(s->ImagePathFindings.isEmpty());
    EXPECT_FALSE(s->PrivateBuild);
    // Eight lines were given, and the empty last one is counted too.
    EXPECT_EQ(s->Panes.progressPosition, 8);
    EXPECT_EQ(s->Panes.progressMaximum, 8);
}

TEST(HtmPass, LspAndMovedHostsDependOnTheSystem)
{
    const QString lsp = QStringLiteral("Внимание ! Обнаружены ошибки в LSP");
    // The folder named in the warning does not appear in the expected write, which holds the
    // standard folder for the system's bitness instead.
    const QString moved = QStringLiteral("Внимание - файл Hosts перемещен и находится в папке C:\\h\\");
    struct Case {
        const char* what;
        QString header;
        QStringList repairs;
        QString hostsFolder;
    };
    // These replacements work on the text of the default header. If that text changes they do
    // nothing, and the case would quietly test the plain 32-bit workstation header.
    const QString x64
        = defaultHeader().replace(QStringLiteral("IsWow64=\"False\""), QStringLiteral("IsWow64=\"True\""));
    const QString server
        = defaultHeader().replace(QStringLiteral("Windows XP Professional"), QStringLiteral("Windows Server 2003"));
    // Bitness changes the folder, System32 or SysWOW64, while the server flag removes the LSP
    // repair and leaves the hosts write in place.
    const std::vector<Case> cases = {
        { "32-bit workstation", defaultHeader(), { kRepair14 },
            QStringLiteral("'%SystemRoot%\\System32\\drivers\\etc'") },
        { "64-bit workstation", x64, { kRepair14 }, QStringLiteral("'%SystemRoot%\\SysWOW64\\drivers\\etc'") },
        { "server", server, {}, QStringLiteral("'%SystemRoot%\\System32\\drivers\\etc'") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        // The LSP warning is given twice, so a workstation also proves that the repair is added
        // once.
        auto s = sessionWithHtm(app, { lsp, moved, lsp }, c.header);
        PrepareLogHTM(*s);
        EXPECT_EQ(s->RepairCommands.lines(), c.repairs);
        EXPECT_EQ(s->RegParamWrites.lines(), QStringList { kHostsKey + c.hostsFolder });
    }
}

TEST(HtmPass, BootModeAdviceAndQorTypePanel)
{
    struct Case {
        const char* bootModeAttribute; // nullptr: attribute absent
        QStringList advice;
    };
    // An absent attribute behaves like "0" and gives no advice, whereas an empty one counts as an
    // unknown mode, just like "3".
    const std::vector<Case> cases = {
        { "0", {} },
        { nullptr, {} },
        { "1", { QStringLiteral("Система загружена в режиме защиты от сбоев (SafeMode)") } },
        { "2", { QStringLiteral("Система загружена в режиме защиты от сбоев с поддержкой сети (SafeMode)") } },
        { "", { QStringLiteral("Режим неопознан...") } },
        { "3", { QStringLiteral("Режим неопознан...") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bootModeAttribute ? c.bootModeAttribute : "absent");
        // The default attribute is removed first, because XML does not allow the same attribute
        // twice in an element.
        QString header = defaultHeader().remove(QStringLiteral(" BootMode=\"0\""));
        if (c.bootModeAttribute)
            header += QStringLiteral(" BootMode=\"%1\"").arg(QLatin1String(c.bootModeAttribute));
        TestApp app;
        auto s = sessionWithHtm(app, {}, header);
        // Set to other values beforehand, so the zeros below show that the pass resets both
        // position and maximum even when the page has no lines.
        s->setProgress(5, 10);
        PrepareLogHTM(*s);
        EXPECT_EQ(s->Recommendations.lines(), c.advice);
        EXPECT_FALSE(s->PrivateBuild);
        EXPECT_EQ(s->Panes.status[3], QStringLiteral("Стандартная QOR 4.43"));
        EXPECT_EQ(s->Panes.progressPosition, 0);
        EXPECT_EQ(s->Panes.progressMaximum, 0);
    }
}

TEST(HtmPass, RussianPageFromDisk)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml(QString()));
    // Reads a real page, so decoding and line splitting are tested together with the warning
    // texts.
    ReadFile(*s, QStringLiteral(QOR_TEST_DATA_DIR "/htm-warnings-ru.htm"), 0);
    // Stops the test here if the page was split differently, since the counts below would then
    // mean little.
    ASSERT_EQ(s->HtmLogLines.count(), 14);
    PrepareLogHTM(*s);
    const QStringList& rec = s->Recommendations.lines();
    // Must hold before the entries are read by index, as a shorter list would be read out of
    // range.
    ASSERT_EQ(rec.size(), 4);
    // The page's own markup stays in the entry, <br> included, and the note comes after it on a
    // new line.
    EXPECT_EQ(
        rec[0], QStringLiteral("<font color=red>>>>> Опасно - файл qor.exe изменен</font><br>\n") + kFileInfection);
    EXPECT_TRUE(rec[1].startsWith(QStringLiteral("<font color=blue>Обратите внимание - нестандартный")));
    EXPECT_EQ(rec[2], QStringLiteral("Восстановление системы: Отключено<br>"));
    EXPECT_EQ(rec[3], QStringLiteral("Включён QORPM"));
    EXPECT_EQ(s->MaskingFindings.count(), 3);
    EXPECT_EQ(s->ImagePathFindings.count(), 1);
    EXPECT_EQ(s->DebuggerFindings.count(), 1);
    EXPECT_EQ(s->RegParamWrites.count(), 1);
    EXPECT_EQ(s->RepairCommands.lines(), (QStringList { kRepair09, kRepair14 }));
    EXPECT_EQ(s->Panes.status[3], QStringLiteral("Стандартная QOR 4.43"));
}

TEST(HtmPass, EnglishPageMeetsOnlyTheTestsWithEnglishTexts)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml(QString()));
    ReadFile(*s, QStringLiteral(QOR_TEST_DATA_DIR "/htm-warnings-en.htm"), 0);
    PrepareLogHTM(*s);
    // The flag and the wording of the status pane go together: this page is shown as polymorphic,
    // the Russian one as standard.
    EXPECT_TRUE(s->PrivateBuild);
    EXPECT_EQ(s->Panes.status[3], QStringLiteral("Полиморфная QOR 4.43"));
    EXPECT_EQ(s->Recommendations.count(), 3); // qor.exe modified, System Restore, the process monitor
    EXPECT_EQ(s->MaskingFindings.count(), 2);
    EXPECT_EQ(s->ImagePathFindings.count(), 1);
    EXPECT_EQ(s->DebuggerFindings.count(), 1);
    EXPECT_TRUE(s->RegParamWrites.isEmpty()) << "the moved-hosts warning is known in Russian only";
    EXPECT_EQ(s->RepairCommands.lines(), QStringList { kRepair09 }) << "LSP errors are known in Russian only";
}

namespace {

QString netDiag(const QStringList& records)
{
    return QStringLiteral("<NET_DIAG><DNS>") + records.join(QString()) + QStringLiteral("</DNS></NET_DIAG>");
}

// A null string leaves the attribute out, while an empty one writes it with no value. The tests
// rely on this difference to build records without an answer.
QString dnsRecord(const QString& name, const QString& pingInfo, const QString& ip = QStringLiteral("1.2.3.4"))
{
    QString r = QStringLiteral("<ITEM Name=\"%1\"").arg(name);
    if (!ip.isNull())
        r += QStringLiteral(" IP=\"%1\"").arg(ip);
    if (!pingInfo.isNull())
        r += QStringLiteral(" PingInfo=\"%1\"").arg(pingInfo);
    return r + QStringLiteral("/>");
}

// The base is read by position: a record is judged by the pattern on the line of the same number.
// The first line accepts just 127.0.0.1. The other three accept four groups of one to three
// digits, unless the address starts with 0., 10., 127. or 192.168.
const QString kLegalDns = QStringLiteral("^127\\.0\\.0\\.1$\n"
                                         "^(?!(0|10|127)\\.)(?!192\\.168\\.)([0-9]{1,3}\\.){3}[0-9]{1,3}$\n"
                                         "^(?!(0|10|127)\\.)(?!192\\.168\\.)([0-9]{1,3}\\.){3}[0-9]{1,3}$\n"
                                         "^(?!(0|10|127)\\.)(?!192\\.168\\.)([0-9]{1,3}\\.){3}[0-9]{1,3}$\n");

} // namespace

TEST(NetDiagPass, AnswersThatDoNotFitTheirLineAreListed)
{
    TestApp app;
    app.writeBase(QStringLiteral("LegalDNS.txt"), kLegalDns);
    auto s = app.session();
    loadReport(*s,
        reportXml(netDiag({
            dnsRecord(QStringLiteral("localhost"), QStringLiteral("OK, 0ms, 127.0.0.1")),
            dnsRecord(QStringLiteral(""), QString(), QString()), // skipped, but takes line 1
            dnsRecord(QStringLiteral("www.example.com"), QStringLiteral("OK, 12ms, 127.0.0.1")),
            dnsRecord(QStringLiteral("update.example.net"), QStringLiteral("OK 31ms,, 10.0.0.5 x")),
        })));
    SearchNetDiag(*s);
    EXPECT_EQ(s->DnsInfo.lines(),
        (QStringList { QStringLiteral("Проверьте IP/DNS[www.example.com] >> 127.0.0.1"),
            QStringLiteral("Проверьте IP/DNS[update.example.net] >> OK 31ms,, 10.0.0.5 x") }));
    // The skipped record also has its place here, so the four entries stay in step with the four
    // records.
    EXPECT_EQ(s->PingInfoLines.count(), 4);
}

TEST(NetDiagPass, ShortBaseOrUnreadableRecordEndsThePassKeepingEarlierLines)
{
    TestApp app;
    app.writeBase(QStringLiteral("LegalDNS.txt"), QStringLiteral("^127\\.0\\.0\\.1$\n^8\\.8\\.8\\.8$\n"));
    auto s = app.session();
    const QString bad = dnsRecord(QStringLiteral("b.example"), QStringLiteral("OK, 1ms, 9.9.9.9"));
    loadReport(*s,
        reportXml(netDiag({ dnsRecord(QStringLiteral("a.example"), QStringLiteral("OK, 1ms, 10.0.0.1")), bad, bad })));
    EXPECT_THROW(SearchNetDiag(*s), PassError);
    EXPECT_EQ(s->DnsInfo.count(), 2);

    // Here the base is long enough, but the second record has no PingInfo, so the pass ends after
    // listing the first.
    loadReport(*s,
        reportXml(netDiag({ dnsRecord(QStringLiteral("a.example"), QStringLiteral("OK, 1ms, 10.0.0.1")),
            dnsRecord(QStringLiteral("b.example"), QString()) })));
    // Emptied by hand so that the count below covers the second run alone.
    s->DnsInfo.clear();
    EXPECT_THROW(SearchNetDiag(*s), PassError);
    EXPECT_EQ(s->DnsInfo.count(), 1);
}

TEST(NetDiagPass, AnInvalidPatternIsReportedWithItsBaseLine)
{
    TestApp app;
    app.writeBase(QStringLiteral("LegalDNS.txt"), QStringLiteral("^127\\.0\\.0\\.1$\n([0-9]+\n"));
    auto s = app.session();
    loadReport(*s,
        reportXml(netDiag({ dnsRecord(QStringLiteral("localhost"), QStringLiteral("OK, 0ms, 127.0.0.1")),
            dnsRecord(QStringLiteral("b.example"), QStringLiteral("OK, 1ms, 9.9.9.9")) })));
    // Caught by hand rather than with EXPECT_THROW, because the text of the reason is checked too.
    // Without an exception the line after the call records the failure.
    try {
        SearchNetDiag(*s);
        ADD_FAILURE() << "no error for an invalid pattern";
    }
    catch (const PassError& e) {
        EXPECT_TRUE(e.reason().startsWith(QStringLiteral("LegalDNS.txt line 2: "))) << e.reason().toStdString();
    }
}

TEST(NetDiagPass, NothingToReadOrNothingToJudgeBySaysNothing)
{
    TestApp app;
    app.writeBase(QStringLiteral("LegalDNS.txt"), kLegalDns);
    auto s = app.session();
    // Three ways to have no records: no section, a section without DNS, and a DNS element with
    // nothing in it.
    for (const QString& sections :
        { QString(), QStringLiteral("<NET_DIAG/>"), QStringLiteral("<NET_DIAG><DNS/></NET_DIAG>") }) {
        loadReport(*s, reportXml(sections));
        EXPECT_NO_THROW(SearchNetDiag(*s));
        EXPECT_TRUE(s->DnsInfo.isEmpty());
    }

    // The address is one that the base above would refuse. With no base at all the pass stays
    // silent, in contrast to a base that is too short, which is an error.
    TestApp noBase;
    auto t = noBase.session();
    loadReport(*t, reportXml(netDiag({ dnsRecord(QStringLiteral("a"), QStringLiteral("OK, 1ms, 10.0.0.1")) })));
    EXPECT_NO_THROW(SearchNetDiag(*t));
    EXPECT_TRUE(t->DnsInfo.isEmpty());
}

TEST(SampleReport, LastPassesFindWhatTheInfectedSampleHolds)
{
    // Ends in a slash because the sample names are appended directly.
    const QString data = QStringLiteral(QOR_SHIPPED_DATA_DIR "/");
    AnalysisSession s(data);
    s.FormCreate();
    // Both files go into one session: the report supplies the sections for the hosts and DNS
    // passes, the page supplies the lines for PrepareLogHTM.
    ReadFile(s, data + QStringLiteral("Samples/infected.xml"), 0);
    ReadFile(s, data + QStringLiteral("Samples/infected.htm"), 0);
    ValueLogs(s);
    SearchHosts(s);
    SearchSuspFiles(s);
    SearchWIZARDTSW(s);
    PrepareLogHTM(s);
    SearchNetDiag(s);

    // The passes append to one shared list, so its order follows the order of the calls above: 13
    // comes from SearchHosts at the start, 09 and 14 from PrepareLogHTM near the end. Moving a
    // call changes this list even when the findings stay the same.
    EXPECT_EQ(s.RepairCommands.lines(),
        (QStringList { QStringLiteral(" ExecuteRepair(13)"), QStringLiteral(" ExecuteRepair(01)"),
            QStringLiteral(" ExecuteRepair(02)"), kRepair09, kRepair14 }));
    EXPECT_EQ(s.RegIntParamWrites.count(), 1);
    EXPECT_EQ(s.SuspiciousObjects.lines(), QStringList { QStringLiteral("C:\\WINDOWS\\system32\\drivers\\sptd2.sys") });
    EXPECT_EQ(s.FlaggedFiles.count(), 3);
    // Two kinds of unfit answer: a 192.168 address for a public name, and a text saying that there
    // was no reply, which is listed in place of an address.
    EXPECT_EQ(s.DnsInfo.lines(),
        (QStringList { QStringLiteral("Проверьте IP/DNS[www.google.com] >> 192.168.13.7"),
            QStringLiteral("Проверьте IP/DNS[www.example.com] >> Нет ответа") }));
    EXPECT_EQ(s.MaskingFindings.count(), 3);
    EXPECT_EQ(s.DebuggerFindings.count(), 1);
    EXPECT_EQ(s.ImagePathFindings.count(), 1);
    EXPECT_EQ(s.Recommendations.lines(),
        (QStringList { QStringLiteral("Восстановление системы: Отключено<br>"), QStringLiteral("Включён QORPM") }));
    EXPECT_EQ(s.Panes.status[3], QStringLiteral("Стандартная QOR 4.41"));
}
