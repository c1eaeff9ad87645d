#include "qorparse/match/AhoCorasick.h"

#include <algorithm>
#include <numeric>

namespace {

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

AhoCorasick::AhoCorasick(const std::vector<std::u16string_view>& patterns)
{
    m_patternLength.resize(patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i)
        m_patternLength[i] = int(patterns[i].size());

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

    m_nodes.reserve(units);
    m_unit.reserve(units);
    m_nodes.emplace_back();
    m_unit.push_back(0);
    struct Run {
        int node, lo, hi;
    };
    std::vector<Run> level { { 0, 0, int(order.size()) } }, next;
    for (size_t depth = 0; !level.empty(); ++depth) {
        next.clear();
        for (const Run& r : level) {
            int i = r.lo;
            // A pattern equal to the node's prefix sorts before its extensions.
            for (; i < r.hi && length(i) == depth; ++i)
                if (m_nodes[size_t(r.node)].out == 0) {
                    m_nodes[size_t(r.node)].out = r.node;
                    m_terminal.emplace_back(r.node, order[size_t(i)]);
                }
            m_nodes[size_t(r.node)].firstChild = int(m_nodes.size());
            while (i < r.hi) {
                const char16_t c = unitAt(i, depth);
                int j = i + 1;
                while (j < r.hi && unitAt(j, depth) == c)
                    ++j;
                next.push_back({ int(m_nodes.size()), i, j });
                m_nodes.emplace_back();
                m_unit.push_back(c);
                i = j;
            }
        }
        std::swap(level, next);
    }

    for (int w = m_nodes[0].firstChild; w < childEnd(0); ++w)
        if (m_unit[size_t(w)] < 256)
            m_rootTable[m_unit[size_t(w)]] = w;

    // Fail links and the nearest pattern ends; in breadth-first numbering a node's fail target
    // is always done before the node.
    for (size_t u = 0; u < m_nodes.size(); ++u) {
        const Node nu = m_nodes[u];
        for (int w = nu.firstChild, end = childEnd(int(u)); w < end; ++w) {
            int f = 0;
            if (u != 0) {
                const char16_t c = m_unit[size_t(w)];
                for (int s = nu.fail;;) {
                    const int to = s == 0 && c < 256 ? m_rootTable[c] : child(s, c);
                    if (to > 0) {
                        f = to;
                        break;
                    }
                    if (s == 0)
                        break;
                    s = m_nodes[size_t(s)].fail;
                }
            }
            m_nodes[size_t(w)].fail = f;
            if (m_nodes[size_t(w)].out != w)
                m_nodes[size_t(w)].out = m_nodes[size_t(f)].out;
        }
    }
}

int AhoCorasick::child(int node, char16_t c) const
{
    const Node& n = m_nodes[size_t(node)];
    const auto first = m_unit.begin() + n.firstChild;
    const auto last = m_unit.begin() + childEnd(node);
    const auto it = std::lower_bound(first, last, c);
    return it != last && *it == c ? int(it - m_unit.begin()) : 0;
}
