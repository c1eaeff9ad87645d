/*
 * Checks that the lines of a generated script can be traced back to what caused them: the pass,
 * the report section and record, the rule, and the base file with its line. Script and reasons are
 * two lists matched by index, and the tests depend on that pairing. One group analyses the
 * infected sample once and examines chosen lines, the JSON output and the commented script. The
 * rest runs all fixtures against two sets of bases, looking for a line without a reason, and
 * repeats a run to see that reasons do not pile up.
 */
#include "TestSupport.h"

#include "qorparse/cli/JsonReport.h"
#include "qorparse/driver/RunDriver.h"
#include "qorparse/output/ScriptExplanation.h"
#include "qorparse/session/ReportLoader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Ends with a slash, so relative paths are simply appended to it.
const QString kShipped = QStringLiteral(QOR_SHIPPED_DATA_DIR "/");

// A reason as the tables give it; the record's fields are checked apart.
struct Expected {
    const char* pass;
    const char* section;
    // Counted from 0 within its section; -1 marks a line that comes from no record, such as the
    // fixed opening and closing lines.
    int record;
    const char* rule;
    // Base file and line, as in "Malware.txt:2"; empty when the rule used no base.
    const char* source;
};

// Joins the reasons into one text for failure messages, so that a mismatch shows the whole list
// and not just the differing field.
std::string describe(const ReasonList& reasons)
{
    QStringList out;
    for (const Reason& r : reasons)
        out.append(reasonText(r));
    return out.join(QStringLiteral("\n")).toStdString();
}

// Finds the first line equal to the whole text, leading space included, or gives -1.
int lineIndex(const PanesModel& p, const QString& text)
{
    return int(p.script.indexOf(text));
}

// Looks up a script line and compares its reasons one by one, in order. The ASSERT checks leave
// only this helper, so a calling test goes on to its next line; the trace names the script line
// that failed.
void expectReasons(const PanesModel& p, const QString& line, const std::vector<Expected>& expected)
{
    SCOPED_TRACE(line.toStdString());
    const int at = lineIndex(p, line);
    ASSERT_GE(at, 0) << "no such script line";
    const ReasonList& got = p.scriptReasons.at(at);
    // Checked before the loop, which indexes both lists by the same number.
    ASSERT_EQ(size_t(got.size()), expected.size()) << describe(got);
    for (size_t i = 0; i < expected.size(); ++i) {
        const Reason& r = got.at(qsizetype(i));
        const Expected& e = expected[i];
        EXPECT_EQ(r.pass, QLatin1String(e.pass)) << describe(got);
        EXPECT_EQ(r.section, QLatin1String(e.section)) << describe(got);
        EXPECT_EQ(r.record, e.record) << describe(got);
        EXPECT_EQ(r.rule, QString::fromUtf8(e.rule)) << describe(got);
        EXPECT_EQ(r.source, QLatin1String(e.source)) << describe(got);
    }
}

// Gives the value of the first field with this name. A missing field and an empty one both give an
// empty string, which is how a test can check that a field was left out.
QString field(const Reason& r, const char* name)
{
    for (const auto& [key, value] : r.fields)
        if (key == QLatin1String(name))
            return value;
    return QString();
}

// Shares one analysed session among its tests, because the full analysis has to run only once. The
// tests must therefore only read from it: a change made by one would be seen by the others.
class InfectedSample : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s = new AnalysisSession(kShipped);
        // The base folder is given to the constructor, and FormCreate comes before any report is
        // read. The report and its HTM page are both loaded before the click, since some expected
        // reasons come from the page.
        s->FormCreate();
        ReadFile(*s, kShipped + QStringLiteral("Samples/infected.xml"), 0);
        ReadFile(*s, kShipped + QStringLiteral("Samples/infected.htm"), 0);
        ASSERT_EQ(Button1Click(*s), RunOutcome::Analysed);
    }
    static void TearDownTestSuite()
    {
        // GoogleTest calls this once after the last test of the suite. The pointer is static, so
        // no fixture object would release the session.
        delete s;
        s = nullptr;
    }
    static AnalysisSession* s;
};

AnalysisSession* InfectedSample::s = nullptr;

