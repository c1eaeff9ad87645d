#include "qorparse/session/ReportDate.h"

#include "qorparse/match/PassError.h"

#include <QRegularExpression>

#include <array>

namespace {

struct DateParts {
    QDate date;
    QTime time;
};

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

bool readFields(const QString& text, Fields& f)
{
    if (readPlainFields(text, f))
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

DateParts parseParts(const QString& text)
{
    Fields f;
    if (readFields(text, f)) {
        const QDate d(f[2], f[1], f[0]);
        const QTime t(f[3], f[4], f[5]);
        if (d.isValid() && t.isValid())
            return { d, t };
    }
    throw PassError(QStringLiteral("'") + text + QStringLiteral("' is not a valid date"));
}

} // namespace

QDateTime parseReportDate(const QString& text)
{
    // The report's own clock: no time zone, so no daylight-saving shifts.
    const DateParts p = parseParts(text);
    return QDateTime(p.date, p.time, Qt::UTC);
}

qint64 reportDayNumber(const QString& text)
{
    return parseParts(text).date.toJulianDay();
}
