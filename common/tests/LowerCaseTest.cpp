#include "common/LowerCase.h"

#include <gtest/gtest.h>

namespace {

// Texts where a shortcut could part from QString::toLower: the ASCII letters'
// neighbours, Latin-1, Cyrillic, characters whose lower case is longer or
// context-dependent, surrogate pairs (lone ones too), ASCII followed by a
// single non-ASCII character at the very end, and characters beyond the
// table after ones it lowers.
const QString kTexts[] = {
    QString(), QString(""), QStringLiteral("c:\\windows\\explorer.exe"),
    QStringLiteral("C:\\Program Files (x86)\\App\\APP.EXE /Q"), QStringLiteral("@[`{ AZaz 09 ~\x7f"),
    QStringLiteral("\x01\x1f ABC"), QStringLiteral("ÀÉÎÕÜ ß ÿ µ"),
    QStringLiteral("C:\\Program Files\\Банк Плюс\\БанкПлюс2.EXE"), QStringLiteral("ЁЖЩ ёжщ Ѐ Ӂ"),
    QStringLiteral("\u0130STANBUL"), // İ: lower case is i + combining dot
    QStringLiteral("ΟΔΟΣ ΣΑΣ"), // a final sigma stays σ in QString::toLower
    QStringLiteral("ǅ ǈ Ω K Å"), // title case, Ohm, Kelvin, Angstrom signs
    QStringLiteral("\U00010400\U00010401 deseret"), // upper case outside the BMP
    QString(QChar(0xD801)) + QStringLiteral("A"), // lone high surrogate
    QStringLiteral("A") + QChar(0xDC00), // lone low surrogate
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C0"),
    QStringLiteral("\uFF21\uFF22 fullwidth"),
    QStringLiteral("ЖЖ\u0130Ж"), // a two-character lower case after some table ones
    QStringLiteral("БАНК \u1E9E\u2C2F"), // capital sharp s, Glagolitic: beyond the table
};

} // namespace

TEST(LowerCase, AgreesWithQStringToLowerOnEveryText)
{
    for (const QString& t : kTexts) {
        const QString lowered = lowerCase(t);
        EXPECT_EQ(lowered, t.toLower()) << qPrintable(t);
        EXPECT_EQ(lowered.isNull(), t.toLower().isNull()) << qPrintable(t);
        // Against the true lowered text, any text that differs in one place,
        // and every other text of the table.
        EXPECT_TRUE(equalsLowerCase(t, t.toLower())) << qPrintable(t);
        EXPECT_FALSE(equalsLowerCase(t, t.toLower() + QLatin1Char('x'))) << qPrintable(t);
        if (!t.isEmpty()) {
            EXPECT_FALSE(equalsLowerCase(t, t.toLower().chopped(1))) << qPrintable(t);
        }
        EXPECT_EQ(equalsLowerCase(t, t), t.toLower() == t) << qPrintable(t);
        for (const QString& other : kTexts)
            EXPECT_EQ(equalsLowerCase(t, other), t.toLower() == other) << qPrintable(t) << " / " << qPrintable(other);
    }
}

TEST(LowerCase, AgreesWithQStringToLowerOnEveryCharacterUpToPastTheTable)
{
    for (char16_t c = 0; c < 0x700; ++c) {
        const QString alone(QChar { c });
        const QString among = QStringLiteral("Aa") + QChar(c) + QStringLiteral("Яя");
        for (const QString& t : { alone, among }) {
            ASSERT_EQ(lowerCase(t), t.toLower()) << int(c);
            ASSERT_TRUE(equalsLowerCase(t, t.toLower())) << int(c);
            ASSERT_EQ(equalsLowerCase(t, t), t.toLower() == t) << int(c);
        }
    }
}

