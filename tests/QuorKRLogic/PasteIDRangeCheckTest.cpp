// The paste check's range searches: audio blocks aligned to their size, logic and pot ranges
// first fit, reservations shared by the requests of one check.
#include "TPasteIDRangeCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The search moves to the next multiple of the block size, past used ranges and excluded IDs. With
// size 8, a start of 1 gives 8. The range {1, 10} covers 1 to 10, so 11 is rounded up to 16.
// Excluded 12 lies in 8 to 15 and also leads to 16.
TEST(PasteIDRangeCheck, AudioBlocksAreAlignedAndSkipUsedAndExcludedIDs)
{
    const struct
    {
        const char* name;
        quint32 start;
        quint32 size;
        std::vector<TIDRange> used;
        std::set<quint32> excluded;
        bool found;
        quint32 at;
    } cases[] = {
        {"empty device: first aligned candidate", 1, 8, {}, {}, true, 8},
        {"size 1 starts at 1", 1, 1, {}, {}, true, 1},
        {"fits before the first range", 1, 8, {{16, 8}}, {}, true, 8},
        {"pushed behind a range and aligned", 1, 8, {{1, 10}}, {}, true, 16},
        {"excluded ID moves on by the block size", 1, 8, {}, {12}, true, 16},
        {"IDs 1 to 65528 taken", 1, 8, {{1, 65528}}, {}, false, 1},
        {"the last block below 0xFFFF", 1, 8, {{1, 65519}}, {}, true, 65520},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The start is both input and result, so each case passes a copy. When the search fails it
        // keeps its value.
        quint32 start = tc.start;
        EXPECT_EQ(TPasteIDRangeCheck::FindFreeAudioBlock(start, tc.size, tc.used, tc.excluded), tc.found);
        EXPECT_EQ(start, tc.at);
    }
}

// Nothing is aligned here, and the limit itself is not usable. Behind {1, 10} four addresses take
// 11 to 14, which fails with a limit of 14 and fits with 16.
TEST(PasteIDRangeCheck, AddressRangesStayBelowTheLimit)
{
    const struct
    {
        const char* name;
        quint32 size;
        quint32 limit;
        std::vector<TIDRange> used;
        std::set<quint32> excluded;
        bool found;
        quint32 at;
    } cases[] = {
        {"free from 1", 4, 100, {}, {}, true, 1},
        {"past a range", 4, 100, {{1, 10}}, {}, true, 11},
        {"past an excluded address", 4, 100, {{1, 10}}, {12}, true, 13},
        {"ends at the limit", 4, 14, {{1, 10}}, {}, false, 1},
        {"just below the limit", 4, 16, {{1, 10}}, {}, true, 11},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        quint32 start = 1;
        EXPECT_EQ(TPasteIDRangeCheck::FindFreeAddressRange(start, tc.size, tc.limit, tc.used, tc.excluded),
                  tc.found);
        EXPECT_EQ(start, tc.at);
    }
}

TEST(PasteIDRangeCheck, RequestsReserveTheirRangesForTheRestOfTheCheck)
{
    // The device is shared by the cases. A block reserved in one case must not remain in it, or
    // the later cases starting with {1, 8} would fail at once.
    TPasteDeviceRanges device;
    device.Used[1] = {{1, 65519}}; // room for exactly one block of 8 inputs: 65520..65527
    // Two logic requests of 5 take 1 to 5 and 6 to 10; a third would need 11 to 15 and pass the
    // limit of 12.
    device.LogicLimit = 12;
    device.PotLimit = 100;
    const struct
    {
        const char* name;
        std::vector<TPasteIDRequest> requests;
        bool passes;
    } cases[] = {
        {"one input block fits", {{1, 8}}, true},
        {"a second one would overlap the first", {{1, 8}, {1, 8}}, false},
        {"outputs have their own space", {{1, 8}, {2, 8}, {2, 8}}, true},
        {"item IDs always pass", {{0, 100000}}, true},
        {"logic: two of 5 fit below 12, a third does not", {{3, 5}, {3, 5}}, true},
        {"logic: three of 5 do not", {{3, 5}, {3, 5}, {3, 5}}, false},
        {"the first failure stops the check", {{1, 8}, {1, 8}, {4, 1}}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(TPasteIDRangeCheck::Check(tc.requests, &device), tc.passes);
        // Without a device every request passes.
        EXPECT_TRUE(TPasteIDRangeCheck::Check(tc.requests, nullptr));
    }
}

} // namespace
