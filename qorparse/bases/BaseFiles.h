#pragma once

class AnalysisSession;

// Reads Base/Recommendations.txt into the session's advice texts and the
// current utility version, with their defaults when absent.
void loadRecommendationsIni(AnalysisSession& s);

// Loads the knowledge bases from Base/ in their fixed order, each only when
// its file exists, and sets the status panels with their counts.
void loadBaseFiles(AnalysisSession& s);
