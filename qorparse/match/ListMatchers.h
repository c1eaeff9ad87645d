#pragma once

#include <QString>

class AnalysisSession;

bool bSearchRegExp(const QString& text, const QString& pattern);
// True when a MalwareBase line matches the file; logs the reason.
bool bSearchMalware(AnalysisSession& s, const QString& file);
// True when the file is NOT on the ignore list.
bool bSearchIgnoreFile(AnalysisSession& s, const QString& file);
// section: "PROCESS" or "TASKSHEDULER".
bool bSearchOnCmdLine(AnalysisSession& s, const QString& file, const QString& cmdLine, const QString& section);
// section: "PROCESS", "DLL", "AUTORUN" or "SERVICE"; index: the record in CurrentSectionNode.
bool bSearchSystemFile(AnalysisSession& s, const QString& file, const QString& service, const QString& section,
                       int index);
