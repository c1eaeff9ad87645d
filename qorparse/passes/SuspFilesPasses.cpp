#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void SearchSuspFiles(AnalysisSession&) {}
void SearchWIZARDTSW(AnalysisSession&) {}
