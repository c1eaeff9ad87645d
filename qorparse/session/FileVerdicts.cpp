/*
 * Both queries memoise the match index's answers per file, first passing through use(), which
 * drops both tables when the bases differ, and asking the index only on a miss.
 */
#include "qorparse/session/FileVerdicts.h"

void FileVerdicts::use(const std::shared_ptr<const KnowledgeBase>& bases)
{
    if (m_bases != bases) {
        // clear() also resets m_bases, so the new pointer has to be assigned after it.
        clear();
        m_bases = bases;
    }
}

void FileVerdicts::clear()
{
    m_bases.reset();
    m_malware.clear();
    m_ignored.clear();
}

MatchIndex::MalwareHit FileVerdicts::malware(
    const std::shared_ptr<const KnowledgeBase>& bases, const QString& lowerFile)
{
    use(bases);
    const auto known = m_malware.constFind(lowerFile);
    if (known != m_malware.constEnd())
        return *known;
    // The text is the key exactly as given, so it must arrive already in lower case.
    const MatchIndex::MalwareHit hit = bases->index().firstMalwareLine(lowerFile);
    m_malware.insert(lowerFile, hit);
    return hit;
}

bool FileVerdicts::ignored(const std::shared_ptr<const KnowledgeBase>& bases, const QString& lowerFile)
{
    use(bases);
    const auto known = m_ignored.constFind(lowerFile);
    if (known != m_ignored.constEnd())
        return *known;
    const bool holds = bases->index().ignoreBaseHolds(lowerFile);
    m_ignored.insert(lowerFile, holds);
    return holds;
}
