#include "common/IniFile.h"
#include "qor_se/i18n/Localisation.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

IniFile Ini(const QString& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qor_se.loc"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    f.close();
    // The folder and its file are deleted on return, so the constructor must have read the text by
    // then. The file is closed first so that nothing is left in its buffer.
    return IniFile(path);
}

} // namespace

TEST(LanguageChoice, OrderOfSources)
{
    const IniFile withLang = Ini(QStringLiteral("[Main]\r\nLang= de \r\n"));
    const IniFile empty;
    // In the third row the argument RU does not begin with LANG=, so it is passed over and the
    // file's de gives DE. The system identifier may have blanks around it, but the name form ru-RU
    // is not taken as Russian and ends at EN.
    const struct {
        const char* what;
        QStringList args;
        const IniFile* ini;
        const char* localeId;
        const char* code;
    } cases[] = {
        { "LANG= beats the locale file", { QStringLiteral("script.qor"), QStringLiteral("lang=en") }, &withLang, "0419",
            "EN" },
        { "first LANG= wins, rest trimmed", { QStringLiteral("LANG= ua "), QStringLiteral("LANG=EN") }, &withLang,
            "0419", "UA" },
        { "locale file beats the system", { QStringLiteral("RU") }, &withLang, "0419", "DE" },
        { "Russian system", {}, &empty, "0419", "RU" },
        { "Russian system, blanks", {}, &empty, " 0419 ", "RU" },
        { "other system", {}, &empty, "0409", "EN" },
        { "unreadable identifier", {}, &empty, "ru-RU", "EN" },
        { "empty LANG= falls through", { QStringLiteral("LANG=") }, &empty, "0419", "RU" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localisation::ChooseLanguage(c.args, *c.ini, QString::fromLatin1(c.localeId)).code,
            QString::fromLatin1(c.code))
            << c.what;
}

TEST(LanguageChoice, FontCharsetAndThreadLocaleOfTheChosenSection)
{
    const IniFile ini = Ini(QStringLiteral("[main]\nlang=ru\n[RU]\nFont=  Tahoma \nCharset=460\nThreadLocale=1049\n"
                                           "[EN]\nFont=\nThreadLocale=-1\n"));
    const auto ru = Localisation::ChooseLanguage({}, ini, QString());
    EXPECT_EQ(ru.code, QStringLiteral("RU"));
    EXPECT_EQ(ru.fontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(ru.charset, 460 & 0xFF);
    EXPECT_EQ(ru.threadLocale, 1049);

    const auto en = Localisation::ChooseLanguage({ QStringLiteral("LANG=en") }, ini, QString());
    EXPECT_EQ(en.fontName, QString());
    EXPECT_EQ(en.charset, 204);
    EXPECT_EQ(en.threadLocale, -1);

    // The default locale is the process's; put back what the other tests expect.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    Localisation::ApplyChoice(ru);
    EXPECT_EQ(Localisation::CurrentLanguage(), QStringLiteral("RU"));
    EXPECT_EQ(Localisation::LanguageFontName(), QStringLiteral("Tahoma"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("ru_RU"));
    Localisation::ApplyChoice(en); // ThreadLocale=-1: the locale stays
    EXPECT_EQ(Localisation::LanguageCharset(), 204);
    EXPECT_EQ(QLocale().name(), QStringLiteral("ru_RU"));
    Localisation::LanguageChoice unknown = en;
    unknown.threadLocale = 1078; // Afrikaans, not in the table
    Localisation::ApplyChoice(unknown);
    EXPECT_EQ(QLocale().name(), QStringLiteral("ru_RU"));
    QLocale::setDefault(before);
}

TEST(LanguageChoice, LocaleOfWindowsIdentifier)
{
    using L = QLocale;
    const struct {
        int lcid;
        std::optional<QLocale> locale;
    } cases[] = {
        { 1049, L(L::Russian, L::Russia) },
        { 0x19, L(L::Russian, L::Russia) }, // the language alone, as the start-up rule sets it
        { 1033, L(L::English, L::UnitedStates) },
        { 2057, L(L::English, L::UnitedKingdom) },
        { 0x2409, L(L::English, L::UnitedStates) }, // a country not listed: the language's main one
        { 1058, L(L::Ukrainian, L::Ukraine) },
        { 1031, L(L::German, L::Germany) },
        { 0x10407, L(L::German, L::Germany) }, // with a sort order
        { 3079, L(L::German, L::Austria) },
        { 2052, L(L::Chinese, L::SimplifiedHanScript, L::China) },
        { 1028, L(L::Chinese, L::TraditionalHanScript, L::Taiwan) },
        { 1091, L(L::Uzbek, L::LatinScript, L::Uzbekistan) },
        { 2115, L(L::Uzbek, L::CyrillicScript, L::Uzbekistan) },
        { 1087, L(L::Kazakh, L::Kazakhstan) },
        { 1078, std::nullopt }, // Afrikaans
        { 2048, std::nullopt }, // the system default
        { 0, std::nullopt },
        { -1, std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<QLocale> got = Localisation::LocaleOfLcid(c.lcid);
        ASSERT_EQ(got.has_value(), c.locale.has_value()) << c.lcid;
        if (c.locale) {
            EXPECT_TRUE(*got == *c.locale) << c.lcid << ": " << got->bcp47Name().toStdString() << ", expected "
                                           << c.locale->bcp47Name().toStdString();
        }
    }
}

TEST(LanguageChoice, SettingsFilesBesideTheProgram)
{
    EXPECT_EQ(Localisation::LocaleIniFile(QStringLiteral("/opt/qor/qor_se")), QStringLiteral("/opt/qor/qor_se.loc"));
    EXPECT_EQ(
        Localisation::EditorIniFile(QStringLiteral("/opt/qor/qor_se.exe")), QStringLiteral("/opt/qor/qor_se.ini"));

    QTemporaryDir dir;
    // A folder that holds Base is itself the data folder. Otherwise the answer is the data folder
    // beside it, which is returned even though this test never creates build/data.
    QDir(dir.path()).mkpath(QStringLiteral("installed/Base"));
    QDir(dir.path()).mkpath(QStringLiteral("build/cli"));
    EXPECT_EQ(Localisation::EditorDataFolder(dir.filePath(QStringLiteral("installed"))),
        QDir(dir.filePath(QStringLiteral("installed"))).absolutePath());
    EXPECT_EQ(Localisation::EditorDataFolder(dir.filePath(QStringLiteral("build/cli"))),
        QDir::cleanPath(dir.filePath(QStringLiteral("build/data"))));
}

TEST(IniFileTest, WindowsProfileRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qor_se.ini"));
    IniFile ini;
    ini.writeString(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate"), QStringLiteral("Ответ, форум.prf"));
    ini.writeBool(QStringLiteral("AddCmd"), QStringLiteral("Comment"), false);
    ASSERT_TRUE(ini.save(path));

    const IniFile back(path);
    // Section and key names match in any letter case, and the value's comma, blank and Cyrillic
    // letters must survive the file.
    EXPECT_EQ(back.readString(QStringLiteral("textwizard"), QStringLiteral("LASTTEMPLATE")),
        QStringLiteral("Ответ, форум.prf"));
    EXPECT_FALSE(back.readBool(QStringLiteral("AddCmd"), QStringLiteral("Comment"), true));
    EXPECT_TRUE(back.readBool(QStringLiteral("AddCmd"), QStringLiteral("Missing"), true));
    EXPECT_EQ(back.readInteger(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate"), 7), 7);
    EXPECT_FALSE(IniFile().load(dir.filePath(QStringLiteral("none.ini"))));
}
