/*
 * Reads the first parameter, both as a locale switch and as a file name, into a plain value; the
 * process-wide locale changes only when ApplyLocale is called on the result.
 */
#include "qor_se/shell/StartupOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

StartupOptions StartupOptions::Parse(const QStringList& arguments, const QString& currentFolder)
{
    StartupOptions options;
    if (arguments.isEmpty())
        return options;
    const QString& first = arguments.first();
    options.russianLocale = first.toUpper() == QLatin1String("RU");
    const QFileInfo file(QDir(currentFolder), first);
    // A folder's name fails isFile, so fileToOpen stays empty.
    if (!first.isEmpty() && file.isFile())
        options.fileToOpen = file.absoluteFilePath();
    return options;
}

void StartupOptions::ApplyLocale() const
{
    QLocale::setDefault(russianLocale ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::system());
}
