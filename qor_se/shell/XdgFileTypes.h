#pragma once

#include "qor_se/shell/FileTypeRegistry.h"

#include <QStringList>

#include <functional>

// The file type on a freedesktop.org desktop, in the user's data folder:
// a MIME type for *.qor (mime/packages/qor_se-script.xml) and a desktop
// entry that opens such files with the editor (applications/qor_se.desktop);
// then the desktop's caches are rebuilt with update-mime-database and
// update-desktop-database when they are installed.
class XdgFileTypes : public FileTypeRegistry {
public:
    // Runs one cache tool (program name, arguments); the default runs it when it is installed.
    using ToolRunner = std::function<void(const QString& program, const QStringList& arguments)>;

    // dataHome: the XDG data home ($XDG_DATA_HOME, by default ~/.local/share).
    XdgFileTypes(const QString& dataHome, const QString& displayName, ToolRunner runner = {});

    void Register(const QString& programPath) override;
    void Remove() override;

    QString MimePackagePath() const;
    QString DesktopEntryPath() const;

    static const char* const kMimeType;
    static QString MimePackage();
    static QString DesktopEntry(const QString& programPath, const QString& displayName);

private:
    void updateCaches();

    QString m_dataHome;
    QString m_displayName;
    ToolRunner m_runner;
};
