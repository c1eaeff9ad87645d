#pragma once

#include <QString>

class AnalysisSession;
struct RecordUnderTest;

// Reads the index-th record of the section being walked (CurrentSectionNode)
// into r: its node and index, and for a record the passes examine its file,
// MD5 and Is64; true when the record is one the passes examine. The MD5 and
// Is64 are emptied first, for every record.
bool GetNameFileMD5(AnalysisSession& s, int index, RecordUnderTest& r);
void AddListOfRemoteMD5(AnalysisSession& s, const QString& md5);
// Fills PathParts with the file's components as a side effect.
bool bHeuristic(AnalysisSession& s, const RecordUnderTest& r);
bool bHeuristic(AnalysisSession& s, const QString& file);
// The record's file, normalised, is added to RecentFiles as it is.
// A date QOR did not write (see parseReportDate) throws PassError.
void SearchCreateToNMounth(AnalysisSession& s, const QString& createDate, const RecordUnderTest& r);
void SearchCreateToNMounth(AnalysisSession& s, const QString& createDate, const QString& file);
