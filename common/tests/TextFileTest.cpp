/*
 * Checks how text files are decoded, encoded and saved, and how UTF-8 is recognised. The first
 * test works on bytes in memory, the next three on real files in a temporary folder, and the last
 * compares isValidUtf8 with Qt's own decoder. The file tests look at raw bytes, so a wrong
 * encoding cannot hide behind a matching decoder.
 */
#include "common/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, which fails the comparison with the expected
// bytes.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TextFile, TheByteOrderMarkDecidesThenUtf8ThenTheAnsiCodePage)
{
    // Pure ASCII is valid UTF-8 as well, yet it must be reported as Ansi; Utf8 needs at least one
    // multi-byte character.
    const struct {
        const char* what;
        QByteArray bytes;
        TextFile::Encoding encoding;
        QString text;
    } cases[] = {
        { "UTF-8 mark", "\xEF\xBB\xBF\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C", TextFile::Encoding::Utf8Bom, "путь" },
        { "UTF-16 LE mark", QByteArray("\xFF\xFE\x3F\x04\x43\x04", 6), TextFile::Encoding::Utf16LE, "пу" },
        { "UTF-16 BE mark", QByteArray("\xFE\xFF\x04\x3F\x04\x43", 6), TextFile::Encoding::Utf16BE, "пу" },
        { "valid UTF-8", "\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C", TextFile::Encoding::Utf8, "путь" },
        { "plain ASCII", "c:\\windows", TextFile::Encoding::Ansi, "c:\\windows" },
        { "Windows-1251", "\xEF\xF3\xF2\xFC", TextFile::Encoding::Ansi, "путь" },
        // One byte that cannot start UTF-8 is enough to read the whole text as ANSI.
        { "mostly UTF-8, one stray byte", "\xD0\xBF \xFF", TextFile::Encoding::Ansi, "Рї я" },
    };
    for (const auto& c : cases) {
        TextFile::Encoding detected;
        // The expected text holds no byte order mark, so encode has to add it again from the
        // encoding alone.
        EXPECT_EQ(TextFile::decode(c.bytes, &detected), c.text) << c.what;
        EXPECT_EQ(detected, c.encoding) << c.what;
        // Writing back gives the bytes that were read.
        EXPECT_EQ(TextFile::encode(c.text, c.encoding), c.bytes) << c.what;
    }
}

TEST(TextFile, ARewriteKeepsTheEncodingAndReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.txt");
    {
        // The inner block closes the file, and so flushes it, before it is read back.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xF3\xF2\xFC\r\n");
    }
    TextFile file;
    ASSERT_TRUE(file.read(path));
    EXPECT_EQ(file.encoding, TextFile::Encoding::Ansi);
    // In the ANSI code page these three letters take one byte each, E5 F9 B8; in UTF-8 they would
    // take six.
    file.text += QStringLiteral("ещё\r\n");
    ASSERT_TRUE(file.write(path));
    EXPECT_EQ(readBytes(path), "\xEF\xF3\xF2\xFC\r\n\xE5\xF9\xB8\r\n");
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "base.txt" }));
}

TEST(TextFile, ASaveThroughALinkRewritesItsTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("real.txt");
    const QString link = dir.filePath("link.txt");
    TextFile file;
    file.text = QStringLiteral("one\r\n");
    ASSERT_TRUE(file.write(target));
    ASSERT_TRUE(QFile::link(target, link));
    file.text = QStringLiteral("two\r\n");
    // Putting a new file in the place of this path would turn the link into a plain file and leave
    // the target old; the two checks below rule out both.
    ASSERT_TRUE(file.write(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), "two\r\n");
}

TEST(TextFile, AFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.txt");
    TextFile file;
    file.text = QStringLiteral("old\r\n");
    ASSERT_TRUE(file.write(path));
    // A folder that cannot be written: the new text never replaces the old.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    file.text = QStringLiteral("new\r\n");
    // The result is kept until the permissions are back, because the temporary folder cannot be
    // emptied without write permission.
    const bool written = file.write(path);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (written)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_FALSE(file.write(dir.filePath("no/such/folder/x.txt")));
}

TEST(TextFile, TheUtf8CheckJudgesAsQtsDecoder)
{
    // Among the cases are overlong forms (C0 AF), a surrogate (ED A0 80), a value above U+10FFFF
    // (F4 90 80 80) and cut-off sequences. The explicit size 10 keeps the text after the nul byte.
    const QByteArray cases[] = { "", "plain ASCII longer than eight bytes", "\xD0\x9F\xD1\x80\xD0\xB8", "\xC0\xAF",
        "\xC2", "\xE0\x9F\x80", "\xED\xA0\x80", "\xEF\xBF\xBE", "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80", "\x80", "abcdefgh\xE2\x82", "abcdefgh\xE2\x82\xAC", QByteArray("nul\0inside", 10) };
    for (const QByteArray& bytes : cases) {
        // Stateless makes a sequence cut off at the end an error; otherwise the decoder would wait
        // for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode does its work only when the result is converted to a QString, so hasError means
        // nothing before this line.
        const QString decoded = decoder.decode(bytes);
        (void)decoded;
        EXPECT_EQ(isValidUtf8(bytes), !decoder.hasError()) << bytes.toHex().toStdString();
    }
}
