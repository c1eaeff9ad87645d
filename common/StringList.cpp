#include "common/StringList.h"

#include "common/TextFile.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void StringList::add(const QString& line)
{
    m_lines.append(line);
    if (m_indexed) {
        const QString key = foldKey(line);
        noteKey(key);
        if (!m_index.contains(key))
            m_index.insert(key, int(m_lines.size()) - 1);
    }
}

void StringList::append(const QStringList& lines)
{
    for (const QString& l : lines)
        add(l);
}

void StringList::insert(int index, const QString& line)
{
    m_lines.insert(index, line);
    invalidate();
}

void StringList::removeAt(int index)
{
    m_lines.removeAt(index);
    invalidate();
}

void StringList::set(int index, const QString& line)
{
    m_lines[index] = line;
    invalidate();
}

void StringList::clear()
{
    m_lines.clear();
    invalidate();
}

void StringList::assignPieces(QStringView text, QChar separator)
{
    qsizetype filled = 0;
    const char16_t* const units = text.utf16();
    const auto put = [&](qsizetype from, qsizetype to) {
        if (from == to)
            return;
        const qsizetype length = to - from;
        if (filled < m_lines.size()) {
            QString& line = m_lines[filled];
            if (line.size() != length)
                line.resize(length);
            std::memcpy(reinterpret_cast<char16_t*>(line.data()), units + from, size_t(length) * sizeof(char16_t));
        }
        else {
            m_lines.append(QString(reinterpret_cast<const QChar*>(units + from), length));
        }
        ++filled;
    };
    qsizetype from = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time: the separators of a block are its mask's bits.
    const __m128i separators = _mm_set1_epi16(short(separator.unicode()));
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, separators))); mask;
             mask &= mask - 1, mask &= mask - 1) {
            const qsizetype at = i + __builtin_ctz(mask) / 2;
            put(from, at);
            from = at + 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (units[i] == separator.unicode()) {
            put(from, i);
            from = i + 1;
        }
    }
    put(from, n);
    if (filled < m_lines.size())
        m_lines.resize(filled);
    invalidate();
}

void StringList::buildIndex() const
{
    m_index.clear();
    m_filter.fill(0);
    m_index.reserve(m_lines.size());
    for (int i = int(m_lines.size()) - 1; i >= 0; --i) {
        const QString key = foldKey(m_lines.at(i));
        noteKey(key);
        m_index.insert(key, i);
    }
    m_indexed = true;
}

int StringList::indexOf(const QString& text) const
{
    // Nothing to fold the text for: many lists a record is looked up in
    // are still empty.
    if (m_lines.isEmpty())
        return -1;
    QString spare;
    return indexOfFolded(lowerCaseOf(text, spare));
}

int StringList::indexOfFolded(const QString& folded) const
{
    // Short lists are cheaper to scan than to index.
    if (!m_indexed && m_lines.size() < 8) {
        for (int i = 0; i < m_lines.size(); ++i)
            if (equalsLowerCase(m_lines.at(i), folded))
                return i;
        return -1;
    }
    if (!m_indexed)
        buildIndex();
    if (!mayHold(folded))
        return -1;
    auto it = m_index.constFind(folded);
    return it == m_index.constEnd() ? -1 : it.value();
}

QString StringList::text() const
{
    QString out;
    for (const QString& l : m_lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

QStringList StringList::splitLines(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out.append(text.mid(start, i - start));
            // Steps over the LF of a CR LF pair so that it ends one line, not two: "a\r\n\r\nb"
            // gives "a", "", "b".
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        out.append(text.mid(start));
    return out;
}

void StringList::setText(const QString& text)
{
    m_lines = splitLines(text);
    invalidate();
}

void StringList::toLower()
{
    for (QString& l : m_lines)
        l = lowerCase(l);
    invalidate();
}

void StringList::sort()
{
    // Stable, so lines that differ only in case keep their order, and with it which of them a
    // look-up finds.
    std::stable_sort(m_lines.begin(), m_lines.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    invalidate();
}

bool StringList::loadFromFile(const QString& path)
{
    // Reads into a local first: a failed read leaves the lines and the index as they were.
    TextFile f;
    if (!f.read(path))
        return false;
    m_lines = splitLines(f.text);
    invalidate();
    return true;
}
