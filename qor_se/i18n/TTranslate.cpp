/*
 * Loads the texts of a language file and expands "$QORnnnn" keys with them. LoadLanguage reads the
 * file and passes it to LoadLanguageData, which decodes it, checks signature and version, and
 * collects the records in m_entries; BuildIndex then moves them into the buckets. FindText
 * searches the buckets alone, so records become visible once BuildIndex has run. Translate calls
 * FindText for each key it replaces and changes no member. TranslateText reaches a translator
 * through a per-thread pointer, which setCurrent must have set on that same thread.
 */
#include "qor_se/i18n/TTranslate.h"

#include "qor_se/i18n/DataFile.h"
#include "qor_se/i18n/TextKeys.h"

#include "common/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Starts as null in every thread. The pointer does not own the translator, so it must be reset or
// replaced before that object is destroyed.
thread_local TTranslate* t_current = nullptr;

const QLatin1String kKeyPrefix("$QOR");
constexpr int kKeyLength = 8;
// Budget of one expansion: real texts nest a few levels deep and stay short.
constexpr int kMaxReplacements = 10000;
// 1048576 characters, checked before a replacement, so the result may exceed the limit by the last
// inserted text.
constexpr qsizetype kMaxExpandedLength = 1 << 20;

// The up-to-four characters after the prefix as a number: digits only, at
// least one. Anything else is no number and stops the expansion.
bool ParseKeyNumber(QStringView digits, int& n)
{
    if (digits.isEmpty())
        return false;
    // The caller passes at most four characters, so the value stays at or below 9999 and cannot
    // overflow.
    n = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    return true;
}

// The number is not padded: key 0021 gives "[?21?]". The result holds no key prefix, so the
// repeated search passes over it.
QString Placeholder(int n)
{
    return QStringLiteral("[?") + QString::number(n) + QStringLiteral("?]");
}

} // namespace

TTranslate::TTranslate(const QString& baseFolder)
    : m_baseFolder(baseFolder)
{
}

bool TTranslate::LoadLanguage(const QString& code)
{
    const QString fileName = QStringLiteral("lang_") + code + QStringLiteral(".qor");
    QFile file(QDir(m_baseFolder).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        // Rebuilding from an empty list clears the buckets, so a missing file also drops the texts
        // of an earlier load.
        BuildIndex();
        return false;
    }
    return LoadLanguageData(file.readAll(), fileName);
}

// The image is taken by value because decoding overwrites it.
bool TTranslate::LoadLanguageData(QByteArray image, const QString& fileName)
{
    bool ok = false;
    DataFile::Header header;
    if (!DataFile::DecodeDataFile(image, DataFile::kKindLanguage)) {
        // The message contains text keys rather than words, and the reporter receives them
        // unexpanded.
        ReportError(QStringLiteral("QOR-001 ") + QLatin1String(TextKey::File) + QLatin1Char(' ') + fileName
            + QLatin1Char(' ') + QLatin1String(TextKey::DamagedOrWrongFormat));
    }
    else if (!DataFile::ReadHeader(image, header) || header.signature != "QOR") {
        // not one of our files: no diagnostic
    }
    else if (DataFile::IsVersionTooNew(header.minVersion)) {
        ReportError(QStringLiteral("QOR-002 ") + QLatin1String(TextKey::File) + QLatin1Char(' ') + fileName
            + QLatin1Char(' ') + QLatin1String(TextKey::MadeForNewerEditor));
    }
    else {
        m_valueA = header.valueA;
        m_valueB = header.valueB;
        // A false result still leaves the records read before the fault in m_entries, and
        // BuildIndex below makes them searchable.
        ok = ReadLanguageRecords(image.mid(DataFile::kHeaderSize), header.recordCount, m_entries);
    }
    BuildIndex();
    return ok;
}

