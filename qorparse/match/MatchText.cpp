/*
 * Cuts Windows paths into file name and extension, tests where a match sits in a path, and checks
 * whether text is a 32-bit integer. Both file-name functions share one backward scan that stops at
 * a backslash or colon. The functions keep no state, so they can be called in any order.
 */
#include "qorparse/match/MatchText.h"

qsizetype extensionAt(const QString& file)
{
    for (qsizetype i = file.size() - 1; i >= 0; --i) {
        const QChar c = file.at(i);
        if (c == QLatin1Char('.'))
            return i;
        // A dot in a folder name is no extension: "c:\a.b\file" stops at the last backslash and
        // gives -1.
        if (c == QLatin1Char('\\') || c == QLatin1Char(':'))
            break;
    }
    return -1;
}

QString extractFileExt(const QString& file)
{
    const qsizetype dot = extensionAt(file);
    return dot < 0 ? QString() : file.mid(dot);
}

namespace {

// Where the file name begins: after the last backslash or colon.
qsizetype fileNameAt(const QString& file)
{
    qsizetype start = file.size();
    while (start > 0 && file.at(start - 1) != QLatin1Char('\\') && file.at(start - 1) != QLatin1Char(':'))
        --start;
    return start;
}

} // namespace

QString extractFileName(const QString& file)
{
    return file.mid(fileNameAt(file));
}

// The result views the characters of file, so file must outlive it unchanged.
QStringView fileNameWithoutExt(const QString& file)
{
    const QStringView name = QStringView(file).sliced(fileNameAt(file));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.first(dot);
}

bool onPathBoundary(const QString& path, qsizetype pos, qsizetype entryLength)
{
    if (pos < 0 || pos >= path.size())
        return false;
    // At position 0 nothing precedes the match, so the first character stands in for it.
    const QChar before = pos == 0 ? path.at(0) : path.at(pos - 1);
    if (before == QLatin1Char('\\'))
        return true;
    const QChar first = path.at(pos);
    if (first == QLatin1Char('\\') || first == QLatin1Char(':') || first == QLatin1Char('.'))
        return true;
    // Otherwise only an entry as long as the whole path passes.
    return path.size() == entryLength;
}

bool readsAsInt32(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        hex = true;
        ++i;
    }
    else if (i + 1 < n && text.at(i) == QLatin1Char('0')
        && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Rejects empty text and a bare sign or prefix, such as "-" or "0x".
    if (i >= n)
        return false;
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + quint64(digit);
        // Checking after each digit keeps value small enough that the next multiplication cannot
        // overflow 64 bits, however long the text.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    if (hex)
        return true; // hexadecimal fills all 32 bits, sign included
    // The negative range reaches one further: "-2147483648" passes, "2147483648" does not.
    return negative ? value <= 2147483648ull : value <= 2147483647ull;
}
