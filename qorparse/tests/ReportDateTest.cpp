/*
 * Checks how report dates are read and turned into day and second numbers. A plain regular
 * expression combined with QDate and QTime serves as the reference, and parseReportDate must give
 * the same answer as it does, refusals included. A fixed table covers chosen shapes, a second test
 * compares the two readers on many damaged texts, and a third compares the numbers with QDate and
 * QDateTime.
 */
#include "qorparse/session/ReportDate.h"
#include "qorparse/match/PassError.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The dates as the pattern alone reads them: the reference the digit-by-digit
// reading of the common shape must agree with, input for input.
std::optional<QDateTime> byPatternAlone(const QString& text)
{
    // Day, month and hour take one or two digits, the year exactly four, minutes and seconds
    // exactly two. The time is optional, and so are its seconds. Without the Unicode option \d
    // matches ASCII digits only.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    QTime t(0, 0);
    // A group that took no part has length 0, so a bare date means midnight and "7:08" means
    // 07:08:00.
    if (m.capturedLength(4) > 0)
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
    // The pattern checks the shape only: 29.02.2011 and 24:00 get this far and are refused here.
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, Qt::UTC);
}

// Turns a refusal into an empty value, so that it can be compared like a date. An exception other
// than PassError still escapes and fails the test.
std::optional<QDateTime> parsed(const QString& text)
{
    try {
        return parseReportDate(text);
    }
    catch (const PassError&) {
        return std::nullopt;
    }
}

} // namespace

TEST(ReportDate, ReadsQorsShapesAndRefusesTheRest)
{
    const struct {
        const char* text;
        std::optional<QDateTime> date;
    } cases[] = {
        { "05.04.2012 17:08:45", QDateTime(QDate(2012, 4, 5), QTime(17, 8, 45), Qt::UTC) },
        { "5.4.2012", QDateTime(QDate(2012, 4, 5), QTime(0, 0), Qt::UTC) },
        { "05.04.2012 7:08", QDateTime(QDate(2012, 4, 5), QTime(7, 8), Qt::UTC) },
        { " 05.04.2012\t 17:08 ", QDateTime(QDate(2012, 4, 5), QTime(17, 8), Qt::UTC) },
        { "29.02.2012", QDateTime(QDate(2012, 2, 29), QTime(0, 0), Qt::UTC) },
        { "29.02.2011", std::nullopt },
        { "05.04.12", std::nullopt },
        { "005.04.2012", std::nullopt },
        { "05.04.2012 17:8", std::nullopt },
        { "05.04.2012 24:00", std::nullopt },
        { "05.04.2012 17:08:45:00", std::nullopt },
        { "05.04.2012 17:08:", std::nullopt },
        { "05.04.2012x", std::nullopt },
        { "00.00.0000", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(QString::fromUtf8(c.text)), c.date) << c.text;
    // The time of day does not count: one second before midnight still belongs to 5 April.
    EXPECT_EQ(reportDayNumber("05.04.2012 23:59:59"), QDate(2012, 4, 5).toJulianDay());
    EXPECT_THROW(reportDayNumber("31.04.2012"), PassError);
}

TEST(ReportDate, EveryEditOfAValidDateIsJudgedAsThePatternJudgesIt)
{
    // One character replaced, deleted or inserted, anywhere, from an alphabet
    // of digits (ASCII and others), separators and spaces.
    const QString base = QStringLiteral("05.04.2012 17:08:45");
    const QString alphabet = QStringLiteral("0129.: \t\u0663\u00A0x");
    QStringList texts { base, QStringLiteral("5.4.2012"), QStringLiteral("05.04.2012 7:08") };
    // The index goes one past the last character so that insertion at the end is tried too;
    // replacing and deleting need a character at the index. With 19 characters and 11 in the
    // alphabet this makes 220 insertions, 209 replacements and 19 deletions. Each edit works on a
    // copy, since these QString calls change the string in place.
    for (qsizetype i = 0; i <= base.size(); ++i) {
        for (const QChar c : alphabet) {
            texts << QString(base).insert(i, c);
            if (i < base.size())
                texts << QString(base).replace(i, 1, c);
        }
        if (i < base.size())
            texts << QString(base).remove(i, 1);
    }
    for (const QString& t : texts)
        EXPECT_EQ(parsed(t), byPatternAlone(t)) << t.toStdString();
}

TEST(ReportDate, DayAndSecondNumbersAgreeWithTheCalendar)
{
    // The numbers are worked out without QDate; every day of years around the
    // leap-year exceptions must still be judged and counted as QDate does.
    for (const int year : { 1, 4, 100, 1582, 1600, 1900, 2000, 2012, 2100, 9999 })
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                // Padded to full width, for example "01.01.0001 23:59:58".
                const QString text = QStringLiteral("%1.%2.%3 23:59:58")
                                         .arg(day, 2, 10, QLatin1Char('0'))
                                         .arg(month, 2, 10, QLatin1Char('0'))
                                         .arg(year, 4, 10, QLatin1Char('0'));
                const QDate date(year, month, day);
                // Days such as 31 April are kept in the loop to prove that they are refused.
                if (!date.isValid()) {
                    EXPECT_THROW(reportDayNumber(text), PassError) << qPrintable(text);
                    continue;
                }
                EXPECT_EQ(reportDayNumber(text), date.toJulianDay()) << qPrintable(text);
                // Only differences are compared, so the starting point of the second count stays
                // free. For 01.01.2000 itself the difference is 86398; dates before that year give
                // negative ones.
                EXPECT_EQ(reportSecond(text) - reportSecond(QStringLiteral("01.01.2000")),
                    QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)
                        .secsTo(QDateTime(date, QTime(23, 59, 58), Qt::UTC)))
                    << qPrintable(text);
            }
}
