#include "TestSupport.h"

#include "qorparse/match/TextTests.h"
#include "qorparse/passes/PathNormalisation.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* input;
    const char* expected;
};

TEST(MatchPath, CorrectFileNameRewritesReportSpellings)
{
    AnalysisSession s(QStringLiteral("/tmp"));
    s.WinDir = QStringLiteral("C:\\WINDOWS\\");
    const PathCase cases[] = {
        { "\\\\?\\globalroot\\systemroot\\system32\\drivers\\x.sys", "C:\\WINDOWS\\system32\\drivers\\x.sys" },
        // The replacement matches only the lower-case spelling.
        { "\\SystemRoot\\System32\\x.sys", "\\SystemRoot\\System32\\x.sys" },
        { "\\systemroot\\System32\\x.sys", "C:\\WINDOWS\\System32\\x.sys" },
        { "\\\\?\\GLOBALROOT\\SystemRoot\\a.sys", "GLOBALROOT\\SystemRoot\\a.sys" },
        // %windir% lower-cases the whole path, WinDir itself kept as written.
        { "%WINDIR%\\Notepad.EXE", "C:\\WINDOWS\\notepad.exe" },
        { "%WinDir%System\\X.dll", "%windir%system\\x.dll" },
        { "C:\\Program Files\\@quot;App@quot;\\a.exe", "C:\\Program Files\\App\\a.exe" },
        { "C:\\Program Files\\@QUOT;App\\a.exe", "C:\\Program Files\\@QUOT;App\\a.exe" },
        { "%fystemroot%\\system32\\a.exe", "C:\\WINDOWS\\system32\\a.exe" },
        { "C:\\Docs\\Bob's\\a.exe", "C:\\Docs\\Bob' + Chr(39) + 's\\a.exe" },
        { "C:\\Папка\\Файл.EXE", "C:\\Папка\\Файл.EXE" },
        { "C:\\a\tb.exe", "C:\\a' + Chr(9) + 'b.exe" },
        { "%windir%\\Bob's.exe", "C:\\WINDOWS\\bob' + Chr(39) + 's.exe" },
    };
    for (const PathCase& c : cases) {
        QString lower;
        const QString result = CorrectFileName(s, QString::fromUtf8(c.input), lower);
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.input;
        EXPECT_EQ(lower, result.toLower()) << c.input;
    }
    // A path is read several units at a time: each spelling is found
    // wherever it falls in a block, behind lower-case letters that change
    // nothing.
    for (int shift = 1; shift <= 17; ++shift)
        for (const PathCase& c : cases) {
            const QString prefix(shift, QLatin1Char('q'));
            QString lower;
            EXPECT_EQ(
                CorrectFileName(s, prefix + QString::fromUtf8(c.input), lower), prefix + QString::fromUtf8(c.expected))
                << shift << " " << c.input;
        }
}

