#include "common/BaseText.h"

#include "common/StringList.h"
#include "common/TextFile.h"

#include <QFile>

#include <cstring>

namespace {

constexpr uint64_t kAsciiMask = 0x8080808080808080ULL;

bool isAscii(const char* p, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        if (w & kAsciiMask)
            return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// Strict UTF-8, as the toolkit's decoder judges it: no overlong forms, no
// surrogates, nothing past U+10FFFF, no cut sequence at the end.
bool isValidUtf8(const char* p, size_t n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            uint64_t w;
            memcpy(&w, s + i, 8);
            if (w & kAsciiMask)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        auto cont = [&](size_t k) { return (s[i + k] & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || !cont(1))
                return false;
            i += 2;
        }
        else if (c >= 0xE0 && c <= 0xEF) {
            if (i + 2 >= n || !cont(1) || !cont(2) || (c == 0xE0 && s[i + 1] < 0xA0) || (c == 0xED && s[i + 1] >= 0xA0))
                return false;
            i += 3;
        }
        else if (c >= 0xF0 && c <= 0xF4) {
            if (i + 3 >= n || !cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && s[i + 1] < 0x90)
                || (c == 0xF4 && s[i + 1] >= 0x90))
                return false;
            i += 4;
        }
        else {
            return false;
        }
    }
    return true;
}

inline char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

constexpr uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

uint64_t hashBytes(QByteArrayView b)
{
    uint64_t h = kFnvOffset;
    for (char c : b)
        h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return h;
}

} // namespace

BaseText::BaseText(const QStringList& lines)
{
    for (const QString& l : lines)
        add(l);
}

BaseText::BaseText(const StringList& lines)
    : BaseText(lines.lines())
{
}

QString BaseText::at(int i) const
{
    const QByteArrayView b = utf8(i);
    return QString::fromUtf8(b.data(), b.size());
}

QStringList BaseText::lines() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(at(i));
    return out;
}

void BaseText::appendLine(QByteArrayView utf8)
{
    Span s;
    s.start = uint32_t(m_text.size());
    s.length = uint32_t(utf8.size());
    m_text.append(utf8.data(), utf8.size());
    m_lines.push_back(s);
}

void BaseText::add(const QString& line)
{
    appendLine(line.toUtf8());
    m_indexed = false;
}

void BaseText::set(int i, const QString& line)
{
    // The old bytes stay unused in the buffer: edits are rare and small.
    const QByteArray b = line.toUtf8();
    m_lines[size_t(i)] = Span { uint32_t(m_text.size()), uint32_t(b.size()) };
    m_text.append(b);
    m_indexed = false;
}

QByteArray BaseText::foldUtf8(QByteArrayView utf8)
{
    if (isAscii(utf8.data(), size_t(utf8.size()))) {
        QByteArray out(utf8.data(), utf8.size());
        for (char& c : out)
            c = asciiLower(c);
        return out;
    }
    return QString::fromUtf8(utf8.data(), utf8.size()).toLower().toUtf8();
}

void BaseText::toLower()
{
    if (isAscii(m_text.constData(), size_t(m_text.size()))) {
        char* p = m_text.data();
        for (qsizetype k = 0; k < m_text.size(); ++k)
            p[k] = asciiLower(p[k]);
    }
    else {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const QByteArray folded = foldUtf8(utf8(int(i)));
            Span& s = m_lines[i];
            if (uint32_t(folded.size()) == s.length) {
                memcpy(m_text.data() + s.start, folded.constData(), size_t(folded.size()));
            }
            else {
                // A letter whose lower case is longer or shorter in UTF-8.
                s = Span { uint32_t(m_text.size()), uint32_t(folded.size()) };
                m_text.append(folded);
            }
        }
    }
    m_indexed = false;
}

