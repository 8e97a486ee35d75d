/*
 * Checks the exact bytes each number leaves in one shared buffer as well as the value read back,
 * so a writer and a reader with the same byte-order mistake cannot pass together.
 */
#include "ByteOrder.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

TEST(ByteOrder, NumbersAreMostSignificantByteFirst)
{
    uchar b[8] = {};
    PutBigEndian<quint16>(0x1234, b);
    EXPECT_EQ(b[0], 0x12);
    EXPECT_EQ(b[1], 0x34);
    PutBigEndian<quint32>(0x07020303u, b);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(b), 4), QByteArray::fromHex("07020303"));
    // Written unsigned, read signed: the top bit is clear.
    EXPECT_EQ(GetBigEndian<qint32>(b), 0x07020303);
    PutBigEndian<qint64>(-2, b);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(b), 8), QByteArray::fromHex("fffffffffffffffe"));
    EXPECT_EQ(GetBigEndian<qint64>(b), -2);
    // 1.0 is 3FF0000000000000 in IEEE 754.
    PutBigEndianDouble(1.0, b);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(b), 8), QByteArray::fromHex("3ff0000000000000"));
    EXPECT_EQ(GetBigEndianDouble(b), 1.0);
}
