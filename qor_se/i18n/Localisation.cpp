#include "qor_se/i18n/Localisation.h"

#include "common/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace Localisation {

QString& CurrentLanguage()
{
    static QString code = QStringLiteral("RU");
    return code;
}

QString& LanguageFontName()
{
    static QString name;
    return name;
}

int& LanguageCharset()
{
    static int charset = 204;
    return charset;
}

LanguageChoice ChooseLanguage(const QStringList& arguments, const IniFile& localeIni, const QString& localeLanguageId)
{
    LanguageChoice choice;
    // The first match ends the search even when its value is empty; "LANG=" alone therefore falls
    // through to the locale file. Case does not matter: "lang=en" gives "EN".
    for (const QString& arg : arguments)
        if (arg.toUpper().startsWith(QLatin1String("LANG="))) {
            choice.code = arg.mid(5).toUpper().trimmed();
            break;
        }
    if (choice.code.isEmpty())
        choice.code = localeIni.readString(QStringLiteral("Main"), QStringLiteral("Lang")).toUpper().trimmed();
    if (choice.code.isEmpty()) {
        bool ok = false;
        // The identifier is a hexadecimal number written as text, but it is read as decimal
        // digits: "0419" becomes 419, which is what the comparison below expects. Unreadable text
        // counts as 0 and leads to EN.
        int id = localeLanguageId.left(20).trimmed().toInt(&ok, 10);
        if (!ok)
            id = 0;
        choice.code = id == 419 ? QStringLiteral("RU") : QStringLiteral("EN");
    }
    choice.fontName = localeIni.readString(choice.code, QStringLiteral("Font")).trimmed();
    // Keeps the charset within one byte: 204 stays 204, and -1 in the file becomes 255.
    choice.charset = localeIni.readInteger(choice.code, QStringLiteral("Charset"), 204) & 0xFF;
    const int locale = localeIni.readInteger(choice.code, QStringLiteral("ThreadLocale"), -1);
    // Folds every negative value into -1, so a reader of the choice has one mark for "leave the
    // locale alone".
    choice.threadLocale = locale >= 0 ? locale : -1;
    return choice;
}

QString SystemLocaleLanguageId()
{
    return QLocale::system().language() == QLocale::Russian ? QStringLiteral("0419") : QStringLiteral("0409");
}

void ApplyChoice(const LanguageChoice& choice)
{
    CurrentLanguage() = choice.code;
    LanguageFontName() = choice.fontName;
    LanguageCharset() = choice.charset;
    // What the thread locale decides on Windows (number and date formats)
    // the default QLocale decides here.
    if (const std::optional<QLocale> locale = LocaleOfLcid(choice.threadLocale))
        QLocale::setDefault(*locale);
}

