#pragma once

#include <QByteArray>

class AnalysisSession;

// Everything a run produced as one JSON document: the panes, the status
// panels, the indicators, the messages, the load errors and the run's lists
// (the ones every run empties and fills). withBases adds the knowledge bases,
// which are large and the same from run to run.
QByteArray jsonReport(const AnalysisSession& s, bool withBases);
