#pragma once

#include <QDateTime>
#include <QString>

// Dates as QOR writes them: dd.mm.yyyy, optionally followed by hh:nn or
// hh:nn:ss. Anything else throws PassError naming the text.
QDateTime parseReportDate(const QString& text);
// Whole days since a fixed origin, the time of day cut off.
qint64 reportDayNumber(const QString& text);
// Seconds since a fixed origin: two texts name the same moment when these
// are equal, as their parseReportDate values are.
qint64 reportSecond(const QString& text);