TEST_F(InfectedSample, ChosenLinesNameTheRecordAndTheBaseLine)
{
    const PanesModel& p = s->Panes;
    // The third PROCESS record, since counting starts at 0, matched by the second line of
    // Malware.txt.
    expectReasons(p, QStringLiteral(" TerminateProcessByName('C:\\WINDOWS\\svchost32.exe');"),
        { { "SearchProcces", "PROCESS", 2, "Malware", "Malware.txt:2" } });
    expectReasons(p, QStringLiteral(" QuarantineFile('C:\\WINDOWS\\Temp\\lsass.exe', '');"),
        { { "SearchProcces", "PROCESS", 4, "SystemFile", "SystemFile.txt:2" } });
    // This rule looks at the record itself and uses no base, so the source is empty.
    expectReasons(p, QStringLiteral(" DeleteFile('C:\\WINDOWS\\system32\\a1b2c3d4.dll', '32');"),
        { { "SearchDLL", "DLL", 1, "PID Control", "" } });
    // One record, two rules: both are given, in the order they fired.
    expectReasons(p, QStringLiteral(" StopService('beep32');"),
        { { "SearchDrivers", "Drivers", 1, "Malware", "Malware.txt:1" },
            { "SearchDrivers", "Drivers", 1, "BlackService", "BlackService.txt:11" } });
    // Again two rules on one record, but only the first cites a base line; the order of the
    // reasons is part of what is checked.
    expectReasons(p, QStringLiteral(" DeleteService('netprotect32');"),
        { { "SearchService", "Service", 2, "BlackService", "BlackService.txt:9" },
            { "SearchService", "Service", 2, "Run from the TEMP", "" } });
    expectReasons(p, QStringLiteral(" DeleteFile('C:\\WINDOWS\\system32\\kb9103834.dll', '32');"),
        { { "SearchSPI", "SPI", 0, "HashBase", "HashBase.txt:15" } });
    // The folder of a "d#" line and the file it was found in.
    expectReasons(p, QStringLiteral(" DeleteDirectory('C:\\Program Files\\SearchProtect');"),
        { { "SearchBHO", "BHO", 0, "Malware", "Malware.txt:29" } });
    expectReasons(p, QStringLiteral(" DelCLSID('{E5F6A7B8-9999-AAAA-BBBB-CCCCDDDDEEEE}');"),
        { { "SearchProtocolExt", "ProtocolExt", 0, "Malware", "Malware.txt:22" } });
    // Winlogon's Userinit with a second program: the piece and the restore.
    expectReasons(p, QStringLiteral(" QuarantineFile('c:\\windows\\system32\\ntos.exe', '');"),
        { { "SearchAutorun", "AUTORUN", 2, "Shell Control", "" } });
    // Removing a registry value is traced to the autorun record that named it, although the script
    // line shows no file.
    expectReasons(p,
        QStringLiteral(
            " RegKeyParamDel('HKEY_CURRENT_USER','Software\\Microsoft\\Windows\\CurrentVersion\\Run','SysGuard');"),
        { { "SearchAutorun", "AUTORUN", 1, "Malware", "Malware.txt:7" } });
    // The hosts pass reads the whole file at once: the line with the domain.
    expectReasons(p, QStringLiteral(" ExecuteRepair(13);"),
        { { "SearchHosts", "HOSTS", 2, "hosts file: protected domain", "" } });
    // Asked for twice, by the repair wizard and by the HTM page: both say so.
    expectReasons(p, QStringLiteral(" ExecuteRepair(9);"),
        { { "SearchWIZARDTSW", "WIZARD-TSW", 3, "repair wizard finding", "" },
            { "PrepareLogHTM", "HTM", 18, "HTM: process debugger", "" } });
    expectReasons(p,
        QStringLiteral(" RegKeyIntParamWrite('HKCU', 'Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
                       "Settings\\Zones\\3\\', '1201', 3);"),
        { { "SearchWIZARDTSW", "WIZARD-TSW", 2, "repair wizard finding", "" } });
    // Fixed lines have a reason too, with no pass, no section and record -1. The check over all
    // fixtures relies on this, as it allows an empty section only where the pass is empty.
    expectReasons(p, QStringLiteral("begin"), { { "", "", -1, "fixed prologue", "" } });
    expectReasons(p, QStringLiteral("end."), { { "", "", -1, "fixed epilogue", "" } });
}

TEST_F(InfectedSample, ReasonsCarryTheRecordsKeyFieldsAsTheReportWroteThem)
{
    const PanesModel& p = s->Panes;
    const int at = lineIndex(p, QStringLiteral(" DelBHO('{A1B2C3D4-1111-2222-3333-444455556666}');"));
    // Both conditions must hold before the first reason is taken: an index of -1 or an empty list
    // would make the access below invalid.
    ASSERT_GE(at, 0);
    ASSERT_FALSE(p.scriptReasons.at(at).isEmpty());
    const Reason& r = p.scriptReasons.at(at).first();
    EXPECT_EQ(field(r, "File"), QStringLiteral("C:\\Program Files\\SearchProtect\\sp.dll"));
    EXPECT_EQ(field(r, "CLSID"), QStringLiteral("{A1B2C3D4-1111-2222-3333-444455556666}"));
    // Dates and states say nothing about which record it is.
    EXPECT_EQ(field(r, "CreateDate"), QString());
}

