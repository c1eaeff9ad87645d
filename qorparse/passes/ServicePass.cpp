#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void SearchService(AnalysisSession&) {}
void SearchDrivers(AnalysisSession&) {}
