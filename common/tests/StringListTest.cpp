#include "common/StringList.h"

#include <gtest/gtest.h>

TEST(StringList, LookUpIgnoresCaseCyrillicIncludedAndFindsTheFirstOfEqualLines)
{
    StringList l(QStringList { "C:\\Windows\\Explorer.exe", "ПРОЦЕСС.exe", "dup", "DUP" });
    EXPECT_EQ(l.indexOf("c:\\windows\\explorer.EXE"), 0);
    EXPECT_EQ(l.indexOf("процесс.EXE"), 1);
    EXPECT_EQ(l.indexOf("Dup"), 2);
    EXPECT_EQ(l.indexOf("explorer.exe"), -1) << "whole lines only";
    EXPECT_EQ(l.indexOf(""), -1);
}

TEST(StringList, TheIndexFollowsEveryChange)
{
    StringList l;
    l.add("b");
    EXPECT_EQ(l.indexOf("B"), 0);
    // Equal lines now stand at 0 and 1. Removing the first later leaves b, c, so "c" must move
    // from 2 to 1.
    l.insert(0, "b");
    l.add("c");
    EXPECT_EQ(l.indexOf("b"), 0);
    l.removeAt(0);
    EXPECT_EQ(l.indexOf("c"), 1);
    l.set(0, "z");
    EXPECT_EQ(l.indexOf("b"), -1);
    EXPECT_EQ(l.indexOf("Z"), 0);
    l.append({ "b", "b" });
    EXPECT_EQ(l.indexOf("b"), 2);
    l.clear();
    EXPECT_EQ(l.indexOf("z"), -1);
}

TEST(StringList, ALongListFindsEveryLineAddedBeforeOrAfterItsIndexWasBuilt)
{
    StringList l;
    const auto line = [](int i) { return QStringLiteral("C:\\Folder %1\\File%2.DLL").arg(i % 7).arg(i); };
    for (int i = 0; i < 100; ++i)
        l.add(line(i));
    EXPECT_EQ(l.indexOf(line(0).toLower()), 0); // builds the index
    for (int i = 100; i < 200; ++i)
        l.add(line(i));
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(l.indexOf(line(i).toUpper()), i);
        EXPECT_EQ(l.indexOf(line(i + 200)), -1);
        EXPECT_EQ(l.indexOf(line(i) + QLatin1Char('x')), -1);
    }
    l.removeAt(0);
    EXPECT_EQ(l.indexOf(line(199)), 198);
    EXPECT_EQ(l.indexOf(line(0)), -1);
}

TEST(StringList, PiecesReplaceEveryLineAndTheIndex)
{
    // One list refilled again and again, longer and shorter, as a scratch
    // list is: nothing of an earlier fill may show through.
    const struct {
        const char* text;
        QStringList pieces;
    } cases[] = {
        { "c:\\program files\\vendor\\app\\bin\\app.exe",
            { "c:", "program files", "vendor", "app", "bin", "app.exe" } },
        { "C:\\A\\b.exe", { "C:", "A", "b.exe" } },
        { "\\\\server\\share\\\\x\\", { "server", "share", "x" } },
        { "", {} },
        { "\\", {} },
        { "a-much-longer-single-piece-than-any-before", { "a-much-longer-single-piece-than-any-before" } },
    };
    StringList l;
    for (const auto& c : cases) {
        const StringList copy = l; // a copy taken before keeps its lines
        const QStringList before = copy.lines();
        l.assignPieces(QString::fromUtf8(c.text), QLatin1Char('\\'));
        EXPECT_EQ(l.lines(), c.pieces) << c.text;
        EXPECT_EQ(copy.lines(), before) << c.text;
        if (!c.pieces.isEmpty())
            EXPECT_EQ(l.indexOf(c.pieces.last().toUpper()), c.pieces.size() - 1) << c.text;
    }
    // Separators are looked for eight units at a time: two of them anywhere
    // in texts of up to 19 units.
    for (int n = 1; n <= 19; ++n)
        for (int a = 0; a < n; ++a)
            for (int b = a; b < n; ++b) {
                QString text(n, QLatin1Char('x'));
                text[a] = text[b] = QLatin1Char('\\');
                l.assignPieces(text, QLatin1Char('\\'));
                ASSERT_EQ(l.lines(), text.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) << n << ' ' << a << ' ' << b;
            }
}

TEST(StringList, TextSplitsAtEveryLineEndAndJoinsWithCrLf)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        { "a\r\nb\r\n", { "a", "b" } }, { "a\nb\rc", { "a", "b", "c" } }, { "a\r\n\r\nb\n", { "a", "", "b" } },
        { "", {} }, { "no break", { "no break" } }, { "a\r\n", { "a" } }, // no empty entry after a final line break
    };
    for (const auto& c : cases) {
        StringList l;
        l.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(l.lines(), c.lines) << c.text;
    }
    EXPECT_EQ(StringList(QStringList { "a", "b" }).text(), "a\r\nb\r\n");
}

TEST(StringList, SortIgnoresCaseAndKeepsDuplicates)
{
    StringList l(QStringList { "b", "A", "a", "C" });
    l.sort();
    // Lower-cased before comparing, so the order of "A" and "a" between themselves stays open.
    EXPECT_EQ(l.lines().join(',').toLower(), "a,a,b,c");
    EXPECT_EQ(l.count(), 4);
}
