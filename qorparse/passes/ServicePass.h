#pragma once

#include <QString>

class AnalysisSession;

// The service and driver pass over one report section ("Service" or
// "Drivers"); SearchService and SearchDrivers run it on their section.
void SearchServiceDrivers(AnalysisSession& s, const QString& sectionName);
