#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void SearchSPI(AnalysisSession&) {}
void SearchPORTS(AnalysisSession&) {}
void SearchCPL(AnalysisSession&) {}
