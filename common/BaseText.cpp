/*
 * Keeps a list of text lines as UTF-8 in one buffer, with a span of start and length for each
 * line, and finds a line regardless of letter case. Lines that are MD5s can be packed into 16-byte
 * keys instead. A look-up folds the text, hashes it and probes a table of line numbers; the table
 * is built on first need and marked stale by each change to the lines. An image holds the buffer,
 * spans, keys and table together, so a loaded one can answer without indexing again.
 */
#include "common/BaseText.h"

#include "common/ImageReader.h"
#include "common/ImageWriter.h"
#include "common/LowerCase.h"
#include "common/StringList.h"
#include "common/TextFile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The top bit of each of eight bytes; in UTF-8 it is set in every byte of a character beyond
// ASCII.
constexpr uint64_t kAsciiMask = 0x8080808080808080ULL;

bool isAscii(const char* p, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // memcpy because p + i need not be aligned for a 64-bit read.
        memcpy(&w, p + i, 8);
        if (w & kAsciiMask)
            return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

inline char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

constexpr uint64_t kAsciiUpperBound = 0x3f3f3f3f3f3f3f3fULL; // 'A' + this sets the top bit
constexpr uint64_t kAsciiUpperEnd = 0x2525252525252525ULL; // past 'Z' + this sets it
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ULL;

// Eight ASCII bytes lower-cased at once; no byte carries into the next.
inline uint64_t lowerAscii8(uint64_t w)
{
    // Needs ASCII bytes, whose sums stay below 0x100. 'A' (0x41) gives 0x80 and 0x66, so the top
    // bits differ, and that bit shifted down by two is 0x20, making 0x61, 'a'. For '[' (0x5B) both
    // sums have the top bit set and the byte stays as it is.
    const uint64_t upper = ((w + kAsciiUpperBound) ^ (w + kAsciiUpperEnd)) & kAsciiMask;
    return w | (upper >> 2);
}

inline uint64_t mixWord(uint64_t h, uint64_t w)
{
    h = (h ^ w) * kMix;
    return h ^ (h >> 29);
}

inline uint64_t finish(uint64_t h, size_t n)
{
    // The length goes in last because a short tail is padded with zeros: without it "a" and "a"
    // followed by a zero byte would hash alike.
    return mixWord(h, uint64_t(n) * kMix);
}

// The text lower-cased into out, one byte a character; false (out then
// unusable) at the first character beyond ASCII. Sixteen characters at a
// time: every look-up of a record's MD5 folds one.
bool foldAscii(QStringView text, char* out)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i beforeA = _mm_set1_epi8('A' - 1), afterZ = _mm_set1_epi8('Z' + 1);
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
        const __m128i beyond = _mm_and_si128(_mm_or_si128(a, b), beyondAscii);
        // The comparison sets both bytes of each 16-bit lane that is clear, so a full 0xFFFF means
        // no character of the sixteen reached 0x80.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
            return false;
        // Narrowing loses nothing, as the values are below 0x80 by now; the signed byte
        // comparisons that follow rely on the same bound.
        const __m128i bytes = _mm_packus_epi16(a, b);
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeA), _mm_cmplt_epi8(bytes, afterZ));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8(32))));
    }
#endif
    // Handles the last characters that do not fill a block of sixteen, or the whole text when SSE2
    // is not there.
    for (; i < n; ++i) {
        const char16_t u = p[i];
        if (u >= 0x80)
            return false;
        out[i] = char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
    }
    return true;
}

// The hash of bytes already folded; folded line hashes agree with it.
uint64_t hashBytes(QByteArrayView b)
{
    const char* p = b.data();
    const size_t n = size_t(b.size());
    uint64_t h = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        h = mixWord(h, w);
    }
    // The tail is padded with zeros just as foldedHash() pads it. The two must stay in step, or
    // indexed lines would no longer be found.
    if (i < n) {
        uint64_t w = 0;
        memcpy(&w, p + i, n - i);
        h = mixWord(h, w);
    }
    return finish(h, n);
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
    char buf[32];
    const QByteArrayView b = lineBytes(i, buf);
    return QString::fromUtf8(b.data(), b.size());
}

// The result points either into the stored text or into the caller's buf, so it must not be used
// after buf is gone or the lines have changed.
QByteArrayView BaseText::lineBytes(int i, char (&buf)[32]) const
{
    const Span& s = m_lines[size_t(i)];
    if (s.length != kPacked)
        return utf8(i);
    // For a packed line, start is an index into m_md5 and not an offset in the text. Each byte is
    // spelled as two digits, so 0xAF becomes "af".
    static const char kHex[] = "0123456789abcdef";
    const unsigned char* key = m_md5[s.start].bytes;
    for (int k = 0; k < 16; ++k) {
        buf[2 * k] = kHex[key[k] >> 4];
        buf[2 * k + 1] = kHex[key[k] & 15];
    }
    return QByteArrayView(buf, 32);
}

