// Pot controls: their defaults, a copy that keeps only the pots a pot control
// can blend, the extended pot record written after the values (and never read
// back), and that record's contents for channel and layer pots.
#include "PotFixture.h"
#include "StreamForms.h"

#include "ExtPotInfo.h"
#include "Fader.h"
#include "FaderCh.h"
#include "Layer.h"
#include "Logic.h"
#include "LogicID.h"
#include "MixerHelpers.h"
#include "PotControl.h"

#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "HexBytes.h"
#include "QuorMemoryStream.h"

#include <QDomDocument>

using namespace krtest;

namespace {

// Works on the device of PotTest. It reaches a control's pot and logic by property name, and keeps
// the pot ranges it creates alive for the length of a test.
class PotControlTest : public PotTest
{
protected:
    // Takes the device as a parameter because one test reads the controls of one device back into
    // another.
    TKRObjectVec* Controls(TNetDevice* of)
    {
        return dynamic_cast<TKRObjectVec*>(of->GetLogicObject()->GetPotControls());
    }
    // A fatal gtest assertion cannot be used in a function that returns a value. A failed insert
    // is therefore recorded here and null is returned, so callers that need to stop must assert on
    // the result themselves.
    TPotControl* NewControl()
    {
        auto* control = dynamic_cast<TPotControl*>(Controls(device)->InsertNew(BO_END_POS));
        EXPECT_NE(control, nullptr);
        return control;
    }
    // A pot range of the kind owned by an object of the device; its first address as a reference.
    quint32 PotOfKind(quint32 kind)
    {
        // Every call makes its own owner and its own range. The range is stored in the fixture,
        // since the reference returned is built from its address and the range has to exist while
        // a control points to it.
        TPotOwner* owner = AddOwner(device);
        ranges.push_back(std::make_unique<TPotProviderID>(owner, kind, 1, true, nullptr));
        return DeviceRef(ranges.back()->GetAddress());
    }
    // Gives null when the property is missing or holds another type of object.
    static TPotID* Pot(TPotControl* control)
    {
        return dynamic_cast<TPotID*>(control->GetPropObject(QStringLiteral("PotID")));
    }
    static TLogicID* Logic(TPotControl* control)
    {
        return dynamic_cast<TLogicID*>(control->GetPropObject(QStringLiteral("LogicID")));
    }
    void TearDown() override
    {
        // The ranges were built on owners in the device, so they are released before the base
        // fixture does its own cleaning up.
        ranges.clear();
        PotTest::TearDown();
    }
    // The element's child tags, without block information.
    static QStringList ChildTags(const QDomElement& element)
    {
        QStringList tags;
        // Tags are collected in document order, so comparing the list checks the order of the
        // blocks as well as their presence.
        for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (e.tagName() != QStringLiteral("BlockInfo"))
                tags << e.tagName();
        return tags;
    }
    // If nothing can be parsed, the result is a null element. ChildTags then returns an empty list
    // and the comparison in the test fails, without a crash.
    static QDomElement WrittenXML(IBlockObject* object, quint32 flags)
    {
        TQuorMemoryStream stream(8192);
        {
            // The writer is destroyed at the end of this block, before the bytes are taken from
            // the stream.
            TXMLFilter writer(&stream, bffNoStreamHeader | flags, nullptr);
            EXPECT_LT(writer.Write(u"PC", object), iosError);
        }
        const QByteArray bytes = stream.ToByteArray();
        QDomDocument document;
        document.setContent(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2));
        // The file's root holds the written element.
        return document.documentElement().firstChildElement(QStringLiteral("PC"));
    }

    // Owns the ranges made by PotOfKind until TearDown clears them.
    std::vector<std::unique_ptr<TPotProviderID>> ranges;
};

TEST_F(PotControlTest, ANewPotControlBlendsInFiftyAndHasNoStartNorPot)
{
    TPotControl* control = NewControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetPropUInt16(QStringLiteral("BlendTime")), 50u);
    ASSERT_NE(Pot(control), nullptr);
    ASSERT_NE(Logic(control), nullptr);
    EXPECT_FALSE(Pot(control)->IsAssigned());
    // A logic reference of 0 means that no start is set, just as the pot is unassigned.
    EXPECT_EQ(Logic(control)->GetValue(), 0u);
    EXPECT_EQ(Pot(control)->GetLabel(), QStringLiteral("Control"));
    EXPECT_EQ(control->GetTypeName(), QStringLiteral("PC"));
    // Numbered by its place in the logic container, from 0.
    EXPECT_EQ(control->GetLabel(), QStringLiteral("(PC 0)"));
    EXPECT_EQ(control->GetEditObjectFlags(), 1u);
}

