/*
 * Runs a table of command lines through option parsing and language selection, then applies and
 * resets the locale. The table shows that the Russian locale flag, the file to open and the
 * language code are decided separately from the same arguments. The locale test changes a
 * process-wide default, so its second half also serves as its cleanup.
 */
#include "qor_se/shell/StartupOptions.h"
#include "qor_se/i18n/Localisation.h"

#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StartupOptions, CommandLines)
{
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    // One file shares its name with the RU switch, so a single argument can mean both.
    for (const char* name : { "RU", "script.qor" }) {
        QFile f(cwd.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("begin\r\nend.\r\n");
    }
    ASSERT_TRUE(QDir(cwd.path()).mkdir(QStringLiteral("folder")));
    // Here the same arguments name no file, which isolates their effect as switches.
    QTemporaryDir emptyCwd;

    // The language code comes from the same command line, with no locale
    // file and an English system.
    const struct {
        QStringList args;
        bool inFilledFolder;
        bool russian;
        const char* file; // relative to the folder, "" for none
        const char* language;
    } cases[] = {
        { {}, true, false, "", "EN" },
        { { "RU" }, false, true, "", "EN" },
        { { "ru" }, false, true, "", "EN" },
        { { "Ru", "LANG=ru" }, false, true, "", "RU" },
        { { "LANG=EN" }, false, false, "", "EN" },
        { { "lang=en" }, false, false, "", "EN" },
        { { "lang= ru " }, false, false, "", "RU" },
        { { "RU" }, true, true, "RU", "EN" }, // a file named RU: opened and Russian
        { { "script.qor", "LANG=RU" }, true, false, "script.qor", "RU" },
        { { "missing.qor" }, true, false, "", "EN" },
        { { "folder" }, true, false, "", "EN" },
        { { "LANG=RU", "script.qor" }, true, false, "", "RU" }, // only the first parameter is a file
        { { "script.qor", "RU" }, true, false, "script.qor", "EN" },
    };
    for (const auto& c : cases) {
        const QString folder = c.inFilledFolder ? cwd.path() : emptyCwd.path();
        const StartupOptions o = StartupOptions::Parse(c.args, folder);
        // An empty table entry expects a null path, not the folder itself.
        const QString expectedFile = *c.file ? QDir(folder).absoluteFilePath(QString::fromLatin1(c.file)) : QString();
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(o.russianLocale, c.russian) << label;
        EXPECT_EQ(o.fileToOpen, expectedFile) << label;
        // A bare RU sets the locale flag but leaves the code at EN; LANG= does the reverse. "lang=
        // ru " gives RU, so the key's case and blanks around the value do not matter.
        EXPECT_EQ(Localisation::ChooseLanguage(c.args, IniFile(), QStringLiteral("0409")).code,
            QString::fromLatin1(c.language))
            << label;
    }
}

TEST(StartupOptions, ApplyLocale)
{
    StartupOptions { true, {} }.ApplyLocale();
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    // The decimal comma shows that number formatting follows the new default.
    EXPECT_EQ(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
    // Without the flag the system locale becomes the default again, so later tests do not run in
    // Russian.
    StartupOptions {}.ApplyLocale();
    EXPECT_EQ(QLocale(), QLocale::system());
}

} // namespace
