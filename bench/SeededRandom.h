#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// A small deterministic generator (SplitMix64). The standard distributions
// differ between library implementations; this one gives the same data set
// for the same seed on every machine.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); 0 when n <= 0.
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return double(next() >> 11) * (1.0 / 9007199254740992.0) < p; }

    template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(below(int(v.size())))]; }

    template <class T> void shuffle(std::vector<T>& v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[size_t(below(int(i)))]);
    }

    // Lower-case letters and digits, starting with a letter: names no
    // real program uses, so base lines built from them hit only on purpose.
    QString token(int minLen, int maxLen)
    {
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
        static const char kAll[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        const int len = between(minLen, maxLen);
        QString out;
        out.reserve(len);
        out += QLatin1Char(kLetters[below(26)]);
        for (int i = 1; i < len; ++i)
            out += QLatin1Char(kAll[below(36)]);
        return out;
    }

    QString hex(int digits)
    {
        static const char kHex[] = "0123456789abcdef";
        QString out;
        out.reserve(digits);
        for (int i = 0; i < digits; ++i)
            out += QLatin1Char(kHex[below(16)]);
        return out;
    }

private:
    std::uint64_t m_state;
};
