#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void PrepareLogHTM(AnalysisSession&) {}
void SearchNetDiag(AnalysisSession&) {}
