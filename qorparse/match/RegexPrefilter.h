#pragma once

#include <QByteArray>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

// Literals one of which every match of a pattern must contain, so that the
// pattern is only run on texts holding one of them. The pattern is read as
// the code-page bytes the regular expression engine compiles, and only the
// plainest constructs are trusted: literal characters, escaped punctuation,
// classes, groups and quantifiers (which only cut runs short), and
// alternation at the top level (one literal per branch). Anything else (inline
// options, escapes with arguments, back references, odd braces) gives no
// literal, and the pattern is run on every text. Call only for patterns that
// compiled.
std::optional<std::vector<QByteArray>> requiredLiterals(const QByteArray& pattern);

// The bytes that may stand at one character of a run.
using ByteSet = std::bitset<256>;
using ByteRun = std::vector<ByteSet>;

// For a pattern with no literal worth searching for: one run of consecutive
// characters per top-level branch, each character from a set of bytes, that
// every match of that branch contains ("\\[a-f0-9]{32}" gives a backslash
// and 32 hexadecimal digits). Each run is the most selective stretch of at
// most longest characters. Classes are read only where their bytes are
// certain; a class that depends on the locale, a byte above ASCII or
// anything unusual stands for every byte, which only makes the run weaker.
// No runs when a branch has none that excludes at least minStrong bytes
// from minStrong of its characters, or the pattern uses a construct that may
// change how the rest reads ("(?" forms, escapes with arguments).
std::optional<std::vector<ByteRun>> requiredRuns(const QByteArray& pattern, int longest, int minStrong);

// How many characters of the run exclude most bytes: the run's selectivity.
int runStrength(const ByteRun& run);

// Many runs searched for in one pass over a text, one bit per character of
// each run (the shift-and method); a few machine words hold them all.
class RunFilter {
public:
    // The runs of one owner; false, and nothing added, when they do not fit.
    bool add(const std::vector<ByteRun>& runs, int owner);
    bool isEmpty() const { return m_used.empty(); }

    static constexpr std::size_t kMostWords = 4;
    // Where a search stands after the units read so far: searching a text
    // in two pieces, the second going on from the first, finds what one
    // search of the whole finds.
    struct Progress {
        uint64_t state[kMostWords] = {};
        uint64_t found[kMostWords] = {};
    };

    // Calls onOwner once for each owner one of whose runs the text holds.
    template <class F> void scan(const char* text, std::size_t n, F&& onOwner) const
    {
        scan(
            text, n, [](char c) { return c; }, onOwner);
    }
    // The same over a text of other units, each read as the byte toByte gives.
    template <class Unit, class ToByte, class F>
    void scan(const Unit* text, std::size_t n, ToByte&& toByte, F&& onOwner) const
    {
        Progress p;
        scanFrom(p, text, 0, n, toByte);
        owners(p, onOwner);
    }
    // Reads text[from, n) on from where p stands.
    template <class Unit, class ToByte>
    void scanFrom(Progress& p, const Unit* text, std::size_t from, std::size_t n, ToByte&& toByte) const
    {
        const std::size_t words = m_used.size();
        for (std::size_t i = from; i < n; ++i) {
            const auto c = uint8_t(toByte(text[i]));
            for (std::size_t w = 0; w < words; ++w) {
                p.state[w] = ((p.state[w] << 1) | m_start[w]) & m_masks[w][c];
                p.found[w] |= p.state[w] & m_final[w];
            }
        }
    }
    // Calls onOwner once for each owner one of whose runs the text read holds.
    template <class F> void owners(const Progress& p, F&& onOwner) const
    {
        for (std::size_t w = 0; w < m_used.size(); ++w)
            for (uint64_t bits = p.found[w]; bits; bits &= bits - 1)
                onOwner(m_owner[w * 64 + std::size_t(__builtin_ctzll(bits))]);
    }

private:
    std::vector<std::array<uint64_t, 256>> m_masks; // per word: the characters a byte may be
    std::vector<uint64_t> m_start, m_final; // per word: first and last characters of its runs
    std::vector<int> m_used; // per word: bits taken
    std::vector<int> m_owner; // per bit that ends a run
};
