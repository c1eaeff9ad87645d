/*
 * Writes two files below the data folder, a MIME package that gives *.qor its type and a desktop
 * entry that claims this type for the editor, and deletes them again on removal. Both directions
 * take their paths from the same two methods, and both texts use kMimeType, which links the
 * pattern to the program. The cache tools run through a replaceable runner, and only when at least
 * one file was written or deleted.
 */
#include "qor_se/shell/XdgFileTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

const char* const XdgFileTypes::kMimeType = "text/x-qor-script";

namespace {

// Waits for the tool to finish; its exit code is dropped, so a failing tool goes unnoticed by the
// caller.
void runIfInstalled(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty())
        QProcess::execute(path, arguments);
}

bool writeFile(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves an
    // existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write need not be tested here: QSaveFile remembers it and commit then returns
    // false.
    file.write(text.toUtf8());
    return file.commit();
}

// One argument of a desktop entry's Exec key: quoted, with the characters
// the quoting reserves escaped, then the backslashes doubled once more
// because the whole value is itself an escaped string.
QString execArgument(const QString& argument)
{
    QString quoted;
    for (QChar c : argument) {
        // For example /opt/a$b becomes /opt/a\$b here and "/opt/a\\$b" after the final doubling; a
        // single backslash in the path ends up as four.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Has to come after the escaping loop, since it must double the backslashes added there too.
    return quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

} // namespace

// An empty runner, the default argument, selects runIfInstalled; a caller can pass its own to keep
// the real tools from being started.
XdgFileTypes::XdgFileTypes(const QString& dataHome, const QString& displayName, ToolRunner runner)
    : m_dataHome(dataHome)
    , m_displayName(displayName)
    , m_runner(runner ? std::move(runner) : ToolRunner(runIfInstalled))
{
}

QString XdgFileTypes::MimePackagePath() const
{
    return QDir(m_dataHome).filePath(QStringLiteral("mime/packages/qor_se-script.xml"));
}

QString XdgFileTypes::DesktopEntryPath() const
{
    return QDir(m_dataHome).filePath(QStringLiteral("applications/qor_se.desktop"));
}

QString XdgFileTypes::MimePackage()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>QOR script</comment>\n"
                          "    <sub-class-of type=\"text/plain\"/>\n"
                          "    <glob pattern=\"*.qor\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(kMimeType));
}

QString XdgFileTypes::DesktopEntry(const QString& programPath, const QString& displayName)
{
    // %f stays outside the quotes: the desktop expands it to one quoted file name.
    QString name = displayName;
    // A line break would end the Name line and turn the rest of the name into a line of its own,
    // so it becomes a blank.
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The three texts go into one arg call, which fills all places at once; a "%2" inside the
    // display name is therefore not replaced. %f has no digit and stays as it is.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=%3;\n"
                          "Terminal=false\n"
                          "Categories=Development;TextEditor;\n")
        .arg(name, execArgument(programPath), QLatin1String(kMimeType));
}

void XdgFileTypes::Register(const QString& programPath)
{
    const bool mime = writeFile(MimePackagePath(), MimePackage());
    // The path is made absolute because the desktop starts the entry from a folder of its own
    // choosing.
    const bool entry
        = writeFile(DesktopEntryPath(), DesktopEntry(QFileInfo(programPath).absoluteFilePath(), m_displayName));
    if (mime || entry)
        updateCaches();
}

void XdgFileTypes::Remove()
{
    bool removed = false;
    // remove stands before the ||, so the second file is deleted even when the first already set
    // the flag.
    for (const QString& path : { MimePackagePath(), DesktopEntryPath() })
        if (QFile::exists(path))
            removed = QFile::remove(path) || removed;
    if (removed)
        updateCaches();
}

void XdgFileTypes::updateCaches()
{
    // The tool expects the mime folder itself, the parent of the packages folder the XML file lies
    // in.
    m_runner(QStringLiteral("update-mime-database"), { QDir(m_dataHome).filePath(QStringLiteral("mime")) });
    m_runner(QStringLiteral("update-desktop-database"), { QDir(m_dataHome).filePath(QStringLiteral("applications")) });
}
