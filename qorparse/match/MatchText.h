#pragma once

#include <QString>

// Small text rules shared by the matchers, written once so that every matcher
// reads file names, extensions and path boundaries the same way.

// The extension with its dot: the text from the last '.' when no '\' or ':'
// follows it; empty otherwise.
QString extractFileExt(const QString& file);
// Where that extension starts; -1 when there is none.
qsizetype extensionAt(const QString& file);
// The text after the last '\' or ':'.
QString extractFileName(const QString& file);
// The name without its extension, viewed in file (which must outlive it).
QStringView fileNameWithoutExt(const QString& file);

// The path boundary of the malware base: an entry found at pos (0-based, its
// first occurrence) in path sits on a boundary when the character before it
// is '\' (at the very start the first character counts), when its own first
// character is '\', ':' or '.', or when it is the whole path.
bool onPathBoundary(const QString& path, qsizetype pos, qsizetype entryLength);

// Whether text reads as a 32-bit integer: optional sign, then decimal digits,
// or hexadecimal after "$" or "0x".
bool readsAsInt32(QStringView text);
