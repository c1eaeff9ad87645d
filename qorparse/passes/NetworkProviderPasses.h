#pragma once

#include <QString>

class AnalysisSession;

// The checker behind SearchSPI, SearchPORTS and SearchCPL.
void SearchSPICPLPORTS(AnalysisSession& s, const QString& section);
