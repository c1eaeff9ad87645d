// The closing advice of a run: whether QOR's bases were current when the
// report was made, then the advice and the listed findings under their
// headings in a fixed order.
#include "qorparse/output/Output.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/match/PassError.h"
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
// stand and the reason goes to the analysis log.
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
        s.Recommendations.add(analyserText(AnalyserText::BaseAndScanDates, s.BaseDate, s.ScanDate));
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
            s.Recommendations.add(analyserText(AnalyserText::OutdatedBasesAdvice, dayText(base), s.LogVersion));
    }
    else if (days < 0) {
        s.BasesFresh = false;
        s.Recommendations.add(analyserText(AnalyserText::WrongSystemDateAdvice, dayText(scan)));
    }
}

// Headings are red; the lists under them keep the pane's own colour.
void OutRecommendations(AnalysisSession& s)
{
    PanesModel& pane = s.Panes;
    if (s.IsServerOs && s.ScriptWritten)
        s.Recommendations.add(analyserText(AnalyserText::ManualReboot));
    if (!s.Recommendations.isEmpty() || !s.MaskingFindings.isEmpty())
        pane.addFinding(analyserText(AnalyserText::RecommendationsHeading), PaneColor::Red);
    if (!s.Recommendations.isEmpty())
        pane.addFindingLines(s.Recommendations);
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
        { &s.AutorunFiles, analyserText(AnalyserText::AutorunFilesHeading) },
        { &s.RecentFiles, analyserText(AnalyserText::RecentFilesHeading, QString::number(s.DayCount)) },
        { &s.SuspiciousObjects, analyserText(AnalyserText::SuspiciousObjectsHeading) },
        { &s.SystemFileDateMismatch, analyserText(AnalyserText::SystemFileDatesHeading) },
        { &s.DebuggerFindings, analyserText(AnalyserText::DebuggersHeading) },
        { &s.NoCopyrightFiles, analyserText(AnalyserText::NoCopyrightHeading) },
        { &s.DnsInfo, analyserText(AnalyserText::DnsInfoHeading) },
    };
    for (const auto& b : blocks) {
        if (b.list->isEmpty())
            continue;
        pane.addFinding(b.heading, PaneColor::Red);
        pane.addFindingLines(*b.list);
    }
}
