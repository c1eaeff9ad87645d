#pragma once

#include "common/ArrayStore.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>

// Reads back what ImageWriter wrote, in place: blocks become views of the
// image, which must stay mapped while they are used. Any read past the end,
// or a block that is not a whole number of elements, marks the image bad and
// every later read empty, so a damaged file is noticed, never trusted.
class ImageReader {
public:
    ImageReader(const char* data, std::size_t size)
        : m_at(data)
        , m_end(data + size)
    {
    }

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    uint64_t takeU64()
    {
        uint64_t v = 0;
        if (!m_ok || std::size_t(m_end - m_at) < sizeof v) {
            m_ok = false;
            return 0;
        }
        std::memcpy(&v, m_at, sizeof v);
        m_at += sizeof v;
        return v;
    }
    QByteArrayView takeBytes()
    {
        const uint64_t n = takeU64();
        const uint64_t padded = n + (8 - n % 8) % 8;
        if (!m_ok || padded < n || padded > uint64_t(m_end - m_at)) {
            m_ok = false;
            return {};
        }
        const QByteArrayView b(m_at, qsizetype(n));
        m_at += padded;
        return b;
    }
    template <class T> bool take(ArrayStore<T>& out)
    {
        const QByteArrayView b = takeBytes();
        if (!m_ok || b.size() % qsizetype(sizeof(T)) != 0) {
            m_ok = false;
            out.view(nullptr, 0);
            return false;
        }
        out.view(reinterpret_cast<const T*>(b.data()), std::size_t(b.size()) / sizeof(T));
        return true;
    }
    template <class T> bool take(T* p, std::size_t n)
    {
        const QByteArrayView b = takeBytes();
        if (!m_ok || std::size_t(b.size()) != n * sizeof(T)) {
            m_ok = false;
            return false;
        }
        std::memcpy(p, b.data(), std::size_t(b.size()));
        return true;
    }

private:
    const char* m_at;
    const char* m_end;
    bool m_ok = true;
};
