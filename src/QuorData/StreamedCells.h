#pragma once
// The cells already streamed by property streaming, one set per filter tree.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Bo_ns {

// A save asks it for every value and property of the tree, in the order the objects lie in
// memory: the cells of one object, its properties and its members, lie close together, those of
// the next object a little further on. A cell's slot is therefore chosen by its page first (a
// multiplicative hash of the page number) and by its place in the page after that, so that the
// cells of one object take neighbouring slots and a pass over a large tree walks the slots a few
// cache lines at a time instead of missing the cache on every cell. Open addressing with linear
// probing, at most half full; the null address is never a cell.
class TStreamedCells
{
public:
    std::size_t count(const void* cell) const { return contains(keyOf(cell)) ? 1 : 0; }
    // True when the cell was not in the set yet.
    bool insert(const void* cell)
    {
        const std::uintptr_t key = keyOf(cell);
        if (key == 0)
            return false;
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        for (std::size_t i = home(key);; i = (i + 1) & m_mask) {
            std::uintptr_t& slot = m_slots[i];
            if (slot == key)
                return false;
            if (slot == 0) {
                slot = key;
                ++m_size;
                return true;
            }
        }
    }
    // Room for count cells without growing on the way: a pass that knows about how many cells it
    // streams (those of the tree's last pass) spares the rehashes of a set grown from nothing.
    void reserve(std::size_t count)
    {
        std::size_t wanted = MinSlots;
        while (wanted < count * 2)
            wanted *= 2;
        if (wanted > m_slots.size())
            rehash(wanted);
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    static constexpr std::size_t MinSlots = 64;

    static std::uintptr_t keyOf(const void* cell) { return reinterpret_cast<std::uintptr_t>(cell); }

    bool contains(std::uintptr_t key) const
    {
        if (m_size == 0 || key == 0)
            return false;
        for (std::size_t i = home(key);; i = (i + 1) & m_mask) {
            const std::uintptr_t slot = m_slots[i];
            if (slot == key)
                return true;
            if (slot == 0)
                return false;
        }
    }

    // The page's hash, then the cell's 8-byte word within the page: a page's cells fall in a
    // run of 512 slots in their order in memory.
    std::size_t home(std::uintptr_t key) const
    {
        const std::uint64_t page = std::uint64_t(key >> 12) * 0x9E3779B97F4A7C15ull;
        return std::size_t((page >> m_shift) + ((key >> 3) & 0x1FF)) & m_mask;
    }

    void grow() { rehash(m_slots.empty() ? MinSlots : m_slots.size() * 2); }

    void rehash(std::size_t count)
    {
        std::vector<std::uintptr_t> old(count, 0);
        old.swap(m_slots);
        m_mask = count - 1;
        int bits = 0;
        while ((std::size_t(1) << bits) < count)
            ++bits;
        m_shift = 64 - bits;
        for (const std::uintptr_t key : old) {
            if (key == 0)
                continue;
            std::size_t i = home(key);
            while (m_slots[i] != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = key;
        }
    }

    std::vector<std::uintptr_t> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 63;
    std::size_t m_size = 0;
};

} // namespace Bo_ns