bool TTranslate::ReadLanguageRecords(const QByteArray& body, qint32 count, QList<TQORTranslate>& entries)
{
    if (count < 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(body.constData());
    const qsizetype size = body.size();
    // Each record takes at least 5 bytes, so the body bounds what may be reserved.
    entries.reserve(entries.size() + std::min<qsizetype>(count, size / 5));
    qsizetype at = 0;
    for (qint32 i = 0; i < count; ++i) {
        // Comparing the bytes left, rather than adding to the position, keeps every read inside
        // the body. Bytes after the last counted record are ignored.
        if (size - at < 4)
            return false;
        // Both fields are little-endian: the bytes E0 04 give 0x04E0, which is key 1248.
        const quint16 id = quint16(p[at] | p[at + 1] << 8);
        const quint16 len = quint16(p[at + 2] | p[at + 3] << 8);
        at += 4;
        if (len == 0 || size - at < len)
            return false;
        entries.append({ id, decodeCodePage(body.mid(at, len), CodePage::Cp1251) });
        at += len;
    }
    return true;
}

// Entries before a failing one remain in body, so on false the caller must discard it or hand over
// one entry at a time.
bool TTranslate::WriteLanguageRecords(const QList<TQORTranslate>& entries, QByteArray& body)
{
    for (const TQORTranslate& e : entries) {
        const QByteArray bytes = encodeCodePage(e.text, CodePage::Cp1251);
        // Decoding the bytes again and comparing reveals a character the code page cannot hold.
        // The size limit comes from the two-byte length field.
        if (bytes.isEmpty() || bytes.size() > 0xFFFF || decodeCodePage(bytes, CodePage::Cp1251) != e.text)
            return false;
        body.append(char(e.id & 0xFF)).append(char(e.id >> 8));
        body.append(char(bytes.size() & 0xFF)).append(char(bytes.size() >> 8));
        body.append(bytes);
    }
    return true;
}

void TTranslate::BuildIndex()
{
    // Counting first lets each bucket reserve its exact size before the texts are moved in. Key
    // 1248 goes to bucket 224, since 1248 = 4 * 256 + 224.
    std::array<int, 256> counts {};
    for (const TQORTranslate& e : m_entries)
        ++counts[e.id % 256];
    for (int b = 0; b < 256; ++b) {
        m_buckets[b].clear();
        m_buckets[b].reserve(counts[b]);
    }
    // File order is kept within a bucket, so if a key occurs twice, FindText returns the text that
    // came first.
    for (TQORTranslate& e : m_entries)
        m_buckets[e.id % 256].append(std::move(e));
    m_entries.clear();
}

bool TTranslate::FindText(int id, QString& text) const
{
    // A negative id would give a negative remainder and index outside the buckets.
    if (id < 0)
        return false;
    for (const TQORTranslate& e : m_buckets[id % 256])
        if (e.id == id) {
            text = e.text;
            return true;
        }
    return false;
}

int TTranslate::textCount() const
{
    // Both stores are added, since BuildIndex moves the texts from one to the other.
    qsizetype n = m_entries.size();
    for (const auto& b : m_buckets)
        n += b.size();
    return int(n);
}

QString TTranslate::Translate(const QString& text) const
{
    if (m_hook)
        return m_hook(text);
    QString s = text;
    // Which keys each character came from, so that a key met again inside its
    // own expansion is recognised. Built only once a replacement happened.
    std::vector<int> origin;
    // Entry 0 is empty and stands for the characters of the original text. Each replacement adds
    // one list of the keys it came through, and origin holds an index into these lists for each
    // character.
    std::vector<std::vector<quint16>> chains(1);
    int replacements = 0;
    for (;;) {
        const qsizetype p = s.indexOf(kKeyPrefix);
        if (p < 0)
            break;
        int n = 0;
        // An invalid number ends the whole expansion, so later keys stay unexpanded too. Up to
        // four characters are taken: "$QOR12" at the end of the text is key 12, but "$QOR12 x"
        // stops the loop because of the blank.
        if (!ParseKeyNumber(QStringView(s).mid(p + 4, 4), n))
            break;
        if (replacements >= kMaxReplacements || s.size() > kMaxExpandedLength)
            break;
        // A short key at the end of the text has fewer than eight characters, and the replacement
        // must not reach past the end.
        const qsizetype keyLen = std::min<qsizetype>(kKeyLength, s.size() - p);
        if (origin.empty())
            origin.assign(size_t(s.size()), 0);

        // The lists of all the key's characters are merged, because a key can be pieced together
        // from an inserted text and its surroundings. Example: text 1 is "a $QOR0002" and text 2
        // is "$QOR0001". Expanding key 1 gives the list {1}, then key 2 gives {1, 2}; key 1 now
        // finds itself there and the result is "a [?1?]".
        std::vector<quint16> ancestors;
        for (qsizetype i = p; i < p + keyLen; ++i)
            for (quint16 id : chains[size_t(origin[size_t(i)])])
                if (std::find(ancestors.begin(), ancestors.end(), id) == ancestors.end())
                    ancestors.push_back(id);
        const bool cyclic = std::find(ancestors.begin(), ancestors.end(), quint16(n)) != ancestors.end();

        QString replacement;
        if (cyclic || !FindText(n, replacement))
            replacement = Placeholder(n);
        ancestors.push_back(quint16(n));
        chains.push_back(std::move(ancestors));

        // The text and origin are edited at the same place by the same lengths. If they got out of
        // step, later lookups would use the wrong lists or run past the end. The new characters
        // point to the list just added.
        s.replace(p, keyLen, replacement);
        origin.erase(origin.begin() + p, origin.begin() + p + keyLen);
        origin.insert(origin.begin() + p, size_t(replacement.size()), int(chains.size() - 1));
        ++replacements;
    }
    return s;
}

void TTranslate::ReportError(const QString& message) const
{
    if (m_reporter)
        m_reporter(message);
}

TTranslate* TTranslate::current()
{
    return t_current;
}

void TTranslate::setCurrent(TTranslate* translator)
{
    t_current = translator;
}

QString TranslateText(const QString& text)
{
    if (TTranslate* t = TTranslate::current())
        return t->Translate(text);
    return text;
}
