/*
 * Parses a settings file into an ordered list of sections, each an ordered list of key and value
 * pairs, and writes that list back. Look-ups are linear and ignore case, and the typed accessors
 * convert to and from the string ones. Changes stay in memory until save, which uses the encoding
 * noted by the last successful load.
 */
#include "common/IniFile.h"

#include "common/StringList.h"
#include "common/TextFile.h"

bool IniFile::load(const QString& path)
{
    // Cleared before reading, so a failed load leaves no old entries behind.
    m_sections.clear();
    TextFile file;
    if (!file.read(path))
        return false;
    m_utf8 = file.encoding != TextFile::Encoding::Ansi;
    // Points into m_sections, where an append may move the elements; it stays valid because each
    // findOrAdd call here replaces it.
    Section* current = nullptr;
    for (const QString& raw : StringList::splitLines(file.text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // Text after the bracket is dropped, and an unclosed "[Main" still names Main.
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            current = &findOrAdd(name);
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no equals sign or an empty key, and entries before the first section
        // header.
        if (eq <= 0 || !current)
            continue;
        // Split at the first equals sign, so "a=b=c" gives key a and value "b=c".
        QString value = line.mid(eq + 1).trimmed();
        // Strips one matching pair of quotes; the size test keeps a lone quote from counting as
        // both ends.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        current->entries.append({ line.left(eq).trimmed(), value });
    }
    return true;
}

bool IniFile::save(const QString& path) const
{
    QString text;
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto& e : s.entries)
            text += e.first + QLatin1Char('=') + e.second + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    TextFile file;
    file.text = text;
    file.encoding = m_utf8 ? TextFile::Encoding::Utf8 : TextFile::Encoding::Ansi;
    return file.write(path);
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The reference holds only until another section is added or removed.
IniFile::Section& IniFile::findOrAdd(const QString& section)
{
    for (Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return s;
    m_sections.append({ section, {} });
    return m_sections.last();
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return e.second;
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return def;
    bool ok = false;
    int value = 0;
    // "$1F" and "0x1F" both give 31; a number too large for int fails to convert and gives def.
    if (v.startsWith(QLatin1Char('$')))
        value = v.mid(1).toInt(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = v.mid(2).toInt(&ok, 16);
    else
        value = v.toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // The word "true" is no number, so it too gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section& s = findOrAdd(section);
    for (auto& e : s.entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            // Only the first match changes, the one readString returns, and the key keeps its
            // stored spelling.
            e.second = value;
            return;
        }
    s.entries.append({ key, value });
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section)
{
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            // One removal is enough, as findOrAdd never adds a name twice.
            return;
        }
}
