/*
 * Converts between UTF-16 indexes, character indexes and Scintilla byte positions. The first three
 * functions walk a QString, counting a surrogate pair as one character; the last two ask the
 * editor itself.
 */
#include "qor_se/ui/TextPositions.h"

#include <Qsci/qsciscintillabase.h>

namespace TextPositions {

QList<int> Utf8Offsets(const QString& text)
{
    // One extra entry holds the total length. For "a", "Я" and an emoji the result is 0, 1, 3, 7,
    // 7.
    QList<int> offsets(text.size() + 1);
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[i] = bytes;
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            bytes += 4; // the pair's low half adds nothing (offset inside the character)
        else if (QChar::isLowSurrogate(c) && i > 0 && text.at(i - 1).isHighSurrogate())
            bytes += 0;
        else
            bytes += 3;
    }
    offsets[text.size()] = bytes;
    return offsets;
}

int Utf16FromCharIndex(const QString& text, int charIndex)
{
    int i = 0;
    // A pair advances two units, an unpaired surrogate one.
    for (int n = 0; n < charIndex && i < text.size(); ++n)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return i;
}

int CharIndexFromUtf16(const QString& text, int utf16Index)
{
    int n = 0;
    // An index inside a pair counts the whole pair: for an emoji followed by "a", indexes 1 and 2
    // both give 1.
    for (int i = 0; i < utf16Index && i < text.size(); ++n)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return n;
}

int PositionFromLineChar(const QsciScintillaBase& editor, int line, int charIndex)
{
    const int lines = int(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    if (line < 0)
        return 0;
    if (line >= lines)
        return int(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    // The line end position excludes the line break characters.
    const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (charIndex <= 0)
        return int(start);
    // SCI_POSITIONRELATIVE steps whole characters; it answers 0 past the document's end.
    const long pos = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start, charIndex);
    // Since charIndex is at least 1 here, 0 cannot be a real answer, and clamping to end keeps the
    // result from spilling into the next line.
    return int((pos <= 0 || pos > end) ? end : pos);
}

void LineCharFromPosition(const QsciScintillaBase& editor, int position, int* line, int* charIndex)
{
    const long l = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    // Characters are counted from the line's start, so multi-byte letters count once.
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    *line = int(l);
    *charIndex = int(editor.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, position));
}

} // namespace TextPositions
