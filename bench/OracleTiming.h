#pragma once

#include <cstdio>

class AnalysisSession;

// Times the literal matchers of the tests over the first records of the
// loaded report and extrapolates to the whole report; fastSeconds is the
// analysis time of the fast matchers, for comparison.
#ifdef QOR_BENCH_HAVE_ORACLE
void runOracleTiming(AnalysisSession& s, int records, double fastSeconds);
#else
inline void runOracleTiming(AnalysisSession&, int, double)
{
    printf("  not timed: the literal matchers (qorparse_oracle) are not part of this build\n");
}
#endif
