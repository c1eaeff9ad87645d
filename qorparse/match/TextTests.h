#pragma once

#include <QString>

// "Contains" as every matcher means it: case-sensitive, and an empty needle
// is never contained.
inline bool textContains(const QString& haystack, const QString& needle)
{
    return !needle.isEmpty() && haystack.contains(needle);
}
