#include "TestSupport.h"

#include "qorparse/driver/RunDriver.h"
#include "qorparse/passes/RunOrder.h"
#include "qorparse/session/ReportLoader.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The order of the members matters: the session is made from the application and given the address
// of the UI, so both must be built before it and destroyed after it.
struct DriverRun {
    TestApp app;
    RecordingUi ui;
    std::unique_ptr<AnalysisSession> s = app.session(&ui);

    // Saves the report in the application folder, loads it and runs the analysis. The file is
    // closed first so that its bytes are written out before ReadFile opens it.
    RunOutcome analyse(const QByteArray& xml)
    {
        const QString path = app.path() + "r.xml";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        f.close();
        ReadFile(*s, path);
        return Button1Click(*s);
    }
};

QString header(const QString& extra)
{
    QString h = defaultHeader();
    return h + " " + extra;
}

} // namespace

TEST(RunDriver, RefusesWithoutAnXmlReportEvenWithAnHtmOne)
{
    DriverRun r;
    QFile f(r.app.path() + "r.htm");
    f.open(QIODevice::WriteOnly);
    f.write("<html></html>");
    f.close();
    ReadFile(*r.s, r.app.path() + "r.htm");
    EXPECT_EQ(Button1Click(*r.s), RunOutcome::Refused);
    EXPECT_EQ(r.ui.messages, QStringList({ "Внимание. Ошибка!: Сначала загрузите логи" }));
}

// Compared character by character, "4.100" comes before "4.29" because '1' is less than '2'. A
// numeric comparison would accept it and break this test.
TEST(RunDriver, VersionsCompareAsTexts)
{
    struct Case {
        const char* version;
        RunOutcome outcome;
        bool advised;
    };
    const Case cases[] = {
        { "4.43", RunOutcome::Analysed, false },
        { "4.3", RunOutcome::Analysed, true }, // "4.3" sorts after "4.29"
        { "4.29", RunOutcome::Analysed, true },
        { "4.100", RunOutcome::Refused, true }, // sorts before "4.29"
        { "4.28", RunOutcome::Refused, true },
    };
    for (const Case& c : cases) {
        DriverRun r;
        QString h = defaultHeader();
        // Works only while the default header contains exactly this text; otherwise nothing is
        // replaced and each case runs with the default version.
        h.replace("Version=\"4.43\"", QString("Version=\"%1\"").arg(c.version));
        EXPECT_EQ(r.analyse(reportXml("", h)), c.outcome) << c.version;
        EXPECT_EQ(!r.s->QorVersionCurrent, c.advised) << c.version;
        if (c.outcome == RunOutcome::Refused) {
            EXPECT_EQ(r.ui.messages.value(0),
                QString("Внимание. Ошибка!: Логи сделаны версией %1. Парсер поддерживает "
                        "версию 4.29 и выше.")
                    .arg(c.version));
            // A refusal must leave nothing in the panes that could be taken for a result.
            EXPECT_TRUE(r.s->Panes.script.isEmpty());
            EXPECT_TRUE(r.s->Panes.findings.isEmpty());
        }
    }
}

TEST(RunDriver, AdvicePathsRunNoPass)
{
    struct Case {
        const char* attrs;
        const char* line;
        const char* account;
    };
    const Case cases[] = {
        { "IsAdmin=\"False\"", "Переделайте логи под учётной записью с правами администратора.", "Пользователь" },
        { "Session=\"RDP-Tcp#1\"", "Логи сделаны в терминальной сессии, сделайте их из консоли.", "Учётная запись" },
    };
    for (const Case& c : cases) {
        DriverRun r;
        QString h = defaultHeader();
        // The default attributes are removed first, because XML does not allow an attribute twice
        // in one element. Each case then carries only the attribute it is about.
        h.replace("IsAdmin=\"True\"", "").replace("Session=\"Console\"", "");
        const auto outcome = r.analyse(reportXml("<PROCESS><ITEM/></PROCESS>", h + " " + c.attrs));
        EXPECT_EQ(outcome, RunOutcome::Advice);
        // The advice is the entire script: one line and nothing from any pass.
        EXPECT_EQ(r.s->Panes.script, QStringList({ QString::fromUtf8(c.line) }));
        EXPECT_EQ(r.s->Panes.status[2], QString::fromUtf8(c.account));
        EXPECT_EQ(r.s->Panes.status[5], "Windows XP Professional [x86]");
        EXPECT_FALSE(r.s->Panes.logButtonEnabled);
        EXPECT_EQ(r.s->Panes.progressMaximum, 0);
    }
}

