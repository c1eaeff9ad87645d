#pragma once

#include <QString>
#include <QStringList>

// What the editor's command line asks for at start-up. The first parameter
// is tested for each meaning on its own, so a file named "RU" in the current
// folder is opened and also switches the locale. The language code itself
// ("LANG=code", any parameter) is chosen with the locale file by
// Localisation::ChooseLanguage.
struct StartupOptions {
    // The first parameter is "RU" in any case: Russian number and date formats.
    bool russianLocale = false;
    // The first parameter names an existing file: its absolute path; else empty.
    QString fileToOpen;

    // arguments: the parameters without the program name; relative file
    // names are resolved against currentFolder.
    static StartupOptions Parse(const QStringList& arguments, const QString& currentFolder);

    // Sets the default locale: Russian when asked, else the system's.
    void ApplyLocale() const;
};
