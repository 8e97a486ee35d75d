#include "QuorSlotPool.h"
#include "SlotPooled.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace Bo_ns;

// Slots are distinct, aligned, inside their pool's blocks and keep what is written into them;
// blocks go back when emptied, all but one that stays.
TEST(SlotPool, SlotsAreDistinctAndBlocksGoBackWhenEmptied)
{
    for (std::size_t size : {std::size_t(1), std::size_t(24), std::size_t(100), std::size_t(296), std::size_t(4000)}) {
        SCOPED_TRACE(size);
        TQuorSlotPool pool(size);
        EXPECT_GE(pool.SlotSize(), size);
        EXPECT_EQ(pool.SlotSize() % alignof(std::max_align_t), 0u);
        const std::size_t count = pool.SlotsPerBlock() * 3 + 7;
        std::vector<unsigned char*> slots;
        for (std::size_t i = 0; i < count; ++i) {
            auto* slot = static_cast<unsigned char*>(pool.Take());
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
            std::memset(slot, int(i & 0xFF), size);
            slots.push_back(slot);
        }
        EXPECT_EQ(pool.BlockCount(), 4u);
        std::vector<unsigned char*> sorted = slots;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_GE(std::size_t(sorted[i] - sorted[i - 1]), pool.SlotSize());
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_TRUE(std::all_of(slots[i], slots[i] + size, [&](unsigned char b) { return b == (i & 0xFF); }));

        // Every other slot back, then taken again: the same slots, no new block.
        std::set<unsigned char*> given;
        for (std::size_t i = 0; i < count; i += 2) {
            pool.Give(slots[i]);
            given.insert(slots[i]);
        }
        for (std::size_t i = 0; i < count; i += 2) {
            auto* again = static_cast<unsigned char*>(pool.Take());
            EXPECT_EQ(given.erase(again), 1u);
            slots[i] = again;
        }
        EXPECT_EQ(pool.BlockCount(), 4u);
        for (unsigned char* slot : slots)
            pool.Give(slot);
        EXPECT_EQ(pool.BlockCount(), 1u);
        pool.Give(pool.Take());
        EXPECT_EQ(pool.BlockCount(), 1u);
    }
}

TEST(SlotPool, ThreadsTakeAndGiveAtOnce)
{
    TQuorSlotPool pool(48);
    constexpr int Threads = 4;
    constexpr int Rounds = 20000;
    std::vector<std::thread> threads;
    std::vector<int> faults(Threads, 0);
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&pool, &faults, t] {
            std::vector<int*> held;
            for (int i = 0; i < Rounds; ++i) {
                auto* slot = static_cast<int*>(pool.Take());
                *slot = t * Rounds + i;
                held.push_back(slot);
                if (i % 3 == 2) {
                    for (int* h : held)
                        faults[t] += *h < t * Rounds || *h > t * Rounds + i;
                    pool.Give(held.front());
                    held.erase(held.begin());
                }
                if (held.size() > 500) {
                    for (int* h : held)
                        pool.Give(h);
                    held.clear();
                }
            }
            for (int* h : held)
                pool.Give(h);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(faults[t], 0) << t;
    EXPECT_EQ(pool.BlockCount(), 1u);
}

namespace {

struct TPooledThing : Bo_ns::TSlotPooled<TPooledThing>
{
    virtual ~TPooledThing() = default;
    char bytes[100] = {};
};

// Another size than the pool's: its memory comes from the heap, and goes back there.
struct TLargerThing : TPooledThing
{
    char more[300] = {};
};

} // namespace

TEST(SlotPooled, ObjectsOfTheClassSizeShareBlocksAndOthersComeFromTheHeap)
{
    constexpr int Count = 2000;
    const std::size_t perBlock = Bo_ns::TQuorSlotPool(sizeof(TPooledThing)).SlotsPerBlock();
    ASSERT_GT(perBlock, 0u);
    std::vector<std::unique_ptr<TPooledThing>> made;
    std::set<std::uintptr_t> blocks;
    std::set<const void*> addresses;
    for (int i = 0; i < Count; ++i) {
        made.push_back(i % 4 == 3 ? std::make_unique<TLargerThing>() : std::make_unique<TPooledThing>());
        std::memset(made.back()->bytes, i & 0x7F, sizeof made.back()->bytes);
        addresses.insert(made.back().get());
        if (i % 4 != 3)
            blocks.insert(reinterpret_cast<std::uintptr_t>(made.back().get()) &
                          ~std::uintptr_t(Bo_ns::TQuorSlotPool::BlockBytes - 1));
    }
    EXPECT_EQ(addresses.size(), std::size_t(Count));
    // The pooled ones lie in as few blocks as they fill, whatever else the heap was asked for.
    const std::size_t pooled = Count - Count / 4;
    EXPECT_LE(blocks.size(), (pooled + perBlock - 1) / perBlock + 1);
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(made[std::size_t(i)]->bytes[99], char(i & 0x7F)) << i;
    // Freed through the base, each goes back where it came from; made again, the slots are reused.
    made.clear();
    for (int i = 0; i < int(pooled); ++i)
        made.push_back(std::make_unique<TPooledThing>());
    std::set<std::uintptr_t> again;
    for (const auto& thing : made)
        again.insert(reinterpret_cast<std::uintptr_t>(thing.get()) &
                     ~std::uintptr_t(Bo_ns::TQuorSlotPool::BlockBytes - 1));
    EXPECT_LE(again.size(), (pooled + perBlock - 1) / perBlock + 1);
}
