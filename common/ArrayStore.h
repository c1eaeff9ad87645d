#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

// An array that either owns its elements or reads them where they already
// lie, in a mapped index file: a structure restored from such a file costs
// no copy and no fresh page. Written through edit(), which first copies a
// viewed array into memory of its own.
template <class T> class ArrayStore {
    static_assert(std::is_trivially_copyable_v<T>, "stored arrays are read back as bytes");

public:
    ArrayStore() = default;
    ArrayStore(const ArrayStore&) = default;
    ArrayStore& operator=(const ArrayStore&) = default;
    ArrayStore(ArrayStore&& o) noexcept { *this = std::move(o); }
    ArrayStore& operator=(ArrayStore&& o) noexcept
    {
        m_own = std::move(o.m_own);
        m_view = o.m_view;
        m_viewSize = o.m_viewSize;
        o.m_view = nullptr;
        o.m_viewSize = 0;
        return *this;
    }

    const T* data() const { return m_view ? m_view : m_own.data(); }
    std::size_t size() const { return m_view ? m_viewSize : m_own.size(); }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }

    std::vector<T>& edit()
    {
        if (m_view) {
            m_own.assign(m_view, m_view + m_viewSize);
            m_view = nullptr;
            m_viewSize = 0;
        }
        return m_own;
    }
    // Reads n elements at p from now on; p must outlive this array's use.
    void view(const T* p, std::size_t n)
    {
        m_own = {};
        m_view = p;
        m_viewSize = n;
    }

private:
    std::vector<T> m_own;
    const T* m_view = nullptr; // set while viewing
    std::size_t m_viewSize = 0;
};
