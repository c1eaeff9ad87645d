/*
 * Picks the interface language with its font settings at start-up and works out where the
 * program's settings and data lie. ChooseLanguage only computes a LanguageChoice from its
 * arguments; ApplyChoice then copies code, font and charset into the shared values behind
 * CurrentLanguage, LanguageFontName and LanguageCharset. Those three return references to
 * function-local statics, so a caller can change them directly and the change is seen everywhere.
 * They carry no lock.
 */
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

// The thread locale is not stored here; it stays in the choice for the caller to use.
void ApplyChoice(const LanguageChoice& choice)
{
    CurrentLanguage() = choice.code;
    LanguageFontName() = choice.fontName;
    LanguageCharset() = choice.charset;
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
