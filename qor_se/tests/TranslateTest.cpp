/*
 * Exercises the expansion of "$QOR" keys against a small language image built in memory. The
 * fixture loads records chosen for their edge cases: duplicates, cycles, broken keys and a
 * doubling chain. The tests then compare whole translated strings, check that expansion ends, and
 * go through the current translator that TranslateText() uses. The last test has no fixture, since
 * it needs a translator with nothing loaded.
 */
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/tests/TestFixtures.h"

#include <gtest/gtest.h>

namespace {

class TranslateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QList<TQORTranslate> entries = {
            { 1, QStringLiteral("One") },
            { 7, QStringLiteral("First") },
            { 2, QStringLiteral("Two $QOR0001") },
            { 3, QStringLiteral("Loop $QOR0003") },
            { 4, QStringLiteral("A $QOR0005") },
            { 5, QStringLiteral("B $QOR0004") },
            { 7, QStringLiteral("Second") },
            { 8, QStringLiteral("Stop $QORxy") },
            { 9, QStringLiteral("$QO") },
            { 263, QStringLiteral("Same bucket as 7") },
            { 1248, QStringLiteral("Редактор") },
        };
        // A chain that doubles at every step: 2^30 characters if left alone.
        for (int id = 100; id < 130; ++id)
            entries.append({ quint16(id), QStringLiteral("$QOR%1$QOR%1").arg(id + 1, 4, 10, QLatin1Char('0')) });
        // Ends the chain: 100 holds key 101 twice, 101 holds key 102 twice, and so on until 129
        // holds key 130 twice.
        entries.append({ 130, QStringLiteral("x") });
        ASSERT_TRUE(translator.LoadLanguageData(Fixtures::LanguageImage(entries), QStringLiteral("lang_T.qor")));
    }
    TTranslate translator { QStringLiteral(".") };
};

// A key takes up to four digits, and fewer at the end of the text. A missing id becomes a
// placeholder without leading zeros, so "$QOR0012" gives "[?12?]". Something other than a number
// after the prefix ends the whole pass, which leaves later valid keys as they are. Replaced text
// is searched again from the start: "$QOR0009R0001" becomes "$QO" + "R0001", a new key that gives
// "One".
TEST_F(TranslateTest, KeyRules)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "plain text, no keys", "plain text, no keys" },
        { "$QOR1248", "Редактор" },
        { "[$QOR0001]$QOR0001", "[One]One" },
        { "$QOR0012", "[?12?]" },
        { "$QOR0000", "[?0?]" },
        { "$QOR0001 $QOR12ab $QOR0001", "One $QOR12ab $QOR0001" },
        { "at the end $QOR1", "at the end One" },
        { "at the end $QOR07", "at the end First" },
        { "bare prefix $QOR", "bare prefix $QOR" },
        { "$QOR0007", "First" }, // earlier of two equal ids
        { "$QOR0263", "Same bucket as 7" },
        { "$QOR0002", "Two One" }, // keys inside texts expand
        { "$QOR0008 $QOR0001", "Stop $QORxy $QOR0001" }, // a non-number inside a text stops all
        { "$QOR0009R0001", "One" }, // the search restarts at the start
        { "$QOR0003", "Loop [?3?]" }, // own key
        { "$QOR0004", "A B [?4?]" }, // cycle of two
        { "$QOR 123", "$QOR 123" },
        { "$QOR+123", "$QOR+123" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.Translate(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(TranslateTest, RunawayExpansionEnds)
{
    const QString out = translator.Translate(QStringLiteral("$QOR0100"));
    // The bound is 1048576 + 64 characters, far below the 2^30 of a full expansion. The slack lets
    // the last replacement overshoot the budget a little.
    EXPECT_LE(out.size(), (1 << 20) + 64);
    EXPECT_TRUE(out.contains(QLatin1String("$QOR"))) << "expansion stopped at its budget";
}

TEST_F(TranslateTest, FindTextAndThreadTranslator)
{
    QString text;
    EXPECT_TRUE(translator.FindText(7, text));
    EXPECT_EQ(text, QStringLiteral("First"));
    EXPECT_FALSE(translator.FindText(12, text));
    EXPECT_FALSE(translator.FindText(-1, text));

    // This must run before setCurrent(): without a current translator the text comes back
    // unchanged, with no placeholder.
    EXPECT_EQ(TranslateText(QStringLiteral("$QOR0001")), QStringLiteral("$QOR0001")) << "no translator yet";
    TTranslate::setCurrent(&translator);
    EXPECT_EQ(TranslateText(QStringLiteral("$QOR0001")), QStringLiteral("One"));
    // With a hook set, its result stands as it is: the key stays unexpanded and only gains the
    // "!".
    translator.setTranslationHook([](const QString& s) { return s + QStringLiteral("!"); });
    EXPECT_EQ(TranslateText(QStringLiteral("$QOR0001")), QStringLiteral("$QOR0001!"));
    // The translator is a member of the fixture and dies with it, so it must not stay current.
    TTranslate::setCurrent(nullptr);
}

TEST(TranslateLoad, MissingFileKeepsPlaceholders)
{
    TTranslate t(QStringLiteral("/nonexistent/folder"));
    QStringList diagnostics;
    t.setErrorReporter([&](const QString& m) { diagnostics << m; });
    EXPECT_FALSE(t.LoadLanguage(QStringLiteral("RU")));
    // A missing language file is reported by the return value alone, not through the error
    // reporter.
    EXPECT_TRUE(diagnostics.isEmpty());
    EXPECT_EQ(t.Translate(QStringLiteral("$QOR1248")), QStringLiteral("[?1248?]"));
}

} // namespace
