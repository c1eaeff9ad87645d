#include "qorparse/match/RegexPrefilter.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Escapes of a letter that stand for one character, one class or one
// zero-width test, and take no argument.
bool isPlainLetterEscape(char c)
{
    return c != 0 && std::strchr("dDwWsSbBntrfaezZAhHvVlu", c) != nullptr;
}

// Escaped punctuation known to stand for itself.
bool isLiteralEscape(char c)
{
    return c != 0 && std::strchr("\\.[](){}*+?^$|/-#", c) != nullptr;
}

// Index just past the class that opens at i ('['); -1 when it does not close.
qsizetype skipClass(const QByteArray& p, qsizetype i)
{
    const qsizetype n = p.size();
    qsizetype j = i + 1;
    if (j < n && p[j] == '^')
        ++j;
    if (j < n && p[j] == ']')
        ++j;
    while (j < n) {
        const char c = p[j];
        if (c == '\\') {
            j += 2;
        }
        else if (c == '[' && j + 1 < n && (p[j + 1] == ':' || p[j + 1] == '.' || p[j + 1] == '=')) {
            const char kind = p[j + 1];
            qsizetype k = j + 2;
            while (k + 1 < n && !(p[k] == kind && p[k + 1] == ']'))
                ++k;
            if (k + 1 >= n)
                return -1;
            j = k + 2;
        }
        else if (c == ']') {
            return j + 1;
        }
        else {
            ++j;
        }
    }
    return -1;
}

// Index just past the group that opens at i ('('); -1 when it does not close
// or uses the "(?" forms, whose options may change how the rest reads.
qsizetype skipGroup(const QByteArray& p, qsizetype i)
{
    const qsizetype n = p.size();
    int depth = 0;
    qsizetype j = i;
    while (j < n) {
        const char c = p[j];
        if (c == '\\') {
            j += 2;
        }
        else if (c == '[') {
            j = skipClass(p, j);
            if (j < 0)
                return -1;
        }
        else if (c == '(') {
            if (j + 1 < n && p[j + 1] == '?')
                return -1;
            ++depth;
            ++j;
        }
        else if (c == ')') {
            ++j;
            if (--depth == 0)
                return j;
        }
        else {
            ++j;
        }
    }
    return -1;
}

// A character that excludes most ASCII bytes: a run is as selective as it
// has such characters. Bytes above ASCII do not count, as paths are mostly
// ASCII and sets that the locale decides keep all of them.
constexpr size_t kStrongSet = 40;

bool isStrong(const ByteSet& set)
{
    static const ByteSet ascii = ByteSet().set() >> 128;
    return (set & ascii).count() <= kStrongSet;
}

ByteSet byteRange(int from, int to)
{
    ByteSet set;
    for (int b = from; b <= to; ++b)
        set.set(size_t(b));
    return set;
}

ByteSet allBytes()
{
    return ByteSet().set();
}

// The bytes of a class escape (\d \w \s and their negations). Above ASCII
// the locale decides, so every such byte is kept.
ByteSet escapeClass(char c)
{
    ByteSet set = byteRange(128, 255);
    ByteSet ascii;
    switch (c | 0x20) {
    case 'd':
        ascii = byteRange('0', '9');
        break;
    case 'w':
        ascii = byteRange('0', '9') | byteRange('a', 'z') | byteRange('A', 'Z');
        ascii.set('_');
        break;
    default: // 's'
        ascii = byteRange('\t', '\r');
        ascii.set(' ');
        break;
    }
    if (c >= 'A' && c <= 'Z')
        ascii = ~ascii & byteRange(0, 127);
    return set | ascii;
}

// The control character a letter escape stands for; 0 when none.
char controlEscape(char c)
{
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'f':
        return '\f';
    case 'a':
        return '\a';
    case 'e':
        return '\x1b';
    default:
        return 0;
    }
}

