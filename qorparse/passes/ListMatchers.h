#pragma once

#include <QString>

class AnalysisSession;
struct RecordUnderTest;

// Searches the pattern (Perl syntax, over the Windows-1251 text) anywhere in
// text; a pattern that does not compile throws PassError.
bool bSearchRegExp(const QString& text, const QString& pattern);
// The matchers below answer exactly as a walk over every base line in order
// would (the first matching line decides and is logged); MatchIndex only
// spares them the lines that cannot match. A pattern of a base line that does
// not compile throws PassError naming the base and the line, when the walk
// would reach it.

// The record's file and command line come folded (RecordUnderTest); the
// overloads that take a bare file fold it themselves.

// True when a MalwareBase line matches the file; logs the reason.
bool bSearchMalware(AnalysisSession& s, const RecordUnderTest& r);
bool bSearchMalware(AnalysisSession& s, const QString& file);
// True when the file is NOT on the ignore list.
bool bSearchIgnoreFile(AnalysisSession& s, const RecordUnderTest& r);
bool bSearchIgnoreFile(AnalysisSession& s, const QString& file);
// section: "PROCESS" or "TASKSHEDULER".
bool bSearchOnCmdLine(AnalysisSession& s, const RecordUnderTest& r, const QString& section);
bool bSearchOnCmdLine(AnalysisSession& s, const QString& file, const QString& cmdLine, const QString& section);
// section: "PROCESS", "DLL", "AUTORUN" or "SERVICE"; the record's node gives
// its dates and copyright, its service name the service stream's key.
bool bSearchSystemFile(AnalysisSession& s, const RecordUnderTest& r, const QString& section);
// index: the record in the section being walked (CurrentSectionNode).
bool bSearchSystemFile(
    AnalysisSession& s, const QString& file, const QString& service, const QString& section, int index);
