/*
 * Checks the object that holds a tag and a list of hexadecimal IDs: its exact binary form, its
 * reading back, and its creation through the class broker by class ID. The tests write or read
 * with the stream header left out, so the bytes can be compared with a hand-made fixture.
 */
#include "FilterTestObjects.h"
#include "HexBytes.h"
#include "HexUintIDs.h"
#include "QuorClassBroker.h"

using namespace filtertest;

namespace {

class HexUintIDsTest : public DataCoreTest
{
};

// Object block (ID 5), its "Values" block (ID 1) with the tag, the ID list
// block (ID 2) with two IDs; binary format, 16-bit sizes.
const char *const Fixture = "05 00 0014  01 00 0004 0000abcd  02 00 0008 00000010 deadbeef";

} // namespace

TEST_F(HexUintIDsTest, ReadsAndWritesTheTagAndTheIDList)
{
    // The outer size 0x14 is 20 bytes: a 4-byte block header and the 4-byte tag, then another
    // 4-byte header and two IDs of 4 bytes each.
    THexUintIDs ids(nullptr, u"HexUIntIndexID");
    ids.SetID(5, sidNormal);
    EXPECT_TRUE(ids.SetTag(0xABCD));
    EXPECT_FALSE(ids.SetTag(0xABCD));
    THexNum<unsigned int> first(0x10), second(0xDEADBEEF);
    ids.IDs().InsertValue(BO_END_POS, &first);
    ids.IDs().InsertValue(BO_END_POS, &second);
    const TWriteResult w = WriteWith(0, bffNoStreamHeader, &ids);
    EXPECT_EQ(w.state, iosOk);
    EXPECT_EQ(w.bytes.toHex().toStdString(), Hex(Fixture).toHex().toStdString());

    THexUintIDs back(nullptr, u"HexUIntIndexID");
    ASSERT_EQ(ReadWith(0, bffNoStreamHeader, Hex(Fixture), &back), iosOk);
    EXPECT_EQ(back.GetTag(), 0xABCDu);
    ASSERT_EQ(back.GetIDs()->Size(), 2u);
    EXPECT_EQ(back.GetIDs()->GetUIntAt(1), 0xDEADBEEFu);
    EXPECT_EQ(back.GetIDs()->GetValueAt(0)->GetText(), "0x00000010");
}

TEST_F(HexUintIDsTest, ValuesOnlySkipsTheIDList)
{
    THexUintIDs ids(nullptr, u"HexUIntIndexID");
    ids.SetID(5, sidNormal);
    ids.SetTag(0xABCD);
    THexNum<unsigned int> one(1);
    ids.IDs().InsertValue(BO_END_POS, &one);
    // Without the list block the outer size falls from 20 to 8, the header and tag of the "Values"
    // block alone.
    const TWriteResult w = WriteWith(0, bffNoStreamHeader | bffValuesOnly, &ids);
    EXPECT_EQ(w.bytes.toHex().toStdString(), Hex("05 00 0008 01 00 0004 0000abcd").toHex().toStdString());
}

TEST_F(HexUintIDsTest, IsCreatedByClassID)
{
    // Created without class info, the object must still name its list elements as the tests above
    // do by hand.
    TQuorClassInfo *info = nullptr;
    std::unique_ptr<IQuorClass> object(GetQuorClassBroker()->CreateObject(&THexUintIDs::ClassID, nullptr, info));
    auto *ids = dynamic_cast<THexUintIDs *>(object.get());
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(QString::fromUtf16(ids->IDs().GetElemName()), "HexUIntIndexID");
    EXPECT_EQ(ids->GetClassName(), "THexUintIDs");
}
