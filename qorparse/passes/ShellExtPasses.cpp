#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void SearchBHO(AnalysisSession&) {}
void SearchExplorerExt(AnalysisSession&) {}
void SearchPrintExt(AnalysisSession&) {}