TEST(MatchPath, SplitDelimitedDropsEmptyPiecesAndUnquotes)
{
    const QString bs = QStringLiteral("\\");
    EXPECT_EQ(splitDelimited(QStringLiteral("\\\\a\\\\b\\c\\"), bs), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(splitDelimited(QStringLiteral("c:\\\"x\\y\"\\z"), bs), QStringList({ "c:", "x\\y", "z" }));
    EXPECT_EQ(splitDelimited(QStringLiteral("1,'2,3',,4"), QStringLiteral(",")), QStringList({ "1", "2,3", "4" }));
    EXPECT_EQ(splitDelimited(QStringLiteral("c:\\a:b:c"), QStringLiteral(":")), QStringList({ "c", "\\a", "b", "c" }));
    EXPECT_TRUE(splitDelimited(QString(), bs).isEmpty());
    EXPECT_TRUE(splitDelimited(QStringLiteral("\\\\\\"), bs).isEmpty());
}

TEST(MatchPath, FormateNameFolderCutsOneLevelBelowTheFolder)
{
    const PathCase cases[] = {
        { "c:\\program files\\app\\sub\\a.exe|program files", "c:\\program files\\app\\" },
        { "C:\\Program Files\\App\\a.exe|PROGRAM FILES\\ignored", "C:\\Program Files\\App\\" },
        { "c:\\windows\\a.exe|program files", "" },
        // Nothing lies below the named folder: no folder to schedule.
        { "c:\\x\\badname|badname", "" },
        { "|x", "" },
        { "c:\\x\\a.exe|", "" },
        { "c:\\Мои\\Вирус\\a.exe|мои", "c:\\Мои\\Вирус\\" },
    };
    for (const PathCase& c : cases) {
        const QStringList io = QString::fromUtf8(c.input).split(QLatin1Char('|'));
        EXPECT_EQ(FormateNameFolder(io[0], io[1]), QString::fromUtf8(c.expected)) << c.input;
    }
}

// Both forms of "contains" agree with QString's, except that an empty
// needle is never contained.
TEST(MatchPath, TextContainsIsQStringsSearchWithoutTheEmptyNeedle)
{
    const PathCase cases[] = {
        { "c:\\windows\\a.lnk", ".lnk" },
        { "c:\\windows\\a.lnk", "c:\\" },
        { "c:\\windows\\a.lnk", ".lnk2" },
        { "c:\\windows\\a.lnk", "windowz" },
        { "c:\\мои\\%windir%", "%windir%" },
        { "%wind", "%windir%" },
        { "abc", "" },
        { "", "" },
        { "", "a" },
        { "aaab", "aab" },
    };
    for (const PathCase& c : cases) {
        const QString haystack = QString::fromUtf8(c.input);
        const bool expected = *c.expected && haystack.contains(QLatin1String(c.expected));
        EXPECT_EQ(textContains(haystack, QString::fromUtf8(c.expected)), expected) << c.input << " " << c.expected;
        EXPECT_EQ(textContains(haystack, QLatin1String(c.expected)), expected) << c.input << " " << c.expected;
    }
}

TEST(MatchPath, TextEqualsAsQStringComparesWithALatin1Literal)
{
    const struct {
        QString text;
        const char* literal;
    } cases[] = { { "-1", "-1" }, { "-1", "-2" }, { "-1", "-10" }, { "", "" }, { QString(), "" }, { "3", "" },
        { "DLL", "dll" }, { QString(QChar(0x100 + 'A')), "A" }, { QString(QChar(0xE9)), "\xE9" } };
    for (const auto& c : cases)
        EXPECT_EQ(textEquals(c.text, QLatin1String(c.literal)), c.text == QLatin1String(c.literal))
            << qPrintable(c.text) << ' ' << c.literal;
}

// The search looks at eight places at a time for the needle's first and last
// units: a needle must be found wherever it starts and ends, and one that
// only agrees at both ends must not.
TEST(MatchPath, TextContainsFindsANeedleAtEveryPlace)
{
    const QString needles[] = { QStringLiteral("x"), QStringLiteral("xy"), QStringLiteral("x\\y"),
        QStringLiteral("svchost.exe"), QStringLiteral("ж\\яx") };
    for (const QString& needle : needles) {
        // The same ends with a different middle, where there is one.
        QString nearMiss = needle;
        if (needle.size() > 2)
            nearMiss[1] = QLatin1Char('#');
        for (int n = 0; n <= 27; ++n) {
            for (int at = 0; at + needle.size() <= n; ++at) {
                for (const QString& placed : { needle, nearMiss }) {
                    const QString haystack = QString(n, QLatin1Char('q')).replace(at, placed.size(), placed);
                    const bool expected = haystack.contains(needle);
                    ASSERT_EQ(textContains(haystack, needle), expected) << qPrintable(haystack);
                    if (needle.toLatin1() == needle.toUtf8())
                        ASSERT_EQ(textContains(haystack, QLatin1String(needle.toLatin1())), expected)
                            << qPrintable(haystack);
                    // The search may also start anywhere, past the end too.
                    for (int from = 0; from <= n + 1; ++from)
                        ASSERT_EQ(textIndexOf(haystack, needle, from), haystack.indexOf(needle, from))
                            << qPrintable(haystack) << ' ' << from;
                }
            }
        }
    }
}

} // namespace
