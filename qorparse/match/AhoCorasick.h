#pragma once

#include "common/ArrayStore.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ImageReader;
class ImageWriter;

// A multi-pattern automaton: one pass over a text reports every occurrence of
// every pattern, in the order of their end positions. Patterns are UTF-16
// code units; byte texts are fed through the same alphabet (one byte, one
// unit). Built once, then read only.
class AhoCorasick {
public:
    AhoCorasick() = default;
    // Pattern i is reported as id i; of equal patterns only the first is
    // reported, and empty ones never. The views need not outlive the build.
    // reportedAs, when given, receives for each pattern the id it is
    // reported as (-1 for an empty one).
    explicit AhoCorasick(const std::vector<std::u16string_view>& patterns, std::vector<int>* reportedAs = nullptr);
    explicit AhoCorasick(const std::vector<std::u16string>& patterns)
        : AhoCorasick(std::vector<std::u16string_view>(patterns.begin(), patterns.end()))
    {
    }

    // The automaton written to a compiled index image, and read back from
    // one as views of it (the image must stay mapped). False, and nothing
    // kept, when the image does not hold a sound automaton of that many
    // patterns.
    void saveImage(ImageWriter& out) const;
    bool loadImage(ImageReader& in, std::size_t patterns);

    bool isEmpty() const { return m_patternLength.empty(); }
    int patternLength(int id) const { return m_patternLength[size_t(id)]; }

    // Calls onMatch(id, start) for each occurrence, start being the index of
    // its first unit in text.
    template <class Unit, class F> void scan(const Unit* text, std::size_t n, F&& onMatch) const
    {
        scanFrom(0, text, 0, n, std::forward<F>(onMatch));
    }
    // The same over text[from, n), starting where an earlier scan of the
    // units before from ended (0 for none); starts are still indexes in
    // text. Returns the state to go on from.
    template <class Unit, class F>
    int scanFrom(int state, const Unit* text, std::size_t from, std::size_t n, F&& onMatch) const
    {
        if (m_nodes.empty())
            return 0;
        const Node* const nodes = m_nodes.data();
        const uint32_t* const dense = m_dense.data();
        const int denseNodes = m_denseNodes;
        for (std::size_t i = from; i < n; ++i) {
            const auto c = char16_t(static_cast<std::make_unsigned_t<Unit>>(text[i]));
            bool reports;
            const uint8_t unitClass = c < 128 ? m_class[c] : kNoClass;
            if (state < denseNodes && unitClass < kClasses) {
                // The common step: one look-up, which also says whether
                // anything ends there.
                const uint32_t to = dense[size_t(state) * kClasses + unitClass];
                state = int(to & kFail);
                reports = to & kDenseReports;
            }
            else {
                state = next(state, c);
                reports = nodes[size_t(state)].link & (kEnds | kEndsBelow);
            }
            if (!reports)
                continue;
            // The node and the nodes of its fail chain that end a pattern.
            for (int v = state; v > 0; v = fail(v)) {
                const uint32_t link = nodes[size_t(v)].link;
                if (link & kEnds) {
                    const int id = patternAt(v);
                    onMatch(id, std::ptrdiff_t(i) + 1 - m_patternLength[size_t(id)]);
                }
                if (!(link & kEndsBelow))
                    break;
            }
        }
        return state;
    }

private:
    // Nodes are numbered breadth first, so the children of a node are a run
    // of consecutive nodes, ending where the next node's children begin (a
    // last node closes the array). Eight bytes a node: a base of 200,000
    // lines makes two million of them.
    struct Node {
        int firstChild = 0;
        uint32_t link = 0; // the fail node, and the two flags below
    };
    static constexpr uint32_t kEnds = 1u << 31; // a pattern ends at the node
    static constexpr uint32_t kEndsBelow = 1u << 30; // a pattern ends on its fail chain
    static constexpr uint32_t kFail = kEndsBelow - 1;
    int fail(int node) const { return int(m_nodes[size_t(node)].link & kFail); }
    // The pattern ending at a node; only the few such nodes carry one.
    int patternAt(int node) const
    {
        const auto it = std::lower_bound(
            m_terminal.begin(), m_terminal.end(), node, [](const Terminal& t, int n) { return t.node < n; });
        return it->pattern;
    }
    int child(int node, char16_t c) const
    {
        const auto firstChild = size_t(m_nodes[size_t(node)].firstChild);
        // The child found is read next (whether a pattern ends there, then
        // its own children): fetching the run of child nodes while the units
        // are searched overlaps the two cache misses of a deep step.
        __builtin_prefetch(m_nodes.data() + firstChild);
        const char16_t* const first = m_unit.data() + firstChild;
        const char16_t* const last = m_unit.data() + m_nodes[size_t(node) + 1].firstChild;
        // Branch-free halving: which half holds the unit is as good as
        // random, so a branch on it mispredicts about every other step.
        std::size_t n = std::size_t(last - first);
        if (n == 0)
            return 0;
        const char16_t* at = first;
        while (n > 1) {
            const std::size_t half = n / 2;
            at = at[half] <= c ? at + half : at;
            n -= half;
        }
        return *at == c ? int(at - m_unit.data()) : 0;
    }
    int next(int state, char16_t c) const
    {
        const uint8_t unitClass = c < 128 ? m_class[c] : kNoClass;
        for (;;) {
            if (state < m_denseNodes && unitClass != kNoClass)
                return unitClass == kAbsent ? 0 : int(m_dense[size_t(state) * kClasses + unitClass] & kFail);
            const int to = state == 0 && c < 256 ? m_rootTable[c] : child(state, c);
            if (to > 0)
                return to;
            if (state == 0)
                return 0;
            state = fail(state);
        }
    }

    ArrayStore<Node> m_nodes; // and the closing node
    ArrayStore<char16_t> m_unit; // the unit on the edge into each node
    ArrayStore<int> m_patternLength;
    struct Terminal {
        int node, pattern;
    };
    ArrayStore<Terminal> m_terminal; // by node
    int m_rootTable[256] = {};
    // The shallow nodes, where a scan spends most of its steps, move on any
    // common unit with one look-up: their whole transition, fail links
    // already followed, over a small alphabet of the units that leave them.
    static constexpr int kClasses = 64;
    static constexpr uint8_t kNoClass = 0xFF;
    // A unit on no edge out of a shallow node: from any of them it leads
    // back to the root, since their fail chains hold only shallow nodes.
    static constexpr uint8_t kAbsent = 0xFE;
    // Set on a dense target that ends a pattern, or has one on its fail chain.
    static constexpr uint32_t kDenseReports = 1u << 31;
    static constexpr int kMostDense = 1024;
    void buildDense();
    uint8_t m_class[128] = {}; // an ASCII unit's class, kAbsent or kNoClass; unused without dense nodes
    int m_denseNodes = 0;
    ArrayStore<uint32_t> m_dense; // kClasses targets per node below m_denseNodes, with kDenseReports
};
