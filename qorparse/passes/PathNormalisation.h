#pragma once

#include <QString>
#include <QStringList>

class AnalysisSession;

// Rewrites a report path into a plain path under the report's Windows folder
// and writes it as script string text (scriptStringText).
QString CorrectFileName(const AnalysisSession& s, const QString& path);
// The same, with the result lower-cased into lower (folded once, here).
QString CorrectFileName(const AnalysisSession& s, const QString& path, QString& lower);

// The folder of file one level below the first component equal to folder's
// first component, with a trailing backslash; empty when there is none.
QString FormateNameFolder(const QString& file, const QString& folder);

// Splits at the given separator characters: empty pieces dropped, a piece in
// single or double quotes taken without them.
QStringList splitDelimited(const QString& text, const QString& separators);