TEST_F(PotControlTest, ACopyKeepsOnlyMainEncodersAndUpDownElements)
{
    struct Case
    {
        quint32 kind;
        bool kept;
    };
    // Kinds 20 and 23 survive a copy. 21 lies between them and must still be dropped, so a plain
    // range check from 20 to 23 would fail here. 3 and 25 are the kinds of channel and layer pots,
    // which the record tests below use.
    const Case cases[] = {{20, true}, {23, true}, {3, false}, {1, false}, {21, false}, {25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TPotControl* source = NewControl();
        const quint32 pot = PotOfKind(c.kind);
        // The source's value straight in, as a file would bring it.
        Pot(source)->SetRaw(pot);
        source->SetLabel(QStringLiteral("Fade"));
        // The values differ from those of a new control, whose blend time is 50, so a copy that
        // did nothing would be noticed.
        ASSERT_EQ(source->SetPropUInt16(QStringLiteral("BlendTime"), 120), 1);
        ASSERT_EQ(source->SetPropInt8(QStringLiteral("TargetLevel"), -20), 1);
        ASSERT_EQ(source->SetPropUInt8(QStringLiteral("BlendMode"), 1), 1);
        TPotControl* copy = NewControl();
        // The copy must succeed even for a kind that is dropped: losing the pot is not a failure
        // of the whole assignment.
        ASSERT_TRUE(copy->Assign(source));
        // A dropped pot reads as 0, which is no pot. The label and the blend settings checked next
        // must arrive either way.
        EXPECT_EQ(Pot(copy)->GetValue(), c.kept ? pot : 0u);
        EXPECT_EQ(copy->GetLabelValue()->GetText(), QStringLiteral("Fade"));
        EXPECT_EQ(copy->GetPropUInt16(QStringLiteral("BlendTime")), 120u);
        EXPECT_EQ(copy->GetPropInt8(QStringLiteral("TargetLevel")), -20);
        EXPECT_EQ(copy->GetPropUInt8(QStringLiteral("BlendMode")), 1u);
    }
}

TEST_F(PotControlTest, AnotherObjectIsRefused)
{
    TPotControl* control = NewControl();
    // 7 is not the default of 50, so the check after the refusal shows that the control was not
    // reset either.
    ASSERT_EQ(control->SetPropUInt16(QStringLiteral("BlendTime"), 7), 1);
    TPotOwner* other = AddOwner(device);
    // A pot owner is not a pot control, so there is nothing to copy and the call must return
    // false.
    EXPECT_FALSE(control->Assign(other));
    EXPECT_EQ(control->GetPropUInt16(QStringLiteral("BlendTime")), 7u);
}

TEST_F(PotControlTest, TheExtendedRecordFollowsTheValuesUnlessOnlyValuesAreWritten)
{
    TPotControl* control = NewControl();
    // Here the pot goes in through SetValue, which has to accept kind 20. The copy test uses
    // SetRaw because it also needs kinds that a control does not keep.
    ASSERT_TRUE(Pot(control)->SetValue(PotOfKind(20)));
    // The list comparison depends on order: the record has to stand behind the values, not merely
    // be present.
    EXPECT_EQ(ChildTags(WrittenXML(control, 0)), (QStringList{QStringLiteral("Values"), QStringLiteral("EPI")}))
        << ChildTags(WrittenXML(control, 0)).join(u',').toStdString();
    EXPECT_EQ(ChildTags(WrittenXML(control, bffValuesOnly)), QStringList{QStringLiteral("Values")});
}

// A channel pot's record, by hand from the 32-bit block layout (ID, options, size, content, numbers
// big-endian): block ID 2 with its values block (ID 1) of "Type" 3 (32 bits) and "ChannelID" (16 bits).
TEST_F(PotControlTest, TheRecordIsWrittenButNeverReadBack)
{
    AddMixer(device, 0);
    TFaderCh* channel = audio->InsertFaderCh(0);
    ASSERT_NE(channel, nullptr);
    // The two bytes of the ID differ, so a wrong byte order would show in the written record.
    channel->SetID(0x0102, sidQuiet);
    IPotProviderID* pot = channel->AsPotIDProviding()->GetPotProvider(0);
    ASSERT_NE(pot, nullptr);
    // The bytes expected below contain type 3, so the pot has to be of that kind for them to hold.
    ASSERT_EQ(pot->GetKind(), 3u);

    TPotControl* first = NewControl();
    Pot(first)->SetRaw(DeviceRef(pot->GetAddress()));
    ASSERT_EQ(first->SetPropUInt16(QStringLiteral("BlendTime"), 11), 1);
    // The second control stands behind the first one's record in the stream. If the reader did not
    // skip that record exactly, this control would be lost or read wrongly. The blend times 11 and
    // 22 tell the two apart.
    TPotControl* second = NewControl();
    ASSERT_EQ(second->SetPropUInt16(QStringLiteral("BlendTime"), 22), 1);

    TQuorMemoryStream stream(8192);
    // Compression is off so that the record can be searched for as plain bytes.
    const quint16 flags = quint16(bffNoStreamHeader | bffNoCompression);
    {
        TBinaryFilter32 writer(&stream, flags, &ProjectFileVersion());
        ASSERT_LT(writer.Write(u"LOGIC", Controls(device)), iosError);
    }
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    // Block 2 (options 0, 18 bytes) holding the values block (ID 1, 6 bytes): type 3, channel 0x0102.
    EXPECT_TRUE(bytes.contains(Hex("00000002 00000000 00000012 00000001 00000000 00000006 00000003 0102")))
        << bytes.toHex().toStdString();

    // Read back in every form: the record is passed over, the next control reads in its place.
    TNetDevice* target = AddDevice<TNetDevice>(7);
    for (const TStreamForm& form : StreamForms) {
        SCOPED_TRACE(form.form);
        TKRObjectVec* read = Controls(target);
        // Emptied for each form, so that the size of 2 counts only what this pass has read.
        read->Clear();
        // A fatal failure inside the helper ends only the helper. The wrapper carries it over to
        // this test, so that a half-read list is not examined further.
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(form, Controls(device), read, u"LOGIC"));
        ASSERT_EQ(read->Size(), 2u);
        auto* readFirst = dynamic_cast<TPotControl*>(read->GetKRObject(0));
        auto* readSecond = dynamic_cast<TPotControl*>(read->GetKRObject(1));
        ASSERT_TRUE(readFirst && readSecond);
        EXPECT_EQ(readFirst->GetPropUInt16(QStringLiteral("BlendTime")), 11u);
        EXPECT_EQ(readSecond->GetPropUInt16(QStringLiteral("BlendTime")), 22u);
        // Nothing of the record became an object of the read control.
        EXPECT_EQ(readFirst->GetChildByID(TPotControl::ExtPotInfoID), nullptr);
    }
}

