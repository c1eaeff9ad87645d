/*
 * Checks what the user is told beside the script: whether the bases are too old, and the headed
 * lists of the findings pane. ActualDtBase compares the two report dates, sets BasesFresh and adds
 * its text to Recommendations; OutRecommendations then writes Recommendations and the finding
 * lists to the pane. Both work on the one session of the test, so loops call SetUp to empty it
 * before the next case. The last test runs OutResult instead and checks that the steps follow in
 * the right order.
 */
#include "TestSupport.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/output/Output.h"

#include <gtest/gtest.h>

namespace {

const QString kOutdated = QStringLiteral(
    "[QUOTE][B][COLOR=Navy]Внимание !!![/COLOR][/B] База поcледний раз обновлялась %1 [B]необходимо обновить "
    "базы[/B] при помощи автоматического обновления (Файл/Обновление баз). Протокол антивирусной утилиты QOR "
    "версии 4.43.[/QUOTE]\nПожалуйста, обновите базы и сделайте новые логи.");
// The date stands in two places; QString::arg replaces both %1 markers in one call.
const QString kWrongClock = QStringLiteral(
    "[B][COLOR=Navy]Внимание !!![/COLOR][/B][QUOTE]Сканирование запущено в %1[/QUOTE]\nИсправьте системную "
    "дату, у вас установлена [B]%1[/B]. После чего сделайте новые логи.");

struct AdviceFixture : ::testing::Test {
    TestApp app;
    // Built from app, so app has to be declared first. SetUp empties this session and does not
    // make a new one.
    std::unique_ptr<AnalysisSession> s = app.session();

    void SetUp() override
    {
        s->ClearList();
        s->CustomInit();
        s->LogVersion = QStringLiteral("4.43");
    }
    // Turns the findings into text and colour pairs, so a test can compare the pane, order
    // included, in one check. A line without a colour pairs with an empty string.
    QList<QPair<QString, QString>> pane() const
    {
        QList<QPair<QString, QString>> out;
        for (const FindingLine& f : s->Panes.findings)
            out.append({ f.text, f.color });
        return out;
    }
};

} // namespace

