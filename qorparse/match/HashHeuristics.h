#pragma once

#include <QString>

class AnalysisSession;

// Reads the index-th record of CurrentSectionNode into CurrentFile,
// CurrentMd5 and CurrentIs64; true when the record is one the passes examine.
bool GetNameFileMD5(AnalysisSession& s, int index);
void AddListOfRemoteMD5(AnalysisSession& s, const QString& md5);
bool bHeuristic(AnalysisSession& s, const QString& file);
void SearchCreateToNMounth(AnalysisSession& s, const QString& createDate, const QString& file);
