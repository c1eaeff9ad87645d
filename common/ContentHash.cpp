/*
 * Folds the bytes into 64 bits: 32-byte blocks feed four independent lanes, which are merged with
 * the length, then leftover words and single bytes are mixed in before a final scramble.
 */
#include "common/ContentHash.h"

#include <cstring>

namespace {

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kP3 = 0x165667B19E3779F9ULL;

inline uint64_t rotl(uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

inline uint64_t round(uint64_t acc, uint64_t w)
{
    return rotl(acc + w * kP2, 31) * kP1;
}

inline uint64_t avalanche(uint64_t h)
{
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}

} // namespace

uint64_t contentHash(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const size_t n = size_t(bytes.size());
    uint64_t lane[4] = { kP1 + kP2, kP2, 0, 0 - kP1 };
    size_t i = 0;
    // With 45 bytes this loop takes 0 to 31, the next takes one word, 32 to 39, and the last takes
    // the remaining five.
    for (; i + 32 <= n; i += 32) {
        uint64_t w[4];
        // Copied because p may not be aligned for 64-bit reads.
        memcpy(w, p + i, sizeof w);
        for (int k = 0; k < 4; ++k)
            lane[k] = round(lane[k], w[k]);
    }
    uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18) + uint64_t(n) * kP3;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        h = rotl(h ^ round(0, w), 27) * kP1 + kP3;
    }
    for (; i < n; ++i)
        h = rotl(h ^ (uint64_t(static_cast<unsigned char>(p[i])) * kP3), 11) * kP1;
    return avalanche(h);
}
