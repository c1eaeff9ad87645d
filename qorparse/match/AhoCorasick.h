#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A multi-pattern automaton: one pass over a text reports every occurrence of
// every pattern, in the order of their end positions. Patterns are UTF-16
// code units; byte texts are fed through the same alphabet (one byte, one
// unit). Built once, then read only.
class AhoCorasick {
public:
    AhoCorasick() = default;
    // Pattern i is reported as id i; of equal patterns only the first is
    // reported, and empty ones never. The views need not outlive the build.
    explicit AhoCorasick(const std::vector<std::u16string_view>& patterns);
    explicit AhoCorasick(const std::vector<std::u16string>& patterns)
        : AhoCorasick(std::vector<std::u16string_view>(patterns.begin(), patterns.end()))
    {
    }

    bool isEmpty() const { return m_patternLength.empty(); }
    int patternLength(int id) const { return m_patternLength[size_t(id)]; }

    // Calls onMatch(id, start) for each occurrence, start being the index of
    // its first unit in text.
    template <class Unit, class F> void scan(const Unit* text, std::size_t n, F&& onMatch) const
    {
        if (m_nodes.empty())
            return;
        int state = 0;
        for (std::size_t i = 0; i < n; ++i) {
            state = next(state, char16_t(static_cast<std::make_unsigned_t<Unit>>(text[i])));
            for (int v = m_nodes[size_t(state)].pattern >= 0 ? state : m_nodes[size_t(state)].output; v > 0;
                 v = m_nodes[size_t(v)].output) {
                const int id = m_nodes[size_t(v)].pattern;
                onMatch(id, std::ptrdiff_t(i) + 1 - m_patternLength[size_t(id)]);
            }
        }
    }

private:
    // Nodes are numbered breadth first, so the children of a node are a run
    // of consecutive nodes, ending where the next node's children begin.
    struct Node {
        int firstChild = 0;
        int fail = 0;
        int output = 0; // nearest node on the fail chain that ends a pattern; 0 = none
        int pattern = -1; // the pattern ending here
    };
    int child(int node, char16_t c) const;
    int childEnd(int node) const
    {
        return size_t(node) + 1 < m_nodes.size() ? m_nodes[size_t(node) + 1].firstChild : int(m_nodes.size());
    }
    int next(int state, char16_t c) const
    {
        for (;;) {
            const int to = state == 0 && c < 256 ? m_rootTable[c] : child(state, c);
            if (to > 0)
                return to;
            if (state == 0)
                return 0;
            state = m_nodes[size_t(state)].fail;
        }
    }

    std::vector<Node> m_nodes;
    std::vector<char16_t> m_unit; // the unit on the edge into each node
    std::vector<int> m_patternLength;
    int m_rootTable[256] = {};
};
