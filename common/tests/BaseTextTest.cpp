/*
 * Checks BaseText with StringList as the reference: both get the same file or lines and must give
 * the same lines and the same first-match positions. The edit tests also compare with literal
 * results, since there the order of set, add and toLower is what counts.
 */
#include "common/BaseText.h"
#include "common/StringList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the string-list reading gives for the same file: the rule the byte
// reading must keep, line for line.
QStringList viaStringList(const QString& path, bool lower)
{
    StringList l;
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(l.loadFromFile(path));
    if (lower)
        l.toLower();
    return l.lines();
}

} // namespace

TEST(BaseText, ReadsEveryEncodingAndLineEndExactlyAsTheStringListDoes)
{
    // A hex escape swallows each hex digit after it, so the mark is closed in its own literal
    // before "BOM", whose B would join \xBF. In the İstanbul entry C4 B0 lowers to three bytes, 69
    // CC 87, and E1 BA 9E to two, C3 9F.
    const QByteArray cases[] = {
        "a\r\nb\r\n",
        "a\nb\rc",
        "a\r\n\r\nb\n\n",
        "",
        "\r\n",
        "no break at the end",
        "\xEF\xBB\xBF"
        "BOM\r\n\xD0\x9F\xD1\x80\xD0\xBE\xD1\x86\xD0\xB5\xD1\x81\xD1\x81.EXE",
        "\xEF\xBB\xBF"
        "BOM then a bad byte \xFF\n",
        "\xFF\xFE"
        "A\0b\0\r\0\n\0\x1F\x04\0",
        "\xFE\xFF\0A\0b\0\n\x04\x1F",
        "\xCF\xF0\xEE\xF6\xE5\xF1\xF1.EXE\r\nC:\\Windows", // Windows-1251
        "overlong \xC0\xAF",
        "surrogate \xED\xA0\x80",
        "cut at the end \xE2\x82",
        "past the top \xF4\x90\x80\x80",
        "noncharacter \xEF\xBF\xBE and four bytes \xF0\x9F\x98\x80",
        "\xC4\xB0stanbul \xE1\xBA\x9E", // lower case of another length in UTF-8
        "long ASCII run then Cyrillic aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xD0\x96",
        QByteArray("with a NUL\0inside\n", 19),
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const QByteArray& bytes : cases) {
        const QString path = dir.filePath(QString::number(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before loading, or the bytes might still sit in QFile's buffer.
        f.close();
        // BaseText lowers as part of loading, StringList in a step of its own; both must end with
        // the same lines.
        for (bool lower : { false, true }) {
            BaseText t;
            ASSERT_TRUE(t.loadFromFile(path, lower));
            EXPECT_EQ(t.lines(), viaStringList(path, lower)) << bytes.toHex().toStdString() << " lower " << lower;
        }
    }
    BaseText missing;
    EXPECT_FALSE(missing.loadFromFile(dir.filePath("absent"), false));
}

TEST(BaseText, LooksUpWholeLinesAsTheStringListDoesShortAndLong)
{
    // "dup" and "DUP" share a key, so a query for either must give 2, not 3.
    QStringList lines { "C:\\Windows\\Explorer.exe", "ПРОЦЕСС.exe", "dup", "DUP", "", "İstanbul", "ẞig" };
    // Numbers repeat after 150 lines, but the added letter follows i % 7: "Line1" comes twice, at
    // i = 1 and 151, while i = 0 gives "Line0Ж" and i = 150 plain "Line0".
    for (int i = 0; i < 300; ++i)
        lines.append(QStringLiteral("Line%1").arg(i % 150) + (i % 7 == 0 ? QStringLiteral("Ж") : QString()));
    QStringList queries = lines;
    for (const QString& l : lines)
        queries << l.toUpper() << l.toLower() << l + QLatin1Char('x');
    queries << "explorer.exe"
            << "i̇stanbul"
            << "ßig"
            << "nothing";
    // Five lines stay under StringList's limit of eight, so it scans; all 307 make it build its
    // index. BaseText is held to both routes.
    for (int size : { 5, int(lines.size()) }) {
        const QStringList some = lines.mid(0, size);
        const BaseText t(some);
        const StringList oracle(some);
        for (const QString& q : queries)
            EXPECT_EQ(t.indexOf(q), oracle.indexOf(q)) << q.toStdString() << " in " << size;
    }
}

TEST(BaseText, EditsAndLoweringKeepLinesAndLookUpInStep)
{
    BaseText t(QStringList { "Alpha", "Beta", "İstanbul" });
    // Looked up before the edits, so that anything a look-up keeps already exists when set and add
    // change the lines.
    EXPECT_EQ(t.indexOf("BETA"), 1);
    t.set(1, "Gamma");
    t.add("Beta");
    EXPECT_EQ(t.indexOf("beta"), 3);
    EXPECT_EQ(t.indexOf("gamma"), 1);
    t.toLower();
    EXPECT_EQ(t.lines(), (QStringList { "alpha", "gamma", QStringLiteral("İstanbul").toLower(), "beta" }));
    EXPECT_EQ(t.indexOf("ALPHA"), 0);
}

TEST(BaseText, Md5LinesPackedReadAndLookUpAsTheirText)
{
    // Entries 0, 3 and 6 are equal without regard to case, so their look-up gives 0. Entry 4 has
    // the right length but ends in g, which is no hex digit.
    const QStringList lines { "0123456789abcdef0123456789abcdef", "", "not an md5", "0123456789ABCDEF0123456789ABCDEF",
        "0123456789abcdef0123456789abcdeg", "ffffffffffffffffffffffffffffffff", "0123456789abcdef0123456789abcdef" };
    BaseText t(lines);
    t.packMd5Lines();
    const StringList oracle(lines);
    // Packing must keep the case: entry 3 has to read back in capitals.
    EXPECT_EQ(t.lines(), lines);
    QStringList queries = lines;
    queries << "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
            << "0123456789abcdef0123456789abcde"
            << "absent";
    for (const QString& q : queries)
        EXPECT_EQ(t.indexOf(q), oracle.indexOf(q)) << q.toStdString();
    // Takes away the first of the three equal lines, so the look-up below moves on to 3, ahead of
    // 6. The line added next gets index 7.
    t.set(0, "Edited");
    t.add("00000000000000000000000000000000");
    t.toLower();
    EXPECT_EQ(t.at(0), "edited");
    EXPECT_EQ(t.indexOf("00000000000000000000000000000000"), 7);
    EXPECT_EQ(t.indexOf("0123456789abcdef0123456789abcdef"), 3) << "the upper-case line, lowered";
}

TEST(BaseText, LooksUpTextWithAnyCharacterAtAnyPlaceOfSixteen)
{
    // Looked-up text is folded sixteen characters at a time: the letters'
    // neighbours and a character beyond ASCII must count wherever they stand.
    const char16_t kEdges[] = { u'@', u'A', u'Z', u'[', u'`', u'a', u'z', u'{', 0x7F, 0x80, 0xC0, u'Ж', 0x100 };
    QStringList lines;
    QStringList queries;
    // Lengths run from just under one block of sixteen to just past two, so tails of many sizes
    // are met too.
    for (int n = 14; n <= 34; ++n) {
        for (int at = 0; at < n; at += 3) {
            for (const char16_t c : kEdges) {
                const QString line = QString(n, QLatin1Char('m')).replace(at, 1, QChar(c));
                lines << line;
                // Flipping bit 0x20 turns A into a, which must still match, but @ into `, which
                // must find its own line, four places after the @ one.
                queries << line << line.toUpper() << QString(line).replace(at, 1, QChar(c ^ 0x20));
            }
        }
    }
    const BaseText t(lines);
    const StringList oracle(lines);
    // ASSERT ends the test at the first mismatch instead of printing thousands.
    for (const QString& q : queries)
        ASSERT_EQ(t.indexOf(q), oracle.indexOf(q)) << q.toStdString();
}
