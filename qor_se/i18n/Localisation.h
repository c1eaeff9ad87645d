#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class IniFile;

// State of the localisation layer shared by every window of the editor.
namespace Localisation {

// The language code chosen at start-up ("RU" until then).
QString& CurrentLanguage();
// Font name for translated controls; empty keeps each control's own font.
QString& LanguageFontName();
// Font charset for translated controls.
int& LanguageCharset();

struct LanguageChoice {
    QString code;
    QString fontName;
    int charset = 204;
    // The thread locale to set, or -1 to leave it.
    int threadLocale = -1;
};

// The language of this run: the first "LANG=" parameter, else Main/Lang of
// the locale file, else the default locale (identifier 419 gives RU, every
// other EN); then the font, charset and thread locale of that language's
// section. localeLanguageId is the system's default-locale language
// identifier as text ("0419" on a Russian system).
LanguageChoice ChooseLanguage(const QStringList& arguments, const IniFile& localeIni, const QString& localeLanguageId);

// The default locale's language identifier as Windows writes it: "0419" for
// Russian, "0409" for anything else (taken from the locale environment).
QString SystemLocaleLanguageId();

// Stores a choice in the globals above; a thread locale that LocaleOfLcid
// knows becomes the process's default QLocale, any other leaves it as it was.
void ApplyChoice(const LanguageChoice& choice);

// The locale a Windows locale identifier names, by its primary language and,
// where the country or script differs, its sublanguage (a sublanguage the table
// lacks gives the language's main country). Nothing for a language the table
// lacks, for the neutral and system-default identifiers, and for a negative one.
std::optional<QLocale> LocaleOfLcid(int lcid);

// Settings files beside the program: its file name with ".loc" / ".ini".
QString LocaleIniFile(const QString& programPath);
QString EditorIniFile(const QString& programPath);

// The folder that holds Base/, Profile/ and Template/ for a program in
// programDir: programDir itself when it has a Base folder (an installed
// editor), otherwise programDir/../data (the build tree, where programs live
// in their own subfolders beside the data folder).
QString EditorDataFolder(const QString& programDir);

} // namespace Localisation
