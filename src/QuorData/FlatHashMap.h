#pragma once
// A hash map from a pointer or integer key to a small value, and a set of such
// keys, each kept in one array of slots (linear probing, at most half full).
// Every object of a tree enters and leaves such tables once; a node-based map
// paid an allocation and a free for each, which was most of the cost of making
// and destroying an object.
//
// The zero key (null pointer, ID 0) marks a free slot and cannot be stored:
// callers never enter it. Not thread-safe; the owner's lock guards it.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Bo_ns {

// The multipliers that place keys. A walk over a table meets its keys in the
// order of their places; entered so into another table placed by the same
// multiplier, they would all crowd into its first slots, one run that every
// later key walks to its end. A table filled from such a walk is placed by the
// second multiplier instead.
inline constexpr std::uint64_t FlatHashMix = 0x9E3779B97F4A7C15ull;
inline constexpr std::uint64_t FlatHashSecondMix = 0xC2B2AE3D27D4EB4Full;

// Whether a table gives its slots back in halves as it empties, or keeps as many as it once
// needed. A table that is emptied and filled again and again (every object of a project leaves
// the process-wide object set at its close, and as many enter at the next open) would otherwise
// halve its slots all the way down at each close and double them all the way up at each open,
// moving every entry each time.
enum class TFlatHashSlots { GivenBack, Kept };

// A 32-bit key of a table keyed by 64 bits, set apart from the free key 0 by a bit above it, so
// that a key of 0 is entered like any other.
inline constexpr std::uint64_t FlatHashTaggedKey(std::uint32_t key)
{
    return std::uint64_t(key) | (std::uint64_t(1) << 32);
}

namespace flat_hash_detail {

// The slots and their probing, shared by the map and the set; TEntry is a
// struct with a member key of type K and whatever else an entry holds.
template <typename K, typename TEntry, std::uint64_t Mix = FlatHashMix, TFlatHashSlots Slots = TFlatHashSlots::GivenBack>
class TTable
{
    static_assert(std::is_pointer_v<K> || std::is_integral_v<K>, "keys are pointers or integers");

public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The slots the table holds now, free ones included.
    std::size_t slotCount() const { return m_slots.size(); }

    // Removes the key; false when it was not there.
    bool erase(K key)
    {
        if (m_size == 0 || isFree(key))
            return false;
        std::size_t gap = home(key);
        for (;; gap = (gap + 1) & m_mask) {
            if (m_slots[gap].key == key)
                break;
            if (isFree(m_slots[gap].key))
                return false;
        }
        // Backward shift: an entry further along the run moves into the gap when
        // its home slot does not lie between the gap and itself, so that every
        // look-up still finds its key before a free slot, without tombstones.
        for (std::size_t next = (gap + 1) & m_mask; !isFree(m_slots[next].key); next = (next + 1) & m_mask) {
            const std::size_t want = home(m_slots[next].key);
            const bool wantBetween = gap <= next ? (gap < want && want <= next) : (gap < want || want <= next);
            if (!wantBetween) {
                m_slots[gap] = std::move(m_slots[next]);
                gap = next;
            }
        }
        m_slots[gap] = TEntry{};
        --m_size;
        // Given back in halves once mostly empty, so that a large tree's slots
        // do not outlive the tree; a table that keeps its slots only lets clear give them back.
        if (Slots == TFlatHashSlots::GivenBack && m_slots.size() > MinSlots && m_size * 8 < m_slots.size())
            rehash(m_slots.size() / 2);
        return true;
    }

    // Room for this many keys in all, so that entering them does not double the slots step by step.
    void reserve(std::size_t count)
    {
        std::size_t wanted = m_slots.empty() ? MinSlots : m_slots.size();
        while (count * 2 > wanted)
            wanted *= 2;
        if (wanted != m_slots.size())
            rehash(wanted);
    }

    void clear()
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_mask = 0;
        m_shift = 64;
        m_size = 0;
    }

    // Starts loading the key's home slot into the cache: a walk over many keys
    // asks for the next one's while it works on the current one.
    void prefetch(K key) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[home(key)]);
    }

protected:
    // The entry of the key, or null.
    TEntry *findEntry(K key)
    {
        if (m_size == 0 || isFree(key))
            return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & m_mask) {
            TEntry &slot = m_slots[i];
            if (slot.key == key)
                return &slot;
            if (isFree(slot.key))
                return nullptr;
        }
    }

    // The entry of the key and whether the key is new (its entry then
    // default-made but for the key), in one walk along its run.
    std::pair<TEntry *, bool> emplaceEntry(K key)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            rehash(m_slots.empty() ? MinSlots : m_slots.size() * 2);
        for (std::size_t i = home(key);; i = (i + 1) & m_mask) {
            TEntry &slot = m_slots[i];
            if (slot.key == key)
                return {&slot, false};
            if (isFree(slot.key)) {
                slot = TEntry{};
                slot.key = key;
                ++m_size;
                return {&slot, true};
            }
        }
    }

    template <typename F> void forEachEntry(F f) const
    {
        for (const TEntry &slot : m_slots)
            if (!isFree(slot.key))
                f(slot);
    }
    template <typename F> void forEachEntry(F f)
    {
        for (TEntry &slot : m_slots)
            if (!isFree(slot.key))
                f(slot);
    }

