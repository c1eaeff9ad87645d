#include "qorparse/match/TextTests.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Whether needle (m units, read through unit(k)) starts at h + at.
template <class Unit> bool startsAt(const char16_t* h, const Unit& unit, qsizetype m)
{
    for (qsizetype k = 0; k < m; ++k)
        if (h[k] != unit(k))
            return false;
    return true;
}

// The search shared by both needle types: where the first and the last unit
// of the needle both stand at their distance, eight places at a time, the
// units between are compared.
// Returns where the first occurrence at or after from starts, or -1.
template <class Unit> qsizetype find(QStringView haystack, qsizetype from, qsizetype m, const Unit& unit)
{
    const qsizetype n = haystack.size();
    if (m == 0 || from < 0 || m > n - from)
        return -1;
    const char16_t* const h = haystack.utf16();
    const char16_t first = unit(0), last = unit(m - 1);
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i firsts = _mm_set1_epi16(short(first)), lasts = _mm_set1_epi16(short(last));
    for (; i + m - 1 + 8 <= n; i += 8) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
        // Two mask bits a place.
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(atFirst, firsts), _mm_cmpeq_epi16(atLast, lasts))));
        while (mask) {
            const qsizetype at = i + __builtin_ctz(mask) / 2;
            if (startsAt(h + at, unit, m))
                return at;
            mask &= mask - 1;
            mask &= mask - 1;
        }
    }
#endif
    for (; i + m <= n; ++i)
        if (h[i] == first && h[i + m - 1] == last && startsAt(h + i, unit, m))
            return i;
    return -1;
}

} // namespace

qsizetype textIndexOf(QStringView haystack, QStringView needle, qsizetype from)
{
    const char16_t* const k = needle.utf16();
    return find(haystack, from, needle.size(), [k](qsizetype i) { return k[i]; });
}

bool textContains(QStringView haystack, QStringView needle)
{
    return textIndexOf(haystack, needle, 0) >= 0;
}

bool textContains(QStringView haystack, QLatin1String needle)
{
    const char* const k = needle.data();
    return find(haystack, 0, needle.size(), [k](qsizetype i) { return char16_t(uchar(k[i])); }) >= 0;
}
