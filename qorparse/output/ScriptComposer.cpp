#include "qorparse/output/Output.h"
#include "qorparse/session/AnalysisSession.h"

// Minimal composer: the log pane and the clean verdict.
void OutResult(AnalysisSession& s)
{
    ActualDtBase(s);
    s.Panes.log = s.AnalysisLog.lines();
    s.SetStatusPanel(5, s.WindowsText + QStringLiteral(" [") + s.Architecture + QStringLiteral("]"));
    s.Panes.script.append(QStringLiteral("По логу чисто."));
    OutRecommendations(s);
}
