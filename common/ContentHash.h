#pragma once

#include <QByteArrayView>

#include <cstdint>

// A 64-bit hash of a file's bytes, the same in every process and on every
// machine of this byte order: it tells whether a compiled image was made
// from these very bases, and whether the image itself is intact. Not a
// defence against crafted collisions. Four lanes, so it runs at memory
// speed over bases of many megabytes.
uint64_t contentHash(QByteArrayView bytes);
