#include "qorparse/session/ReportDate.h"

#include "qorparse/match/PassError.h"

#include <QRegularExpression>

namespace {

struct DateParts {
    QDate date;
    QTime time;
};

DateParts parseParts(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        QTime t(0, 0);
        if (m.capturedLength(4) > 0)
            t = QTime(
                m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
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
