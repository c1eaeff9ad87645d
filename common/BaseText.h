#pragma once

#include "common/ArrayStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class ImageReader;
class ImageWriter;
class StringList;

// The lines of a base file held as one UTF-8 buffer and a span per line: a
// base of 200,000 lines is two allocations instead of 200,000 strings, and it
// is read with one validation pass and lowered in place. Look-ups compare
// whole lines without regard to case, as StringList does, and find the first
// equal line through a hash of line numbers built once.
class BaseText {
public:
    BaseText() = default;
    BaseText(const QStringList& lines);
    BaseText(const StringList& lines);

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    QString at(int i) const;
    QString operator[](int i) const { return at(i); }
    // The line's bytes, valid while the text is not changed; not for a line
    // packed as an MD5 key.
    QByteArrayView utf8(int i) const
    {
        return QByteArrayView(m_text.constData() + m_lines[size_t(i)].start, m_lines[size_t(i)].length);
    }
    QStringList lines() const;

    void add(const QString& line);
    void set(int i, const QString& line);
    void toLower();

    // Index of the first line equal to text, case ignored; -1 when absent.
    int indexOf(const QString& text) const;
    bool contains(const QString& text) const { return indexOf(text) >= 0; }
    // Starts fetching what a look-up of text reads first, for a look-up made
    // a little later; nothing before the look-up is built.
    void prefetchLookUp(QStringView text) const;
    // Builds the look-up now, so that later look-ups only read and may run
    // on several threads at once.
    void prepareLookUp() const;

    // Reads a text file with the toolkit's rules (a byte-order mark decides;
    // otherwise valid UTF-8; otherwise the ANSI code page) and splits it at
    // CR LF, LF or CR; a final line break adds no empty line. False when
    // unreadable.
    bool loadFromFile(const QString& path, bool lowerCase);

    // Keeps every line of 32 lower-case hexadecimal digits as its 16 bytes
    // (a hash base of 200,000 MD5s then holds 3 MB instead of 7); such a line
    // reads, compares and looks up exactly as its text.
    void packMd5Lines();

    // The text and its look-up, prepared, written to a compiled index image;
    // and read back from one as views of it (the image must stay mapped).
    // False when the image does not hold a sound text: nothing is then kept.
    void saveImage(ImageWriter& out) const;
    bool loadImage(ImageReader& in);

    // The UTF-8 form of text.toLower(), without leaving UTF-8 for ASCII.
    static QByteArray foldUtf8(QByteArrayView utf8);

private:
    struct Span {
        uint32_t start = 0;
        uint32_t length = 0; // kPacked: start indexes m_md5
    };
    static constexpr uint32_t kPacked = UINT32_MAX;
    struct Md5Key {
        unsigned char bytes[16];
    };
    QByteArrayView lineBytes(int i, char (&buf)[32]) const;
    void setBytes(QByteArray utf8);
    void appendLine(QByteArrayView utf8);
    bool lineEqualsFolded(int i, QByteArrayView folded) const;
    uint64_t foldedHash(int i) const;
    uint32_t slotTag(uint64_t hash) const;

    QByteArray m_text;
    ArrayStore<Span> m_lines;
    ArrayStore<Md5Key> m_md5;
    // Open addressing: line number + 1 per slot, 0 for an empty slot.
    mutable ArrayStore<uint32_t> m_slots;
    mutable int m_lineBits = 24;
    mutable bool m_indexed = false;
};
