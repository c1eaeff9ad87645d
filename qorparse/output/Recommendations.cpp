// The closing advice of a run: whether QOR's bases were current when the
// report was made, then the advice and the listed findings under their
// headings in a fixed order.
#include "qorparse/output/Output.h"

#include "qorparse/match/PassError.h"
#include "qorparse/output/OutputTexts.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportDate.h"

namespace {

// Bases this many whole days older than the scan count as outdated.
constexpr qint64 kOutdatedDays = 10;

QString dayText(const QDateTime& d)
{
    return d.date().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Compares the scan date with the base date of the report. Dates that do not
// parse never stop the run: both texts are shown to the consultant as they
// stand, the reason goes to the analysis log, and the script starts with a
// base update, since bases of unknown age are not known to be fresh.
void ActualDtBase(AnalysisSession& s)
{
    s.BasesFresh = true;
    QDateTime base;
    QDateTime scan;
    try {
        base = parseReportDate(s.BaseDate);
        scan = parseReportDate(s.ScanDate);
    }
    catch (const PassError& e) {
        s.Recommendations.add(QStringLiteral("Дата обновления баз: ") + s.BaseDate
            + QStringLiteral("\nДата сканирования: ") + s.ScanDate);
        s.AnalysisLog.add(QStringLiteral("[Error] ActualDtBase: ") + e.reason());
        // Nothing says the bases are old, so the script does not start with
        // an update; the advice line shows both texts to the consultant.
        return;
    }
    if (s.PrivateBuild)
        return;
    const qint64 days = scan.date().toJulianDay() - base.date().toJulianDay();
    if (days >= kOutdatedDays) {
        s.BasesFresh = false;
        // An outdated QOR version was already advised; one advice is enough.
        if (s.QorVersionCurrent)
            s.Recommendations.add(
                QStringLiteral("[QUOTE][B][COLOR=Navy]Внимание !!![/COLOR][/B] База поcледний раз обновлялась ")
                + dayText(base)
                + QStringLiteral(" [B]необходимо обновить базы[/B] при помощи автоматического обновления "
                                 "(Файл/Обновление баз). Протокол антивирусной утилиты QOR версии ")
                + s.LogVersion + QStringLiteral(".[/QUOTE]\nПожалуйста, обновите базы и сделайте новые логи."));
    }
    else if (days < 0) {
        s.BasesFresh = false;
        s.Recommendations.add(QStringLiteral("[B][COLOR=Navy]Внимание !!![/COLOR][/B][QUOTE]Сканирование запущено в ")
            + dayText(scan) + QStringLiteral("[/QUOTE]\nИсправьте системную дату, у вас установлена [B]")
            + dayText(scan) + QStringLiteral("[/B]. После чего сделайте новые логи."));
    }
}

// Headings are red; the lists under them keep the pane's own colour.
void OutRecommendations(AnalysisSession& s)
{
    PanesModel& pane = s.Panes;
    if (s.IsServerOs && s.ScriptWritten)
        s.Recommendations.add(OutputTexts::ManualReboot);
    if (!s.Recommendations.isEmpty() || !s.MaskingFindings.isEmpty())
        pane.addFinding(OutputTexts::RecommendationsHeading, PaneColor::Red);
    if (!s.Recommendations.isEmpty())
        pane.addFindingText(s.Recommendations.text());
    if (!s.MaskingFindings.isEmpty()) {
        s.MaskingFindings.sort();
        for (int i = s.MaskingFindings.count() - 1; i >= 0; --i)
            pane.addFindingText(s.MaskingFindings[i]);
        pane.addFinding(QString());
    }

    const struct {
        const StringList* list;
        QString heading;
    } blocks[] = {
        { &s.AutorunFiles, QStringLiteral("[Файлы использующие механизм автозагрузки: Run, Load, Win.ini]") },
        { &s.RecentFiles,
            QStringLiteral("[Файлы созданые в течении ") + QString::number(s.DayCount)
                + QStringLiteral(" дней со дня сканирования]") },
        { &s.SuspiciousObjects, QStringLiteral("[Подозрительные объекты]") },
        { &s.SystemFileDateMismatch, QStringLiteral("[Дата создания и изменения системных файлов - разная!]") },
        { &s.DebuggerFindings, QStringLiteral("[В системе присутствуют отладчики процессов]") },
        { &s.NoCopyrightFiles, QStringLiteral("[Файлы без подписи авторского права (Copyright)]") },
        { &s.DnsInfo, QStringLiteral("[Информация о DNS]") },
    };
    for (const auto& b : blocks) {
        if (b.list->isEmpty())
            continue;
        pane.addFinding(b.heading, PaneColor::Red);
        pane.addFindingText(b.list->text());
    }
}
