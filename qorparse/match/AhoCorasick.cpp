#include "qorparse/match/AhoCorasick.h"

#include "common/ImageReader.h"
#include "common/ImageWriter.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>

namespace {

// How far ahead the builds fetch what a later step will read at random.
constexpr size_t kAhead = 16;

// Sorts the ids by their patterns, equal patterns by id, so the first of
// them is the one a node keeps. Four units at a time: each round packs the
// next four units of every pattern still tied into a key and sorts the keys
// in place, so a pattern's text is read once per round instead of at every
// comparison, which keeps large bases out of the cache misses that made
// sorting grow faster than the base.
void sortPatterns(const std::vector<std::u16string_view>& patterns, std::vector<int>& order)
{
    struct Item {
        uint64_t key;
        uint32_t window; // units of the pattern in this round's four
        int id;
    };
    std::vector<Item> items(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        items[k].id = order[k];
    struct Range {
        size_t lo, hi, depth;
    };
    std::vector<Range> pending { { 0, items.size(), 0 } };
    while (!pending.empty()) {
        const Range r = pending.back();
        pending.pop_back();
        for (size_t k = r.lo; k < r.hi; ++k) {
            // The patterns of a tied range lie anywhere in memory: fetch
            // ahead, so the misses overlap instead of queueing.
            if (k + kAhead < r.hi)
                __builtin_prefetch(patterns[size_t(items[k + kAhead].id)].data() + r.depth);
            const std::u16string_view p = patterns[size_t(items[k].id)];
            uint64_t key = 0;
            uint32_t w = 0;
            for (; w < 4 && r.depth + w < p.size(); ++w)
                key |= uint64_t(p[r.depth + w]) << (48 - 16 * w);
            items[k].key = key;
            items[k].window = w;
        }
        // A pattern that ends inside the four sorts before one that goes on.
        std::sort(items.begin() + std::ptrdiff_t(r.lo), items.begin() + std::ptrdiff_t(r.hi),
            [](const Item& a, const Item& b) {
                if (a.key != b.key)
                    return a.key < b.key;
                if (a.window != b.window)
                    return a.window < b.window;
                return a.id < b.id;
            });
        for (size_t k = r.lo; k < r.hi;) {
            size_t e = k + 1;
            while (e < r.hi && items[e].key == items[k].key && items[e].window == items[k].window)
                ++e;
            if (e - k > 1 && items[k].window == 4)
                pending.push_back({ k, e, r.depth + 4 });
            k = e;
        }
    }
    for (size_t k = 0; k < items.size(); ++k)
        order[k] = items[k].id;
}

} // namespace

AhoCorasick::AhoCorasick(const std::vector<std::u16string_view>& patterns, std::vector<int>* reportedAs)
{
    if (reportedAs)
        reportedAs->assign(patterns.size(), -1);
    std::vector<int>& patternLength = m_patternLength.edit();
    patternLength.resize(patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i)
        patternLength[i] = int(patterns[i].size());

    // The trie is built level by level from the sorted patterns: the patterns
    // below a node are a run of the sorted list, and its children are the
    // distinct units at the next position of that run, in order.
    std::vector<int> order;
    order.reserve(patterns.size());
    size_t units = 1;
    for (size_t i = 0; i < patterns.size(); ++i)
        if (!patterns[i].empty()) {
            order.push_back(int(i));
            units += patterns[i].size();
        }
    sortPatterns(patterns, order);

    // The patterns copied out in sorted order: each level of the build then
    // reads one buffer front to back instead of jumping between strings.
    std::u16string sorted;
    sorted.reserve(units);
    std::vector<size_t> from(order.size() + 1);
    for (size_t k = 0; k < order.size(); ++k) {
        from[k] = sorted.size();
        sorted.append(patterns[size_t(order[k])]);
    }
    from[order.size()] = sorted.size();
    auto length = [&](int k) { return from[size_t(k) + 1] - from[size_t(k)]; };
    auto unitAt = [&](int k, size_t depth) { return sorted[from[size_t(k)] + depth]; };

    // One node per unit that a pattern does not share with the one sorted
    // before it: the arrays are made at their size once.
    size_t count = 1;
    for (size_t k = 0; k < order.size(); ++k) {
        size_t shared = 0;
        if (k > 0) {
            const size_t most = std::min(length(int(k) - 1), length(int(k)));
            while (shared < most && unitAt(int(k) - 1, shared) == unitAt(int(k), shared))
                ++shared;
        }
        count += length(int(k)) - shared;
    }
    if (count > kFail)
        throw std::length_error("pattern automaton too large");
    std::vector<Node>& nodes = m_nodes.edit();
    std::vector<char16_t>& unit = m_unit.edit();
    std::vector<Terminal>& terminal = m_terminal.edit();
    nodes.resize(count + 1);
    unit.resize(count + 1);

    struct Run {
        int node, lo, hi;
    };
    int made = 1;
    std::vector<Run> level { { 0, 0, int(order.size()) } }, next;
    for (size_t depth = 0; !level.empty(); ++depth) {
        next.clear();
        for (const Run& r : level) {
            int i = r.lo;
            // A pattern equal to the node's prefix sorts before its extensions.
            if (i < r.hi && length(i) == depth) {
                const int first = order[size_t(i)];
                nodes[size_t(r.node)].link = kEnds;
                terminal.push_back({ r.node, first });
                for (; i < r.hi && length(i) == depth; ++i)
                    if (reportedAs)
                        (*reportedAs)[size_t(order[size_t(i)])] = first;
            }
            nodes[size_t(r.node)].firstChild = made;
            while (i < r.hi) {
                const char16_t c = unitAt(i, depth);
                int j = i + 1;
                while (j < r.hi && unitAt(j, depth) == c)
                    ++j;
                next.push_back({ made, i, j });
                unit[size_t(made++)] = c;
                i = j;
            }
        }
        std::swap(level, next);
    }
    nodes[count].firstChild = int(count);

    for (int w = m_nodes[0].firstChild; w < m_nodes[1].firstChild; ++w)
        if (m_unit[size_t(w)] < 256)
            m_rootTable[m_unit[size_t(w)]] = w;

    // Fail links; in breadth-first numbering a node's fail target is always
    // done before the node.
    for (size_t u = 0; u < count; ++u) {
        // What a later node will search is fetched ahead: its parent's fail
        // node, then that node's children. Fail links of nodes not yet done
        // read as the root, which costs nothing.
        if (u + 2 * kAhead < count)
            __builtin_prefetch(&m_nodes[size_t(fail(int(u + 2 * kAhead)))]);
        if (u + kAhead < count)
            __builtin_prefetch(&m_unit[size_t(m_nodes[size_t(fail(int(u + kAhead)))].firstChild)]);
        const int parentFail = fail(int(u));
        for (int w = m_nodes[u].firstChild, end = m_nodes[u + 1].firstChild; w < end; ++w) {
            int f = 0;
            if (u != 0) {
                const char16_t c = m_unit[size_t(w)];
                for (int s = parentFail;;) {
                    const int to = s == 0 && c < 256 ? m_rootTable[c] : child(s, c);
                    if (to > 0) {
                        f = to;
                        break;
                    }
                    if (s == 0)
                        break;
                    s = fail(s);
                }
            }
            uint32_t& link = nodes[size_t(w)].link;
            link |= uint32_t(f);
            if (m_nodes[size_t(f)].link & (kEnds | kEndsBelow))
                link |= kEndsBelow;
        }
    }
    buildDense();
}

void AhoCorasick::buildDense()
{
    std::fill(std::begin(m_class), std::end(m_class), kNoClass);
    const int count = int(m_nodes.size()) - 1;
    m_denseNodes = std::min(count, kMostDense);
    if (m_denseNodes <= 0) {
        m_denseNodes = 0;
        return;
    }
    // The alphabet: the ASCII units on the edges out of the dense nodes, the
    // most frequent first; a unit left out takes the ordinary way.
    int seen[128] = {};
    for (int w = 1; w < m_nodes[size_t(m_denseNodes)].firstChild; ++w)
        if (m_unit[size_t(w)] < 128)
            ++seen[m_unit[size_t(w)]];
    int units[128];
    std::iota(std::begin(units), std::end(units), 0);
    std::stable_sort(std::begin(units), std::end(units), [&](int a, int b) { return seen[a] > seen[b]; });
    int classes = 0;
    for (; classes < kClasses && seen[units[classes]] > 0; ++classes)
        m_class[units[classes]] = uint8_t(classes);
    for (int c = 0; c < 128; ++c)
        if (seen[c] == 0)
            m_class[c] = kAbsent;
    std::vector<uint32_t>& dense = m_dense.edit();
    dense.assign(size_t(m_denseNodes) * kClasses, 0);
    // Breadth first, a node's fail node is filled before the node.
    for (int u = 0; u < m_denseNodes; ++u)
        for (int k = 0; k < classes; ++k) {
            const auto c = char16_t(units[k]);
            const int to = u == 0 ? m_rootTable[c] : child(u, c);
            uint32_t& cell = dense[size_t(u) * kClasses + size_t(k)];
            if (to > 0 || u == 0)
                cell = uint32_t(to) | ((m_nodes[size_t(to)].link & (kEnds | kEndsBelow)) ? kDenseReports : 0);
            else
                cell = dense[size_t(fail(u)) * kClasses + size_t(k)];
        }
}

void AhoCorasick::saveImage(ImageWriter& out) const
{
    out.put(m_nodes);
    out.put(m_unit);
    out.put(m_patternLength);
    out.put(m_terminal);
    out.put(m_rootTable, 256);
    out.put(m_class, 128);
    out.putU64(uint64_t(m_denseNodes));
    out.put(m_dense);
}

bool AhoCorasick::loadImage(ImageReader& in, std::size_t patterns)
{
    AhoCorasick a;
    in.take(a.m_nodes);
    in.take(a.m_unit);
    in.take(a.m_patternLength);
    in.take(a.m_terminal);
    in.take(a.m_rootTable, 256);
    in.take(a.m_class, 128);
    a.m_denseNodes = int(std::min<uint64_t>(in.takeU64(), uint64_t(INT_MAX)));
    in.take(a.m_dense);
    // Every link inside the automaton and every child range in order: a scan
    // can then read nothing outside the image.
    const size_t n = a.m_nodes.size();
    bool sound = in.ok() && a.m_patternLength.size() == patterns && (n == 0 || a.m_unit.size() == n);
    if (sound && n > 0) {
        const auto count = int(n - 1);
        // A fail link leads to a shallower node, so to a smaller number:
        // following them always ends at the root.
        sound = a.m_nodes[n - 1].firstChild == count;
        size_t ending = 0;
        for (size_t u = 0; sound && u + 1 < n; ++u) {
            const Node& node = a.m_nodes[u];
            sound = node.firstChild > int(u) && node.firstChild <= a.m_nodes[u + 1].firstChild
                && (node.link & kFail) < std::max<uint32_t>(1, uint32_t(u));
            ending += (node.link & kEnds) ? 1 : 0;
        }
        // One pattern for each node that ends one, and only for those.
        sound = sound && ending == a.m_terminal.size();
        int last = -1;
        for (size_t t = 0; sound && t < a.m_terminal.size(); ++t) {
            const Terminal& e = a.m_terminal[t];
            sound = e.node > last && e.node < count && (a.m_nodes[size_t(e.node)].link & kEnds) && e.pattern >= 0
                && size_t(e.pattern) < patterns;
            last = e.node;
        }
        for (int i = 0; sound && i < 256; ++i)
            sound = a.m_rootTable[i] >= 0 && a.m_rootTable[i] < count;
        for (int i = 0; sound && i < 128; ++i)
            sound = a.m_class[i] < kClasses || a.m_class[i] == kNoClass || a.m_class[i] == kAbsent;
        sound = sound && a.m_denseNodes <= count && a.m_dense.size() == size_t(a.m_denseNodes) * kClasses;
        for (size_t i = 0; sound && i < a.m_dense.size(); ++i) {
            const uint32_t to = a.m_dense[i] & ~kDenseReports;
            sound = to < uint32_t(count)
                && bool(a.m_dense[i] & kDenseReports) == bool(a.m_nodes[to].link & (kEnds | kEndsBelow));
        }
    }
    if (!sound) {
        in.fail();
        return false;
    }
    *this = std::move(a);
    return true;
}