// ---- the extended record ------------------------------------------------------------------------

class ExtPotInfoTest : public PotControlTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the mixer is added to the device it sets up. The mixer is
        // number 1, the key that NewFader and NewChannel assign.
        PotControlTest::SetUp();
        mixer = AddMixer(device, 1);
    }
    TFader* NewFader()
    {
        auto* fader = dynamic_cast<TFader*>(audio->GetVector(TAudio::Faders)->InsertNew(BO_END_POS));
        EXPECT_NE(fader, nullptr);
        fader->SetMixerKey(1);
        return fader;
    }
    // Puts the channel into the fader's slot and then fetches the layer by the slot number, which
    // serves as its ID. The result is null if there is no such layer.
    TLayer* Carry(TFader* fader, quint32 slot, TFaderCh* channel)
    {
        EXPECT_TRUE(fader->SetChannel(slot, channel, nullptr));
        return dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(slot));
    }
    TFaderCh* NewChannel()
    {
        TFaderCh* channel = audio->InsertFaderCh(0);
        EXPECT_NE(channel, nullptr);
        channel->SetMixerKey(1);
        return channel;
    }
    quint32 LayerPot(TLayer* layer) { return DeviceRef(layer->GetLayerPotProvider()->GetAddress()); }

    TVirtualMixer* mixer = nullptr;
};

