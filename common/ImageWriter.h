#pragma once

#include "common/ArrayStore.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// Writes a compiled index as one byte image: numbers and byte blocks, each
// block after its size and padded to eight bytes, so that arrays read back
// from a mapping of the file are aligned for every element type.
class ImageWriter {
public:
    void putU64(uint64_t v) { m_out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void putBytes(QByteArrayView b)
    {
        putU64(uint64_t(b.size()));
        m_out.append(b.data(), b.size());
        m_out.append((8 - b.size() % 8) % 8, '\0');
    }
    template <class T> void put(const ArrayStore<T>& a)
    {
        putBytes(QByteArrayView(reinterpret_cast<const char*>(a.data()), qsizetype(a.size() * sizeof(T))));
    }
    template <class T> void put(const T* p, std::size_t n)
    {
        putBytes(QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(n * sizeof(T))));
    }

    QByteArray& bytes() { return m_out; }

private:
    QByteArray m_out;
};
