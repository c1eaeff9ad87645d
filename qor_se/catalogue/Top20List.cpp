/*
 * Keeps a recency list in which position alone carries age: Load and Save preserve the order of
 * the numbered settings, and Take moves a reused name to the end.
 */
#include "qor_se/catalogue/Top20List.h"

#include "common/IniFile.h"

namespace {
const QString kSection = QStringLiteral("Top20");
}

void Top20List::Load(const IniFile& ini)
{
    m_names.clear();
    for (int n = 1; n <= kMaxItems; ++n) {
        const QString name = ini.readString(kSection, QStringLiteral("Item%1").arg(n)).trimmed();
        if (!name.isEmpty() && !Contains(name))
            m_names << name;
    }
}

void Top20List::Save(IniFile& ini) const
{
    ini.eraseSection(kSection);
    for (int i = 0; i < m_names.size(); ++i)
        ini.writeString(kSection, QStringLiteral("Item%1").arg(i + 1), m_names[i]);
}

bool Top20List::Contains(const QString& name) const
{
    return m_names.contains(name, Qt::CaseInsensitive);
}

void Top20List::Take(const QString& name)
{
    // Stopping at the first match suffices because Load and Take admit no second spelling; the new
    // spelling replaces the old one.
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_names.removeAt(i);
            break;
        }
    m_names << name;
    while (m_names.size() > kMaxItems)
        m_names.removeFirst();
}
