#include "FlatHashMap.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

using Bo_ns::TFlatHashMap;
using Bo_ns::TFlatHashSet;

namespace {

// Runs a random mix of inserts, overwrites and erases on the map and on a
// std::map side by side and checks after every step that both hold the same.
// A small key range keeps the probe runs long and full of wrapped-around
// collisions, where the backward shift of an erase goes wrong first.
template <typename K, Bo_ns::TFlatHashSlots Slots = Bo_ns::TFlatHashSlots::GivenBack, typename MakeKey>
void RunAgainstReference(MakeKey makeKey, int keyRange, int steps, unsigned seed)
{
    TFlatHashMap<K, quint64, Slots> map;
    std::map<K, quint64> reference;
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) {
        const K key = makeKey(int(random() % unsigned(keyRange)) + 1);
        const unsigned action = random() % 3;
        if (action < 2) {
            map[key] = quint64(step);
            reference[key] = quint64(step);
        } else {
            ASSERT_EQ(map.erase(key), reference.erase(key) > 0) << "step " << step;
        }
        ASSERT_EQ(map.size(), reference.size()) << "step " << step;
        if (step % 97 == 0 || step == steps - 1) {
            for (int k = 1; k <= keyRange; ++k) {
                const K probe = makeKey(k);
                const auto it = reference.find(probe);
                const quint64* found = map.find(probe);
                ASSERT_EQ(found != nullptr, it != reference.end()) << "step " << step << " key " << k;
                if (found) {
                    ASSERT_EQ(*found, it->second) << "step " << step << " key " << k;
                }
            }
        }
    }
}

// The same for the set of keys alone, against a std::set, placed by either multiplier.
template <typename K, std::uint64_t Mix = Bo_ns::FlatHashMix,
          Bo_ns::TFlatHashSlots Slots = Bo_ns::TFlatHashSlots::GivenBack, typename MakeKey>
void RunSetAgainstReference(MakeKey makeKey, int keyRange, int steps, unsigned seed)
{
    TFlatHashSet<K, Mix, Slots> set;
    std::set<K> reference;
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) {
        const K key = makeKey(int(random() % unsigned(keyRange)) + 1);
        if (random() % 2 == 0) {
            ASSERT_EQ(set.insert(key), reference.insert(key).second) << "step " << step;
        } else {
            ASSERT_EQ(set.erase(key), reference.erase(key) > 0) << "step " << step;
        }
        ASSERT_EQ(set.size(), reference.size()) << "step " << step;
        if (step % 97 == 0 || step == steps - 1) {
            for (int k = 1; k <= keyRange; ++k)
                ASSERT_EQ(set.contains(makeKey(k)), reference.count(makeKey(k)) > 0) << "step " << step << " key " << k;
            std::vector<K> listed;
            set.forEach([&](K key) { listed.push_back(key); });
            std::sort(listed.begin(), listed.end());
            ASSERT_EQ(listed, std::vector<K>(reference.begin(), reference.end())) << "step " << step;
        }
    }
}

} // namespace

TEST(FlatHashMap, HoldsWhatAnOrderedMapHoldsThroughInsertsAndErases)
{
    // Sibling IDs, dense and sparse.
    RunAgainstReference<quint32>([](int k) { return quint32(k); }, 40, 20000, 1);
    RunAgainstReference<quint32>([](int k) { return quint32(k) * 4096u; }, 300, 20000, 2);
    // Object addresses: aligned, at a fixed stride, as a heap hands them out.
    static char arena[64 * 500];
    RunAgainstReference<const char*>([](int k) { return static_cast<const char*>(arena) + 64 * (k - 1); }, 500,
                                     40000, 3);
    // Addresses place their slots by page and by offset in the page: 16-byte
    // neighbours in one page share home slots, and the same offset in many
    // pages leaves the slot to the page alone.
    static char pages[4096 * 64];
    RunAgainstReference<const char*>([](int k) { return static_cast<const char*>(pages) + 16 * (k - 1); }, 600,
                                     40000, 4);
    RunAgainstReference<const char*>([](int k) { return static_cast<const char*>(pages) + 4096 * (k - 1) + 48; },
                                     64, 20000, 5);
    // A map that keeps its slots, as the item register's caches do: its runs stay as long as the
    // fullest moment left them, which an erase's backward shift must walk.
    RunAgainstReference<const char*, Bo_ns::TFlatHashSlots::Kept>(
        [](int k) { return static_cast<const char*>(pages) + 16 * (k - 1); }, 600, 40000, 6);
    RunAgainstReference<quint32, Bo_ns::TFlatHashSlots::Kept>([](int k) { return quint32(k); }, 40, 20000, 7);
}

