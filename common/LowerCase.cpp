#include "common/LowerCase.h"

#include <array>
#include <cstring>

namespace {

bool isAsciiUpper(char16_t c)
{
    return char16_t(c - u'A') < 26;
}

// Four UTF-16 units at a time in a 64-bit word: the paths are long enough
// for the word loop to matter and short enough that nothing wider pays.
constexpr quint64 kLanes = 0x0001000100010001ull;
constexpr quint64 kBeyondAscii = 0xFF80FF80FF80FF80ull;

quint64 loadWord(const char16_t* p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// 0x80 in each lane holding 'A'..'Z'; meaningful only when every lane is
// ASCII, so that no sum carries into the next lane.
quint64 upperLanes(quint64 w)
{
    const quint64 atLeastA = w + kLanes * (0x80 - u'A');
    const quint64 beyondZ = w + kLanes * (0x80 - u'Z' - 1);
    return atLeastA & ~beyondZ & (kLanes * 0x80);
}

// Every lane ASCII, lowered.
quint64 lowerWord(quint64 w)
{
    return w + (upperLanes(w) >> 2);
}

// Lower case of the characters below U+0500 (Latin, Greek, Cyrillic: the
// paths of the reports' world) as QString::toLower makes it, which is
// character by character; kNoTable where the table cannot answer (a lower
// case of two characters, or a character beyond the table).
constexpr char16_t kTableEnd = 0x500;
constexpr char16_t kNoTable = 0xFFFF;

const std::array<char16_t, kTableEnd>& smallTable()
{
    static const std::array<char16_t, kTableEnd> table = [] {
        std::array<char16_t, kTableEnd> t {};
        for (char16_t c = 0; c < kTableEnd; ++c) {
            const QString lowered = QString(QChar(c)).toLower();
            t[c] = lowered.size() == 1 ? lowered.front().unicode() : kNoTable;
        }
        return t;
    }();
    return table;
}

char16_t lowerByTable(const std::array<char16_t, kTableEnd>& table, char16_t c)
{
    return c < kTableEnd ? table[c] : kNoTable;
}

bool allAscii(const char16_t* p, qsizetype n)
{
    quint64 seen = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        seen |= loadWord(p + i);
    for (; i < n; ++i)
        seen |= p[i];
    return (seen & kBeyondAscii) == 0;
}

// What lowerCase asks first, in one pass: whether the text is ASCII, and if
// so whether it has an upper-case letter.
enum class AsciiCase { NotAscii, Lower, HasUpper };
AsciiCase asciiCase(const char16_t* p, qsizetype n)
{
    quint64 seen = 0, upper = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        const quint64 w = loadWord(p + i);
        seen |= w;
        upper |= upperLanes(w);
    }
    bool found = upper != 0;
    for (; i < n; ++i) {
        seen |= p[i];
        found |= isAsciiUpper(p[i]);
    }
    if (seen & kBeyondAscii)
        return AsciiCase::NotAscii;
    return found ? AsciiCase::HasUpper : AsciiCase::Lower;
}

} // namespace

QString lowerCase(const QString& text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    if (const AsciiCase c = asciiCase(p, n); c != AsciiCase::NotAscii) {
        if (c == AsciiCase::Lower)
            return text;
        QString out(n, Qt::Uninitialized);
        char16_t* d = reinterpret_cast<char16_t*>(out.data());
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            const quint64 w = lowerWord(loadWord(p + i));
            std::memcpy(d + i, &w, sizeof w);
        }
        for (; i < n; ++i)
            d[i] = isAsciiUpper(p[i]) ? char16_t(p[i] + 32) : p[i];
        return out;
    }
    const auto& table = smallTable();
    QString out;
    char16_t* d = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t l = lowerByTable(table, p[i]);
        if (l == kNoTable)
            return text.toLower();
        if (!d && l != p[i]) {
            out = QString(n, Qt::Uninitialized);
            d = reinterpret_cast<char16_t*>(out.data());
            std::copy(p, p + i, d);
        }
        if (d)
            d[i] = l;
    }
    return d ? out : text;
}

bool equalsLowerCase(const QString& text, const QString& lower)
{
    const qsizetype n = text.size();
    if (lower.size() != n) {
        // Lowering may lengthen text beyond the table (U+0130 becomes two
        // characters); within it, the length never changes.
        const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
        const auto& table = smallTable();
        for (qsizetype i = 0; i < n; ++i)
            if (lowerByTable(table, p[i]) == kNoTable)
                return text.toLower() == lower;
        return false;
    }
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* q = reinterpret_cast<const char16_t*>(lower.constData());
    if (allAscii(p, n)) {
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4)
            if (lowerWord(loadWord(p + i)) != loadWord(q + i))
                return false;
        for (; i < n; ++i)
            if ((isAsciiUpper(p[i]) ? char16_t(p[i] + 32) : p[i]) != q[i])
                return false;
        return true;
    }
    const auto& table = smallTable();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t l = lowerByTable(table, p[i]);
        if (l == kNoTable)
            return text.toLower() == lower;
        if (l != q[i])
            return false;
    }
    return true;
}
