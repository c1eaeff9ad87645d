#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void SearchHosts(AnalysisSession&) {}
