#include "qorparse/bases/KnowledgeBase.h"

#include "qorparse/bases/HostsProtectedDomains.h"
#include "qorparse/match/MatchIndex.h"

#include <QFileInfo>

#include <algorithm>

namespace {

bool readBase(const QString& appDir, const char* file, BaseText& list, bool lowerCase)
{
    const QString path = appDir + QStringLiteral("Base/") + QLatin1String(file);
    return QFileInfo(path).isFile() && list.loadFromFile(path, lowerCase);
}

} // namespace

const std::vector<KnowledgeBase::NamedList>& KnowledgeBase::namedLists()
{
    static const std::vector<NamedList> lists = {
#define QOR_NAME_BASE(name, file, lower) { #name, &KnowledgeBase::name, file, lower },
        QOR_BASE_LISTS(QOR_NAME_BASE)
#undef QOR_NAME_BASE
    };
    return lists;
}

std::shared_ptr<const KnowledgeBase> KnowledgeBase::load(const QString& appDir)
{
    return prepare(read(appDir));
}

KnowledgeBase KnowledgeBase::read(const QString& appDir)
{
    KnowledgeBase kb;
    for (const NamedList& l : namedLists())
        if (readBase(appDir, l.file, kb.*l.list, l.lowerCase))
            kb.m_read.push_back(l.list);
    // MD5s are held as their 16 bytes; the hash base is most of the bases.
    kb.HashBase.packMd5Lines();
    kb.HostsProtectedDomains = loadHostsProtectedDomains(appDir);
    return kb;
}

std::shared_ptr<const KnowledgeBase> KnowledgeBase::prepare(KnowledgeBase lists)
{
    auto kb = std::make_shared<KnowledgeBase>(std::move(lists));
    kb->buildIndex();
    return kb;
}

std::shared_ptr<const KnowledgeBase> KnowledgeBase::empty()
{
    static const std::shared_ptr<const KnowledgeBase> none = [] {
        KnowledgeBase kb;
        kb.HostsProtectedDomains = defaultHostsProtectedDomains();
        return prepare(std::move(kb));
    }();
    return none;
}

bool KnowledgeBase::wasRead(BaseText KnowledgeBase::*list) const
{
    return std::find(m_read.begin(), m_read.end(), list) != m_read.end();
}

void KnowledgeBase::buildIndex()
{
    // Whole-line look-ups build their hash on first use; build them now, so
    // runs on other threads only ever read.
    for (const NamedList& l : namedLists())
        (this->*l.list).prepareLookUp();
    m_index = std::make_shared<const MatchIndex>(MalwareBase, IgnoreFilesBase, CmdLineBase, SystemFileBase);
}