// The bytes of the class between i ('[') and end (just past its ']').
// Every byte when the class holds anything not certain in every locale.
ByteSet classBytes(const QByteArray& p, qsizetype i, qsizetype end)
{
    qsizetype j = i + 1;
    const bool negated = j < end && p[j] == '^';
    if (negated)
        ++j;
    ByteSet set;
    bool first = true;
    const qsizetype close = end - 1;
    while (j < close) {
        char c = p[j];
        bool escaped = false;
        if (c == '[' && j + 1 < close && (p[j + 1] == ':' || p[j + 1] == '.' || p[j + 1] == '='))
            return allBytes();
        if (c == '\\') {
            const char d = j + 1 < close ? p[j + 1] : 0;
            if (d == 'd' || d == 'D' || d == 'w' || d == 'W' || d == 's' || d == 'S') {
                if (negated)
                    return allBytes();
                set |= escapeClass(d);
                j += 2;
                first = false;
                continue;
            }
            if (controlEscape(d))
                c = controlEscape(d);
            else if (isLiteralEscape(d))
                c = d;
            else
                return allBytes();
            escaped = true;
            ++j;
        }
        else if (c == ']' && !first) {
            return allBytes(); // not where the class was expected to close
        }
        first = false;
        if (uint8_t(c) >= 128)
            return allBytes();
        // A range between two plain ASCII characters; one from an escape
        // is left to the engine.
        if (j + 2 < close && p[j + 1] == '-' && escaped)
            return allBytes();
        if (j + 2 < close && p[j + 1] == '-' && p[j + 2] != '\\' && p[j + 2] != '[') {
            const char to = p[j + 2];
            if (uint8_t(to) >= 128 || to < c)
                return allBytes();
            set |= byteRange(uint8_t(c), uint8_t(to));
            j += 3;
            continue;
        }
        set.set(uint8_t(c));
        ++j;
    }
    if (negated)
        return ~set; // bytes above ASCII were never listed, so all stay in
    return set;
}

// Past a brace that opens no count: past its closing brace when only digits
// and commas lie between (a count this reading does not take, such as
// "{,3}"), else past the brace alone.
qsizetype skipCountLike(const QByteArray& p, qsizetype i)
{
    qsizetype j = i + 1;
    while (j < p.size() && ((p[j] >= '0' && p[j] <= '9') || p[j] == ','))
        ++j;
    return j < p.size() && p[j] == '}' ? j + 1 : i + 1;
}

} // namespace

int runStrength(const ByteRun& run)
{
    return int(std::count_if(run.begin(), run.end(), isStrong));
}