TEST(FlatHashMap, GrowsAndGivesSlotsBackWithoutLosingEntries)
{
    TFlatHashMap<quint32, quint32> map;
    constexpr quint32 Count = 100000;
    for (quint32 id = 1; id <= Count; ++id)
        map[id] = id * 3;
    ASSERT_EQ(map.size(), Count);
    // Erase all but every hundredth: the table shrinks several times on the way.
    for (quint32 id = 1; id <= Count; ++id)
        if (id % 100 != 0) {
            ASSERT_TRUE(map.erase(id));
        }
    ASSERT_EQ(map.size(), Count / 100);
    for (quint32 id = 1; id <= Count; ++id) {
        const quint32* value = map.find(id);
        ASSERT_EQ(value != nullptr, id % 100 == 0) << id;
        if (value) {
            EXPECT_EQ(*value, id * 3);
        }
    }
    std::vector<quint32> seen;
    map.forEach([&](quint32 key, quint32 value) {
        EXPECT_EQ(value, key * 3);
        seen.push_back(key);
    });
    EXPECT_EQ(seen.size(), map.size());
}

TEST(FlatHashMap, RoomMadeAheadKeepsTheEntriesAndTakesMore)
{
    TFlatHashMap<quint64, int> map;
    map.reserve(0);
    EXPECT_TRUE(map.empty());
    for (quint64 key = 1; key <= 5; ++key)
        map[key * 0x9E37] = int(key);
    // Less room than there is already, and then room for many more: nothing is lost either way.
    map.reserve(2);
    map.reserve(1000);
    for (quint64 key = 6; key <= 1000; ++key)
        map[key * 0x9E37] = int(key);
    ASSERT_EQ(map.size(), 1000u);
    for (quint64 key = 1; key <= 1000; ++key) {
        const int* value = map.find(key * 0x9E37);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_EQ(*value, int(key));
    }
    EXPECT_EQ(map.find(1001 * 0x9E37), nullptr);
}

TEST(FlatHashMap, TheFreeKeyIsNeverFoundOrErased)
{
    TFlatHashMap<quint32, int> map;
    EXPECT_EQ(map.find(0), nullptr);
    EXPECT_FALSE(map.erase(0));
    EXPECT_FALSE(map.erase(5));
    map[5] = 1;
    EXPECT_EQ(map.find(0), nullptr);
    EXPECT_FALSE(map.erase(0));
    EXPECT_EQ(map.size(), 1u);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(5), nullptr);
    map[5] = 2;
    EXPECT_EQ(*map.find(5), 2);
}

TEST(FlatHashSet, HoldsWhatAnOrderedSetHoldsThroughInsertsAndErases)
{
    static char pages[4096 * 64];
    const char *base = pages;
    // Object addresses as a heap hands them out (block objects are above 128
    // bytes), denser ones that share home slots, one offset in many pages, and IDs.
    RunSetAgainstReference<const char *>([base](int k) { return base + 176 * (k - 1); }, 1400, 40000, 11);
    RunSetAgainstReference<const char *>([base](int k) { return base + 16 * (k - 1); }, 600, 40000, 12);
    RunSetAgainstReference<const char *>([base](int k) { return base + 4096 * (k - 1) + 48; }, 64, 20000, 13);
    RunSetAgainstReference<quint32>([](int k) { return quint32(k); }, 40, 20000, 14);
    // Placed by the second multiplier, as a set filled from a walk over a table is.
    RunSetAgainstReference<const char *, Bo_ns::FlatHashSecondMix>([base](int k) { return base + 176 * (k - 1); },
                                                                   1400, 40000, 15);
    RunSetAgainstReference<quint32, Bo_ns::FlatHashSecondMix>([](int k) { return quint32(k); }, 40, 20000, 16);
    // A set that keeps its slots: its runs stay as long as the fullest moment left them.
    RunSetAgainstReference<const char *, Bo_ns::FlatHashMix, Bo_ns::TFlatHashSlots::Kept>(
        [base](int k) { return base + 176 * (k - 1); }, 1400, 40000, 17);
    RunSetAgainstReference<quint32, Bo_ns::FlatHashMix, Bo_ns::TFlatHashSlots::Kept>(
        [](int k) { return quint32(k); }, 40, 20000, 18);
}

