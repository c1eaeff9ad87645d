#include "qorparse/output/Output.h"
#include "qorparse/session/AnalysisSession.h"

void ActualDtBase(AnalysisSession&) {}

void OutRecommendations(AnalysisSession& s)
{
    for (const QString& r : s.Recommendations)
        s.Panes.addFindingText(r);
}