// Turns each line of 32 lower-case hexadecimal digits into a key and moves the other lines into a
// new buffer. Upper-case digits are left as text, since a packed line always reads back in lower
// case. The lines must still be held as text, because the old keys are cleared before the loop.
void BaseText::packMd5Lines()
{
    // Lower-case hexadecimal digits to their values; anything else reads 0xFF.
    static const std::array<uint8_t, 256> kNibble = [] {
        std::array<uint8_t, 256> t;
        t.fill(0xFF);
        for (int c = 0; c < 10; ++c)
            t[size_t('0' + c)] = uint8_t(c);
        for (int c = 0; c < 6; ++c)
            t[size_t('a' + c)] = uint8_t(10 + c);
        return t;
    }();
    QByteArray rest; // the lines that are not MD5s, usually none
    std::vector<Span>& lines = m_lines.edit();
    std::vector<Md5Key>& md5 = m_md5.edit();
    md5.clear();
    md5.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = utf8(int(i));
        if (line.size() == 32) {
            const auto* p = reinterpret_cast<const unsigned char*>(line.data());
            Md5Key key;
            uint8_t seen = 0;
            for (int k = 0; k < 16; ++k) {
                const uint8_t hi = kNibble[p[2 * k]], lo = kNibble[p[2 * k + 1]];
                // Valid digits are at most 15, so their OR stays below 16, while a single 0xFF
                // pushes it above. One test after the loop then covers all 32 characters.
                seen |= hi | lo;
                key.bytes[k] = uint8_t(hi << 4 | (lo & 15));
            }
            if (seen < 16) {
                lines[i] = Span { uint32_t(md5.size()), kPacked };
                md5.push_back(key);
                continue;
            }
        }
        const uint32_t start = uint32_t(rest.size());
        rest.append(line.data(), line.size());
        lines[i] = Span { start, uint32_t(line.size()) };
    }
    // Replaced only after the loop, because the line views read there point into the old buffer.
    m_text = rest;
    m_indexed = false;
}

QStringList BaseText::lines() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(at(i));
    return out;
}

// The span takes the buffer's size before the append as its start. Callers clear m_indexed
// themselves.
void BaseText::appendLine(QByteArrayView utf8)
{
    Span s;
    s.start = uint32_t(m_text.size());
    s.length = uint32_t(utf8.size());
    m_text.append(utf8.data(), utf8.size());
    m_lines.edit().push_back(s);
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
    m_lines.edit()[size_t(i)] = Span { uint32_t(m_text.size()), uint32_t(b.size()) };
    m_text.append(b);
    m_indexed = false;
}

// The one definition of folding that hashes and comparisons must agree with. ASCII is done byte by
// byte and keeps its length; other text goes through QString and may change length.
QByteArray BaseText::foldUtf8(QByteArrayView utf8)
{
    if (isAscii(utf8.data(), size_t(utf8.size()))) {
        QByteArray out(utf8.data(), utf8.size());
        for (char& c : out)
            c = asciiLower(c);
        return out;
    }
    return lowerCase(QString::fromUtf8(utf8.data(), utf8.size())).toUtf8();
}

void BaseText::toLower()
{
    // When the whole buffer is ASCII it is folded in one pass, without looking at the spans.
    // Packed lines have no bytes in it.
    if (isAscii(m_text.constData(), size_t(m_text.size()))) {
        char* p = m_text.data();
        for (qsizetype k = 0; k < m_text.size(); ++k)
            p[k] = asciiLower(p[k]);
    }
    else {
        std::vector<Span>& lines = m_lines.edit();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].length == kPacked)
                continue; // lower-case hexadecimal already
            Span& s = lines[i];
            // Taken afresh for each line, since the append further down can move the buffer.
            char* const line = m_text.data() + s.start;
            if (isAscii(line, s.length)) {
                for (uint32_t k = 0; k < s.length; ++k)
                    line[k] = asciiLower(line[k]);
                continue;
            }
            const QByteArray folded = foldUtf8(utf8(int(i)));
            // Equal length lets the line be overwritten where it lies, so its span stays valid.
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

// The second text must be folded already; only the stored line is folded here. Bytes are compared
// directly up to the first one beyond ASCII, and from there the whole line is folded instead.
bool BaseText::lineEqualsFolded(int i, QByteArrayView folded) const
{
    char buf[32];
    const QByteArrayView line = lineBytes(i, buf);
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
        // Folding ASCII never changes its length, so different lengths settle it. A line with
        // other letters may still match after folding.
        return false;
    }
    return foldUtf8(line) == folded;
}

