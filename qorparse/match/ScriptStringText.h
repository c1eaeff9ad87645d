#pragma once

#include <QString>

// A report text made safe inside a quoted script string: an apostrophe and
// every control character are spelled as Chr(n) joined to the literal, so a
// path, CLSID, key or job name from the report can never end the string early
// or split the line. Every pass writes report text into the script through
// this one rule.
QString scriptStringText(const QString& text);
