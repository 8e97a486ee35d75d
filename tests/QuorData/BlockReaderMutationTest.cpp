// Damaged streams never crash a reader: valid streams of every format are
// mutated (bit flips, cut ends, inserted and removed bytes, rewritten length
// fields) with a fixed seed and read back. The same happens at a larger scale
// in the libFuzzer target under the sanitizers (scripts/fuzz-data).

#include "FilterTestObjects.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace filtertest;

namespace {

class BlockReaderMutation : public DataCoreTest
{
};

QByteArray Mutate(QByteArray bytes, QRandomGenerator& rng)
{
    const int steps = 1 + int(rng.bounded(3));
    for (int s = 0; s < steps && !bytes.isEmpty(); ++s) {
        const qsizetype at = qsizetype(rng.bounded(quint32(bytes.size())));
        switch (rng.bounded(6)) {
        case 0: // flip one bit
            bytes[at] = char(bytes[at] ^ (1 << rng.bounded(8)));
            break;
        case 1: // cut the end
            bytes.truncate(at);
            break;
        case 2: // insert bytes
            bytes.insert(at, QByteArray(1 + int(rng.bounded(8)), char(rng.bounded(256))));
            break;
        case 3: // remove bytes
            bytes.remove(at, 1 + qsizetype(rng.bounded(8)));
            break;
        case 4: // an extreme byte, as in a length field
            bytes[at] = char(rng.bounded(2) ? 0xFF : 0x00);
            break;
        default: { // a whole 32-bit word of extremes
            const char fill = char(rng.bounded(2) ? 0xFF : 0x7F);
            for (qsizetype i = at; i < qMin(bytes.size(), at + 4); ++i)
                bytes[i] = fill;
            break;
        }
        }
    }
    return bytes;
}

} // namespace

TEST_F(BlockReaderMutation, DamagedStreamsGiveStatesNotCrashes)
{
    struct Case
    {
        const char* name;
        int kind;
        quint16 flags;
    };
    const Case cases[] = {
        {"binary", 0, bffNoStreamHeader},     {"binary, header", 0, 0},
        {"32-bit", 2, bffNoStreamHeader},     {"32-bit, header, wide", 2, bffWideText},
        {"big binary", 1, bffNoStreamHeader}, {"big binary, header", 1, 0},
    };
    QRandomGenerator rng(20261217);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestTree tree(nullptr, 1);
        tree.Fill(3000);
        const TWriteResult w = WriteWith(c.kind, c.flags, &tree);
        ASSERT_EQ(w.state, iosOk);
        int failures = 0;
        for (int i = 0; i < 1500; ++i) {
            TTestTree back(nullptr);
            const qint16 state = ReadWith(c.kind, c.flags, Mutate(w.bytes, rng), &back);
            EXPECT_GE(state, 0);
            failures += state >= iosError;
        }
        EXPECT_GT(failures, 0); // the damage was seen, not read as good data every time
        // Readers and caches are whole again afterwards.
        TTestTree again(nullptr);
        EXPECT_EQ(ReadWith(c.kind, c.flags, w.bytes, &again), iosOk);
        EXPECT_TRUE(again.IsEqualTo(&tree, nullptr));
    }
}

TEST_F(BlockReaderMutation, CRCCatchesEveryChangedByte)
{
    TTestTree tree(nullptr, 1);
    tree.Fill(100);
    const TWriteResult w = WriteWith(2, bffCRC, &tree);
    QRandomGenerator rng(7);
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes = w.bytes;
        const qsizetype at = qsizetype(rng.bounded(quint32(bytes.size())));
        bytes[at] = char(bytes[at] ^ (1 + rng.bounded(255)));
        TTestTree back(nullptr);
        EXPECT_EQ(ReadWith(2, bffCRC, bytes, &back), iosCRCFailed);
    }
}