uint64_t BaseText::foldedHash(int i) const
{
    // ASCII lines, nearly all, are folded eight bytes at a time on the way.
    char buf[32];
    const QByteArrayView line = lineBytes(i, buf);
    const char* p = line.data();
    const size_t n = size_t(line.size());
    uint64_t h = 0;
    size_t k = 0;
    for (; k < n; k += 8) {
        uint64_t w = 0;
        memcpy(&w, p + k, std::min<size_t>(8, n - k));
        // Drops the hash so far and starts again on the folded bytes, because folding may shift
        // everything after this point.
        if (w & kAsciiMask)
            return hashBytes(foldUtf8(line));
        // Padding bytes of zero pass through the folding unchanged, so the result equals
        // hashBytes() of the folded line.
        h = mixWord(h, lowerAscii8(w));
    }
    return finish(h, n);
}

// A slot holds line + 1 in its low bits and, while lines fit in 24 bits,
// the top eight bits of the line's hash above them: most probes that miss
// are settled without reading the line.
uint32_t BaseText::slotTag(uint64_t hash) const
{
    // With 24 line bits a hash whose top byte is 0xAB gives 0xAB000000. With 32 there is no room
    // for a tag, and shifting by 32 would be undefined.
    return m_lineBits == 32 ? 0 : uint32_t(hash >> 56) << m_lineBits;
}

// Changes the table inside a const method and takes no lock, so the first look-up must not be made
// by two threads at once.
void BaseText::prepareLookUp() const
{
    if (m_indexed)
        return;
    size_t size = 16;
    // At least twice as many slots as lines, so every probe meets an empty slot and ends. The size
    // is a power of two for the mask: 100 lines give 256 slots.
    while (size < m_lines.size() * 2)
        size *= 2;
    std::vector<uint32_t>& table = m_slots.edit();
    table.assign(size, 0);
    // Slots store line + 1, with 0 meaning empty, so the count must stay below 2^24 - 1 for the
    // number to leave the tag bits alone.
    m_lineBits = m_lines.size() < (1u << 24) - 1 ? 24 : 32;
    const uint32_t lineMask = m_lineBits == 32 ? ~0u : (1u << m_lineBits) - 1;
    const size_t mask = size - 1;
    for (int i = 0; i < count(); ++i) {
        const uint64_t h = foldedHash(i);
        const uint32_t tag = slotTag(h);
        QByteArray folded;
        for (size_t slot = size_t(h) & mask;; slot = (slot + 1) & mask) {
            const uint32_t held = table[slot];
            if (held == 0) {
                table[slot] = tag | (uint32_t(i) + 1);
                break;
            }
            if ((held & ~lineMask) != tag)
                continue;
            // Folded only once a tag matches, and then kept for the rest of this line's probes.
            if (folded.isNull()) {
                char buf[32];
                folded = foldUtf8(lineBytes(i, buf));
            }
            if (lineEqualsFolded(int(held & lineMask) - 1, folded))
                break; // the first equal line answers
        }
    }
    m_indexed = true;
}

int BaseText::indexOf(const QString& text) const
{
    // Short ASCII text (an MD5, a file name) is folded on the stack: a
    // look-up made for every record should not cost an allocation.
    char stack[128];
    QByteArray heap;
    QByteArrayView folded;
    // Text that is longer or not plain ASCII takes the slower way through heap, which is declared
    // out here so that it outlives the view in folded.
    if (text.size() <= qsizetype(sizeof stack) && foldAscii(text, stack)) {
        folded = QByteArrayView(stack, text.size());
    }
    else {
        heap = lowerCase(text).toUtf8();
        folded = heap;
    }
    // Short lists are cheaper to scan than to index.
    if (!m_indexed && m_lines.size() < 8) {
        // Scanning upwards returns the first of several equal lines, the same answer the table
        // gives.
        for (int i = 0; i < count(); ++i)
            if (lineEqualsFolded(i, folded))
                return i;
        return -1;
    }
    prepareLookUp();
    const uint64_t h = hashBytes(folded);
    const uint32_t tag = slotTag(h);
    const uint32_t lineMask = m_lineBits == 32 ? ~0u : (1u << m_lineBits) - 1;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = size_t(h) & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = m_slots[slot];
        // An empty slot ends the run of probes: a matching line would have been placed here at the
        // latest.
        if (held == 0)
            return -1;
        if ((held & ~lineMask) == tag && lineEqualsFolded(int(held & lineMask) - 1, folded))
            return int(held & lineMask) - 1;
    }
}

