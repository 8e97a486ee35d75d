#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

TEST(QuorMemoryStream, CapacityGrowsToMultiplesOfTheStep)
{
    struct Case
    {
        const char* name;
        qint32 step;
        qint64 bytes;
        qint64 capacity;
    };
    const Case cases[] = {
        {"one byte", 256, 1, 256},
        {"300 at once", 256, 300, 512},
        {"exact step", 256, 256, 256},
        {"large step", 65536, 70000, 131072},
        {"platform default", 8192, 10, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorMemoryStream s(c.step);
        const QByteArray data(c.bytes, 'x');
        EXPECT_EQ(s.write(data), c.bytes);
        EXPECT_EQ(s.Capacity(), c.capacity);
        EXPECT_EQ(s.size(), c.bytes);
        EXPECT_EQ(s.pos(), c.bytes);
    }
}

TEST(QuorMemoryStream, GrowsInStepsWhileWritingPieceByPiece)
{
    TQuorMemoryStream s(65536);
    QList<qint64> capacities;
    const QByteArray piece(10000, 'a');
    for (int i = 0; i < 20; ++i) {
        s.write(piece);
        if (capacities.isEmpty() || capacities.back() != s.Capacity())
            capacities.append(s.Capacity());
    }
    EXPECT_EQ(capacities, (QList<qint64>{65536, 131072, 196608, 262144}));
}

TEST(QuorMemoryStream, SizeEqualToTheCurrentSizeIsUsedAsCapacity)
{
    TQuorMemoryStream s(256);
    s.write(QByteArray(300, 'x'));
    ASSERT_EQ(s.Capacity(), 512);
    s.SetSize(300);
    EXPECT_EQ(s.Capacity(), 300);
    EXPECT_EQ(s.ToByteArray(), QByteArray(300, 'x'));
}

TEST(QuorMemoryStream, ReadsWritesSeeksAndClears)
{
    TQuorMemoryStream s(256);
    s.write("hello world");
    ASSERT_TRUE(s.seek(6));
    EXPECT_EQ(s.read(100), QByteArray("world"));
    EXPECT_TRUE(s.atEnd());
    ASSERT_TRUE(s.seek(0));
    s.write("J");
    EXPECT_EQ(s.ToByteArray(), QByteArray("Jello world"));
    EXPECT_FALSE(s.seek(-1));

    // Writing past the end fills the gap with zero bytes.
    ASSERT_TRUE(s.seek(13));
    s.write("!");
    EXPECT_EQ(s.ToByteArray(), QByteArray("Jello world\0\0!", 14));

    s.SetSize(5);
    EXPECT_EQ(s.pos(), 5);
    EXPECT_EQ(s.ToByteArray(), QByteArray("Jello"));

    s.Clear();
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.pos(), 0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.Memory(), nullptr);
}

TEST(QuorMemoryStream, TellsItsOwnerWhenTheBufferMoves)
{
    struct Recorder : IQuorMemoryStreamCB
    {
        QList<QPair<qint64, qint64>> calls;
        void OnRealloc(qint64 n, qint64 o) override { calls.append({n, o}); }
    } rec;
    TQuorMemoryStream s(256, &rec);
    s.write(QByteArray(10, 'x')); // first buffer: nothing moved
    s.write(QByteArray(300, 'x'));
    EXPECT_EQ(rec.calls, (QList<QPair<qint64, qint64>>{{512, 256}}));
}
