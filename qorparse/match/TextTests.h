#pragma once

#include <QString>

#include <string_view>

// "Contains" as every matcher means it: case-sensitive, and an empty needle
// is never contained.
inline bool textContains(const QString& haystack, const QString& needle)
{
    // The texts are short (a path and a name or a folder), where a plain
    // search for the first unit and a compare costs less than QString's
    // general search.
    const auto view = [](const QString& s) { return std::u16string_view(QStringView(s).utf16(), size_t(s.size())); };
    return !needle.isEmpty() && view(haystack).find(view(needle)) != std::u16string_view::npos;
}

// The same for a Latin-1 literal, compared unit by unit: QString's search
// converts the literal first, which costs more than the search on a path.
inline bool textContains(const QString& haystack, QLatin1String needle)
{
    const qsizetype n = haystack.size(), m = needle.size();
    const QChar* const h = haystack.constData();
    for (qsizetype i = 0; m > 0 && i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && h[i + k].unicode() == uchar(needle[k].toLatin1()))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}
