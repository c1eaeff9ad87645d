#pragma once

class AnalysisSession;

// The bases prepared once at start-up for fast matching: compiled patterns,
// hash indexes, multi-pattern search structures. Immutable during a run.
class MatchIndex {
public:
    explicit MatchIndex(const AnalysisSession& s);
    ~MatchIndex();
};
