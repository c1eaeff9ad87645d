#pragma once

#include <QString>

class AnalysisSession;

// The matchers as a straight walk over every base line, line by line in base
// order, exactly as the rules read. Slow and plain on purpose: the indexed
// matchers are checked against it.
namespace literal {

bool bSearchMalware(AnalysisSession& s, const QString& file);
bool bSearchIgnoreFile(AnalysisSession& s, const QString& file);
bool bSearchOnCmdLine(AnalysisSession& s, const QString& file, const QString& cmdLine, const QString& section);
bool bSearchSystemFile(
    AnalysisSession& s, const QString& file, const QString& service, const QString& section, int index);

} // namespace literal
