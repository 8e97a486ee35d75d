#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

#include <QBuffer>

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
    struct Recorder final : IQuorMemoryStreamCB
    {
        QList<QPair<qint64, qint64>> calls;
        void OnRealloc(qint64 n, qint64 o) override { calls.append({n, o}); }
    } rec;
    TQuorMemoryStream s(256, &rec);
    s.write(QByteArray(10, 'x')); // first buffer: nothing moved
    s.write(QByteArray(300, 'x'));
    EXPECT_EQ(rec.calls, (QList<QPair<qint64, qint64>>{{512, 256}}));
}

// Direct transfers keep the position apart from QIODevice's own: every mix of
// them with QIODevice's calls must behave as one position, as in a QBuffer.
// Owners may open the stream again, which makes QIODevice buffer its reads.
class QuorMemoryStreamMix : public testing::TestWithParam<bool>
{
};

TEST_P(QuorMemoryStreamMix, DirectTransfersMixWithDeviceCallsLikeABuffer)
{
    QBuffer model;
    model.open(QIODevice::ReadWrite);
    TQuorMemoryStream s(256);
    if (GetParam())
        s.open(QIODevice::ReadWrite);
    // Content to move around in from the start.
    const QByteArray start(64, 'S');
    model.write(start);
    s.write(start);
    quint32 seed = 12345;
    auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    char counter = 0;
    for (int step = 0; step < 3000; ++step) {
        // Seeks weigh more, so that most transfers start inside the content.
        quint32 op = next(16);
        if (op >= 12)
            op = 5;
        const qint64 n = next(9);
        SCOPED_TRACE(testing::Message() << "step " << step << " op " << op << " n " << n);
        QByteArray bytes(n, Qt::Uninitialized);
        for (char& b : bytes)
            b = ++counter;
        char a[16] = {}, b[16] = {};
        switch (op) {
        case 0:
            ASSERT_EQ(s.WriteDirect(bytes.constData(), n), model.write(bytes));
            break;
        case 1:
            ASSERT_EQ(s.write(bytes), model.write(bytes));
            break;
        case 2:
            ASSERT_EQ(s.ReadDirect(a, n), qMax<qint64>(model.read(b, n), 0));
            break;
        case 3:
            ASSERT_EQ(s.read(a, n), model.read(b, n));
            break;
        case 4:
            s.EndDirect();
            ASSERT_EQ(s.peek(a, n), model.peek(b, n));
            break;
        case 11:
            ASSERT_EQ(s.PeekDirect(a, n), qMax<qint64>(model.peek(b, n), 0));
            break;
        case 5: {
            const qint64 to = next(quint32(model.size() + 1));
            ASSERT_EQ(s.seek(to), model.seek(to));
            break;
        }
        case 6:
            ASSERT_EQ(s.skip(n), model.skip(n));
            break;
        case 7:
            ASSERT_EQ(s.getChar(a), model.getChar(b));
            break;
        case 8:
            ASSERT_EQ(s.atEnd(), model.atEnd());
            break;
        case 9:
            ASSERT_EQ(s.bytesAvailable(), model.bytesAvailable());
            break;
        default:
            ASSERT_EQ(s.readAll(), model.readAll());
            break;
        }
        ASSERT_EQ(QByteArray(a, 16), QByteArray(b, 16));
        ASSERT_EQ(s.pos(), model.pos());
        ASSERT_EQ(s.size(), model.size());
    }
    EXPECT_EQ(s.ToByteArray(), model.data());
}

INSTANTIATE_TEST_SUITE_P(OpenedAgain, QuorMemoryStreamMix, testing::Bool());

TEST(QuorMemoryStream, PeeksAroundDirectReadsLeaveThePositionWhereItWas)
{
    TQuorMemoryStream s(256);
    s.write("abcdefgh");
    s.seek(0);
    EXPECT_EQ(s.peek(2), QByteArray("ab"));
    char two[2];
    ASSERT_EQ(s.ReadDirect(two, 2), 2);
    EXPECT_EQ(QByteArray(two, 2), QByteArray("ab"));
    ASSERT_EQ(s.PeekDirect(two, 2), 2);
    EXPECT_EQ(QByteArray(two, 2), QByteArray("cd"));
    EXPECT_EQ(s.pos(), 2);
    s.EndDirect();
    EXPECT_EQ(s.peek(2), QByteArray("cd"));
    EXPECT_EQ(s.pos(), 2);
    EXPECT_EQ(s.read(3), QByteArray("cde"));
    ASSERT_EQ(s.WriteDirect("XY", 2), 2);
    EXPECT_EQ(s.pos(), 7);
    EXPECT_EQ(s.readAll(), QByteArray("h"));
    EXPECT_EQ(s.ToByteArray(), QByteArray("abcdeXYh"));
}

TEST(QuorMemoryStream, BufferedReadAfterDirectWriteAndSeekReadsFromTheSoughtPosition)
{
    QByteArray bytes(100, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again (buffered)" : "as made (unbuffered)");
        TQuorMemoryStream s(256);
        if (reopened)
            s.open(QIODevice::ReadWrite);
        ASSERT_EQ(s.WriteDirect(bytes.constData(), bytes.size()), bytes.size());
        ASSERT_TRUE(s.seek(10));
        EXPECT_EQ(s.read(50), bytes.mid(10, 50));
        EXPECT_EQ(s.pos(), 60);
        char one = 0;
        ASSERT_EQ(s.ReadDirect(&one, 1), 1);
        EXPECT_EQ(one, char(60));
    }
}

TEST(QuorMemoryStream, AfterAFilterWroteAHeaderAPeekSeesTheBytesBehindIt)
{
    TQuorMemoryStream s(256);
    s.write(QByteArray(20, 'h') + "tail");
    s.seek(0);
    ASSERT_LT(TBinaryFilter32(&s, 0, nullptr).WriteStreamHeader(u"BO"), iosError);
    EXPECT_EQ(s.pos(), 20);
    EXPECT_EQ(s.peek(4), QByteArray("tail"));
    EXPECT_EQ(s.pos(), 20);
}
