#pragma once

#include "qor_se/shell/ClassesRootStore.h"

#include <QSettings>

// The classes root of the Windows registry through QSettings.
class NativeClassesRoot : public ClassesRootStore {
public:
    NativeClassesRoot();

    bool CreateKey(const QString& key) override;
    bool SetDefault(const QString& key, const QString& value) override;
    void DeleteTree(const QString& key) override;

private:
    QSettings m_settings;
};