TEST_F(InfectedSample, JsonExplainHasOneEntryPerScriptLine)
{
    const QJsonObject doc = QJsonDocument::fromJson(jsonReport(*s, false)).object();
    const QJsonArray explain = doc.value(QStringLiteral("explain")).toArray();
    const QJsonArray script = doc.value(QStringLiteral("script")).toArray();
    // The two arrays are matched by position, so equal length comes first.
    ASSERT_EQ(explain.size(), script.size());
    for (qsizetype i = 0; i < explain.size(); ++i)
        EXPECT_EQ(explain.at(i).toObject().value(QStringLiteral("line")).toInt(), i + 1);

    const int at = lineIndex(s->Panes, QStringLiteral(" TerminateProcessByName('C:\\WINDOWS\\svchost32.exe');"));
    ASSERT_GE(at, 0);
    // A missing entry gives empty JSON values here instead of a crash, and the comparisons below
    // then fail. Record 2 is a good probe, because toInt would give 0 for a missing number.
    const QJsonObject reason = explain.at(at).toObject().value(QStringLiteral("reasons")).toArray().at(0).toObject();
    EXPECT_EQ(reason.value(QStringLiteral("pass")).toString(), QStringLiteral("SearchProcces"));
    EXPECT_EQ(reason.value(QStringLiteral("section")).toString(), QStringLiteral("PROCESS"));
    EXPECT_EQ(reason.value(QStringLiteral("record")).toInt(), 2);
    EXPECT_EQ(reason.value(QStringLiteral("rule")).toString(), QStringLiteral("Malware"));
    EXPECT_EQ(reason.value(QStringLiteral("source")).toString(), QStringLiteral("Malware.txt:2"));
    EXPECT_EQ(reason.value(QStringLiteral("fields")).toObject().value(QStringLiteral("File")).toString(),
        QStringLiteral("C:\\WINDOWS\\svchost32.exe"));
}

// Removes the comment lines from the explained script and expects the plain script back, unchanged
// and in the same order.
TEST_F(InfectedSample, ExplainedScriptIsTheScriptWithCommentLinesBetween)
{
    const QStringList explained = explainedScript(s->Panes);
    QStringList code;
    for (const QString& l : explained)
        if (!l.trimmed().startsWith(QLatin1String("//")))
            code.append(l);
    EXPECT_EQ(code, s->Panes.script);
    // Asks for at least twice as many lines as the script has. A script of 10 lines needs 20 or
    // more, which means 10 or more comment lines.
    EXPECT_GT(explained.size(), 2 * s->Panes.script.size() - 1);
}

// Reads report text the way the walk below needs it: every value of one
// attribute, for bases that name every record of a fixture.
QStringList attributeValues(const QByteArray& xml, const char* name)
{
    QStringList out;
    // The word boundary keeps "File" from matching the end of a longer word. Values are taken as
    // raw text, so XML entities in them are not decoded.
    const QRegularExpression re(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(QLatin1String(name)));
    for (auto it = re.globalMatch(QString::fromUtf8(xml)); it.hasNext();) {
        const QString v = it.next().captured(1);
        // Empty values are dropped and repeated ones kept once, in order of first appearance.
        if (!v.isEmpty() && !out.contains(v))
            out.append(v);
    }
    return out;
}

