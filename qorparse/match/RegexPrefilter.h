#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// Literals one of which every match of a pattern must contain, so that the
// pattern is only run on texts holding one of them. The pattern is read as
// the code-page bytes the regular expression engine compiles, and only the
// plainest constructs are trusted: literal characters, escaped punctuation,
// classes, groups and quantifiers (which only cut runs short), and
// alternation at the top level (one literal per branch). Anything else (inline
// options, escapes with arguments, back references, odd braces) gives no
// literal, and the pattern is run on every text. Call only for patterns that
// compiled.
std::optional<std::vector<QByteArray>> requiredLiterals(const QByteArray& pattern);
