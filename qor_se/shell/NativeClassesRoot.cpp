#include "qor_se/shell/NativeClassesRoot.h"

namespace {

QString settingsKey(const QString& key)
{
    QString k = key;
    return k.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

NativeClassesRoot::NativeClassesRoot()
    : m_settings(QStringLiteral("HKEY_CLASSES_ROOT"), QSettings::NativeFormat)
{
}

bool NativeClassesRoot::CreateKey(const QString& key)
{
    // QSettings creates a registry key only with something in it; the class
    // key gets its subkeys right after, which brings it into being.
    m_settings.sync();
    return m_settings.isWritable();
}

bool NativeClassesRoot::SetDefault(const QString& key, const QString& value)
{
    // "Default" names the key's unnamed (default) value.
    m_settings.setValue(settingsKey(key) + QStringLiteral("/Default"), value);
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

void NativeClassesRoot::DeleteTree(const QString& key)
{
    m_settings.remove(settingsKey(key));
    m_settings.sync();
}
