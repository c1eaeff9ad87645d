#pragma once

#include <cstdint>

// Limits on what one load (one file the user chose, with every archive member
// and repair under it) may cost. A QOR report is a few megabytes; these keep a
// crafted file from exhausting the stack, the disk or the memory.

// Repairs, and archives inside archives, chain no deeper than this; each
// level is a call of ReadFile.
inline constexpr int kMaxLoadDepth = 5;

// Bytes that one load may extract from archives, nested ones included.
inline constexpr std::uint64_t kMaxExtractedBytes = std::uint64_t(1) << 30;

// Archive members that one load may extract, nested ones included.
inline constexpr int kMaxExtractedMembers = 10000;
