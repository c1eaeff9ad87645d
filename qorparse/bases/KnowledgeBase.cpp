#include "qorparse/bases/KnowledgeBase.h"

#include "qorparse/bases/HostsProtectedDomains.h"
#include "qorparse/match/MatchIndex.h"

#include "common/ContentHash.h"
#include "common/ImageReader.h"
#include "common/ImageWriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool readBase(const QString& appDir, const char* file, BaseText& list, bool lowerCase)
{
    const QString path = appDir + QStringLiteral("Base/") + QLatin1String(file);
    return QFileInfo(path).isFile() && list.loadFromFile(path, lowerCase);
}

// The image's first word, and the version of what follows. Bump the version
// whenever a stored layout or the meaning of a stored field changes: an
// image of another version is never read.
constexpr uint64_t kImageMagic = 0x0A0D5844494F5251ULL; // "QORIDX\r\n"
constexpr uint64_t kImageFormat = 4;

// A read-only private mapping of a whole file, its pages mapped at once.
struct Mapping {
    const char* data = nullptr;
    size_t size = 0;
    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping()
    {
        if (data)
            munmap(const_cast<char*>(data), size);
    }
};

std::shared_ptr<const Mapping> mapFile(const QString& path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st { };
    auto m = std::make_shared<Mapping>();
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p != MAP_FAILED) {
            m->data = static_cast<const char*>(p);
            m->size = size_t(st.st_size);
        }
    }
    close(fd);
    return m->data ? m : nullptr;
}

// What the image must have been made from: the format, and each base file's
// presence, size, modification time and content.
QByteArray imageKey(const QString& appDir)
{
    ImageWriter key;
    key.putU64(kImageFormat);
    for (const KnowledgeBase::NamedList& l : KnowledgeBase::namedLists()) {
        const QString path = appDir + QStringLiteral("Base/") + QLatin1String(l.file);
        const QFileInfo info(path);
        if (!info.isFile()) {
            key.putU64(0);
            continue;
        }
        key.putU64(1);
        key.putU64(uint64_t(info.size()));
        key.putU64(uint64_t(info.lastModified().toMSecsSinceEpoch()));
        const auto content = mapFile(path);
        if (!content && info.size() > 0)
            return {}; // unreadable: no image can stand for it
        key.putU64(content ? contentHash(QByteArrayView(content->data, qsizetype(content->size))) : 0);
    }
    return key.bytes();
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

std::shared_ptr<const KnowledgeBase> KnowledgeBase::load(const QString& appDir, const QString& cacheFile)
{
    const QByteArray key = imageKey(appDir);
    if (key.isEmpty())
        return load(appDir);
    if (auto kb = mapImage(appDir, cacheFile, key))
        return kb;
    auto kb = load(appDir);
    // A base saved while it was read may hold either text: no image then.
    if (imageKey(appDir) == key)
        kb->writeImage(cacheFile, key);
    return kb;
}

QString KnowledgeBase::defaultCacheFile(const QString& appDir)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QByteArray folder = QFileInfo(appDir).absoluteFilePath().toUtf8();
    return cache + QStringLiteral("/qor-toolkit/qorparse/index-")
        + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16))
        + QStringLiteral(".bin");
}

// The image: magic, a hash of all that follows it, the key, which lists were
// read, each list, then the automata.
std::shared_ptr<const KnowledgeBase> KnowledgeBase::mapImage(
    const QString& appDir, const QString& cacheFile, const QByteArray& key)
{
    const auto image = mapFile(cacheFile);
    if (!image || image->size < 16)
        return nullptr;
    ImageReader in(image->data, image->size);
    if (in.takeU64() != kImageMagic)
        return nullptr;
    const uint64_t sum = in.takeU64();
    if (sum != contentHash(QByteArrayView(image->data + 16, qsizetype(image->size - 16))) || in.takeBytes() != key)
        return nullptr;
    KnowledgeBase kb;
    const uint64_t read = in.takeU64();
    const std::vector<NamedList>& lists = namedLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        if (!(kb.*lists[i].list).loadImage(in))
            return nullptr;
        if (read & (uint64_t(1) << i))
            kb.m_read.push_back(lists[i].list);
    }
    kb.HostsProtectedDomains = loadHostsProtectedDomains(appDir);
    auto shared = std::make_shared<KnowledgeBase>(std::move(kb));
    shared->m_image = image;
    shared->m_index = std::make_shared<const MatchIndex>(
        shared->MalwareBase, shared->IgnoreFilesBase, shared->CmdLineBase, shared->SystemFileBase, &in);
    if (!in.ok())
        return nullptr;
    return shared;
}

void KnowledgeBase::writeImage(const QString& cacheFile, const QByteArray& key) const
{
    ImageWriter out;
    out.putU64(kImageMagic);
    out.putU64(0); // the hash, once the rest is written
    out.putBytes(key);
    uint64_t read = 0;
    const std::vector<NamedList>& lists = namedLists();
    for (size_t i = 0; i < lists.size(); ++i)
        if (wasRead(lists[i].list))
            read |= uint64_t(1) << i;
    out.putU64(read);
    for (const NamedList& l : lists)
        (this->*l.list).saveImage(out);
    m_index->saveAutomata(out);
    QByteArray& bytes = out.bytes();
    const uint64_t sum = contentHash(QByteArrayView(bytes).sliced(16));
    memcpy(bytes.data() + 8, &sum, sizeof sum);
    QDir().mkpath(QFileInfo(cacheFile).absolutePath());
    QSaveFile file(cacheFile);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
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
