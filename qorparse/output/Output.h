#pragma once

class AnalysisSession;

// Turns the lists into the script pane: full script, short script or the
// clean verdict; fills the log pane; then the advice.
void OutResult(AnalysisSession& s);
// Judges the age of the utility's bases and the clock of the scanned machine.
void ActualDtBase(AnalysisSession& s);
// Writes the advice and the listed findings into the findings pane.
void OutRecommendations(AnalysisSession& s);
