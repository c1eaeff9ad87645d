#include "qorparse/match/AhoCorasick.h"

#include <algorithm>
#include <numeric>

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
    // Equal patterns sort by id, so the first of them is the one a node keeps.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = patterns[size_t(a)].compare(patterns[size_t(b)]);
        return c < 0 || (c == 0 && a < b);
    });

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
                if (m_nodes[size_t(r.node)].pattern < 0)
                    m_nodes[size_t(r.node)].pattern = order[size_t(i)];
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

    // Fail and output links; in breadth-first numbering a node's fail target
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
            m_nodes[size_t(w)].output = m_nodes[size_t(f)].pattern >= 0 ? f : m_nodes[size_t(f)].output;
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