std::optional<std::vector<ByteRun>> requiredRuns(const QByteArray& p, int longest, int minStrong)
{
    std::vector<ByteRun> branches;
    ByteRun best, run;
    int bestStrength = 0;
    // The run closes: its strongest stretch of at most longest characters
    // may become the branch's.
    const auto close = [&] {
        for (size_t from = 0; from < run.size(); ++from) {
            if (!isStrong(run[from]))
                continue;
            size_t to = std::min(run.size(), from + size_t(longest));
            while (!isStrong(run[to - 1]))
                --to;
            ByteRun window(run.begin() + std::ptrdiff_t(from), run.begin() + std::ptrdiff_t(to));
            const int strength = runStrength(window);
            if (strength > bestStrength) {
                bestStrength = strength;
                best = std::move(window);
            }
        }
        run.clear();
    };
    const auto endBranch = [&] {
        close();
        if (bestStrength < minStrong)
            return false;
        branches.push_back(std::move(best));
        best.clear();
        bestStrength = 0;
        return true;
    };
    // The last atom, while it may still take a quantifier.
    std::optional<ByteSet> atom;
    bool quantified = false; // the last token was a quantifier
    // A run of a few hundred characters says nothing more than its start.
    const size_t kMostKept = 256;
    const auto add = [&](const ByteSet& set, int times) {
        for (int k = 0; k < times && run.size() < kMostKept; ++k)
            run.push_back(set);
    };

    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n;) {
        const char c = p[i];
        switch (c) {
        case '|':
            if (!endBranch())
                return std::nullopt;
            atom.reset();
            quantified = false;
            ++i;
            break;
        case '\\': {
            const char d = i + 1 < n ? p[i + 1] : 0;
            i += 2;
            if (isLiteralEscape(d)) {
                atom = ByteSet().set(uint8_t(d));
            }
            else if (d == 'd' || d == 'D' || d == 'w' || d == 'W' || d == 's' || d == 'S') {
                atom = escapeClass(d);
            }
            else if (controlEscape(d)) {
                atom = ByteSet().set(uint8_t(controlEscape(d)));
            }
            else if (isAsciiAlnum(d) && !isPlainLetterEscape(d)) {
                return std::nullopt;
            }
            else {
                // A test of where the text stands, or a character whose
                // meaning is not certain: the run ends here, harmlessly.
                close();
                atom.reset();
                quantified = false;
                break;
            }
            add(*atom, 1);
            quantified = false;
            break;
        }
        case '.':
            atom = allBytes();
            add(*atom, 1);
            quantified = false;
            ++i;
            break;
        case '^':
        case '$':
            close();
            atom.reset();
            quantified = false;
            ++i;
            break;
        case '[': {
            const qsizetype end = skipClass(p, i);
            if (end < 0)
                return std::nullopt;
            atom = classBytes(p, i, end);
            add(*atom, 1);
            quantified = false;
            i = end;
            break;
        }
        case '(':
            close();
            i = skipGroup(p, i);
            if (i < 0)
                return std::nullopt;
            atom.reset();
            quantified = false;
            break;
        case '*':
        case '?':
        case '+': {
            // After a quantifier, ? and + only make it lazy or possessive.
            const bool lazyOrPossessive = quantified;
            if (atom && !lazyOrPossessive) {
                // The character may be absent (* ?) or repeated (+): what
                // follows is next to its last copy, if any.
                if (!run.empty())
                    run.pop_back();
                if (c == '+')
                    add(*atom, 1);
                close();
                if (c == '+')
                    add(*atom, 1);
            }
            else if (!atom && !lazyOrPossessive) {
                close(); // on a group
            }
            atom.reset();
            quantified = true;
            ++i;
            break;
        }
        case '{': {
            qsizetype j = i + 1;
            long low = 0, high = -1;
            qsizetype digits = 0;
            while (j < n && p[j] >= '0' && p[j] <= '9') {
                low = std::min(low * 10 + (p[j] - '0'), 100000L);
                ++j;
                ++digits;
            }
            if (digits == 0) {
                // Not a count: a brace standing for itself, or a form this
                // reading does not know. Either way the atom before it may
                // be optional and the run ends.
                if (atom && !run.empty())
                    run.pop_back();
                close();
                atom.reset();
                quantified = false;
                i = skipCountLike(p, i);
                break;
            }
            high = low;
            if (j < n && p[j] == ',') {
                ++j;
                high = j < n && p[j] >= '0' && p[j] <= '9' ? 0 : LONG_MAX;
                while (j < n && p[j] >= '0' && p[j] <= '9') {
                    high = std::min(high * 10 + (p[j] - '0'), 100000L);
                    ++j;
                }
            }
            if (j >= n || p[j] != '}') {
                if (atom && !run.empty())
                    run.pop_back();
                close();
                atom.reset();
                quantified = false;
                i = skipCountLike(p, i);
                break;
            }
            if (atom) {
                if (!run.empty())
                    run.pop_back();
                const int times = int(std::min(low, long(kMostKept)));
                add(*atom, times);
                if (high != low) {
                    close();
                    add(*atom, times);
                }
            }
            else {
                close();
            }
            atom.reset();
            quantified = true;
            i = j + 1;
            break;
        }
        case ']':
        case '}':
            // Unpaired, it stands for itself; ending the run is safe
            // whatever it means.
            close();
            atom.reset();
            quantified = false;
            ++i;
            break;
        case ')':
            return std::nullopt;
        default:
            atom = ByteSet().set(uint8_t(c));
            add(*atom, 1);
            quantified = false;
            ++i;
            break;
        }
    }
    if (!endBranch())
        return std::nullopt;
    return branches;
}