TEST_F(ExtPotInfoTest, AChannelPotNamesItsChannel)
{
    TFaderCh* channel = NewChannel();
    channel->SetID(0x0234, sidQuiet);
    IPotProviderID* pot = channel->AsPotIDProviding()->GetPotProvider(0);
    ASSERT_NE(pot, nullptr);
    // The 2 is the record's block ID, as the bytes in the next test show. The record works out its
    // contents from the pot reference it is given, so nothing else needs to be set before they are
    // read.
    TExtPotInfo info(device, 2, DeviceRef(pot->GetAddress()));
    EXPECT_EQ(info.GetPotType(), 3u);
    EXPECT_EQ(info.GetChannelID(), 0x0234u);
    // The same two values must also be reachable by their property names, under which they are
    // stored.
    EXPECT_EQ(info.GetPropUInt8(QStringLiteral("Type")), 3u);
    EXPECT_EQ(info.GetPropUInt16(QStringLiteral("ChannelID")), 0x0234u);
}

TEST_F(ExtPotInfoTest, ALayerPotNamesItsPlaceAmongTheMixersLayersAndTheMixer)
{
    // The order of creation matters: the left fader comes first and carries two layers, so they
    // take places 0 and 1 and the right fader's only layer takes place 2.
    TFader* left = NewFader();
    TFader* right = NewFader();
    Carry(left, 0, NewChannel());
    Carry(left, 1, NewChannel());
    TLayer* third = Carry(right, 0, NewChannel());
    ASSERT_NE(third, nullptr);
    TExtPotInfo info(device, 2, LayerPot(third));
    EXPECT_EQ(info.GetPotType(), 25u);
    EXPECT_EQ(info.GetMixerID(), 1u);
    // The layer sits in slot 0 of its own fader, so 2 can only come from counting across the
    // faders.
    EXPECT_EQ(info.GetLayerIndex(), 2u);
    // By hand from the 32-bit block layout: the record's block (its ID 2, options 0, 19 bytes) holding
    // the values block (ID 1, 7 bytes) of "Type" 25 (32 bits), "LFaderID" 2 (16 bits), "MixerID" 1.
    TQuorMemoryStream stream(1024);
    {
        TBinaryFilter32 writer(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(writer.Write(u"EPI", &info), iosError);
    }
    // The whole stream is compared here, so nothing may precede or follow the record. Its 7 bytes
    // of values are 4 + 2 + 1, and with the inner header of 12 they make 19 or 0x13. Type 25
    // appears as 0x19.
    EXPECT_EQ(QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size())).toHex().toStdString(),
              Hex("00000002 00000000 00000013 00000001 00000000 00000007 00000019 0002 01").toHex().toStdString());

    // Without its fader channel the layer belongs to no mixer.
    ASSERT_GE(third->SetPropUInt32(QStringLiteral("FaderChID"), 0), 0);
    TExtPotInfo alone(device, 2, LayerPot(third));
    EXPECT_EQ(alone.GetPotType(), 25u);
    // 255 stands for no mixer. It is needed to recognise this case, because the index of 0 is also
    // what the mixer's first layer would have.
    EXPECT_EQ(alone.GetMixerID(), 255u);
    EXPECT_EQ(alone.GetLayerIndex(), 0u);
}

TEST_F(ExtPotInfoTest, OtherPotsWriteNothingAndNoPotLeavesEverythingZero)
{
    // A pot reference of 0 means no pot, and the record is still usable, with all its fields at 0.
    TExtPotInfo none(device, 2, 0);
    EXPECT_EQ(none.GetPotType(), 0u);
    EXPECT_EQ(none.GetChannelID(), 0u);
    EXPECT_EQ(none.GetMixerID(), 0u);

    TExtPotInfo encoder(device, 2, PotOfKind(20));
    // The record knows the type in memory even though, as checked below, it does not write it.
    EXPECT_EQ(encoder.GetPotType(), 20u);
    TQuorMemoryStream stream(1024);
    {
        TBinaryFilter32 writer(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(writer.Write(u"EPI", &encoder), iosError);
    }
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    // Type 20 would be stored as the 32-bit number 0x14. Its absence shows that the type was not
    // written.
    EXPECT_FALSE(bytes.contains(QByteArray::fromHex("00000014"))) << bytes.toHex().toStdString();
}

} // namespace