TEST_F(AdviceFixture, BaseFreshnessFollowsTheWholeDaysBetweenBaseAndScan)
{
    // Ten whole days make the bases old: 01.12 to 11.12 is ten, while 01.12 to 10.12 23:59:59 is
    // still nine. A base later than the scan gives the clock text, with the time cut off. A
    // private build stays fresh with the dates listed here, and without versionCurrent the bases
    // count as old but no text is added. Short dates are shown padded, 1.3.2012 as 01.03.2012.
    const struct {
        const char* name;
        const char* base;
        const char* scan;
        bool privateBuild;
        bool versionCurrent;
        bool fresh;
        QString advice; // empty: nothing added
    } cases[] = {
        { "ten days", "01.12.2014", "11.12.2014", false, true, false, kOutdated.arg("01.12.2014") },
        { "ten days, newer version advised", "01.12.2014", "11.12.2014", false, false, false, {} },
        { "nine days and a bit", "01.12.2014", "10.12.2014 23:59:59", false, true, true, {} },
        { "same day", "11.12.2014", "11.12.2014 08:00", false, true, true, {} },
        { "scan before base", "10.12.2014", "09.12.2014 12:00", false, true, false, kWrongClock.arg("09.12.2014") },
        { "private build, old bases", "01.01.1800", "11.12.2014", true, true, true, {} },
        { "private build, wrong clock", "10.12.2014", "09.12.2014", true, true, true, {} },
        { "no base date in the report", "01.01.1800", "11.12.2014", false, true, false, kOutdated.arg("01.01.1800") },
        { "short day and month", "1.3.2012", "15.03.2012 10:20", false, true, false, kOutdated.arg("01.03.2012") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        s->BaseDate = QString::fromUtf8(c.base);
        s->ScanDate = QString::fromUtf8(c.scan);
        s->PrivateBuild = c.privateBuild;
        s->QorVersionCurrent = c.versionCurrent;
        ActualDtBase(*s);
        EXPECT_EQ(s->BasesFresh, c.fresh);
        // Compares the whole list, so a second text added beside the expected one also fails.
        EXPECT_EQ(s->Recommendations.lines(), c.advice.isEmpty() ? QStringList() : QStringList { c.advice });
    }
}

TEST_F(AdviceFixture, UnreadableDatesShowBothTextsAndLeaveTheBasesFresh)
{
    // Wrong format, zero date, empty text, a day that February lacks and an hour past 23 are
    // refused alike, whichever of the two dates is bad.
    const struct {
        const char* base;
        const char* scan;
    } cases[] = {
        { "2014-12-01", "11.12.2014" },
        { "00.00.0000", "11.12.2014" },
        { "01.12.2014", "" },
        { "31.02.2014", "11.12.2014" },
        { "01.12.2014", "11.12.2014 25:00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + std::string(" / ") + c.scan);
        SetUp();
        // Emptied first so that the single line counted below is the one ActualDtBase wrote.
        s->AnalysisLog.clear();
        s->BaseDate = QString::fromUtf8(c.base);
        s->ScanDate = QString::fromUtf8(c.scan);
        ActualDtBase(*s);
        EXPECT_TRUE(s->BasesFresh);
        EXPECT_EQ(s->Recommendations.lines(),
            QStringList { QStringLiteral("Дата обновления баз: ") + c.base + "\nДата сканирования: " + c.scan });
        ASSERT_EQ(s->AnalysisLog.count(), 1);
        EXPECT_TRUE(s->AnalysisLog[0].startsWith("[Error] ActualDtBase: "));
    }
}

TEST_F(AdviceFixture, AdviceAndListsComeUnderTheirHeadingsInOrder)
{
    s->DayCount = 60;
    s->Recommendations.add("advice one");
    // A line break inside one advice gives two pane lines.
    s->Recommendations.add("advice two\nsecond line");
    s->MaskingFindings.setText("b mask\nA mask\nc mask\n");
    s->AutorunFiles.add("c:\\run.exe");
    s->RecentFiles.add("c:\\new.exe");
    s->SuspiciousObjects.add("c:\\susp.exe");
    s->SystemFileDateMismatch.add("c:\\windows\\system32\\x.dll");
    s->DebuggerFindings.add("debugger");
    s->NoCopyrightFiles.add("c:\\nocopy.dll");
    s->DnsInfo.add("dns 1");
    s->DnsInfo.add("dns 2");
    OutRecommendations(*s);

    const QString red = PaneColor::Red;
    // An empty line closes the advice block, after the masking findings; the later headings follow
    // one another without a gap.
    const QList<QPair<QString, QString>> expected = {
        { "[Рекомендации]", red },
        { "advice one", {} },
        { "advice two", {} },
        { "second line", {} },
        { "c mask", {} },
        { "b mask", {} },
        { "A mask", {} },
        { "", {} },
        { "[Файлы использующие механизм автозагрузки: Run, Load, Win.ini]", red },
        { "c:\\run.exe", {} },
        { "[Файлы созданые в течении 60 дней со дня сканирования]", red },
        { "c:\\new.exe", {} },
        { "[Подозрительные объекты]", red },
        { "c:\\susp.exe", {} },
        { "[Дата создания и изменения системных файлов - разная!]", red },
        { "c:\\windows\\system32\\x.dll", {} },
        { "[В системе присутствуют отладчики процессов]", red },
        { "debugger", {} },
        { "[Файлы без подписи авторского права (Copyright)]", red },
        { "c:\\nocopy.dll", {} },
        { "[Информация о DNS]", red },
        { "dns 1", {} },
        { "dns 2", {} },
    };
    EXPECT_EQ(pane(), expected);
    // Sorted in place, shown from the last to the first.
    EXPECT_EQ(s->MaskingFindings.lines(), (QStringList { "A mask", "b mask", "c mask" }));
}

TEST_F(AdviceFixture, HeadingsOnlyForWhatThereIs)
{
    // Masking findings alone still open the advice heading.
    s->MaskingFindings.add("mask");
    OutRecommendations(*s);
    const QList<QPair<QString, QString>> masking = { { "[Рекомендации]", PaneColor::Red }, { "mask", {} }, { "", {} } };
    EXPECT_EQ(pane(), masking);

    SetUp();
    OutRecommendations(*s);
    EXPECT_TRUE(s->Panes.findings.isEmpty());
}

TEST_F(AdviceFixture, ServerAsksForAManualRebootOnlyAfterAScript)
{
    const struct {
        bool server;
        bool script;
        bool advised;
    } cases[] = { { true, true, true }, { true, false, false }, { false, true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "server " << c.server << ", script " << c.script);
        SetUp();
        s->IsServerOs = c.server;
        s->ScriptWritten = c.script;
        OutRecommendations(*s);
        // OutRecommendations adds the reboot text itself and shows it in the same call, since
        // nothing else was put in the lists.
        EXPECT_EQ(s->Recommendations.contains(analyserText(AnalyserText::ManualReboot)), c.advised);
        EXPECT_EQ(!s->Panes.findings.isEmpty(), c.advised);
    }
}

TEST(OutputRun, AdviceFollowsTheScriptAfterAFullAnalysis)
{
    TestApp app;
    auto s = app.session();
    s->ClearList();
    s->CustomInit();
    s->LogVersion = QStringLiteral("4.43");
    // Ten days before the scan, so both the update line and the outdated text are expected.
    s->BaseDate = QStringLiteral("01.12.2014");
    s->ScanDate = QStringLiteral("11.12.2014 09:00");
    s->IsServerOs = true;
    s->RepairCommands.add(" ExecuteRepair(05)");
    OutResult(*s);
    const QStringList script = { "begin", "ExecuteAVUpdate;", " ExecuteRepair(5);", "end." };
    EXPECT_EQ(s->Panes.script, script);
    // The dates are judged before the script is written and the reboot advice depends on
    // ScriptWritten, so the outdated text comes first.
    ASSERT_EQ(s->Recommendations.count(), 2);
    EXPECT_EQ(s->Recommendations[0], kOutdated.arg("01.12.2014"));
    EXPECT_EQ(s->Recommendations[1], analyserText(AnalyserText::ManualReboot));
    ASSERT_FALSE(s->Panes.findings.isEmpty());
    EXPECT_EQ(s->Panes.findings[0].text, analyserText(AnalyserText::RecommendationsHeading));
}
