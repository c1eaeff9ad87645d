#pragma once

#include <QByteArray>
#include <QString>

class AnalysisSession;

// Loads one report file: a zip archive is unpacked into LogQOR/ and each
// member read; an HTM report goes into HtmLogLines; an XML report into the
// document, with the two known repairs chained by depth. Callers from outside
// pass depth 0.
void ReadFile(AnalysisSession& s, const QString& path, int depth = 0);

// The repair for invalid characters: drops 0x01, 0x08 and 0x0B, turns zero
// bytes into spaces (a zero byte right after a quote blanks that quote).
QByteArray removeInvalidCharacters(const QByteArray& report);
// The repair for a missing blank: a space after the quote of every
// "CheckResult=" so it no longer touches the previous attribute.
QByteArray insertBlankBeforeCheckResult(const QByteArray& report);
