#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The add-command dialog's most-recently-used commands: at most 20 names,
// oldest first, no two equal without regard to case. Kept in section Top20
// of the editor's settings as Item1..Item20.
class Top20List {
public:
    static constexpr int kMaxItems = 20;

    // Item1..Item20, trimmed; empty values and repeats skipped.
    void Load(const IniFile& ini);
    // Erases the section and writes the list as Item1, Item2, ... oldest first.
    void Save(IniFile& ini) const;

    // Moves name to the newest end, dropping the oldest beyond 20.
    void Take(const QString& name);
    bool Contains(const QString& name) const;
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
};
