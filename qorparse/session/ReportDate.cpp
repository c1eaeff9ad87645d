#include "qorparse/session/ReportDate.h"

#include "qorparse/match/PassError.h"

#include <QRegularExpression>

#include <array>

namespace {

// The fields of a date: day, month, year, hour, minute, second.
using Fields = std::array<int, 6>;

// The shape QOR writes, read digit by digit: "d.m.yyyy", optionally followed
// by one space and "h:nn" or "h:nn:ss", ASCII digits only. Anything else
// (other spaces, other digits) is left to the pattern, which decides.
bool readPlainFields(const QString& text, Fields& f)
{
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    const auto number = [&](int least, int most, int& out) {
        int value = 0;
        int n = 0;
        while (n < most && p < end && p->unicode() >= u'0' && p->unicode() <= u'9') {
            value = value * 10 + (p->unicode() - u'0');
            ++p;
            ++n;
        }
        out = value;
        return n >= least;
    };
    const auto separator = [&](char16_t c) {
        if (p == end || p->unicode() != c)
            return false;
        ++p;
        return true;
    };
    f = { 0, 0, 0, 0, 0, 0 };
    if (!number(1, 2, f[0]) || !separator(u'.') || !number(1, 2, f[1]) || !separator(u'.') || !number(4, 4, f[2]))
        return false;
    if (p == end)
        return true;
    if (!separator(u' ') || !number(1, 2, f[3]) || !separator(u':') || !number(2, 2, f[4]))
        return false;
    if (p == end)
        return true;
    return separator(u':') && number(2, 2, f[5]) && p == end;
}

// "dd.mm.yyyy hh:mm:ss", the shape of nearly every date of a report, read
// at its fixed places.
bool readFullFields(const QString& text, Fields& f)
{
    if (text.size() != 19)
        return false;
    const auto* const p = reinterpret_cast<const char16_t*>(text.utf16());
    if (p[2] != u'.' || p[5] != u'.' || p[10] != u' ' || p[13] != u':' || p[16] != u':')
        return false;
    bool digits = true;
    const auto pair = [&](int i) {
        // A unit below '0' wraps around to a large number.
        const unsigned high = unsigned(p[i] - u'0'), low = unsigned(p[i + 1] - u'0');
        digits = digits && high <= 9 && low <= 9;
        return int(high * 10 + low);
    };
    f = { pair(0), pair(3), pair(6) * 100 + pair(8), pair(11), pair(14), pair(17) };
    return digits;
}

bool readFields(const QString& text, Fields& f)
{
    if (readFullFields(text, f) || readPlainFields(text, f))
        return true;
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    f = { m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), 0, 0, 0 };
    if (m.capturedLength(4) > 0) {
        f[3] = m.captured(4).toInt();
        f[4] = m.captured(5).toInt();
        f[5] = m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0;
    }
    return true;
}

// The fields checked as QDate and QTime check them (the Gregorian calendar
// without a year 0), without building either: every record with a date asks.
bool validFields(const Fields& f)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const int year = f[2], month = f[1], day = f[0];
    if (year <= 0 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    return f[3] < 24 && f[4] < 60 && f[5] < 60;
}

// The Julian day of valid fields, as QDate::toJulianDay gives it.
qint64 julianDay(const Fields& f)
{
    const int a = f[1] < 3 ? 1 : 0;
    const qint64 y = qint64(f[2]) + 4800 - a;
    const int m = f[1] + 12 * a - 3;
    return f[0] + (153 * m + 2) / 5 - 32045 + 365 * y + y / 4 - y / 100 + y / 400;
}

Fields parseFields(const QString& text)
{
    Fields f;
    if (readFields(text, f) && validFields(f))
        return f;
    throw PassError(QStringLiteral("'") + text + QStringLiteral("' is not a valid date"));
}

} // namespace

QDateTime parseReportDate(const QString& text)
{
    // The report's own clock: no time zone, so no daylight-saving shifts.
    const Fields f = parseFields(text);
    return QDateTime(QDate(f[2], f[1], f[0]), QTime(f[3], f[4], f[5]), Qt::UTC);
}

qint64 reportDayNumber(const QString& text)
{
    return julianDay(parseFields(text));
}

qint64 reportSecond(const QString& text)
{
    const Fields f = parseFields(text);
    return julianDay(f) * 86400 + f[3] * 3600 + f[4] * 60 + f[5];
}
