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
template <typename K, typename MakeKey>
void RunAgainstReference(MakeKey makeKey, int keyRange, int steps, unsigned seed)
{
    TFlatHashMap<K, quint64> map;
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
template <typename K, std::uint64_t Mix = Bo_ns::FlatHashMix, typename MakeKey>
void RunSetAgainstReference(MakeKey makeKey, int keyRange, int steps, unsigned seed)
{
    TFlatHashSet<K, Mix> set;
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
}
