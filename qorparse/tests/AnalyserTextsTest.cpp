#include "qorparse/common/AnalyserTexts.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

// Slips a table of texts invites: a value left without its text, one text
// pasted under two values, and markers that skip a number (QString::arg
// would then fill the wrong one).
TEST(AnalyserTextsTest, EveryTextIsPresentDistinctAndNumberedFromOne)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d)"));
    QMap<QString, int> seen;
    for (int i = 0; i < int(AnalyserText::Count); ++i) {
        const QString text = analyserText(AnalyserText(i));
        EXPECT_FALSE(text.isEmpty()) << "value " << i;
        EXPECT_FALSE(seen.contains(text)) << "values " << seen.value(text) << " and " << i << " share a text";
        seen.insert(text, i);
        QSet<int> numbers;
        for (const auto& m : marker.globalMatch(text))
            numbers.insert(m.captured(1).toInt());
        for (int n = 1; n <= int(numbers.size()); ++n)
            EXPECT_TRUE(numbers.contains(n)) << "value " << i << " lacks %" << n;
    }
}

// Report text is put in as it stands, even where it looks like a marker.
TEST(AnalyserTextsTest, ArgumentsAreFilledInOnePass)
{
    EXPECT_EQ(analyserText(AnalyserText::CheckDnsAnswer, QStringLiteral("%2.example"), QStringLiteral("1.2.3.4")),
        QStringLiteral("Проверьте IP/DNS[%2.example] >> 1.2.3.4"));
    EXPECT_EQ(analyserText(AnalyserText::WrongSystemDateAdvice, QStringLiteral("01.02.2003")),
        QStringLiteral("[B][COLOR=Navy]Внимание !!![/COLOR][/B][QUOTE]Сканирование запущено в 01.02.2003[/QUOTE]\n"
                       "Исправьте системную дату, у вас установлена [B]01.02.2003[/B]. После чего сделайте новые "
                       "логи."));
}
