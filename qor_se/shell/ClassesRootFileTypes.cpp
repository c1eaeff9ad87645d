/*
 * Points the .qor extension at a class key that carries the icon and the open command, and deletes
 * both trees again on removal. All access goes through the store given to the constructor, and
 * failed writes are not reported.
 */
#include "qor_se/shell/ClassesRootFileTypes.h"

#include <QDir>

const char* const ClassesRootFileTypes::kExtensionKey = ".qor";
const char* const ClassesRootFileTypes::kClassKey = "QOR_Script_File";

void ClassesRootFileTypes::Register(const QString& programPath)
{
    const QString program = QDir::toNativeSeparators(programPath);
    const QString cls = QString::fromLatin1(kClassKey);
    // Each key on its own: one that cannot be written (no rights) is skipped.
    m_store.SetDefault(QString::fromLatin1(kExtensionKey), cls);
    m_store.CreateKey(cls);
    m_store.SetDefault(cls + QStringLiteral("\\DefaultIcon"), program);
    // OpenCommand converts the separators itself, so it takes the path as given.
    m_store.SetDefault(cls + QStringLiteral("\\Shell\\Open\\command"), OpenCommand(programPath));
}

void ClassesRootFileTypes::Remove()
{
    m_store.DeleteTree(QString::fromLatin1(kExtensionKey));
    m_store.DeleteTree(QString::fromLatin1(kClassKey));
}
