#include "qorparse/match/MatchIndex.h"

MatchIndex::MatchIndex(const AnalysisSession&) {}
MatchIndex::~MatchIndex() = default;