// Bases that find every file, hash and service name of the report, so that
// the script it gives holds every kind of line the passes can make.
void writeCatchAllBases(TestApp& app, const QByteArray& xml)
{
    QStringList names;
    for (const QString& file : attributeValues(xml, "File")) {
        // Keeps what follows the last backslash, trimmed and in small letters:
        // C:\WINDOWS\SvcHost32.exe becomes svchost32.exe. Names of three characters or fewer are
        // left out of the base.
        const QString name = file.section(QLatin1Char('\\'), -1).trimmed().toLower();
        if (name.size() > 3 && !names.contains(name))
            names.append(name);
    }
    app.writeBase(QStringLiteral("Malware.txt"), names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    app.writeBase(QStringLiteral("HashBase.txt"),
        attributeValues(xml, "MD5").join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Three header lines come first, so the service names start on the fourth line.
    app.writeBase(QStringLiteral("BlackService.txt"),
        QStringLiteral("header\r\nheader\r\nheader\r\n") + attributeValues(xml, "Name").join(QStringLiteral("\r\n"))
            + QStringLiteral("\r\n"));
    // The script snippets are copied byte for byte from the shipped data, since this session is
    // made from the test application and not from the shipped folder.
    for (const QString& snippet : QDir(kShipped + QStringLiteral("Script")).entryList(QDir::Files)) {
        QFile f(kShipped + QStringLiteral("Script/") + snippet);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        app.writeFile(QStringLiteral("Script/") + snippet, f.readAll());
    }
}

// Walks the script and its reasons side by side. Each line needs at least one reason and each
// reason a rule; a section is demanded only when a pass is named, which lets the fixed lines
// through.
void expectEveryLineExplained(const AnalysisSession& s, const std::string& what)
{
    SCOPED_TRACE(what);
    const PanesModel& p = s.Panes;
    // Ends the helper if the lists differ in length, as the loop would otherwise read past the
    // shorter one.
    ASSERT_EQ(p.scriptReasons.size(), p.script.size());
    for (qsizetype i = 0; i < p.script.size(); ++i) {
        const ReasonList& reasons = p.scriptReasons.at(i);
        EXPECT_FALSE(reasons.isEmpty()) << "line " << i + 1 << ": " << p.script.at(i).toStdString();
        for (const Reason& r : reasons) {
            EXPECT_FALSE(r.rule.isEmpty()) << "line " << i + 1 << ": " << reasonText(r).toStdString();
            if (!r.pass.isEmpty())
                EXPECT_FALSE(r.section.isEmpty()) << "line " << i + 1 << ": " << reasonText(r).toStdString();
        }
    }
}

// Runs each fixture twice: with the shipped bases, and with bases built from the report's own
// names and hashes, which bring out far more kinds of script line. A new line written without a
// reason is likely to be caught here first.
TEST(ScriptReasons, EveryLineOfEveryFixtureScriptHasAReason)
{
    const QDir data(QStringLiteral(QOR_TEST_DATA_DIR));
    const QStringList fixtures = data.entryList({ QStringLiteral("*.xml"), QStringLiteral("*.htm") }, QDir::Files);
    ASSERT_FALSE(fixtures.isEmpty());
    int scripts = 0;
    for (const QString& name : fixtures) {
        const QString path = data.filePath(name);
        // An HTM page is read beside the infected sample's report.
        const bool htm = name.endsWith(QLatin1String(".htm"));
        // A page cannot be analysed without an XML report, so the infected sample's report is
        // loaded ahead of it. The second set of bases is also built from that report, not from the
        // page.
        const QString xmlPath = htm ? kShipped + QStringLiteral("Samples/infected.xml") : path;
        QFile f(xmlPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();

        for (const bool shippedBases : { true, false }) {
            // Declared before the session so that it outlives it within each round.
            TestApp app;
            std::unique_ptr<AnalysisSession> own;
            AnalysisSession* s = nullptr;
            if (shippedBases) {
                own = std::make_unique<AnalysisSession>(kShipped);
                own->FormCreate();
            }
            else {
                writeCatchAllBases(app, xml);
                own = app.session();
            }
            s = own.get();
            ReadFile(*s, xmlPath, 0);
            if (htm)
                ReadFile(*s, path, 0);
            // Reports that are refused or end in advice are skipped, because no pass has run for
            // them.
            if (Button1Click(*s) != RunOutcome::Analysed)
                continue;
            if (s->ScriptWritten)
                ++scripts;
            expectEveryLineExplained(*s,
                (name
                    + (shippedBases ? QStringLiteral(", shipped bases")
                                    : QStringLiteral(", bases naming every record")))
                    .toStdString());
        }
    }
    // The walk must have seen real scripts, not clean verdicts only.
    EXPECT_GE(scripts, fixtures.size());
}

// Two runs on one session: the second explains only what it found itself.
TEST(ScriptReasons, ASecondRunStartsWithoutTheFirstRunsReasons)
{
    AnalysisSession s(kShipped);
    s.FormCreate();
    ReadFile(s, kShipped + QStringLiteral("Samples/infected.xml"), 0);
    ASSERT_EQ(Button1Click(s), RunOutcome::Analysed);
    // A copy by value, so the second run cannot alter it. If reasons were added to those of the
    // first run, the lists would no longer be equal.
    const QList<ReasonList> first = s.Panes.scriptReasons;
    ASSERT_EQ(Button1Click(s), RunOutcome::Analysed);
    EXPECT_EQ(s.Panes.scriptReasons, first);
}

} // namespace
