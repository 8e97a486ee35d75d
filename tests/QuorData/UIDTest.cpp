/*
 * Pins down how an ID path is printed, parsed, hashed, compared, copied and stored. The helpers
 * path and ids turn a list of numbers into a path and back, so that a test can compare contents as
 * plain vectors. In memory an ID has 32 bits, but the stored form keeps just 16 of them, and
 * several tests guard that difference.
 */
#include "UID.h"
#include "BlockFilterBinary32.h"
#include "HexBytes.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace Bo_ns;

namespace {
// Paths are block objects: the data core runs for every test of this file.
class UID : public ::testing::Test
{
protected:
    UID() { InitQuorData(); }
    ~UID() override { DeinitQuorData(); }
};

TUID path(std::initializer_list<quint32> ids)
{
    TUID uid;
    for (quint32 id : ids)
        uid.Append(id);
    return uid;
}

std::vector<quint32> ids(const TUID& uid)
{
    std::vector<quint32> result;
    for (quint32 i = 0; i < uid.Count(); ++i)
        result.push_back(uid.At(i));
    return result;
}
} // namespace

TEST_F(UID, TextFormsAndHashArePinned)
{
    // In the text form an ID is right-aligned to five characters and followed by a space, so 23
    // becomes three spaces, the digits and one more space. Both text forms print IDs as signed
    // numbers, which turns 0xFFFFFFFF into -1.
    struct Case
    {
        std::vector<quint32> ids;
        const char* text;
        const char* uidString;
        quint32 hash;
    } cases[] = {
        {{}, "<>", "UID", 0x9F88A551},
        {{1, 2}, "<    1     2 >", "UID_1_2", 0x75B6886B},
        {{1, 23, 4}, "<    1    23     4 >", "UID_1_23_4", 0x92EE8794},
        {{0xFFFFFFFF}, "<   -1 >", "UID_-1", 0x79A8C17D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uidString);
        TUID uid;
        for (quint32 id : c.ids)
            uid.Append(id);
        EXPECT_EQ(uid.GetText(), QString::fromLatin1(c.text));
        EXPECT_EQ(uid.ToUIDString(), QString::fromLatin1(c.uidString));
        EXPECT_EQ(uid.GetHash(), c.hash);
    }
}

