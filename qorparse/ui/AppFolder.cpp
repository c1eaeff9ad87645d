/*
 * Picks the folder a session works in. Resolve takes the folder given explicitly or else the data
 * found near the program, and uses it directly if a file can be created there. Otherwise it turns
 * to the per-user folder and has Seed fill it when it has no Base folder yet.
 */
#include "qorparse/ui/AppFolder.h"

#include "qorparse/common/AnalyserTexts.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

QString AppFolder::ShippedData(const QString& programDir)
{
    const QDir exe(programDir);
    // The first match wins. For a program in /opt/q/bin the candidates are /opt/q/data,
    // /opt/q/bin/data and /opt/q/share/qorparse/data.
    for (const QString& rel :
        { QStringLiteral("../data"), QStringLiteral("data"), QStringLiteral("../share/qorparse/data") }) {
        const QString candidate = QDir::cleanPath(exe.absoluteFilePath(rel));
        // A folder called data is not enough; it must hold Base.
        if (QFileInfo(candidate + QStringLiteral("/Base")).isDir())
            return candidate;
    }
    return QString();
}

bool AppFolder::IsWritable(const QString& dir)
{
    // Permission bits do not tell about read-only mounts; try it.
    QTemporaryFile probe(QDir(dir).absoluteFilePath(QStringLiteral(".qorparse-XXXXXX")));
    // The probe gets a unique name and is removed again when it goes out of scope.
    return probe.open();
}

bool AppFolder::Seed(const QString& from, const QString& to, QString* error)
{
    const QDir src(from);
    if (!QDir().mkpath(to)) {
        if (error)
            *error = analyserText(AnalyserText::CannotCreateFolder, to);
        return false;
    }
    // Lists files only, so an empty source folder is not recreated.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).absoluteFilePath(src.relativeFilePath(file));
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
        // A copy takes over the permissions of its source; read-only shipped files would otherwise
        // stay uneditable for the user.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
    return true;
}

AppFolder::Choice AppFolder::Resolve(const QString& explicitDir, const QString& programDir, const QString& userDir)
{
    Choice c;
    c.shipped = explicitDir.isEmpty() ? ShippedData(programDir) : QDir(explicitDir).absolutePath();
    // Only a folder that was asked for can be missing here; dir stays empty then. Finding no
    // shipped data is no error.
    if (!explicitDir.isEmpty() && !QFileInfo(c.shipped).isDir()) {
        c.error = analyserText(AnalyserText::FolderNotFound, explicitDir);
        return c;
    }
    if (!c.shipped.isEmpty() && IsWritable(c.shipped)) {
        c.dir = c.shipped;
        return c;
    }
    // Read-only data (an installed copy) or none at all: the user's own
    // folder, seeded from the shipped data the first time it is needed.
    c.perUser = true;
    c.dir = userDir;
    // Base marks the folder as filled, so files the user deleted later do not come back at the
    // next start.
    const bool seeded = QFileInfo(QDir(userDir).absoluteFilePath(QStringLiteral("Base"))).isDir();
    if (!seeded && !c.shipped.isEmpty())
        Seed(c.shipped, userDir, &c.error);
    else
        QDir().mkpath(userDir);
    return c;
}