std::optional<QLocale> LocaleOfLcid(int lcid)
{
    struct Entry {
        int primary;
        int sub; // 0: the language's main country, used for any sublanguage not listed
        QLocale::Language language;
        QLocale::Script script;
        QLocale::Territory territory;
    };
    using L = QLocale;
    static const Entry table[] = {
        { 0x02, 0, L::Bulgarian, L::AnyScript, L::Bulgaria },
        { 0x04, 0, L::Chinese, L::SimplifiedHanScript, L::China },
        { 0x04, 1, L::Chinese, L::TraditionalHanScript, L::Taiwan },
        { 0x04, 3, L::Chinese, L::TraditionalHanScript, L::HongKong },
        { 0x04, 4, L::Chinese, L::SimplifiedHanScript, L::Singapore },
        { 0x04, 5, L::Chinese, L::TraditionalHanScript, L::Macao },
        { 0x05, 0, L::Czech, L::AnyScript, L::Czechia },
        { 0x07, 0, L::German, L::AnyScript, L::Germany },
        { 0x07, 2, L::German, L::AnyScript, L::Switzerland },
        { 0x07, 3, L::German, L::AnyScript, L::Austria },
        { 0x07, 4, L::German, L::AnyScript, L::Luxembourg },
        { 0x07, 5, L::German, L::AnyScript, L::Liechtenstein },
        { 0x09, 0, L::English, L::AnyScript, L::UnitedStates },
        { 0x09, 2, L::English, L::AnyScript, L::UnitedKingdom },
        { 0x09, 3, L::English, L::AnyScript, L::Australia },
        { 0x09, 4, L::English, L::AnyScript, L::Canada },
        { 0x09, 5, L::English, L::AnyScript, L::NewZealand },
        { 0x09, 6, L::English, L::AnyScript, L::Ireland },
        { 0x0A, 0, L::Spanish, L::AnyScript, L::Spain },
        { 0x0A, 2, L::Spanish, L::AnyScript, L::Mexico },
        { 0x0C, 0, L::French, L::AnyScript, L::France },
        { 0x0C, 2, L::French, L::AnyScript, L::Belgium },
        { 0x0C, 3, L::French, L::AnyScript, L::Canada },
        { 0x0C, 4, L::French, L::AnyScript, L::Switzerland },
        { 0x0C, 5, L::French, L::AnyScript, L::Luxembourg },
        { 0x0D, 0, L::Hebrew, L::AnyScript, L::Israel },
        { 0x10, 0, L::Italian, L::AnyScript, L::Italy },
        { 0x10, 2, L::Italian, L::AnyScript, L::Switzerland },
        { 0x11, 0, L::Japanese, L::AnyScript, L::Japan },
        { 0x15, 0, L::Polish, L::AnyScript, L::Poland },
        { 0x18, 0, L::Romanian, L::AnyScript, L::Romania },
        { 0x18, 2, L::Romanian, L::AnyScript, L::Moldova },
        { 0x19, 0, L::Russian, L::AnyScript, L::Russia },
        { 0x19, 2, L::Russian, L::AnyScript, L::Moldova },
        { 0x1F, 0, L::Turkish, L::AnyScript, L::Turkey },
        { 0x22, 0, L::Ukrainian, L::AnyScript, L::Ukraine },
        { 0x23, 0, L::Belarusian, L::AnyScript, L::Belarus },
        { 0x25, 0, L::Estonian, L::AnyScript, L::Estonia },
        { 0x26, 0, L::Latvian, L::AnyScript, L::Latvia },
        { 0x27, 0, L::Lithuanian, L::AnyScript, L::Lithuania },
        { 0x2B, 0, L::Armenian, L::AnyScript, L::Armenia },
        { 0x2C, 0, L::Azerbaijani, L::LatinScript, L::Azerbaijan },
        { 0x2C, 2, L::Azerbaijani, L::CyrillicScript, L::Azerbaijan },
        { 0x37, 0, L::Georgian, L::AnyScript, L::Georgia },
        { 0x3F, 0, L::Kazakh, L::AnyScript, L::Kazakhstan },
        { 0x43, 0, L::Uzbek, L::LatinScript, L::Uzbekistan },
        { 0x43, 2, L::Uzbek, L::CyrillicScript, L::Uzbekistan },
    };
    if (lcid < 0)
        return std::nullopt;
    // The bits above the low word choose a sort order, which a QLocale has no part in.
    const int primary = lcid & 0x3FF;
    const int sub = (lcid & 0xFFFF) >> 10;
    const Entry* mainCountry = nullptr;
    for (const Entry& e : table) {
        if (e.primary != primary)
            continue;
        if (e.sub == sub)
            return QLocale(e.language, e.script, e.territory);
        if (e.sub == 0)
            mainCountry = &e;
    }
    if (!mainCountry)
        return std::nullopt;
    return QLocale(mainCountry->language, mainCountry->script, mainCountry->territory);
}

static QString withExtension(const QString& programPath, const char* ext)
{
    const QFileInfo fi(programPath);
    // completeBaseName drops the last extension only, so "editor.v2.exe" gives "editor.v2.loc" in
    // the same folder.
    return fi.dir().filePath(fi.completeBaseName() + QLatin1String(ext));
}

QString LocaleIniFile(const QString& programPath)
{
    return withExtension(programPath, ".loc");
}

QString EditorIniFile(const QString& programPath)
{
    return withExtension(programPath, ".ini");
}

QString EditorDataFolder(const QString& programDir)
{
    const QDir dir(programDir);
    if (dir.exists(QStringLiteral("Base")))
        return dir.absolutePath();
    // cleanPath resolves the ".." in the text of the path: "/build/bin" gives "/build/data". The
    // folder is not checked for existence.
    return QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../data")));
}

} // namespace Localisation
