/*
 * Writes exact bytes to a temporary folder, reads them through IniFile and, after a save, compares
 * the whole file, which pins both the reading rules and the layout of a rewrite.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    QFile f(dir.filePath("settings.ini"));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The destructor closes the file on return, so the bytes are on disk before the caller opens
    // the path.
    return f.fileName();
}

} // namespace

TEST(IniFile, ReadsAsTheProfileFunctionsDo)
{
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir,
        "[Main]\r\n Lang = RU \r\nlang=EN\r\nSize=0x10\r\nOn=2\r\nOff=x\r\n"
        "Font=Courier New, 10\r\n; comment\r\n[Other]\r\nLang=DE\r\n"));
    EXPECT_EQ(ini.readString("main", "LANG"), "RU") << "case ignored, trimmed, the first of two keys wins";
    EXPECT_EQ(ini.readString("Other", "Lang"), "DE");
    EXPECT_EQ(ini.readString("Main", "Font"), "Courier New, 10");
    EXPECT_EQ(ini.readString("Main", "Missing", "def"), "def");
    EXPECT_EQ(ini.readInteger("Main", "Size", 0), 16);
    EXPECT_TRUE(ini.readBool("Main", "On", false));
    // The default is true, so "x" wrongly read as 0 would show.
    EXPECT_TRUE(ini.readBool("Main", "Off", true)) << "no number: the default";
    EXPECT_FALSE(ini.valueExists("Nowhere", "Lang"));

    // A file that does not exist reads as one without keys.
    const IniFile missing(dir.filePath("none.ini"));
    EXPECT_EQ(missing.readString("Main", "Lang", "x"), "x");
}

TEST(IniFile, ARewriteKeepsTheValuesAndTheEncoding)
{
    QTemporaryDir dir;
    // Not valid UTF-8, since F0 cannot follow CF; in Windows-1251 the two are П and р.
    const QString path = writeFile(dir, "[Main]\r\nName=\xCF\xF0\xEE\xF4\xE8\xEB\xFC\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Main", "Name"), "Профиль");
    ini.writeString("Main", "Count", "3");
    ini.writeInteger("New", "N", -5);
    ASSERT_TRUE(ini.save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Count joins the end of its section, and a blank line now follows each section.
    EXPECT_EQ(f.readAll(), "[Main]\r\nName=\xCF\xF0\xEE\xF4\xE8\xEB\xFC\r\nCount=3\r\n\r\n[New]\r\nN=-5\r\n\r\n");
    const IniFile again(path);
    EXPECT_EQ(again.readInteger("New", "N", 0), -5);
    EXPECT_FALSE(ini.save(dir.filePath("no/such/folder/x.ini")));
}
