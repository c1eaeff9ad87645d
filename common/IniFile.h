#pragma once

#include "common/TextFile.h"

#include <QList>
#include <QString>

// A small INI reader and writer over TextFile, so INI files follow the
// toolkit's encoding rules (BOM, UTF-8, else the ANSI code page) rather than
// QSettings' UTF-8-only ones. Section and key names compare without case.
class IniFile {
public:
    bool load(const QString& path);
    bool save(const QString& path) const;

    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList keys(const QString& section) const;

private:
    struct Entry { QString key; QString value; };
    struct Section { QString name; QList<Entry> entries; };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QList<Section> m_sections;
    TextFile::Encoding m_encoding = TextFile::Encoding::Utf8;
};
