#include "common/LowerCase.h"

#include <array>

namespace {

bool isAsciiUpper(char16_t c)
{
    return char16_t(c - u'A') < 26;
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

char16_t orOfAll(const char16_t* p, qsizetype n)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < n; ++i)
        seen |= p[i];
    return seen;
}

} // namespace

QString lowerCase(const QString& text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    if (orOfAll(p, n) < 0x80) {
        bool upper = false;
        for (qsizetype i = 0; i < n; ++i)
            upper |= isAsciiUpper(p[i]);
        if (!upper)
            return text;
        QString out(n, Qt::Uninitialized);
        char16_t* d = reinterpret_cast<char16_t*>(out.data());
        for (qsizetype i = 0; i < n; ++i)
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
    if (orOfAll(p, n) < 0x80) {
        for (qsizetype i = 0; i < n; ++i)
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
