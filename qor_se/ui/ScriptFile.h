#pragma once

#include "common/TextFile.h"

#include <QString>

// Reading and writing script files for the editor window. Encodings follow
// the toolkit's rules (common/TextFile): a byte-order mark decides, valid
// UTF-8 is UTF-8, anything else the ANSI code page (Windows-1251); a file is
// written back in the encoding it was read in, a new script in the ANSI code
// page, lines ending in CR LF. The write replaces the target atomically.
// Errors come back as untranslated texts ("$QORnnnn" keys, the file name and
// the system's reason) for the window's message box.
namespace ScriptFile {

// Scripts are a few kilobytes; a file above this is no script and would only
// make the pane slow.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

bool Read(const QString& path, QString* text, TextFile::Encoding* encoding, QString* error);
// Whether Read's error is a deliberate refusal (too large, binary), which the
// user is told about even where a file that cannot be read is passed over.
bool IsRefusal(const QString& error);
bool Write(const QString& path, const QString& text, TextFile::Encoding encoding, QString* error);

// The first line (from 1) that holds a character the encoding cannot store,
// and that character; 0 when every character fits.
int UnrepresentableLine(const QString& text, TextFile::Encoding encoding, QString* character);

// The text with every line break made CR LF.
QString WithCrLf(const QString& text);

} // namespace ScriptFile