TEST(LowerCase, EveryLengthAndPlaceAroundFourCharacters)
{
    // Texts are read four characters at a time: a letter, a non-ASCII
    // character or a difference must count wherever it stands.
    for (int n = 1; n <= 11; ++n) {
        for (int at = 0; at < n; ++at) {
            for (const QChar c :
                { QChar(u'@'), QChar(u'A'), QChar(u'Z'), QChar(u'['), QChar(u'Ж'), QChar(u'\u0130') }) {
                const QString t = QString(n, QLatin1Char('q')).replace(at, 1, c);
                ASSERT_EQ(lowerCase(t), t.toLower()) << qPrintable(t);
                ASSERT_TRUE(equalsLowerCase(t, t.toLower())) << qPrintable(t);
                ASSERT_EQ(equalsLowerCase(t, QString(n, QLatin1Char('q'))), t.toLower() == QString(n, QLatin1Char('q')))
                    << qPrintable(t);
            }
        }
    }
}

TEST(LowerCase, TextAlreadyLowerComesBackShared)
{
    const QString lower = QStringLiteral("c:\\windows\\system32\\svchost.exe -k netsvcs");
    const QString copy = QString(lower.constData(), lower.size()); // a heap copy, so sharing is observable
    EXPECT_TRUE(lowerCase(copy).isSharedWith(copy));
    const QString cyrillic = QStringLiteral("c:\\банк плюс\\setup.exe");
    const QString cyrillicCopy = QString(cyrillic.constData(), cyrillic.size());
    EXPECT_TRUE(lowerCase(cyrillicCopy).isSharedWith(cyrillicCopy));
    const QString upper = QStringLiteral("C:\\Windows");
    EXPECT_FALSE(lowerCase(upper).isSharedWith(upper));
}

TEST(LowerCase, EveryLengthAndPlaceAroundEightCharacters)
{
    // Texts are also read eight characters at a time, where ASCII and the
    // basic Cyrillic block are lowered by adding a constant: the edges of
    // both ranges, and characters beside them that the table lowers or that
    // lie beyond it, must count wherever they stand.
    const char16_t kEdges[] = { u'@', u'A', u'Z', u'[', u'`', u'a', u'z', u'{', 0x7F, 0x80, 0xC0, 0x3FF, 0x400, 0x40F,
        0x410, 0x42F, 0x430, 0x44F, 0x450, 0x45F, 0x460, 0x4C1, 0x130, 0x1E9E, 0xFFFF };
    for (const QString& filler : { QStringLiteral("q"), QStringLiteral("ж") }) {
        for (int n = 1; n <= 19; ++n) {
            for (int at = 0; at < n; ++at) {
                for (const char16_t c : kEdges) {
                    const QString plain = filler.repeated(n);
                    const QString t = QString(plain).replace(at, 1, QChar(c));
                    ASSERT_EQ(lowerCase(t), t.toLower()) << n << ' ' << at << ' ' << int(c);
                    ASSERT_TRUE(equalsLowerCase(t, t.toLower())) << n << ' ' << at << ' ' << int(c);
                    ASSERT_EQ(equalsLowerCase(t, plain), t.toLower() == plain) << n << ' ' << at << ' ' << int(c);
                }
            }
        }
    }
}

TEST(LowerCase, TwoCharactersInBlocksThatOverlapAtTheEnd)
{
    // The last units are read as a block that overlaps the one before it:
    // a character the table lowers, one beyond it or one the block lowers
    // may stand in both, or one in each.
    const char16_t kSpecial[] = { u'A', 0xC0, 0x130, 0x410, 0x2C00 };
    for (const QString& filler : { QStringLiteral("q"), QStringLiteral("ж") }) {
        for (int n = 2; n <= 19; ++n) {
            for (int first = 0; first < n; ++first) {
                for (int second = first + 1; second < n; ++second) {
                    for (const char16_t a : kSpecial) {
                        for (const char16_t b : kSpecial) {
                            QString t = filler.repeated(n);
                            t[first] = QChar(a);
                            t[second] = QChar(b);
                            ASSERT_EQ(lowerCase(t), t.toLower()) << n << ' ' << first << ' ' << second;
                        }
                    }
                }
            }
        }
    }
}
