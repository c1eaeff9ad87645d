#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

void SearchAutorun(AnalysisSession&) {}
