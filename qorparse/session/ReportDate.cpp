#include "qorparse/session/ReportDate.h"

#include "qorparse/session/PassError.h"

#include <QRegularExpression>

QDateTime parseReportDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        QTime t(0, 0);
        if (m.capturedLength(4) > 0)
            t = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                      m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
        if (d.isValid() && t.isValid())
            return QDateTime(d, t);
    }
    throw PassError(QStringLiteral("'") + text + QStringLiteral("' is not a valid date"));
}

qint64 reportDayNumber(const QString& text)
{
    return parseReportDate(text).date().toJulianDay();
}