private:
    static constexpr std::size_t MinSlots = 16;

    static bool isFree(K key) { return key == K{}; }

    static std::uint64_t bitsOf(K key)
    {
        if constexpr (std::is_pointer_v<K>)
            return std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
        else
            return std::uint64_t(key);
    }

    // Fibonacci hashing: the multiply spreads aligned addresses and runs of IDs
    // alike, and the top bits pick the slot. An address is placed by its page
    // that way and by its 128-byte piece of the page after that: objects the
    // heap hands out one after another get slots one after another, a page's
    // objects in 32 slots (the keys are block objects, larger than 128 bytes,
    // so no two of a page share a home slot), so entering, finding and erasing
    // the objects of a tree in order walks a few cache lines of slots per page
    // instead of missing the cache on each object.
    std::size_t home(K key) const
    {
        const std::uint64_t bits = bitsOf(key);
        if constexpr (std::is_pointer_v<K>)
            return std::size_t((((bits >> 12) * Mix) >> m_shift) + ((bits >> 7) & 0x1F)) & m_mask;
        else
            return std::size_t((bits * Mix) >> m_shift);
    }

    std::size_t freeSlotFor(K key) const
    {
        std::size_t i = home(key);
        while (!isFree(m_slots[i].key))
            i = (i + 1) & m_mask;
        return i;
    }

    void rehash(std::size_t slotCount)
    {
        std::vector<TEntry> old = std::move(m_slots);
        m_slots.assign(slotCount, TEntry{});
        m_mask = slotCount - 1;
        int bits = 0;
        while ((std::size_t(1) << bits) < slotCount)
            ++bits;
        m_shift = 64 - bits;
        for (TEntry &entry : old)
            if (!isFree(entry.key))
                m_slots[freeSlotFor(entry.key)] = std::move(entry);
    }

    std::vector<TEntry> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 64;
    std::size_t m_size = 0;
};

template <typename K, typename V> struct TKeyValue
{
    K key{};
    V value{};
};

template <typename K> struct TKeyOnly
{
    K key{};
};

} // namespace flat_hash_detail

template <typename K, typename V, TFlatHashSlots Slots = TFlatHashSlots::GivenBack>
class TFlatHashMap : public flat_hash_detail::TTable<K, flat_hash_detail::TKeyValue<K, V>, FlatHashMix, Slots>
{
    using TBase = flat_hash_detail::TTable<K, flat_hash_detail::TKeyValue<K, V>, FlatHashMix, Slots>;

public:
    using TEntry = flat_hash_detail::TKeyValue<K, V>;

    // The value stored for the key, or null.
    V *find(K key)
    {
        TEntry *entry = TBase::findEntry(key);
        return entry ? &entry->value : nullptr;
    }
    const V *find(K key) const { return const_cast<TFlatHashMap *>(this)->find(key); }
    bool contains(K key) const { return find(key) != nullptr; }

    // The value stored for the key, default-made when the key is new.
    V &operator[](K key) { return *try_emplace(key).first; }

    // The value stored for the key and whether the key is new (its value then
    // default-made), in one probe: entering a key is one walk along its run.
    std::pair<V *, bool> try_emplace(K key)
    {
        const auto [entry, isNew] = TBase::emplaceEntry(key);
        return {&entry->value, isNew};
    }

    void insert_or_assign(K key, V value) { (*this)[key] = std::move(value); }

    // Calls f(key, value) for every entry, in no particular order.
    template <typename F> void forEach(F f) const
    {
        TBase::forEachEntry([&](const TEntry &entry) { f(entry.key, entry.value); });
    }
    // The same with the values open to change; f must not enter or erase keys.
    template <typename F> void forEach(F f)
    {
        TBase::forEachEntry([&](TEntry &entry) { f(entry.key, entry.value); });
    }
};

// The keys alone: a slot is the key's size, so twice as many share a cache line.
// Mix places the keys: FlatHashSecondMix for a set filled from a walk over a table.
template <typename K, std::uint64_t Mix = FlatHashMix, TFlatHashSlots Slots = TFlatHashSlots::GivenBack>
class TFlatHashSet : public flat_hash_detail::TTable<K, flat_hash_detail::TKeyOnly<K>, Mix, Slots>
{
    using TBase = flat_hash_detail::TTable<K, flat_hash_detail::TKeyOnly<K>, Mix, Slots>;
    using TEntry = flat_hash_detail::TKeyOnly<K>;

public:
    bool contains(K key) const { return const_cast<TFlatHashSet *>(this)->findEntry(key) != nullptr; }

    // Adds the key; false when it was there already.
    bool insert(K key) { return TBase::emplaceEntry(key).second; }

    // Calls f(key) for every key, in no particular order.
    template <typename F> void forEach(F f) const
    {
        TBase::forEachEntry([&](const TEntry &entry) { f(entry.key); });
    }
};

} // namespace Bo_ns
