// The set of cells a property pass has streamed: every address is answered as a
// set of addresses would answer it, whatever the addresses' layout in memory.
#include "StreamedCells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <tuple>
#include <vector>

using Bo_ns::TStreamedCells;

namespace {

const void* At(std::uintptr_t address)
{
    return reinterpret_cast<const void*>(address);
}

// Address layouts a tree's cells take: the members of one object byte by byte, word by word, the
// same member of objects a page apart (one home page each), objects scattered over the heap, and
// runs of one page that cross the end of the slots.
std::vector<std::uintptr_t> Layout(int kind)
{
    std::vector<std::uintptr_t> cells;
    std::mt19937_64 random(kind);
    switch (kind) {
    case 0: // the byte members of one object
        for (std::uintptr_t i = 0; i < 300; ++i)
            cells.push_back(0x7f0000001000u + i);
        break;
    case 1: // the 8-byte cells of many neighbouring objects
        for (std::uintptr_t i = 0; i < 20000; ++i)
            cells.push_back(0x55d000000000u + 8 * i);
        break;
    case 2: // one cell per page, at the same place in each
        for (std::uintptr_t i = 0; i < 5000; ++i)
            cells.push_back(0x55d000000040u + 4096 * i);
        break;
    case 3: // cells 4 KiB times 512 apart: the same word of far pages
        for (std::uintptr_t i = 0; i < 3000; ++i)
            cells.push_back(0x100000000u + (std::uintptr_t(1) << 21) * i + 0xFF8);
        break;
    default: // objects scattered over the heap, each with a few cells close together
        for (int object = 0; object < 4000; ++object) {
            const std::uintptr_t base = 0x550000000000u + (random() % (std::uintptr_t(1) << 36)) * 16;
            for (std::uintptr_t member = 0; member < 6; ++member)
                cells.push_back(base + member * (1 + member % 3) * 4);
        }
        break;
    }
    return cells;
}

} // namespace

// A layout, and whether the set is sized first (for all the cells, and again for twice as many
// once half of them are in).
class StreamedCellsLayout : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

TEST_P(StreamedCellsLayout, AnswersAsASetOfAddressesDoes)
{
    const auto [kind, sized] = GetParam();
    const std::vector<std::uintptr_t> cells = Layout(kind);
    TStreamedCells set;
    if (sized)
        set.reserve(cells.size());
    std::set<std::uintptr_t> reference;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (sized && i == cells.size() / 2)
            set.reserve(cells.size() * 2);
        // A cell is new exactly once, however often it is offered.
        const bool isNew = reference.insert(cells[i]).second;
        EXPECT_EQ(set.count(At(cells[i])), isNew ? 0u : 1u) << "cell " << i;
        EXPECT_EQ(set.insert(At(cells[i])), isNew) << "cell " << i;
        EXPECT_FALSE(set.insert(At(cells[i]))) << "cell " << i;
        // An earlier cell is still found after the slots grew around it.
        if (i > 0 && i % 97 == 0) {
            EXPECT_EQ(set.count(At(cells[i / 2])), 1u) << "cell " << i / 2 << " after " << i;
        }
    }
    EXPECT_EQ(set.size(), reference.size());
    for (const std::uintptr_t cell : reference)
        ASSERT_EQ(set.count(At(cell)), 1u) << std::hex << cell;
    // Neighbours of the cells that were never offered are not found.
    for (const std::uintptr_t cell : reference) {
        if (!reference.count(cell + 1)) {
            ASSERT_EQ(set.count(At(cell + 1)), 0u) << std::hex << cell + 1;
        }
        if (!reference.count(cell + 4096)) {
            ASSERT_EQ(set.count(At(cell + 4096)), 0u) << std::hex << cell + 4096;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StreamedCellsLayout, ::testing::Combine(::testing::Values(0, 1, 2, 3, 4), ::testing::Bool()));

TEST(StreamedCells, StartsEmptyAndNeverHoldsTheNullAddress)
{
    TStreamedCells set;
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.count(At(0x1000)), 0u);
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_EQ(set.count(nullptr), 0u);
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(set.insert(At(0x1000)));
    EXPECT_FALSE(set.empty());
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.count(nullptr), 0u);
}