namespace {

struct TCycleCase
{
    const char *name;
    Bo_ns::TFlatHashSlots slots;
    bool resizes; // whether the slots change after the first fill
};

// Fills a set with count keys and empties it, rounds times, as projects are opened and closed,
// counting how often the slots change after the first fill, and checks every step's keys.
template <Bo_ns::TFlatHashSlots Slots> int SlotChangesOverFillsAndEmptyings(int count, int rounds)
{
    TFlatHashSet<quint32, Bo_ns::FlatHashMix, Slots> set;
    int changes = 0;
    std::size_t slots = 0;
    const auto note = [&] {
        if (set.slotCount() != slots)
            ++changes;
        slots = set.slotCount();
    };
    for (int round = 0; round < rounds; ++round) {
        // Other keys each round, as a new open's objects have other addresses.
        const quint32 first = quint32(round * count + 1);
        for (quint32 key = first; key < first + quint32(count); ++key) {
            EXPECT_TRUE(set.insert(key));
            if (round > 0)
                note();
        }
        if (round == 0)
            slots = set.slotCount();
        for (quint32 key = first; key < first + quint32(count); ++key)
            EXPECT_TRUE(set.contains(key)) << round << " " << key;
        EXPECT_FALSE(set.contains(first - 1));
        for (quint32 key = first; key < first + quint32(count); ++key) {
            EXPECT_TRUE(set.erase(key));
            // Those still there are still found while the others leave.
            if (key % 1000 == 0) {
                for (quint32 later = key + 1; later < first + quint32(count); later += 97) {
                    EXPECT_TRUE(set.contains(later)) << round << " " << later;
                }
            }
            note();
        }
        EXPECT_TRUE(set.empty());
    }
    return changes;
}

} // namespace

TEST(FlatHashSet, ASetThatKeepsItsSlotsIsFilledAndEmptiedWithoutResizing)
{
    constexpr int Count = 20000, Rounds = 4;
    // A set that gives its slots back halves them at each emptying and doubles them at each fill
    // (the count sees resizing at all); one that keeps them resizes only while first filled.
    const TCycleCase cases[] = {
        {"given back", Bo_ns::TFlatHashSlots::GivenBack, true},
        {"kept", Bo_ns::TFlatHashSlots::Kept, false},
    };
    for (const TCycleCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int changes = c.slots == Bo_ns::TFlatHashSlots::Kept
                                ? SlotChangesOverFillsAndEmptyings<Bo_ns::TFlatHashSlots::Kept>(Count, Rounds)
                                : SlotChangesOverFillsAndEmptyings<Bo_ns::TFlatHashSlots::GivenBack>(Count, Rounds);
        if (c.resizes) {
            EXPECT_GE(changes, 2 * Rounds);
        } else {
            EXPECT_EQ(changes, 0);
        }
    }
}

TEST(FlatHashSet, AddingAndRemovingAroundAThresholdResizesAtMostOnce)
{
    // Just below the count that doubles the slots, and just above the one that halves them after
    // a doubling: a key entered and erased over and over must not move the others every time.
    struct TEdge
    {
        const char *name;
        int grownTo; // keys entered first
        int shrunkTo; // then erased down to this many
    };
    const TEdge edges[] = {{"growth", 512, 512}, {"shrinking", 513, 256}};
    for (const TEdge &edge : edges) {
        SCOPED_TRACE(edge.name);
        TFlatHashSet<quint32> set;
        for (quint32 key = 1; key <= quint32(edge.grownTo); ++key)
            set.insert(key);
        for (quint32 key = quint32(edge.grownTo); key > quint32(edge.shrunkTo); --key)
            set.erase(key);
        const std::size_t before = set.slotCount();
        int changes = 0;
        std::size_t slots = before;
        const quint32 spare = 1000000;
        for (int pair = 0; pair < 1000; ++pair) {
            for (const bool add : {true, false}) {
                ASSERT_EQ(add ? set.insert(spare) : set.erase(spare), true);
                if (set.slotCount() != slots)
                    ++changes;
                slots = set.slotCount();
            }
        }
        EXPECT_LE(changes, 1) << "slots " << before << " -> " << slots;
        for (quint32 key = 1; key <= quint32(edge.shrunkTo); ++key)
            ASSERT_TRUE(set.contains(key)) << key;
        EXPECT_FALSE(set.contains(spare));
    }
}
