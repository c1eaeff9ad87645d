#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The editor's settings files (the .ini and .loc beside the program), read
// and written the way the Windows profile functions do: sections and keys
// compared without regard to case, values trimmed, the first of two equal
// keys wins, a missing or unreadable file reads as empty. Values are plain
// text (no escapes, commas mean nothing), so a file name or a font name is
// stored as it is. Comments and blank lines are not kept on rewrite.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) { load(path); }

    // False when the file is missing or unreadable; the contents are then empty.
    bool load(const QString& path);
    // Written whole or not at all; keeps the encoding the file was read in (ASCII/ANSI or
    // UTF-8), new files are UTF-8. False when the file cannot be written.
    bool save(const QString& path) const;

    bool valueExists(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Decimal (optionally signed) or "0x"/"$" hexadecimal; anything else gives def.
    int readInteger(const QString& section, const QString& key, int def) const;
    // A number other than 0 is true; a value that is no number gives def.
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section* find(const QString& section) const;
    Section& findOrAdd(const QString& section);

    QList<Section> m_sections;
    bool m_utf8 = true;
};
