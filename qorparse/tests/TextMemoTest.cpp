#include "qorparse/session/TextMemo.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

// A run keeps references into the table while it asks for other texts, and
// texts differing in one unit, in length only, or not at all must each find
// their own value, through growth and after the table is cleared.
TEST(TextMemo, EachTextKeepsItsOwnValueWhereItWasMade)
{
    TextMemo<int> memo;
    std::vector<QString> texts { QString(), QStringLiteral("c:\\a\\"), QStringLiteral("c:\\a"),
        QStringLiteral("c:\\b\\"), QStringLiteral("C:\\a\\") };
    for (int i = 0; i < 5000; ++i)
        texts.push_back(QStringLiteral("c:\\folder %1\\file.exe").arg(i));
    std::vector<int*> made;
    for (size_t i = 0; i < texts.size(); ++i) {
        int& value = memo[texts[i]];
        EXPECT_EQ(value, 0) << "a new text starts from a made value";
        value = int(i) + 1;
        made.push_back(&value);
    }
    EXPECT_EQ(memo.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        int& value = memo[QString(texts[i])]; // equal text, other storage
        EXPECT_EQ(&value, made[i]);
        EXPECT_EQ(value, int(i) + 1);
    }
    EXPECT_EQ(memo.size(), texts.size());

    memo.clear();
    EXPECT_EQ(memo.size(), 0u);
    for (const QString& t : texts)
        EXPECT_EQ(memo[t], 0) << "the values of the run before are gone";
}
