#pragma once

#include "common/BaseText.h"

#include <QString>

#include <memory>
#include <vector>

class MatchIndex;

// Every base list, in the order start-up reads them: X(name, file, lowerCase).
// The list names, the reading and the JSON output all come from this table.
#define QOR_BASE_LISTS(X)                                                                                              \
    X(LegalDnsBase, "LegalDNS.txt", false)                                                                             \
    X(MalwareBase, "Malware.txt", false)                                                                               \
    X(SystemFileBase, "SystemFile.txt", false)                                                                         \
    X(BlackServiceBase, "BlackService.txt", false)                                                                     \
    X(HashBase, "HashBase.txt", true)                                                                                  \
    X(LegalServiceBase, "LegalService.txt", true)                                                                      \
    X(IgnoreFilesBase, "IgnoreFiles.txt", true)                                                                        \
    X(CmdLineBase, "CmdLineBase.txt", true)

// The knowledge bases of Base/ and the match index built from them: loaded
// once, never changed afterwards, and shared read-only by every run (a window
// may analyse on a worker thread while another run's result is shown). A base
// edited by the base manager or the update takes effect at the next start,
// when a new KnowledgeBase is loaded; nothing here notices edits.
class KnowledgeBase {
public:
#define QOR_DECLARE_BASE(name, file, lower) BaseText name;
    QOR_BASE_LISTS(QOR_DECLARE_BASE)
#undef QOR_DECLARE_BASE

    // The domain fragments the hosts file pass protects (Base/HostsProtected.txt
    // or the built-in ones).
    QStringList HostsProtectedDomains;

    // Reads the bases under appDir (which ends in '/') and prepares them.
    static std::shared_ptr<const KnowledgeBase> load(const QString& appDir);
    // The same bases, through a compiled index image kept in cacheFile and
    // mapped from it: taken when it was made by this format from base files
    // of the same sizes, times and contents, else made afresh and written
    // back. An image that cannot be read or written costs only time.
    static std::shared_ptr<const KnowledgeBase> load(const QString& appDir, const QString& cacheFile);
    // Where the programs keep the image of the bases under appDir: the
    // user's cache folder; empty when there is none.
    static QString defaultCacheFile(const QString& appDir);
    // Whether the bases came from an image rather than from their files.
    bool fromImage() const
    {
        return m_image != nullptr;
    }
    // The lists alone, read but not prepared: the first half of load.
    static KnowledgeBase read(const QString& appDir);
    // These lists, as they stand, prepared for matching: for tools and tests
    // that make bases in memory.
    static std::shared_ptr<const KnowledgeBase> prepare(KnowledgeBase lists);
    // No bases at all, prepared.
    static std::shared_ptr<const KnowledgeBase> empty();

    // The bases prepared for fast matching; present once prepared.
    const MatchIndex& index() const
    {
        return *m_index;
    }

    struct NamedList {
        const char* name;
        BaseText KnowledgeBase::*list;
        const char* file; // under Base/
        bool lowerCase; // lower-cased once read
    };
    static const std::vector<NamedList>& namedLists();

    // Whether the base's file was present and read; the status panels show a
    // count only for a base that was.
    bool wasRead(BaseText KnowledgeBase::*list) const;

private:
    void buildIndex();
    static std::shared_ptr<const KnowledgeBase> mapImage(
        const QString& appDir, const QString& cacheFile, const QByteArray& key);
    void writeImage(const QString& cacheFile, const QByteArray& key) const;
    std::vector<BaseText KnowledgeBase::*> m_read;
    std::shared_ptr<const MatchIndex> m_index;
    std::shared_ptr<const void> m_image; // the mapping the lists and automata view
};