TEST_F(UID, ReadsUIDStrings)
{
    // Text before the UID mark is skipped, a dollar sign or 0x introduces a hexadecimal number,
    // and an empty part adds no ID. The value 0x80000000, in decimal or hexadecimal, is left out
    // while the 9 after it is still read.
    struct Case
    {
        const char* text;
        bool result;
        std::vector<quint32> ids;
    } cases[] = {
        {"UID_1_23_4", true, {1, 23, 4}},
        {"UID", true, {}},
        {"abc", false, {}},
        {"UID_5_x", true, {5}},
        {"UID_-1", true, {0xFFFFFFFF}},
        {"xyzUID_7", true, {7}},
        {"UID_$1F_0x10", true, {0x1F, 0x10}},
        {"UID__3", true, {3}},
        {"UID_-2147483648_9", true, {9}},
        {"UID_$80000000_9", true, {9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The path starts with a 99 that must be gone afterwards: even the failed read of "abc"
        // leaves it empty.
        TUID uid = path({99});
        EXPECT_EQ(uid.FromUIDString(QString::fromLatin1(c.text)), c.result);
        EXPECT_EQ(ids(uid), c.ids);
    }
}

TEST_F(UID, OrdersLexicographically)
{
    // The first differing ID decides, whatever the lengths, so 1, 5, 7 comes before 2. If one path
    // begins the other, the shorter comes first. IDs compare as unsigned, so 0xFFFFFFFF is not
    // below 1 although it prints as -1.
    struct Case
    {
        std::vector<quint32> a, b;
        bool less;
    } cases[] = {
        {{1, 2}, {1, 2, 0}, true}, {{1, 2, 0}, {1, 3}, true},  {{2}, {1, 5, 7}, false},
        {{1, 5, 7}, {2}, true},    {{1, 2}, {1, 2}, false},    {{}, {0}, true},
        {{0}, {}, false},          {{0xFFFFFFFF}, {1}, false},
    };
    for (const auto& c : cases) {
        TUID a, b;
        for (quint32 id : c.a)
            a.Append(id);
        for (quint32 id : c.b)
            b.Append(id);
        SCOPED_TRACE((a.GetText() + QStringLiteral(" < ") + b.GetText()).toStdString());
        EXPECT_EQ(a < b, c.less);
    }
}

TEST_F(UID, PrefixesAndRelations)
{
    const TUID empty;
    const TUID a = path({1, 2});
    const TUID b = path({1, 2, 5});
    const TUID c = path({1, 3});

    EXPECT_TRUE(empty.IsPrefixOf(&a));
    EXPECT_TRUE(a.IsPrefixOf(&a));
    EXPECT_TRUE(a.IsPrefixOf(&b));
    EXPECT_FALSE(b.IsPrefixOf(&a));
    EXPECT_FALSE(a.IsPrefixOf(nullptr));
    EXPECT_TRUE(a.IsParentOf(&b));
    EXPECT_FALSE(c.IsParentOf(&b));

    // Two paths are related when either one is a prefix of the other, so the order of the operands
    // does not matter and the empty path is related to c.
    EXPECT_TRUE(a.IsRelatedTo(&b));
    EXPECT_TRUE(b.IsRelatedTo(&a));
    EXPECT_FALSE(a.IsRelatedTo(&c));
    EXPECT_TRUE(empty.IsRelatedTo(&c));
}

TEST_F(UID, SetIDsAtStopsBeforeTheLastPosition)
{
    TUID three = path({7, 8, 9});
    // The result is the number of IDs written. Positions 0 and 1 are replaced here and the last
    // ID, 9, stays.
    EXPECT_EQ(three.SetIDsAt(0, path({1, 2})), 2u);
    EXPECT_EQ(ids(three), (std::vector<quint32>{1, 2, 9}));

    TUID two = path({7, 8});
    // Two IDs from position 0 would reach the last position of a path of two, so nothing is
    // written at all, not even the first ID.
    EXPECT_EQ(two.SetIDsAt(0, path({1, 2})), 0u);
    EXPECT_EQ(ids(two), (std::vector<quint32>{7, 8}));
    EXPECT_EQ(three.SetIDsAt(1, path({5, 6})), 0u);
}

TEST_F(UID, CopiesKeepThirtyTwoBitIDs)
{
    // 70000 does not fit into 16 bits; a copy narrowed on the way would hold 4464.
    const TUID wide = path({1, 70000});
    TUID copy;
    copy = wide;
    EXPECT_EQ(ids(copy), (std::vector<quint32>{1, 70000}));
    EXPECT_TRUE(copy == wide);
    TUID constructed(wide);
    EXPECT_EQ(ids(constructed), (std::vector<quint32>{1, 70000}));
}

TEST_F(UID, EqualityNeedsSameLengthAndIDs)
{
    EXPECT_TRUE(path({1, 2}) == path({1, 2}));
    EXPECT_FALSE(path({1, 2}) == path({1, 2, 3}));
    EXPECT_FALSE(path({1, 2}) == path({2, 1}));
}

namespace {
struct Written
{
    qint16 state;
    QByteArray bytes;
};

// Writes the path as a single block without a stream header, so the returned bytes begin with the
// block header.
Written write(TUID& uid)
{
    TQuorMemoryStream stream(256, nullptr);
    stream.open(QIODevice::ReadWrite);
    TBinaryFilter32 filter(&stream, bffNoStreamHeader, nullptr);
    const qint16 state = filter.Write(u"UID", &uid);
    return {state, stream.ToByteArray()};
}
} // namespace

TEST_F(UID, StoresSixteenBitsPerID)
{
    // Block header (ID, options, size: 32 bits each), then one 16-bit value
    // per ID, most significant byte first; no count.
    const QByteArray bytes = Hex("00000000 00000000 00000006 0001 0017 fffe");
    TUID uid = path({1, 23, 0xFFFE});
    const Written w = write(uid);
    EXPECT_EQ(w.state, iosOk);
    EXPECT_EQ(w.bytes.toHex().toStdString(), bytes.toHex().toStdString());

    TQuorMemoryStream input(256, nullptr);
    input.open(QIODevice::ReadWrite);
    input.write(bytes);
    // Writing has moved the position to the end; without the seek the filter would find nothing to
    // read.
    input.seek(0);
    // Starts with more IDs than are stored, so the read must also shorten the path. The length
    // comes from the block size: 6 bytes at 2 bytes per ID give three IDs.
    TUID read = path({9, 9, 9, 9});
    TBinaryFilter32 filter(&input, bffNoStreamHeader, nullptr);
    EXPECT_EQ(filter.Read(u"UID", &read), iosOk);
    EXPECT_EQ(ids(read), (std::vector<quint32>{1, 23, 0xFFFE}));
}

TEST_F(UID, AnIDTooWideForSixteenBitsIsStoredByItsLowBits)
{
    // 0x40C00022 is stored as 0x0022. The write still reports iosOk, so a caller gets no sign that
    // the upper bits are lost.
    TUID uid = path({1, 0x40C00022});
    const Written w = write(uid);
    EXPECT_EQ(w.state, iosOk);
    EXPECT_EQ(w.bytes.toHex().toStdString(), Hex("00000000 00000000 00000004 0001 0022").toHex().toStdString());
    // In memory the path keeps its ID.
    EXPECT_EQ(ids(uid), (std::vector<quint32>{1, 0x40C00022}));
}

TEST_F(UID, AssignTakesTheValuesOfAValueVector)
{
    TBVVector<quint16> source(nullptr, 0, u"IDs", 0);
    for (quint16 id : {4, 5, 6})
        source.Insert(BO_END_POS, id);
    TUID uid = path({1});
    // The 16-bit values replace the old content and are widened to 32 bits; the ID 1 from before
    // is gone.
    EXPECT_TRUE(uid.Assign(&source));
    EXPECT_EQ(ids(uid), (std::vector<quint32>{4, 5, 6}));

    TUID other = path({7});
    EXPECT_FALSE(other.Assign(nullptr));
    EXPECT_EQ(ids(other), (std::vector<quint32>{7}));

    std::unique_ptr<IQuorClass> clone(uid.Clone());
    auto* copy = dynamic_cast<TUID*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == uid);
    // The clone equals the path in its IDs but not in its name. The source's name, IDs, has not
    // come across with Assign either.
    EXPECT_EQ(copy->GetName(), QStringLiteral("UID"));
    EXPECT_EQ(uid.GetName(), QStringLiteral("IDPath"));
}