TEST(RunDriver, FullAnalysisSizesProgressAndReportsTime)
{
    DriverRun r;
    const QString sections = "<PROCESS><ITEM/><ITEM/></PROCESS><DLL><ITEM/><ITEM/><ITEM/></DLL>"
                             "<HOSTS><ITEM/></HOSTS><NET_DIAG><ITEM/></NET_DIAG>";
    EXPECT_EQ(r.analyse(reportXml(sections)), RunOutcome::Analysed);
    // Two PROCESS and three DLL records make 5.
    EXPECT_EQ(r.ui.progressMaxima.value(0), 5); // the last two sections do not count
    EXPECT_EQ(r.s->Panes.status[2], "Администратор");
    EXPECT_TRUE(r.s->Panes.status[4].startsWith("Время: "));
    EXPECT_TRUE(r.s->Panes.status[4].endsWith(" сек."));
    EXPECT_TRUE(r.s->Panes.logButtonEnabled);

    DriverRun small;
    small.analyse(reportXml("<PROCESS><ITEM/></PROCESS><DLL><ITEM/></DLL>"));
    // Two records in total leave the maximum at 0. An empty list also yields 0 here, so the check
    // holds whether the UI was told 0 or told nothing.
    EXPECT_EQ(small.ui.progressMaxima.value(0), 0);
}

TEST(RunDriver, ElapsedTimeKeepsFourSignificantDigitsAndTwoDecimals)
{
    const QLocale locale;
    const struct {
        double seconds, shown;
    } cases[] = { { 0.004, 0.0 }, { 0.056, 0.06 }, { 9.996, 10.0 }, { 99.994, 99.99 }, { 123.456, 123.5 },
        { 999.96, 1000.0 }, { 1234.567, 1235.0 } };
    for (const auto& c : cases)
        EXPECT_EQ(elapsedSecondsText(c.seconds), locale.toString(c.shown, 'f', 2)) << c.seconds;
}

TEST(RunDriver, ASecondRunStartsFromTheSameState)
{
    DriverRun r;
    r.analyse(reportXml("<PROCESS/>"));
    const QStringList script = r.s->Panes.script;
    const auto findings = r.s->Panes.findings.size();
    // The report is not loaded again: the second click must work from what the first one left,
    // without adding to the script or the findings.
    Button1Click(*r.s);
    EXPECT_EQ(r.s->Panes.script, script);
    EXPECT_EQ(r.s->Panes.findings.size(), findings);
}

TEST(RunDriver, PassesRunInTheirFixedOrder)
{
    QStringList names;
    for (const PassEntry& p : passesInRunOrder())
        names.append(p.name);
    // The order is visible in results: reasons for a script line asked for by two passes are
    // listed in the order the passes ran. The spelling of the names is checked as well.
    EXPECT_EQ(names.join(' '),
        "SearchProcces SearchDLL SearchService SearchDrivers SearchAutorun SearchBHO SearchExplorerExt "
        "SearchPrintExt SearchTaskSheduler SearchSPI SearchPORTS SearchDPF SearchCPL SearchActivateSetup "
        "SearchHosts SearchProtocolExt SearchSuspFiles SearchWIZARDTSW PrepareLogHTM SearchNetDiag");
}
