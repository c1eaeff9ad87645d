#pragma once

#include "common/LowerCase.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The ordered list of lines used for every base, bucket and working list:
// duplicates allowed, order kept, look-ups compare whole lines without regard
// to case. A look-up index is built on first use and kept in step with
// appends, so searching a list per record costs O(1) while the first-match
// rule stays exactly that of a linear scan.
class StringList {
public:
    StringList() = default;
    StringList(const QStringList& lines)
        : m_lines(lines)
    {
    }

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QString& at(int i) const { return m_lines.at(i); }
    const QString& operator[](int i) const { return m_lines.at(i); }
    const QStringList& lines() const { return m_lines; }

    void add(const QString& line);
    void append(const QStringList& lines);
    void insert(int index, const QString& line);
    void removeAt(int index);
    void set(int index, const QString& line);
    void clear();
    // Replaces the lines with the non-empty pieces of text between
    // separators, written over the lines' own texts: a scratch list refilled
    // for every record allocates only when a piece outgrows its line.
    void assignPieces(QStringView text, QChar separator);

    // Index of the first line equal to text, case ignored; -1 when absent.
    int indexOf(const QString& text) const;
    bool contains(const QString& text) const { return indexOf(text) >= 0; }
    // The same for a key already folded (foldKey), so a text looked up in
    // many lists is folded once.
    int indexOfFolded(const QString& folded) const;
    bool containsFolded(const QString& folded) const { return indexOfFolded(folded) >= 0; }

    // Lines joined with CR LF, each followed by CR LF.
    QString text() const;
    // Split at CR LF, LF or CR; a final line break adds no empty entry.
    void setText(const QString& text);

    void toLower();
    void sort();

    // Loads a text file (encoding rules of readTextFile); false when unreadable.
    bool loadFromFile(const QString& path);

    QStringList::const_iterator begin() const { return m_lines.begin(); }
    QStringList::const_iterator end() const { return m_lines.end(); }

    static QString foldKey(const QString& s) { return lowerCase(s); }
    static QStringList splitLines(const QString& text);

private:
    void invalidate()
    {
        m_indexed = false;
        m_index.clear();
        m_filter.fill(0);
    }
    void buildIndex() const;
    void noteKey(const QString& folded) const
    {
        const uint32_t bit = filterBit(folded);
        m_filter[bit / 64] |= uint64_t(1) << (bit % 64);
    }
    bool mayHold(const QString& folded) const
    {
        const uint32_t bit = filterBit(folded);
        return m_filter[bit / 64] & (uint64_t(1) << (bit % 64));
    }
    // A few units of a folded key and its length, mixed: most keys looked
    // up are in no list, and a key whose bit is clear is answered without
    // hashing it whole.
    static uint32_t filterBit(const QString& folded)
    {
        const auto n = uint32_t(folded.size());
        if (n == 0)
            return 0;
        const char16_t* const k = reinterpret_cast<const char16_t*>(folded.constData());
        return ((n * 0x9E3779B1u) ^ (k[n - 1] * 0x85EBCA77u) ^ (k[n / 2] * 0xC2B2AE3Du)) >> 22;
    }

    QStringList m_lines;
    mutable QHash<QString, int> m_index;
    mutable std::array<uint64_t, 16> m_filter {}; // a bit for every key of the index
    mutable bool m_indexed = false;
};
