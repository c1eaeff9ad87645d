#pragma once

#include <QList>
#include <QString>

class QsciScintillaBase;

// The one place where text positions change units. The engine (lexer, check)
// counts UTF-16 units of a QString or, for the check's columns, characters
// (code points) from 1; Scintilla positions and styling lengths are bytes of
// the UTF-8 document. Mixing the two misplaces marks on Cyrillic text, so
// every conversion in the editor's windows goes through these functions.
namespace TextPositions {

// The UTF-8 byte offset of every UTF-16 index 0..text.size() of text.
QList<int> Utf8Offsets(const QString& text);

// The UTF-16 index of the charIndex-th character (code point, from 0) of
// text, clamped to text.size(); and the reverse.
int Utf16FromCharIndex(const QString& text, int charIndex);
int CharIndexFromUtf16(const QString& text, int utf16Index);

// The document position (bytes) of character charIndex (from 0) of line
// (from 0); both clamped: a line past the end gives the end of the text, an
// index past the end of the line gives the line's end.
int PositionFromLineChar(const QsciScintillaBase& editor, int line, int charIndex);

// Line (from 0) and character index (from 0) of a document position.
void LineCharFromPosition(const QsciScintillaBase& editor, int position, int* line, int* charIndex);

} // namespace TextPositions
