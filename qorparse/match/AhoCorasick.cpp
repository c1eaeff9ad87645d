#include "qorparse/match/AhoCorasick.h"

#include <algorithm>
#include <numeric>

AhoCorasick::AhoCorasick(const std::vector<std::u16string>& patterns)
{
    m_patternLength.resize(patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i)
        m_patternLength[i] = int(patterns[i].size());

    // Inserting the patterns in sorted order means a node's new child always
    // sorts after its existing children: the trie is built without searching,
    // and each node's edges come out sorted.
    std::vector<int> order(patterns.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return patterns[size_t(a)] < patterns[size_t(b)]; });

    std::vector<int> lastChild(1, -1), nextSibling(1, -1), firstChild(1, -1);
    std::vector<char16_t> unit(1, 0);
    std::vector<int> patternAt(1, -1);
    for (int id : order) {
        int v = 0;
        for (char16_t c : patterns[size_t(id)]) {
            const int last = lastChild[size_t(v)];
            if (last >= 0 && unit[size_t(last)] == c) {
                v = last;
                continue;
            }
            const int w = int(unit.size());
            unit.push_back(c);
            lastChild.push_back(-1);
            firstChild.push_back(-1);
            nextSibling.push_back(-1);
            patternAt.push_back(-1);
            if (last >= 0)
                nextSibling[size_t(last)] = w;
            else
                firstChild[size_t(v)] = w;
            lastChild[size_t(v)] = w;
            v = w;
        }
        if (!patterns[size_t(id)].empty() && patternAt[size_t(v)] < 0)
            patternAt[size_t(v)] = id;
    }

    const size_t count = unit.size();
    m_nodes.resize(count);
    m_edgeChar.reserve(count);
    m_edgeTarget.reserve(count);
    for (size_t v = 0; v < count; ++v) {
        m_nodes[v].pattern = patternAt[v];
        m_nodes[v].firstEdge = int(m_edgeChar.size());
        for (int w = firstChild[v]; w >= 0; w = nextSibling[size_t(w)]) {
            m_edgeChar.push_back(unit[size_t(w)]);
            m_edgeTarget.push_back(w);
        }
        m_nodes[v].edgeCount = int(m_edgeChar.size()) - m_nodes[v].firstEdge;
    }
    for (int e = m_nodes[0].firstEdge; e < m_nodes[0].firstEdge + m_nodes[0].edgeCount; ++e)
        if (m_edgeChar[size_t(e)] < 256)
            m_rootTable[m_edgeChar[size_t(e)]] = m_edgeTarget[size_t(e)];

    // Fail and output links, breadth first.
    std::vector<int> queue;
    queue.reserve(count);
    queue.push_back(0);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int u = queue[head];
        const Node& nu = m_nodes[size_t(u)];
        for (int e = nu.firstEdge; e < nu.firstEdge + nu.edgeCount; ++e) {
            const int w = m_edgeTarget[size_t(e)];
            const char16_t c = m_edgeChar[size_t(e)];
            int f = 0;
            if (u != 0) {
                int s = m_nodes[size_t(u)].fail;
                for (;;) {
                    const int to = child(s, c);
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
            queue.push_back(w);
        }
    }
}

int AhoCorasick::child(int node, char16_t c) const
{
    const Node& n = m_nodes[size_t(node)];
    const auto first = m_edgeChar.begin() + n.firstEdge;
    const auto last = first + n.edgeCount;
    const auto it = std::lower_bound(first, last, c);
    return it != last && *it == c ? m_edgeTarget[size_t(it - m_edgeChar.begin())] : 0;
}
