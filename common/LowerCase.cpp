#include "common/LowerCase.h"

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Lower case of the characters below U+0500 (Latin, Greek, Cyrillic: the
// paths of the reports' world) as QString::toLower makes it, which is
// character by character; kNoTable where the table cannot answer (a lower
// case of two characters, or a character beyond the table).
constexpr char16_t kTableEnd = 0x500;
constexpr char16_t kNoTable = 0xFFFF;

[[gnu::noinline]] std::array<char16_t, kTableEnd> makeSmallTable()
{
    std::array<char16_t, kTableEnd> t {};
    for (char16_t c = 0; c < kTableEnd; ++c) {
        const QString lowered = QString(QChar(c)).toLower();
        t[c] = lowered.size() == 1 ? lowered.front().unicode() : kNoTable;
    }
    return t;
}

// Asked for at every call: made once, and otherwise a single test.
inline const std::array<char16_t, kTableEnd>& smallTable()
{
    static const std::array<char16_t, kTableEnd> table = makeSmallTable();
    return table;
}

char16_t lowerByTable(const std::array<char16_t, kTableEnd>& table, char16_t c)
{
    return c < kTableEnd ? table[c] : kNoTable;
}

#ifdef __SSE2__
// Lanes whose unit lies in [low, low + count): an unsigned comparison, made
// signed by moving the range to the bottom of the signed values.
[[gnu::always_inline]] inline __m128i inRange(__m128i x, char16_t low, char16_t count)
{
    const __m128i shifted = _mm_add_epi16(x, _mm_set1_epi16(short(0x8000 - low)));
    return _mm_cmplt_epi16(shifted, _mm_set1_epi16(short(0x8000 + count)));
}

// Eight units at a time where each is ASCII or of the basic Cyrillic block
// (U+0400..U+045F): nearly every character of a report's paths, and letters
// that are lowered by adding a constant, as the table would.
struct Block {
    __m128i units;
    explicit Block(const char16_t* p)
        : units(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))
    {
    }
    // Every unit is ASCII: nearly every block, which the next two answer
    // with half the work.
    bool ascii() const { return _mm_movemask_epi8(inRange(units, 0, 0x80)) == 0xFFFF; }
    __m128i asciiUpper() const { return inRange(units, u'A', 26); }
    __m128i asciiLowered() const { return _mm_add_epi16(units, _mm_and_si128(asciiUpper(), _mm_set1_epi16(0x20))); }
    // Every unit is in the two ranges.
    bool plain() const
    {
        return _mm_movemask_epi8(_mm_or_si128(inRange(units, 0, 0x80), inRange(units, 0x400, 0x60))) == 0xFFFF;
    }
    // A..Z and U+0410..U+042F lower by 0x20, U+0400..U+040F by 0x50.
    __m128i plus20() const { return _mm_or_si128(inRange(units, u'A', 26), inRange(units, 0x410, 0x20)); }
    __m128i plus50() const { return inRange(units, 0x400, 0x10); }
    bool changes() const { return _mm_movemask_epi8(_mm_or_si128(plus20(), plus50())) != 0; }
    __m128i lowered() const
    {
        return _mm_add_epi16(units,
            _mm_or_si128(_mm_and_si128(plus20(), _mm_set1_epi16(0x20)), _mm_and_si128(plus50(), _mm_set1_epi16(0x50))));
    }
};
#endif

// The first unit that lowering changes or that lies beyond the two ranges.
qsizetype firstToLower(const char16_t* p, qsizetype n, const std::array<char16_t, kTableEnd>& table)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const auto stays
        = [](const Block& b) { return b.ascii() ? _mm_movemask_epi8(b.asciiUpper()) == 0 : b.plain() && !b.changes(); };
    for (; i + 8 <= n; i += 8) {
        if (!stays(Block(p + i)))
            break;
    }
    // The last units as one block, overlapping units already passed.
    if (i + 8 > n && i < n && n >= 8 && stays(Block(p + n - 8)))
        return n;
#endif
    while (i < n && lowerByTable(table, p[i]) == p[i])
        ++i;
    return i;
}

} // namespace

// The lower case of text whose units before i stay as they are.
QString lowerFrom(const QString& text, qsizetype i)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    const auto& table = smallTable();
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    std::copy(p, p + i, d);
#ifdef __SSE2__
    // A block of the two ranges is lowered whole; false for any other.
    const auto lowerBlock = [&](qsizetype at) {
        const Block b(p + at);
        if (b.ascii())
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), b.asciiLowered());
        else if (b.plain())
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), b.lowered());
        else
            return false;
        return true;
    };
    for (; i + 8 <= n; i += 8) {
        if (lowerBlock(i))
            continue;
        for (qsizetype k = i; k < i + 8; ++k) {
            d[k] = lowerByTable(table, p[k]);
            if (d[k] == kNoTable)
                return text.toLower();
        }
    }
    // The last units as one block: the units it shares with the block
    // before come out as they were written.
    if (i < n && n >= 8 && lowerBlock(n - 8))
        return out;
#endif
    for (; i < n; ++i) {
        d[i] = lowerByTable(table, p[i]);
        if (d[i] == kNoTable)
            return text.toLower();
    }
    return out;
}

QString lowerCase(const QString& text)
{
    const qsizetype i = firstToLower(reinterpret_cast<const char16_t*>(text.constData()), text.size(), smallTable());
    // Text already lower-case comes back shared.
    return i == text.size() ? text : lowerFrom(text, i);
}

const QString& lowerCaseOf(const QString& text, QString& spare)
{
    const qsizetype i = firstToLower(reinterpret_cast<const char16_t*>(text.constData()), text.size(), smallTable());
    if (i == text.size())
        return text;
    spare = lowerFrom(text, i);
    return spare;
}

bool equalsLowerCase(const QString& text, const QString& lower)
{
    const qsizetype n = text.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const auto& table = smallTable();
    if (lower.size() != n) {
        // Lowering may lengthen text beyond the table (U+0130 becomes two
        // characters); within it, the length never changes.
        for (qsizetype i = 0; i < n; ++i)
            if (lowerByTable(table, p[i]) == kNoTable)
                return text.toLower() == lower;
        return false;
    }
    const char16_t* q = reinterpret_cast<const char16_t*>(lower.constData());
    qsizetype i = 0;
    // -1 when the unit is beyond the table, 0 when it differs, 1 when equal.
    auto equalOne = [&](qsizetype k) {
        const char16_t l = lowerByTable(table, p[k]);
        return l == kNoTable ? -1 : int(l == q[k]);
    };
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8) {
        const Block b(p + i);
        if (b.plain()) {
            const __m128i expected = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(b.lowered(), expected)) != 0xFFFF)
                return false;
            continue;
        }
        for (qsizetype k = i; k < i + 8; ++k)
            if (const int e = equalOne(k); e <= 0)
                return e < 0 ? text.toLower() == lower : false;
    }
#endif
    for (; i < n; ++i)
        if (const int e = equalOne(i); e <= 0)
            return e < 0 ? text.toLower() == lower : false;
    return true;
}
