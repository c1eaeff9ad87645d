#pragma once

#include <QString>

class AnalysisSession;

// What a run came to, for callers that report it (the command line's exit
// code): refused by a message, or reached its output.
enum class RunOutcome { Refused, Advice, Analysed };

// The "Анализировать" button: clears the per-run state, reads the header,
// refuses or advises, or runs every pass in order and composes the output.
RunOutcome Button1Click(AnalysisSession& s);

// The run's time as the status bar shows it: two decimals, grouped digits,
// and never more than four significant digits (123.456 s reads 123.50).
QString elapsedSecondsText(double seconds);

// The latest utility package, named in the version advice.
inline constexpr const char* kQorDownloadUrl = "https://qor-tool.example/download/qor4.zip";
