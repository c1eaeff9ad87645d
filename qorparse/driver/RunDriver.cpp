#include "qorparse/driver/RunDriver.h"

#include "qorparse/bases/ScriptFiles.h"
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/match/PassError.h"
#include "qorparse/output/Output.h"
#include "qorparse/passes/RunOrder.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/LogHeader.h"

#include <QElapsedTimer>
#include <QLocale>

#include <cmath>

namespace {

// Ordinal, character by character: "4.3" is not older than "4.29", "4.100" is.
bool versionOlder(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Sizes the progress range by the records under the root's children, except the last two. A root
// with PROCESS holding one ITEM, then DLL and X, gives 3 - 2 = 1 section and a total of 1; with
// two children or fewer the loop does not run and the total is 0.
int recordCount(const XmlNode& root)
{
    int total = 0;
    const int sections = root.childCount() - 2;
    for (int i = 0; i < sections; ++i)
        total += root.child(i).childCount();
    return total;
}

// Each pass is its own error boundary: what it recorded stays, the run goes
// on, and the reason is written down so the result is marked incomplete.
void runPass(AnalysisSession& s, const PassEntry& pass)
{
    QString reason;
    s.Provenance.passBegins(s, pass.name);
    try {
        pass.run(s);
        s.Provenance.passEnds(s);
        return;
    }
    catch (const PassError& e) {
        reason = e.reason();
    }
    catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    catch (...) {
        reason = QStringLiteral("unknown error");
    }
    const QString line = QLatin1String(pass.name) + QStringLiteral(": ") + reason;
    s.PassErrors.append(line);
    s.AnalysisLog.add(QStringLiteral("[Error] ") + line);
    // What the pass recorded before its error stays, and so do its reasons.
    s.Provenance.passEnds(s);
}

void fullAnalysis(AnalysisSession& s)
{
    QElapsedTimer timer;
    timer.start();
    s.setProgress(0, recordCount(s.RootNode));
    s.Snippets = ScriptFiles::read(s.AppDir + QStringLiteral("Script/"));
    for (const PassEntry& pass : passesInRunOrder())
        runPass(s, pass);
    OutResult(s);
    s.Panes.logButtonEnabled = true;
    const double seconds = double(timer.elapsed()) * 0.001;
    s.SetStatusPanel(4, analyserText(AnalyserText::ElapsedTime, elapsedSecondsText(seconds)));
}

} // namespace

QString elapsedSecondsText(double seconds)
{
    // Four significant digits cut deeper than two decimals from 100 s on.
    if (seconds >= 100) {
        const double unit = std::pow(10.0, std::floor(std::log10(seconds)) - 3);
        seconds = std::round(seconds / unit) * unit;
    }
    return QLocale().toString(seconds, 'f', 2);
}

RunOutcome Button1Click(AnalysisSession& s)
{
    s.ClearList();
    s.CustomInit();
    // A report that never parsed leaves no root: nothing to judge, as with no report.
    if (!s.XmlLoaded || s.RootNode.isNull()) {
        s.messageBox(analyserText(AnalyserText::ErrorCaption), analyserText(AnalyserText::LoadLogsFirst));
        return RunOutcome::Refused;
    }
    ValueLogs(s);
    if (s.ConsoleSession) {
        // Being older than the current version only adds advice; the refusal below has its own
        // fixed limit. With 4.43 current, 4.30 gets the advice and goes on, 4.28 gets the advice
        // and is refused.
        if (versionOlder(s.LogVersion, s.CurrentQorVersion)) {
            s.Recommendations.add(analyserText(
                AnalyserText::OlderQorAdvice, s.LogVersion, QLatin1String(kQorDownloadUrl), s.CurrentQorVersion));
            s.QorVersionCurrent = false;
        }
        if (versionOlder(s.LogVersion, QStringLiteral("4.29"))) {
            s.messageBox(analyserText(AnalyserText::ErrorCaption),
                analyserText(AnalyserText::UnsupportedQorVersion, s.LogVersion));
            return RunOutcome::Refused;
        }
        if (s.IsAdmin) {
            s.SetStatusPanel(2, analyserText(AnalyserText::AdministratorAccount));
            fullAnalysis(s);
            return RunOutcome::Analysed;
        }
        s.SetStatusPanel(2, analyserText(AnalyserText::UserAccount));
        s.Panes.script.append(analyserText(AnalyserText::RedoAsAdministrator));
    }
    else {
        s.Panes.script.append(analyserText(AnalyserText::RedoFromConsole));
    }
    s.SetStatusPanel(5, s.WindowsText + QStringLiteral(" [") + s.Architecture + QStringLiteral("]"));
    ActualDtBase(s);
    OutRecommendations(s);
    return RunOutcome::Advice;
}