bool BaseText::lineEqualsFolded(int i, QByteArrayView folded) const
{
    const QByteArrayView line = utf8(i);
    if (line.size() == folded.size()) {
        qsizetype k = 0;
        for (; k < line.size(); ++k) {
            const char c = line[k];
            if (static_cast<unsigned char>(c) >= 0x80)
                break;
            if (asciiLower(c) != folded[k])
                return false;
        }
        if (k == line.size())
            return true;
    }
    else if (isAscii(line.data(), size_t(line.size()))) {
        return false;
    }
    return foldUtf8(line) == folded;
}

uint64_t BaseText::foldedHash(int i) const
{
    const QByteArrayView line = utf8(i);
    uint64_t h = kFnvOffset;
    for (char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return hashBytes(foldUtf8(line));
        h = (h ^ static_cast<unsigned char>(asciiLower(c))) * kFnvPrime;
    }
    return h;
}

void BaseText::prepareLookUp() const
{
    if (m_indexed)
        return;
    size_t size = 16;
    while (size < m_lines.size() * 2)
        size *= 2;
    m_slots.assign(size * 2, 0); // pairs: line + 1, high half of the hash
    const size_t mask = size - 1;
    for (int i = 0; i < count(); ++i) {
        const uint64_t h = foldedHash(i);
        const uint32_t tag = uint32_t(h >> 32);
        QByteArray folded;
        for (size_t slot = size_t(h) & mask;; slot = (slot + 1) & mask) {
            const uint32_t held = m_slots[slot * 2];
            if (held == 0) {
                m_slots[slot * 2] = uint32_t(i) + 1;
                m_slots[slot * 2 + 1] = tag;
                break;
            }
            if (m_slots[slot * 2 + 1] != tag)
                continue;
            if (folded.isNull())
                folded = foldUtf8(utf8(i));
            if (lineEqualsFolded(int(held) - 1, folded))
                break; // the first equal line answers
        }
    }
    m_indexed = true;
}

int BaseText::indexOf(const QString& text) const
{
    const QByteArray folded = text.toLower().toUtf8();
    // Short lists are cheaper to scan than to index.
    if (!m_indexed && m_lines.size() < 8) {
        for (int i = 0; i < count(); ++i)
            if (lineEqualsFolded(i, folded))
                return i;
        return -1;
    }
    prepareLookUp();
    const uint64_t h = hashBytes(folded);
    const uint32_t tag = uint32_t(h >> 32);
    const size_t mask = m_slots.size() / 2 - 1;
    for (size_t slot = size_t(h) & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = m_slots[slot * 2];
        if (held == 0)
            return -1;
        if (m_slots[slot * 2 + 1] == tag && lineEqualsFolded(int(held) - 1, folded))
            return int(held) - 1;
    }
}

void BaseText::setBytes(QByteArray utf8)
{
    m_text = std::move(utf8);
    m_lines.clear();
    m_indexed = false;
    const char* p = m_text.constData();
    const size_t n = size_t(m_text.size());
    size_t start = 0;
    for (size_t k = 0; k < n; ++k) {
        const char c = p[k];
        if (c != '\r' && c != '\n')
            continue;
        m_lines.push_back(Span { uint32_t(start), uint32_t(k - start) });
        if (c == '\r' && k + 1 < n && p[k + 1] == '\n')
            ++k;
        start = k + 1;
    }
    if (start < n)
        m_lines.push_back(Span { uint32_t(start), uint32_t(n - start) });
}

bool BaseText::loadFromFile(const QString& path, bool lowerCase)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    // Spans are 32-bit; no base comes near 4 GB, and one that did is refused.
    if (bytes.size() >= qsizetype(UINT32_MAX / 2))
        return false;
    const bool utf8Bom = bytes.startsWith("\xEF\xBB\xBF");
    if (utf8Bom && isValidUtf8(bytes.constData() + 3, size_t(bytes.size() - 3)))
        bytes.remove(0, 3);
    else if (utf8Bom || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
        || !isValidUtf8(bytes.constData(), size_t(bytes.size())))
        bytes = TextFile::decode(bytes).toUtf8();
    setBytes(std::move(bytes));
    if (lowerCase)
        toLower();
    return true;
}
