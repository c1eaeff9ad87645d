#pragma once

#include <QString>

class AnalysisSession;

// Reads the root element's attributes into the session's report facts and
// derives the profile folders.
void ValueLogs(AnalysisSession& s);
// Names a composed "Windows: major.minor.build sp" text; sets IsServerOs.
QString WinVersionText(AnalysisSession& s, const QString& composed);
