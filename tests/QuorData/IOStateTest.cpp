/*
 * Pins the numeric values of the I/O state codes and block format flags, and the text that
 * GetIOStateText gives for a code. Changing a number or a text makes these tests fail.
 */
#include "BlockFilter.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

// The texts are what users and logs see; they are pinned as the table gives them.
TEST(IOState, TextsOfEveryCode)
{
    struct Case
    {
        int code;
        const char* text;
    };
    // Gaps in the numbering (1, 1003, 1004), a number far outside it (4711) and a negative one
    // (-5) share one fallback text, so the look-up has to take any int without running off its
    // table.
    const Case cases[] = {
        {0, "Ok"},
        {1, "(No error text.)"},
        {2, "End of block reached."},
        {3, "End of list reached"},
        {99, "General warning."},
        {100, "Block too short or name of value not found."},
        {101, "Block too long, not all data read."},
        {102, "Value has not the expected type."},
        {103, "Data validation reports at least one incorrect item!"},
        {999, "General Error."},
        {1000, "Software version is lower than needed for this file."},
        {1001, "File version is lower than needed for this software."},
        {1002, "Element to be read overlaps end of block."},
        {1003, "(No error text.)"},
        {1004, "(No error text.)"},
        {1005, "XML section contains no text for the value."},
        {1006, "Wrong file ID."},
        {1007, "CRC check failed."},
        {1008, "File shorter than block size."},
        {1009, "Internal hardware database is not compatible with the file"},
        {1010, "Internal hardware database misses description for project data!"},
        {1011, "A block object instance is required!"},
        {1012, "Blocks are nested deeper than allowed."},
        {4711, "(No error text.)"},
        {-5, "(No error text.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetIOStateText(c.code).toStdString(), c.text);
    }
}

TEST(IOState, CodesAndFlagsAsTheFormatsUseThem)
{
    EXPECT_EQ(iosWrongFileID, 1006);
    EXPECT_EQ(iosCRCFailed, 1007);
    // This code has a name but no text of its own: the table above expects the fallback for 1003.
    EXPECT_EQ(iosBlockTooBig, 1003);
    // Six flags are joined and 0xE7 has six bits set. This pins the union, not which flag owns
    // which bit.
    EXPECT_EQ(bffNoStreamHeader | bffCRC | bffKeepStream | bffNoRewind | bffWideText | bffNoCompression,
              0xE7);
    EXPECT_EQ(bffValuesOnly, 0x800);
    EXPECT_EQ(bffKeepWriteTime, 0x2000);
}
