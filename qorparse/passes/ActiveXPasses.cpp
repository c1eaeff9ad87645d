#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void SearchDPF(AnalysisSession&) {}
void SearchActivateSetup(AnalysisSession&) {}
void SearchProtocolExt(AnalysisSession&) {}
