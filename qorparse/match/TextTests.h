#pragma once

#include <QString>

// "Contains" as every matcher means it: case-sensitive, and an empty needle
// is never contained. The texts are short (a path and a name, a folder or a
// literal), where QString's general search costs more than the search.
bool textContains(QStringView haystack, QStringView needle);
// Where needle first stands at or after from, or -1, by the same rules.
qsizetype textIndexOf(QStringView haystack, QStringView needle, qsizetype from = 0);
// The same for a Latin-1 literal, which is never converted.
bool textContains(QStringView haystack, QLatin1String needle);

// text == literal, inline: a few short values (a verdict, a section name)
// are compared for every record, where QString's operator calls out.
inline bool textEquals(QStringView text, QLatin1String literal)
{
    if (text.size() != literal.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.utf16()[i] != char16_t(uchar(literal.data()[i])))
            return false;
    return true;
}

inline bool textContains(const QString& haystack, const QString& needle)
{
    return textContains(QStringView(haystack), QStringView(needle));
}
inline bool textContains(const QString& haystack, QLatin1String needle)
{
    return textContains(QStringView(haystack), needle);
}
