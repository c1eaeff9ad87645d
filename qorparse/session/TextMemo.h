#pragma once

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a run has worked out about a text (a path, a folder), kept by the
// text. A run asks for thousands of texts a few times each, so a look-up
// should read little: a slot holding the text's full hash, then the text
// itself from one buffer where every key lies after the one before. Values
// are made in chunks that never move, so a reference stays good while the
// table grows; growing moves slots only.
template <class T> class TextMemo {
public:
    // The value kept for text, default-made the first time it is asked for.
    T& operator[](QStringView text)
    {
        // The process's seed: it also keeps a crafted report from piling
        // its paths into one run of slots, and with it Qt hashes with the
        // processor's AES steps where it has them.
        const size_t hash = qHash(text, QHashSeed::globalSeed());
        if (m_slots.empty())
            m_slots.resize(kFirstSlots);
        for (size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.value == 0)
                return add(slot, hash, text);
            if (slot.hash == hash && keyEquals(slot.value - 1, text))
                return value(slot.value - 1);
        }
    }

    // Forgets every text; keeps the slots' room for the next run.
    void clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot());
        m_keys.clear();
        m_keyAt.clear();
        m_chunks.clear();
    }

    size_t size() const { return m_keyAt.size(); }

private:
    static constexpr size_t kFirstSlots = 1024;
    static constexpr size_t kChunk = 256;
    struct Slot {
        size_t hash = 0;
        uint32_t value = 0; // index + 1; 0 for an empty slot
    };

    T& value(size_t i) { return m_chunks[i / kChunk][i % kChunk]; }

    bool keyEquals(size_t i, QStringView text) const
    {
        const auto [start, length] = m_keyAt[i];
        // An empty text may have no storage at all.
        return length == size_t(text.size())
            && (length == 0 || std::memcmp(m_keys.data() + start, text.utf16(), length * sizeof(char16_t)) == 0);
    }

    T& add(Slot& slot, size_t hash, QStringView text)
    {
        const size_t i = m_keyAt.size();
        if (i % kChunk == 0)
            m_chunks.push_back(std::make_unique<T[]>(kChunk));
        m_keyAt.emplace_back(m_keys.size(), size_t(text.size()));
        if (!text.isEmpty())
            m_keys.append(text.utf16(), size_t(text.size()));
        slot = { hash, uint32_t(i + 1) };
        // At most half the slots taken keeps the probes short.
        if (2 * m_keyAt.size() > m_slots.size())
            grow();
        return value(i);
    }

    void grow()
    {
        std::vector<Slot> wider(2 * m_slots.size());
        const size_t mask = wider.size() - 1;
        for (const Slot& s : m_slots) {
            if (s.value == 0)
                continue;
            size_t at = s.hash & mask;
            while (wider[at].value != 0)
                at = (at + 1) & mask;
            wider[at] = s;
        }
        m_slots = std::move(wider);
    }

    std::vector<Slot> m_slots;
    std::u16string m_keys;
    std::vector<std::pair<size_t, size_t>> m_keyAt; // per value: start and length in m_keys
    std::vector<std::unique_ptr<T[]>> m_chunks;
};