bool RunFilter::add(const std::vector<ByteRun>& runs, int owner)
{
    // Where each run would go: after the last lane of the last word, or in a
    // new word.
    std::vector<std::pair<size_t, int>> places;
    size_t words = m_used.size();
    int used = words ? m_used.back() : 64;
    for (const ByteRun& run : runs) {
        const int length = int(run.size());
        if (length == 0 || length > 64)
            return false;
        if (used + length > 64) {
            ++words;
            used = 0;
        }
        places.push_back({ words - 1, used });
        used += length;
    }
    if (words > kMostWords)
        return false;
    for (size_t r = 0; r < runs.size(); ++r) {
        const auto [word, first] = places[r];
        if (word == m_used.size()) {
            m_used.push_back(0);
            m_start.push_back(0);
            m_final.push_back(0);
            m_masks.emplace_back();
            m_masks.back().fill(0);
            m_owner.resize(m_used.size() * 64, -1);
        }
        const ByteRun& run = runs[r];
        for (size_t k = 0; k < run.size(); ++k)
            for (int b = 0; b < 256; ++b)
                if (run[k].test(size_t(b)))
                    m_masks[word][size_t(b)] |= uint64_t(1) << (size_t(first) + k);
        m_start[word] |= uint64_t(1) << first;
        const int last = first + int(run.size()) - 1;
        m_final[word] |= uint64_t(1) << last;
        m_owner[word * 64 + size_t(last)] = owner;
        m_used[word] = last + 1;
    }
    return true;
}

std::optional<std::vector<QByteArray>> requiredLiterals(const QByteArray& p)
{
    std::vector<QByteArray> branches;
    QByteArray best, run;
    enum { None, Literal, Other, Quantifier } last = None;
    const auto flush = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    const auto endBranch = [&] {
        flush();
        if (best.isEmpty())
            return false;
        branches.push_back(best);
        best.clear();
        last = None;
        return true;
    };

    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n;) {
        const char c = p[i];
        switch (c) {
        case '|':
            if (!endBranch())
                return std::nullopt;
            ++i;
            break;
        case '\\': {
            const char d = i + 1 < n ? p[i + 1] : 0;
            if (isLiteralEscape(d)) {
                run += d;
                last = Literal;
            }
            else if (isAsciiAlnum(d) && !isPlainLetterEscape(d)) {
                return std::nullopt;
            }
            else {
                flush();
                last = Other;
            }
            i += 2;
            break;
        }
        case '.':
        case '^':
        case '$':
            flush();
            last = Other;
            ++i;
            break;
        case '[':
            flush();
            i = skipClass(p, i);
            if (i < 0)
                return std::nullopt;
            last = Other;
            break;
        case '(':
            flush();
            i = skipGroup(p, i);
            if (i < 0)
                return std::nullopt;
            last = Other;
            break;
        case '*':
        case '?':
        case '+':
            if (last == None)
                return std::nullopt;
            if (last == Literal) {
                // The character may be absent (* ?) or repeated (+): the run
                // ends here, without it unless it is required.
                if (c != '+')
                    run.chop(1);
                flush();
            }
            // After a quantifier, ? and + only make it lazy or possessive.
            last = Quantifier;
            ++i;
            break;
        case '{': {
            qsizetype j = i + 1;
            qsizetype digits = 0;
            long low = 0;
            while (j < n && p[j] >= '0' && p[j] <= '9') {
                low = std::min(low * 10 + (p[j] - '0'), 100000L);
                ++j;
                ++digits;
            }
            if (digits == 0 || last == None)
                return std::nullopt;
            if (j < n && p[j] == ',') {
                ++j;
                while (j < n && p[j] >= '0' && p[j] <= '9')
                    ++j;
            }
            if (j >= n || p[j] != '}')
                return std::nullopt;
            if (last == Literal) {
                if (low == 0)
                    run.chop(1);
                flush();
            }
            last = Quantifier;
            i = j + 1;
            break;
        }
        case ')':
        case ']':
        case '}':
            return std::nullopt;
        default:
            run += c;
            last = Literal;
            ++i;
            break;
        }
    }
    if (!endBranch())
        return std::nullopt;
    return branches;
}
