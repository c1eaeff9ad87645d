#pragma once

#include <QString>

class AnalysisSession;

// Reads the index-th record of CurrentSectionNode into CurrentFile,
// CurrentMd5 and CurrentIs64; true when the record is one the passes examine.
// CurrentMd5 and CurrentIs64 are emptied first, for every record.
bool GetNameFileMD5(AnalysisSession& s, int index);
void AddListOfRemoteMD5(AnalysisSession& s, const QString& md5);
// Fills PathParts with the file's components as a side effect.
bool bHeuristic(AnalysisSession& s, const QString& file);
// file: the normalised path (CurrentFile), added to RecentFiles as it is.
// A date QOR did not write (see parseReportDate) throws PassError.
void SearchCreateToNMounth(AnalysisSession& s, const QString& createDate, const QString& file);
