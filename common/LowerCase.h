#pragma once

#include <QString>

// QString::toLower, character for character, without its per-character walk
// of the Unicode tables when the text is ASCII (nearly every path and command
// line of a report) or stays below U+0500 (Latin, Greek, Cyrillic). Text that
// is already lower-case comes back shared, not copied. Anything else is left
// to QString::toLower.
QString lowerCase(const QString& text);

// lowerCase(text) == lower, without building the lowered text.
bool equalsLowerCase(const QString& text, const QString& lower);