// Only a hint that brings the first slot into the cache ahead of indexOf() with the same text. It
// never builds the table and skips text that is long or not ASCII.
void BaseText::prefetchLookUp(QStringView text) const
{
    char folded[64];
    if (!m_indexed || text.size() > qsizetype(sizeof folded) || !foldAscii(text, folded))
        return;
    const uint64_t h = hashBytes(QByteArrayView(folded, text.size()));
    __builtin_prefetch(m_slots.data() + (size_t(h) & (m_slots.size() - 1)));
}

void BaseText::setBytes(QByteArray utf8)
{
    m_text = std::move(utf8);
    std::vector<Span>& lines = m_lines.edit();
    lines.clear();
    m_indexed = false;
    const char* p = m_text.constData();
    const size_t n = size_t(m_text.size());
    // Counts line feeds just to reserve the spans in one go; lone carriage returns are not
    // counted, and the vector grows for those.
    size_t breaks = 0;
    for (const char* q = p; (q = static_cast<const char*>(memchr(q, '\n', size_t(p + n - q)))); ++q)
        ++breaks;
    lines.reserve(breaks + 1);
    size_t start = 0;
    for (size_t k = 0; k < n; ++k) {
        const char c = p[k];
        if (c != '\r' && c != '\n')
            continue;
        // The span leaves out the break. "a\r\nb\n" gives (0, 1) and (3, 1): the pair counts as
        // one break, an empty line gets length 0, and a final break starts no further line.
        lines.push_back(Span { uint32_t(start), uint32_t(k - start) });
        if (c == '\r' && k + 1 < n && p[k + 1] == '\n')
            ++k;
        start = k + 1;
    }
    if (start < n)
        lines.push_back(Span { uint32_t(start), uint32_t(n - start) });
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
    // Valid UTF-8 is kept as it is, less its byte order mark; anything else is decoded and
    // converted, so the buffer always receives UTF-8.
    const bool utf8Bom = bytes.startsWith("\xEF\xBB\xBF");
    if (utf8Bom && isValidUtf8(QByteArrayView(bytes).sliced(3)))
        bytes.remove(0, 3);
    else if (utf8Bom || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || !isValidUtf8(bytes))
        bytes = TextFile::decode(bytes).toUtf8();
    setBytes(std::move(bytes));
    if (lowerCase)
        toLower();
    return true;
}

void BaseText::saveImage(ImageWriter& out) const
{
    // Builds the table first so that it goes into the image. loadImage() reads the parts in
    // exactly this order.
    prepareLookUp();
    out.putBytes(m_text);
    out.put(m_lines);
    out.put(m_md5);
    out.put(m_slots);
    out.putU64(uint64_t(m_lineBits));
}

bool BaseText::loadImage(ImageReader& in)
{
    const QByteArrayView text = in.takeBytes();
    // Filled as a separate object, so a failed load leaves the present lines untouched.
    BaseText t;
    // The text is not copied: the image's memory must stay in place as long as this object still
    // reads from it.
    t.m_text = QByteArray::fromRawData(text.data(), text.size());
    in.take(t.m_lines);
    in.take(t.m_md5);
    in.take(t.m_slots);
    t.m_lineBits = int(in.takeU64());
    if (!in.ok())
        return false;
    // Every span in its buffer, every slot naming a line: a look-up can
    // then read nothing outside the image.
    const auto lines = uint64_t(t.m_lines.size());
    // The look-up masks with the slot count less one, hence the power of two, and line + 1 must
    // fit in m_lineBits.
    bool sound = (t.m_lineBits == 24 || t.m_lineBits == 32) && lines < (uint64_t(1) << t.m_lineBits)
        && t.m_slots.size() >= 16 && (t.m_slots.size() & (t.m_slots.size() - 1)) == 0 && t.m_slots.size() > lines;
    for (size_t i = 0; sound && i < t.m_lines.size(); ++i) {
        const Span& s = t.m_lines[i];
        // Added in 64 bits, so a large start and length cannot wrap round to a small end. A packed
        // line must name an existing key instead.
        sound = s.length == kPacked ? s.start < t.m_md5.size() : uint64_t(s.start) + s.length <= uint64_t(text.size());
    }
    // A slot of 0 is empty and n stands for line n - 1, so values up to and including the line
    // count are accepted.
    const uint32_t lineMask = t.m_lineBits == 32 ? ~0u : (1u << t.m_lineBits) - 1;
    for (size_t i = 0; sound && i < t.m_slots.size(); ++i)
        sound = (t.m_slots[i] & lineMask) <= lines;
    if (!sound) {
        in.fail();
        return false;
    }
    t.m_indexed = true;
    *this = std::move(t);
    return true;
}
