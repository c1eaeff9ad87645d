/*
 * Chooses the desktop's registry when the program is compiled and builds the quoted open command
 * for Windows. There a small wrapper holds the native store and puts a short-lived
 * ClassesRootFileTypes around it for each call; elsewhere the XDG variant gets the user's data
 * folder.
 */
#include "qor_se/shell/FileTypeRegistry.h"

#include "qor_se/shell/ClassesRootFileTypes.h"
#include "qor_se/shell/NativeClassesRoot.h"
#include "qor_se/shell/XdgFileTypes.h"

#include <QDir>
#include <QStandardPaths>

QString FileTypeRegistry::OpenCommand(const QString& programPath)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(programPath) + QStringLiteral("\" \"%1\"");
}

namespace {

// The classes-root registry owns the store it writes through.
class WindowsFileTypes : public FileTypeRegistry {
public:
    void Register(const QString& programPath) override { ClassesRootFileTypes(m_root).Register(programPath); }
    void Remove() override { ClassesRootFileTypes(m_root).Remove(); }

private:
    // The temporaries above keep only a reference to this store, so it has to live here.
    NativeClassesRoot m_root;
};

} // namespace

std::unique_ptr<FileTypeRegistry> FileTypeRegistry::ForThisSystem(const QString& displayName)
{
#ifdef Q_OS_WIN
    Q_UNUSED(displayName);
    return std::make_unique<WindowsFileTypes>();
#else
    return std::make_unique<XdgFileTypes>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), displayName);
#endif
}
