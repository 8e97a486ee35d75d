// The IO channel: its stored layout and the bits of its two words, its hardware definitions, its
// sub-channel addresses, the output routings and mute logics of its sub-channels, its label with
// the AES67 checks and what a new label reaches, its settings record, its copy to another channel
// and what goes with it when it is deleted.
#include "ChannelTestHelpers.h"
#include "IOChannelFixture.h"
#include "TraceLevel.h"

#include "AES67StreamConfig.h"
#include "ChannelSettings.h"
#include "DeviceLinks.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "OutputRouting.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "Selector.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "HexBytes.h"
#include "QuorStreamNameIDDef.h"
#include "StreamNameID.h"

#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QDomDocument>

namespace krtest {
namespace {

// Header and compression are switched off so that the result can be compared with bytes written by
// hand. The filter's block ends before the stream is copied, and the returned array owns its copy,
// so it outlives the stream.
QByteArray WriteBinary(TIOChannel* channel, quint32 flags = 0)
{
    TQuorMemoryStream stream(4096);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags),
                               &ProjectFileVersion());
        EXPECT_LT(filter.Write(u"IOCHANNEL", channel), iosError);
    }
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// The flags must match those of WriteBinary, because nothing in the bytes says that the header is
// left out. The filter's result is returned and not checked here, so the caller has to look at it.
qint16 ReadBinary(TIOChannel* channel, const QByteArray& bytes)
{
    TQuorMemoryStream stream(4096);
    stream.write(bytes);
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
    return filter.Read(u"IOCHANNEL", channel);
}

QString Text(TKRObject* object, const char* property)
{
    return object->GetPropertyText(QLatin1String(property), nullptr, QString());
}

// The "Source" of the output routing under the key, 0 when there is none.
quint32 RoutedSource(TKRObjectVec* routings, quint32 key)
{
    // The key is the audio address of one sub-channel, not the ID of the channel. For outputs that
    // ID also has bit 15 set and would not find the routing.
    auto* routing = dynamic_cast<IOutputRouting*>(routings->GetByID(key));
    return routing ? routing->GetSource().GetValue() : 0;
}

TEST_F(IOChannelTest, StoredLayoutIsValuesThenProviders)
{
    TIOChannel* channel = AddChannel(unit, Outputs, 2, AF_STEREO);
    ASSERT_NE(channel, nullptr);
    // The output block starts at address 0 in this unit, so offset 2 with the output bit 0x8000
    // gives 0x8002. The first four of the expected bytes repeat this ID.
    ASSERT_EQ(channel->GetID(), 0x8002u);
    channel->GetLabelValue()->SetText(QStringLiteral("Mic"));
    // Negative numbers are used to pin their byte form. Headroom -6 is 0xFA above Dither 2, which
    // makes fa02; AudioGroup 7 stands above MaxLevel -3, or 0xFD, which makes 07fd.
    channel->SetPropUInt8(QStringLiteral("Dither"), 2);
    channel->SetPropInt8(QStringLiteral("Headroom"), -6);
    channel->SetPropInt8(QStringLiteral("MaxLevel"), -3);
    channel->SetPropUInt8(QStringLiteral("AudioGroup"), 7);

    // By hand from the layout: block ID, 0, size; "Values" (ID 1) with the label (length byte,
    // 8-bit text), "Data" and "Data2" big-endian; "&APIDs" (ID 128) with provider 1 and its
    // "DataAddr" (device 9, stereo, output, address 2) and "DataInfo" (kind 63, two channels).
    const QByteArray expected = Hex("00008002 00000000 00000040"
                                    "00000001 00000000 00000008 03 4d6963 fa02 07fd"
                                    "00000080 00000000 00000020"
                                    "00000001 00000000 00000014"
                                    "00000001 00000000 00000008 09408002 003f0002");
    // The sizes leave out the block's own header of 12 bytes. "Values" holds 1 + 3 + 2 + 2 = 8
    // bytes and takes 20 with its header; "&APIDs" holds 32 and takes 44; together that is the 64,
    // or 0x40, of the outer block. A new stored value changes these sizes as well as the data.
    EXPECT_EQ(WriteBinary(channel).toHex().toStdString(), expected.toHex().toStdString());

    // Values only: the providers stay out.
    EXPECT_EQ(WriteBinary(channel, bffValuesOnly).toHex().toStdString(),
              Hex("00008002 00000000 00000014 00000001 00000000 00000008 03 4d6963 fa02 07fd")
                  .toHex()
                  .toStdString());

    // The names of the values, in order.
    TQuorMemoryStream stream(8192);
    TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
    ASSERT_LT(writer.Write(u"IOCHANNEL", channel), iosError);
    const QByteArray xml = stream.ToByteArray();
    QDomDocument document;
    // The XML is written as UTF-16, two bytes per character, so the byte count is halved to get
    // the length in characters.
    ASSERT_TRUE(bool(document.setContent(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(xml.constData()), xml.size() / 2))));
    QStringList tags;
    const QDomElement values = document.elementsByTagName(QStringLiteral("Values")).item(0).toElement();
    // Reads the element names in document order and leaves out BlockInfo, so that the list holds
    // just the names of the values. Stored data depends on these names, which makes renaming one a
    // change of the format.
    for (QDomElement e = values.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName() != QStringLiteral("BlockInfo"))
            tags << e.tagName();
    EXPECT_EQ(tags,
              (QStringList{QStringLiteral("ObjectLabel"), QStringLiteral("Data"), QStringLiteral("Data2")}));
}

TEST_F(IOChannelTest, ReadingTheHandMadeBytesGivesTheValues)
{
    TIOChannel* channel = AddChannel(unit, Outputs, 4, AF_MONO);
    ASSERT_NE(channel, nullptr);
    const QByteArray bytes = Hex("00008004 00000000 00000040"
                                 "00000001 00000000 00000008 03 4f7574 81a4 c8f6"
                                 "00000080 00000000 00000020"
                                 "00000001 00000000 00000014"
                                 "00000001 00000000 00000008 09008004 003f0001");
    ASSERT_EQ(ReadBinary(channel, bytes), iosOk);
    EXPECT_EQ(channel->GetLabelValue()->GetText(), QStringLiteral("Out"));
    // The word 0x81A4 is taken apart by the checks below. Its high byte 0x81 is a Headroom of
    // -127; the low byte 0xA4 is 0x80 for P48V, 0x20 for SRC and 0x04 for AES, with Dither 0. In
    // 0xC8F6 the high byte is the unsigned 200 and the low byte the signed -10.
    EXPECT_EQ(channel->GetOptionWord(), 0x81A4u);
    EXPECT_EQ(channel->GetLevelWord(), 0xC8F6u);
    EXPECT_EQ(channel->GetPropInt8(QStringLiteral("Headroom")), -127);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("AudioGroup")), 200u);
    EXPECT_EQ(channel->GetPropInt8(QStringLiteral("MaxLevel")), -10);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("P48V")), 1u);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("SRC")), 1u);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("AES")), 1u);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("Dither")), 0u);
    EXPECT_EQ(channel->GetSubChannelAudioID(0), OutputBase() + 4);
    EXPECT_TRUE(channel->IsOutput());
}

TEST_F(IOChannelTest, AUnitReadBackHasItsChannels)
{
    TIOChannel* input = AddChannel(unit, Inputs, 1, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    ASSERT_TRUE(input && stereo);
    input->GetLabelValue()->SetText(QStringLiteral("Mic"));
    stereo->SetPropInt8(QStringLiteral("Headroom"), -3);
    TQuorMemoryStream stream(8192);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"IOUNIT", unit), iosError);
    }
    stream.seek(0);
    // The copy is read into another unit of the same device, so what is found there comes from the
    // stream and not from the unit that was written.
    TIOUnit* back = device->AddUnit(8);
    TBinaryFilter32 reader(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
    ASSERT_LT(reader.Read(u"IOUNIT", back), iosError);
    ASSERT_EQ(back->GetChannels()->Size(), 2u);
    auto* inputBack = dynamic_cast<TIOChannel*>(back->GetChannels()->GetByIndex(0));
    auto* stereoBack = dynamic_cast<TIOChannel*>(back->GetChannels()->GetByIndex(1));
    ASSERT_TRUE(inputBack && stereoBack);
    EXPECT_EQ(inputBack->GetID(), input->GetID());
    EXPECT_EQ(inputBack->GetLabelValue()->GetText(), QStringLiteral("Mic"));
    EXPECT_EQ(stereoBack->GetOptionWord(), stereo->GetOptionWord());
    EXPECT_EQ(stereoBack->GetAudioID(1).GetValue(), stereo->GetAudioID(1).GetValue());
    EXPECT_EQ(stereoBack->GetSubChannelCount(), 2u);
    // The hardware label is not among the stored values of a channel. Getting the right text
    // therefore shows that the unit's part and block ranges came back too and that the channel
    // finds its definition through them.
    EXPECT_EQ(Text(inputBack, "HWLabel"), QStringLiteral("Rx 2"));
    EXPECT_EQ(Text(stereoBack, "HWLabel"), QStringLiteral("Line 3-4"));
}

TEST_F(IOChannelTest, EachFieldHoldsItsBitsOfItsWord)
{
    // One row per field, giving the whole of both words, so that a bit set anywhere else fails
    // too. The rows with -1 and -2 show that the sign stays in its byte: Headroom -1 is 0xFF00,
    // and MaxLevel -2 is 0x00FE without touching AudioGroup above it.
    struct Case
    {
        const char* name;
        int value;
        quint16 data;
        quint16 data2;
    } const cases[] = {
        {"Dither", 3, 0x0003, 0},       {"AES", 1, 0x0004, 0},         {"FixedCh", 1, 0x0008, 0},
        {"OutputMode", 1, 0x0010, 0},   {"SRC", 1, 0x0020, 0},         {"DirectACI", 1, 0x0040, 0},
        {"P48V", 1, 0x0080, 0},         {"Headroom", -128, 0x8000, 0}, {"Headroom", 127, 0x7F00, 0},
        {"Headroom", -1, 0xFF00, 0},    {"MaxLevel", -2, 0, 0x00FE},   {"MaxLevel", 127, 0, 0x007F},
        {"AudioGroup", 255, 0, 0xFF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        // A new channel for each row starts with both words at 0, so that bits of an earlier row
        // cannot be mistaken for this one's.
        TIOChannel* channel = AddChannel(unit, Outputs, 4, AF_MONO);
        ASSERT_NE(channel, nullptr);
        ASSERT_EQ(channel->SetPropInt32(QLatin1String(c.name), c.value), 1);
        EXPECT_EQ(channel->GetOptionWord(), c.data);
        EXPECT_EQ(channel->GetLevelWord(), c.data2);
        // Headroom and MaxLevel have to be read as signed bytes. AudioGroup must not be, since its
        // 255 would come back as -1.
        const bool isSigned = c.name == std::string("Headroom") || c.name == std::string("MaxLevel");
        const int back = isSigned ? int(channel->GetPropInt8(QLatin1String(c.name)))
                                  : int(channel->GetPropUInt8(QLatin1String(c.name)));
        EXPECT_EQ(back, c.value);
        unit->GetChannels()->Delete(channel->AsBO());
    }
}

TEST_F(IOChannelTest, HardwareDefinitionsByRange)
{
    struct Case
    {
        const char* name;
        quint32 block, offset, format;
        const char* type;
        quint32 ioType, assoc, group;
        const char* hwLabel;
        const char* ports;
    } const cases[] = {
        {"first input", Inputs, 0, AF_MONO, "IN", 36, 1, 0, "Rx 1", "Network A"},
        {"input of group 1", Inputs, 2, AF_MONO, "IN", 36, 1, 1, "Rx 3", "Network A"},
        {"stream output", Outputs, 1, AF_MONO, "OUT", 37, 2, 0, "Tx 2", "Network B"},
        {"stereo of one definition", Outputs, 2, AF_STEREO, "OUT", 4, 2, 0, "Line 3-4", "Network B"},
        {"stereo over two definitions", Outputs, 4, AF_STEREO, "OUT", 4, 1, 0, "Line 5",
         "Network A, Network B"},
        {"5.1 line", Outputs, 6, AF_5_1, "OUT", 4, 1, 0, "Line 7-12", "Network A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIOChannel* channel = AddChannel(unit, c.block, c.offset, c.format);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->GetTypeName(), QLatin1String(c.type));
        EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("IOType")), c.ioType);
        EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("ASSOC")), c.assoc);
        EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("ChGroup")), c.group);
        EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("AudioFormat")), c.format);
        EXPECT_EQ(Text(channel, "HWLabel"), QLatin1String(c.hwLabel));
        EXPECT_EQ(Text(channel, "PortLabel"), QLatin1String(c.ports));
        EXPECT_EQ(channel->GetFullHWLabel(true), QStringLiteral("Stage.") + QLatin1String(c.hwLabel));
    }
    TIOChannel* stereo = AddChannel(unit, Outputs, 0, AF_STEREO);
    // The format's key term reads as its text.
    EXPECT_EQ(Text(stereo, "Format"), QStringLiteral("Stereo"));
    // This channel lies over the two mono streams at offsets 0 and 1, so the two calls return
    // different definitions.
    EXPECT_NE(stereo->GetChannelInfo(false), stereo->GetChannelInfo(true));
}

TEST_F(IOChannelTest, WithoutHardwareDefinitionTheHardwareTextsAreEmpty)
{
    // The box's range is of another kind than its unit-I/O blocks.
    TIOUnit* box = Unit(6, "PT_SEED_GPIO_BOX", QStringLiteral("Box"));
    AddBlockRanges(box, {TAudioIDCreationInfo(AT_PFL, AF_7_1, 4, true)});
    TIOChannel* channel = AddChannel(box, 0, 0, AF_MONO);
    ASSERT_NE(channel, nullptr);
    // Everything that follows for this channel comes from the missing definition: texts are empty
    // and numbers are 0, so a caller cannot tell a missing definition from a value of 0 by the
    // property alone.
    EXPECT_EQ(channel->GetSignalInfo(), nullptr);
    EXPECT_EQ(Text(channel, "HWLabel"), QString());
    EXPECT_EQ(Text(channel, "PortLabel"), QString());
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("IOType")), 0u);
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("ASSOC")), 0u);
    EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("ChGroup")), 0u);

    // A channel without its range has no type and finds nothing.
    auto* bare = dynamic_cast<TIOChannel*>(unit->GetChannels()->InsertNewKRObject(BO_END_POS));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetTypeName(), QString());
    EXPECT_EQ(bare->GetChannelInfo(false), nullptr);
    EXPECT_EQ(bare->GetSubChannelCount(), 0u);
    // The source is a proper input that an output would accept, so the refusal comes from the
    // channel without a range: it has no sub-channel to route to.
    EXPECT_FALSE(bare->SetSubChannelSource(AddChannel(unit, Inputs, 0, AF_MONO)->GetAudioID(0), 0));
}

TEST_F(IOChannelTest, HardwareDefinitionsAreKeptUntilTheDataSetChanges)
{
    TIOChannel* channel = AddChannel(unit, Inputs, 1, AF_MONO);
    ASSERT_EQ(Text(channel, "HWLabel"), QStringLiteral("Rx 2"));
    // A part without inputs: the channel keeps what it found until the database's data set changes.
    unit->SetTypeAndMode(PartType("PT_SEED_OUTPUT_BOX"), 0);
    EXPECT_EQ(Text(channel, "HWLabel"), QStringLiteral("Rx 2"));
    // This call makes the channel drop the definition it kept. The next lookup runs against the
    // new part, which has no inputs, and so finds nothing. Changing the part alone has no such
    // effect, as the line before shows.
    EXPECT_TRUE(channel->UpdateHWData(1, 2));
    EXPECT_EQ(Text(channel, "HWLabel"), QString());
    EXPECT_EQ(channel->GetSignalInfo(), nullptr);
}

TEST_F(IOChannelTest, SubChannelsWrapWithinTheChannel)
{
    TIOChannel* surround = AddChannel(unit, Outputs, 6, AF_5_1);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    TIOChannel* mono = AddChannel(unit, Outputs, 4, AF_MONO);
    ASSERT_TRUE(surround && stereo && mono);
    // An index beyond the last sub-channel starts again at the first, which amounts to the
    // remainder by the channel count: 6 of 6 gives 0, 2 of 2 gives 0, and for a mono channel each
    // index gives 0. An index that is too high is thus no error and is not reported.
    const quint32 first = OutputBase() + 6;
    EXPECT_EQ(surround->GetSubChannelCount(), 6u);
    EXPECT_EQ(surround->GetSubChannelAudioID(3), first + 3);
    EXPECT_EQ(surround->GetSubChannelAudioID(6), first);
    EXPECT_EQ(stereo->GetSubChannelAudioID(1), OutputBase() + 3);
    EXPECT_EQ(stereo->GetSubChannelAudioID(2), OutputBase() + 2);
    EXPECT_EQ(mono->GetSubChannelAudioID(5), OutputBase() + 4);
    // The audio IDs carry direction, format and device.
    EXPECT_EQ(stereo->GetAudioID(1).GetValue(), 0x09408000u | (OutputBase() + 3));
}

TEST_F(IOChannelTest, RoutingASourceToTheSecondSubChannel)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    ASSERT_TRUE(source && stereo);
    source->GetLabelValue()->SetText(QStringLiteral("Mic"));
    // Routings are kept under the address of the sub-channel they feed, so the right side of the
    // pair at offset 2 has the key of offset 3.
    const quint32 right = OutputBase() + 3;
    {
        TUndoWatch undo(project->GetUndoManager());
        EXPECT_TRUE(stereo->SetSubChannelSource(source->GetAudioID(0), 1));
        EXPECT_TRUE(undo.Recorded(QStringLiteral("Add SubChannel(1) Output-Routing")));
    }
    ASSERT_EQ(Routings()->Size(), 1u);
    EXPECT_EQ(Routings()->GetByIndex(0)->GetID(), right);
    EXPECT_EQ(RoutedSource(Routings(), right), source->GetAudioID(0).GetValue());
    EXPECT_EQ(stereo->GetOutputRouting(1, -1), dynamic_cast<IOutputRouting*>(Routings()->GetByIndex(0)));
    EXPECT_EQ(stereo->GetOutputRouting(0, -1), nullptr);
    // The second argument, when it is not -1, is the key to look for and takes the place of the
    // index. Index 0 with the key of the right side therefore finds the routing of sub-channel 1.
    EXPECT_EQ(stereo->GetOutputRouting(0, qint32(right)), stereo->GetOutputRouting(1, -1));
    EXPECT_TRUE(stereo->HasOutputRouting());
    // The same source again changes nothing.
    EXPECT_FALSE(stereo->SetSubChannelSource(source->GetAudioID(0), 1));
    EXPECT_EQ(Routings()->Size(), 1u);
    // The channel had no label: it takes the source's short name.
    EXPECT_EQ(stereo->GetLabelValue()->GetText(), QStringLiteral("Mic"));
}

TEST_F(IOChannelTest, ClearingASource)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* line = AddChannel(unit, Outputs, 4, AF_MONO);
    // A source ID of 0 stands for no source and asks for the routing to be removed.
    const TAudioID none(0u, TAudioID::OptionSilent);
    {
        // Nothing routed: true, and nothing recorded.
        TUndoWatch undo(project->GetUndoManager());
        // Unlike setting the same source twice, which returns false, clearing what is already
        // clear returns true. The undo list must stay empty, as there was nothing to remove.
        EXPECT_TRUE(line->SetSubChannelSource(none, 0));
        EXPECT_TRUE(undo.Saved().isEmpty());
    }
    ASSERT_TRUE(line->SetSubChannelSource(source->GetAudioID(0), 0));
    {
        TUndoWatch undo(project->GetUndoManager());
        EXPECT_TRUE(line->SetSubChannelSource(none, 0));
        EXPECT_TRUE(undo.Recorded(QStringLiteral("Delete SubChannel(0) Output-Routing")));
    }
    EXPECT_EQ(Routings()->Size(), 0u);
    EXPECT_FALSE(line->HasOutputRouting());
}

TEST_F(IOChannelTest, TheLabelFollowsTheSourceOnlyWhileItIsNoLabelOfItsOwn)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    source->GetLabelValue()->SetText(QStringLiteral("Mic"));
    struct Case
    {
        const char* name;
        const char* before;
        const char* after;
    } const cases[] = {
        {"empty", "", "Mic"},
        {"the hardware label", "Line 5", "Mic"},
        {"a label of its own", "Studio", "Studio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIOChannel* line = AddChannel(unit, Outputs, 4, AF_MONO);
        line->GetLabelValue()->SetText(QLatin1String(c.before));
        ASSERT_TRUE(line->SetSubChannelSource(source->GetAudioID(0), 0));
        EXPECT_EQ(line->GetLabelValue()->GetText(), QLatin1String(c.after));
        EXPECT_EQ(Text(line, "Source"), QStringLiteral("IN Network A.Rx 1 : Mic"));
        // The next row creates its channel at the same address, so this one has to go together
        // with its routing. A routing left behind would already feed the new channel.
        unit->GetChannels()->Delete(line->AsBO());
        EXPECT_EQ(Routings()->Size(), 0u);
    }
}

TEST_F(IOChannelTest, OnlyOutputsAreRoutedAndOnlyToAcceptedSources)
{
    TIOChannel* input = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* other = AddChannel(unit, Inputs, 1, AF_MONO);
    TIOChannel* line = AddChannel(unit, Outputs, 4, AF_MONO);
    // An input has no routings: one under its address would feed the output of that address.
    EXPECT_FALSE(input->SetSubChannelSource(other->GetAudioID(0), 0));
    // Inputs and outputs can have the same address numbers. Looking up a routing must therefore
    // check the direction first, or an input would be given the routing of the output with its
    // number.
    EXPECT_EQ(input->GetOutputRouting(0, -1), nullptr);
    // An output is no source.
    EXPECT_FALSE(line->SetSubChannelSource(AddChannel(unit, Outputs, 5, AF_MONO)->GetAudioID(0), 0));
    EXPECT_EQ(Routings()->Size(), 0u);
    // "Source" of an output without routing is the unassigned text; of a plain input empty.
    EXPECT_EQ(Text(line, "Source"), db->Translate(QStringLiteral("STR_UNASSIGNED")));
    EXPECT_EQ(Text(input, "Source"), QString());
}

TEST_F(IOChannelTest, MovingRoutingsWithOverlappingKeys)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* other = AddChannel(unit, Inputs, 1, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    ASSERT_TRUE(stereo->SetSubChannelSource(source->GetAudioID(0), 0));
    ASSERT_TRUE(stereo->SetSubChannelSource(other->GetAudioID(0), 1));
    // The keys base and base + 1 are to become base + 1 and base + 2. The middle one is an old and
    // a new key at once, so a move that looks up each routing just before moving it could take the
    // first one again in place of the second. Both sources have to arrive in their order.
    const quint32 base = OutputBase() + 2;
    TraceLevel level;
    TraceRecorder trace;
    // Down by one: the new key of the first is the old key of the second.
    EXPECT_TRUE(stereo->MoveOutputRoutings(base, base + 1));
    EXPECT_EQ(RoutedSource(Routings(), base + 1), source->GetAudioID(0).GetValue());
    EXPECT_EQ(RoutedSource(Routings(), base + 2), other->GetAudioID(0).GetValue());
    EXPECT_EQ(Routings()->GetByID(base), nullptr);
    QStringList moves;
    for (const auto& line : trace.lines)
        if (line.first == TIOChannel::TraceMove && line.second.startsWith(QStringLiteral("Moving OR(")))
            moves << line.second;
    ASSERT_EQ(moves.size(), 2);
    // The second line belongs to the second sub-channel. Its source has no label, so the hardware
    // label stands after the colon as well. The text is compared up to the object's address, which
    // differs from run to run.
    EXPECT_TRUE(moves[1].startsWith(QStringLiteral("Moving OR(IN Network B.Rx 2 : Rx 2) from %1 to %2 Obj(0x")
                                        .arg(base + 1, 8, 16, QLatin1Char('0'))
                                        .arg(base + 2, 8, 16, QLatin1Char('0'))))
        << moves[1].toStdString();
    // Nothing under the old keys any more: nothing moves.
    EXPECT_FALSE(stereo->MoveOutputRoutings(base - 1, base + 10));
}

TEST_F(IOChannelTest, MuteLogicsOfEveryRoutedSubChannel)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    // Starts as true to show that the call writes it. Without a routing the mask is 0 and the flag
    // false, which tells this state apart from a routing whose logics are all off.
    bool set = true;
    EXPECT_EQ(stereo->GetMuteLogics(set), 0u);
    EXPECT_FALSE(set);
    EXPECT_FALSE(stereo->SetMuteLogic(1, true)); // nothing routed
    ASSERT_TRUE(stereo->SetSubChannelSource(source->GetAudioID(0), 0));
    ASSERT_TRUE(stereo->SetSubChannelSource(source->GetAudioID(0), 1));
    // Logic n is bit n of an eight-bit mask, so 3 and 7 give 0x08 + 0x80 = 0x88. Setting a logic
    // that is already set returns false, and so do 8 and 9, which have no bit.
    EXPECT_TRUE(stereo->SetMuteLogic(3, true));
    EXPECT_TRUE(stereo->SetMuteLogic(7, true));
    EXPECT_FALSE(stereo->SetMuteLogic(3, true));
    EXPECT_FALSE(stereo->SetMuteLogic(9, true));
    EXPECT_FALSE(stereo->SetMuteLogic(8, true));
    for (quint32 k = 0; k < 2; ++k)
        EXPECT_EQ(stereo->GetOutputRouting(k, -1)->GetMuteLogics(), 0x88u);
    // Clearing works on both sub-channels as setting does. With bit 7 gone from 0x88, 0x08 is
    // left, and GetMuteLogics gives one mask for the whole channel.
    EXPECT_TRUE(stereo->SetMuteLogic(7, false));
    EXPECT_EQ(stereo->GetMuteLogics(set), 0x08u);
    EXPECT_TRUE(set);
}

TEST_F(IOChannelTest, StreamLabelsAreUniqueWithinTheUnit)
{
    // Offsets 0 and 1 are the two streams, 4 and 5 plain lines. The rule of unique labels concerns
    // the streams, as other devices find a stream by its label.
    TIOChannel* first = AddChannel(unit, Outputs, 0, AF_MONO);
    TIOChannel* second = AddChannel(unit, Outputs, 1, AF_MONO);
    TIOChannel* line = AddChannel(unit, Outputs, 4, AF_MONO);
    TIOChannel* otherLine = AddChannel(unit, Outputs, 5, AF_MONO);
    ASSERT_TRUE(first->SetChannelLabel(QStringLiteral("Cam"), false));
    {
        TShownMessages messages;
        EXPECT_FALSE(second->SetChannelLabel(QStringLiteral("Cam"), false));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Id, 0xA1020045u);
        EXPECT_EQ(messages.shown[0].Letters, QStringLiteral("O"));
        // A refused label leaves the old one in place, which is the empty text here.
        EXPECT_EQ(second->GetLabelValue()->GetText(), QString());
        // Case counts; plain lines may share labels; asking nothing.
        EXPECT_TRUE(second->SetChannelLabel(QStringLiteral("cam"), false));
        EXPECT_TRUE(line->SetChannelLabel(QStringLiteral("Cam"), false));
        EXPECT_TRUE(otherLine->SetChannelLabel(QStringLiteral("Cam"), false));
        EXPECT_EQ(messages.shown.size(), 1u);
    }
}

TEST_F(IOChannelTest, RenamingAFixedStreamAsksAndRenamesItsSubscriptions)
{
    project->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("ABCD"));
    device->GetLabelValue()->SetText(QStringLiteral("Dev"));
    TIOChannel* stream = AddChannel(unit, Outputs, 0, AF_MONO);
    TIOChannel* input = AddChannel(unit, Inputs, 0, AF_MONO);
    ASSERT_TRUE(stream->SetChannelLabel(QStringLiteral("Cam"), false));
    ASSERT_TRUE(input->SetPropText(QStringLiteral("DefaultSubscr"), QStringLiteral("Cam@Stage.Dev.ABCD")) ==
                1);
    {
        // Not fixed: no question.
        TShownMessages messages;
        EXPECT_TRUE(stream->SetChannelLabel(QStringLiteral("Cam2"), false));
        EXPECT_TRUE(messages.shown.empty());
    }
    // The subscription stores the stream's name as text, so renaming the stream has to rewrite it.
    // Otherwise the input would go on asking for a name that no longer exists.
    EXPECT_EQ(Text(input, "DefaultSubscr"), QStringLiteral("Cam2@Stage.Dev.ABCD"));
    ASSERT_EQ(stream->SetPropBool(QStringLiteral("FixedCh"), true), 1);
    // The accepting answer 6 stands last, because it is the one that changes the label; the rows
    // before it expect to find Cam2 still in place. Both 7 and 0 leave the label and the
    // subscription as they were.
    struct Case
    {
        int answer;
        const char* label;
    } const cases[] = {{7, "Cam2"}, {0, "Cam2"}, {6, "Cam3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TShownMessages messages({c.answer});
        EXPECT_EQ(stream->SetChannelLabel(QStringLiteral("Cam3"), false), c.answer == 6);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Id, 0x61020044u);
        EXPECT_EQ(messages.shown[0].Letters, QStringLiteral("YN"));
        EXPECT_EQ(stream->GetLabelValue()->GetText(), QLatin1String(c.label));
        EXPECT_EQ(Text(input, "DefaultSubscr"), QLatin1String(c.label) + QStringLiteral("@Stage.Dev.ABCD"));
    }
    // From an empty label nothing is announced yet: no question.
    TIOChannel* fresh = AddChannel(unit, Outputs, 1, AF_MONO);
    ASSERT_EQ(fresh->SetPropBool(QStringLiteral("FixedCh"), true), 1);
    TShownMessages messages;
    EXPECT_TRUE(fresh->SetChannelLabel(QStringLiteral("Desk"), false));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(IOChannelTest, ANewLabelReachesFaderChannelsAndSelectorEntries)
{
    TIOChannel* channel = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* other = AddChannel(unit, Inputs, 1, AF_MONO);
    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("Old"), false));
    // With propagation a fader channel takes the new label if it is fed by this channel and its
    // own label is empty or equal to the old one. "Host" was given to the fader channel itself and
    // stays, and the last row has another source.
    struct Fader
    {
        const char* label;
        TIOChannel* source;
        const char* after;
    } const faders[] = {
        {"", channel, "New"},
        {"Old", channel, "New"},
        {"Host", channel, "Host"},
        {"", other, ""},
    };
    std::vector<TFaderCh*> made;
    for (const Fader& f : faders) {
        TFaderCh* faderCh = Audio()->InsertFaderCh(0);
        ASSERT_NE(faderCh, nullptr);
        faderCh->GetLabelValue()->SetText(QLatin1String(f.label));
        faderCh->Source().SetFromAudioID(f.source->GetAudioID(0));
        made.push_back(faderCh);
    }
    const TAudioID id = channel->GetAudioID(0);
    auto* sourceList = dynamic_cast<ISelSourceList*>(
        Audio()->GetVector(TAudio::SelSourceLists)->InsertNewKRObject(BO_END_POS));
    ASSERT_NE(sourceList, nullptr);
    for (const char* label : {"", "Old", "Mine"}) {
        auto* entry = dynamic_cast<TSelSource*>(sourceList->GetSources()->InsertNew(BO_END_POS));
        ASSERT_NE(entry, nullptr);
        // Both sides of the entry are set to the same audio ID, so the entry belongs to this
        // channel whichever side is looked at.
        entry->GetSourceLeft().SetFromAudioID(id);
        entry->GetSourceRight().SetFromAudioID(id);
        entry->AsKRO()->GetLabelValue()->SetText(QLatin1String(label));
    }
    // An entry of another source keeps its label.
    auto* foreign = dynamic_cast<TSelSource*>(sourceList->GetSources()->InsertNew(BO_END_POS));
    ASSERT_NE(foreign, nullptr);
    foreign->GetSourceLeft().SetFromAudioID(other->GetAudioID(0));
    foreign->GetSourceRight().SetFromAudioID(other->GetAudioID(0));
    auto entryLabels = [sourceList] {
        QStringList labels;
        for (quint32 i = 0; i < sourceList->GetSources()->Size(); ++i)
            labels << sourceList->GetSources()->GetKRObject(i)->GetLabelValue()->GetText();
        return labels;
    };
    // The fourth text is the empty label of the entry with the other source, which stays untouched
    // in each of the comparisons.
    auto labels = [](const char* a, const char* b, const char* c) {
        return QStringList{QLatin1String(a), QLatin1String(b), QLatin1String(c), QString()};
    };

    // Without propagation the fader channels keep theirs; the selector entries follow anyway.
    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("Mid"), false));
    EXPECT_EQ(made[0]->GetLabelValue()->GetText(), QString());
    EXPECT_EQ(entryLabels(), labels("Mid", "Mid", "Mine"));
    // Goes back to "Old" without propagation. The fader channel labelled "Old" was not touched
    // meanwhile, so the next call finds it equal to the channel's previous label again.
    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("Old"), false));

    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("New"), true));
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->GetLabelValue()->GetText(), QLatin1String(faders[i].after)) << i;
    EXPECT_EQ(entryLabels(), labels("New", "New", "Mine"));
    // The same label again: nothing.
    EXPECT_FALSE(channel->SetChannelLabel(QStringLiteral("New"), true));

    // In a guided set-up the entries always take it.
    TQuorPropertyInfoTypesEx wizard(QStringLiteral("WizMode"), *ttypUInt8(), *tstorLocalStored(),
                                    taccDirect(), tpresDefault());
    // The property has to be created on the device before it can be set. With the value 6 in it,
    // even the entry labelled "Mine" takes the new label, while the entry of the other source
    // still keeps its own.
    device->CreateProperties(&wizard, 1, FIXED_PROP_GROUP);
    device->SetPropUInt8(QStringLiteral("WizMode"), 6);
    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("Wiz"), false));
    EXPECT_EQ(entryLabels(), labels("Wiz", "Wiz", "Wiz"));
}

TEST_F(IOChannelTest, RegisteredChannelsAreToldOfTheirChanges)
{
    TIOChannel* channel = AddChannel(unit, Inputs, 0, AF_MONO);
    auto* links = dynamic_cast<TDeviceLinks*>(project->GetGlobalData()->GetDeviceLinks());
    ASSERT_NE(links, nullptr);
    // Cast to the interface so that both sides of the comparison have the same pointer type.
    EXPECT_EQ(channel->GetChannelRegistry(), static_cast<IDeviceLinks*>(links));
    IKRChannel* face = channel;
    EXPECT_FALSE(face->IsLinked());
    // Registering and unregistering return true when they change something. A second call in a row
    // returns false and leaves the state as it is, so a channel is registered at most once and one
    // call is enough to take it out.
    EXPECT_TRUE(channel->RegisterChannel());
    EXPECT_FALSE(channel->RegisterChannel());
    EXPECT_TRUE(links->IsRegistered(channel));
    EXPECT_TRUE(face->IsLinked());
    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("A"), false));
    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("B"), false));
    EXPECT_TRUE(channel->UnregisterChannel());
    EXPECT_FALSE(channel->UnregisterChannel());
    EXPECT_FALSE(face->IsLinked());
    // A registered channel leaves the links when it is deleted.
    ASSERT_TRUE(channel->RegisterChannel());
    unit->GetChannels()->Delete(channel->AsBO());
    EXPECT_FALSE(links->IsRegistered(channel));
    // One still registered when the project goes: whichever of the two goes first.
    ASSERT_TRUE(AddChannel(unit, Inputs, 2, AF_MONO)->RegisterChannel());
}

TEST_F(IOChannelTest, DeletingAChannelTakesItsRoutingsAndReferences)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    TIOChannel* surround = AddChannel(unit, Outputs, 6, AF_5_1);
    ASSERT_TRUE(source && stereo && surround);
    for (quint32 k = 0; k < 2; ++k)
        ASSERT_TRUE(stereo->SetSubChannelSource(source->GetAudioID(0), k));
    for (quint32 k = 0; k < 6; ++k)
        ASSERT_TRUE(surround->SetSubChannelSource(source->GetAudioID(0), k));
    // Two routings of the stereo channel and six of the 5.1 channel. Deleting the stereo channel
    // leaves 8 - 2 = 6, and deleting the other takes the rest.
    ASSERT_EQ(Routings()->Size(), 8u);
    TAudioSink sink(device);
    // Refers to the second sub-channel, to show that the deletion clears references to each
    // address of the channel and not just to its first.
    sink.source.SetFromAudioID(stereo->GetAudioID(1));
    {
        TUndoWatch undo(project->GetUndoManager());
        unit->GetChannels()->Delete(stereo->AsBO());
        EXPECT_TRUE(undo.Recorded(QStringLiteral("Delete SubChannel(0) Output-Routing")));
        EXPECT_TRUE(undo.Recorded(QStringLiteral("Delete SubChannel(1) Output-Routing")));
    }
    EXPECT_EQ(Routings()->Size(), 6u);
    EXPECT_TRUE(sink.source.IsUnassigned());
    // Every sub-channel of a 5.1 channel: no routing is left feeding an address nobody owns.
    unit->GetChannels()->Delete(surround->AsBO());
    EXPECT_EQ(Routings()->Size(), 0u);

    // The subscription of an input goes too.
    TIOChannel* input = AddChannel(unit, Inputs, 1, AF_MONO);
    // Setting the subscription creates a stream configuration in the audio system, outside the
    // channel. It is kept under the input's address, so if it stayed behind, a later input at that
    // address would take it over.
    ASSERT_EQ(input->SetPropText(QStringLiteral("DefaultSubscr"), QStringLiteral("Cam@A.B.C")), 1);
    ASSERT_EQ(StreamConfigs()->Size(), 1u);
    TUndoWatch undo(project->GetUndoManager());
    unit->GetChannels()->Delete(input->AsBO());
    EXPECT_TRUE(undo.Recorded(QStringLiteral("Delete SubChannel(0) AES Stream Config")));
    EXPECT_EQ(StreamConfigs()->Size(), 0u);
}

TEST_F(IOChannelTest, SettingsSavedAndRestored)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* line = AddChannel(unit, Outputs, 2, AF_STEREO);
    ASSERT_TRUE(line->SetChannelLabel(QStringLiteral("Desk"), false));
    ASSERT_EQ(line->SetPropInt8(QStringLiteral("Headroom"), -4), 1);
    ASSERT_EQ(line->SetPropUInt8(QStringLiteral("Dither"), 1), 1);
    ASSERT_EQ(line->SetPropInt8(QStringLiteral("MaxLevel"), 12), 1);
    ASSERT_TRUE(line->SetSubChannelSource(source->GetAudioID(0), 0));
    ASSERT_TRUE(line->SetMuteLogic(0, true));
    ASSERT_TRUE(line->SetMuteLogic(2, true));
    ASSERT_TRUE(line->SetMuteLogic(6, true));

    EXPECT_FALSE(line->SaveSettings(nullptr));
    TChannelSettings record;
    ASSERT_TRUE(line->SaveSettings(&record));
    EXPECT_EQ(record.GetLabel(), QStringLiteral("Desk"));
    EXPECT_EQ(record.GetSettings().Source, source->GetAudioID(0).GetValue());
    // Headroom -4 is 0xFC in the high byte and Dither 1 stands in the low one.
    EXPECT_EQ(record.GetSettings().Data, 0xFC01u);
    EXPECT_EQ(record.GetSettings().Data2, 0x000Cu);
    // Logics 0, 2 and 6 give 1 + 4 + 64 = 0x45. The record keeps bit 6, although restoring it will
    // leave that bit out.
    EXPECT_EQ(record.GetSettings().MuteLogics, 0x45u);

    // Another channel takes them: the source, and the mute logics below "MAX_MUTE_LOGICS" (5).
    TIOChannel* other = AddChannel(unit, Outputs, 4, AF_MONO);
    EXPECT_FALSE(other->RestoreSettings(nullptr));
    ASSERT_TRUE(other->RestoreSettings(&record));
    EXPECT_EQ(other->GetLabelValue()->GetText(), QStringLiteral("Desk"));
    EXPECT_EQ(other->GetOptionWord(), 0xFC01u);
    EXPECT_EQ(other->GetLevelWord(), 0x000Cu);
    EXPECT_EQ(RoutedSource(Routings(), OutputBase() + 4), source->GetAudioID(0).GetValue());
    bool set = false;
    // Of 0x45 the bits 0 and 2 remain, as 6 is not below 5. Mute logics are held by the routing,
    // so the source has to be restored before them; without a routing there is nothing to set them
    // on.
    EXPECT_EQ(other->GetMuteLogics(set), 0x05u);
    EXPECT_TRUE(set);

    // A record without source takes the routing away.
    TChannelSettings empty;
    // An empty record is not ignored: it clears the routing and sets the option word to 0. A
    // caller that wants to leave a channel alone must not pass one.
    ASSERT_TRUE(other->RestoreSettings(&empty));
    EXPECT_FALSE(other->HasOutputRouting());
    EXPECT_EQ(other->GetOptionWord(), 0u);
}

TEST_F(IOChannelTest, CopyToChannelTakesLabelHeadroomDitherAndAES)
{
    TIOChannel* from = AddChannel(unit, Outputs, 4, AF_MONO);
    TIOChannel* to = AddChannel(unit, Outputs, 5, AF_MONO);
    ASSERT_TRUE(from->SetChannelLabel(QStringLiteral("Desk"), false));
    from->SetPropInt8(QStringLiteral("Headroom"), -12);
    from->SetPropUInt8(QStringLiteral("Dither"), 2);
    from->SetPropUInt8(QStringLiteral("AES"), 1);
    from->SetPropUInt8(QStringLiteral("SRC"), 1);
    EXPECT_TRUE(from->CopyToChannel(to));
    EXPECT_EQ(to->GetLabelValue()->GetText(), QStringLiteral("Desk"));
    // Headroom -12 is 0xF4 in the high byte, AES is 0x0004 and Dither 2 is 0x0002. SRC, which
    // would add 0x0020, was set on the first channel and is not copied.
    EXPECT_EQ(to->GetOptionWord(), quint16(0xF400 | 0x0004 | 0x0002));
    // The target already has all these values, so nothing changes and the result is false, the
    // same as for a null target.
    EXPECT_FALSE(from->CopyToChannel(to));
    EXPECT_FALSE(from->CopyToChannel(nullptr));
}

TEST_F(IOChannelTest, PropertiesFromTheHardwareDefinitionAndFromAnotherChannel)
{
    TIOChannel* channel = AddChannel(unit, Inputs, 0, AF_MONO);
    // "IOCh_InitPropsByHWCh" of the part names Dither, SRC and Headroom; the definition of Rx 1
    // sets SRC and Dither 2, and has the default headroom of -9.
    channel->SetPropUInt8(QStringLiteral("AES"), 1);
    ASSERT_TRUE(channel->InitPropsByHWChannel(channel->GetChannelInfo(false)));
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("Dither")), 2u);
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("SRC")), 1u);
    EXPECT_EQ(channel->GetPropInt8(QStringLiteral("Headroom")), -9);
    // AES is not among the properties that the part names, so the value set beforehand has to
    // survive.
    EXPECT_EQ(channel->GetPropUInt8(QStringLiteral("AES")), 1u);
    EXPECT_FALSE(channel->InitPropsByHWChannel(nullptr));

    TIOChannel* other = AddChannel(unit, Inputs, 1, AF_MONO);
    ASSERT_TRUE(other->AssignPropsFrom(channel));
    EXPECT_EQ(other->GetOptionWord(), channel->GetOptionWord());
    EXPECT_EQ(other->GetLevelWord(), channel->GetLevelWord());
    // Only from another channel: what a plain object lacks would read as 0.
    TAudioSink plain(device);
    EXPECT_FALSE(other->AssignPropsFrom(&plain));
    EXPECT_FALSE(other->AssignPropsFrom(other));
    // Copying from an input without a subscription must not leave an empty stream configuration
    // behind.
    EXPECT_EQ(StreamConfigs()->Size(), 0u);
}

TEST_F(IOChannelTest, NamesAndSearchProperties)
{
    TIOChannel* channel = AddChannel(unit, Outputs, 4, AF_MONO);
    TObjectsList names;
    EXPECT_TRUE(channel->GetSearchProperties(names));
    QStringList listed;
    for (const TListObject& entry : names)
        listed << entry.Caption();
    // The order is part of the expectation. Of the two words just these five fields are offered
    // for a search; the numeric levels, for example, are not.
    EXPECT_EQ(listed.join(u','), QStringLiteral("Dither,AES,OutputMode,SRC,P48V"));
    ASSERT_TRUE(channel->SetChannelLabel(QStringLiteral("Desk"), false));
    EXPECT_EQ(channel->GetDisplayName(), QStringLiteral("Desk"));
    EXPECT_EQ(channel->GetFullLabel(false), QStringLiteral("Desk"));
    EXPECT_EQ(channel->GetFullLabel(true), QStringLiteral("Stage.Desk"));
    EXPECT_EQ(channel->GetFullHWLabel(false), QStringLiteral("Line 5"));
}

TEST_F(IOChannelTest, DisplayNamesOfChannelSignals)
{
    project->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("ABCD"));
    device->GetLabelValue()->SetText(QStringLiteral("Dev"));
    TIOChannel* stream = AddChannel(unit, Outputs, 0, AF_MONO);
    TIOChannel* subscription = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    // The rows show what each kind of signal is called. A stream goes by its full network name,
    // whatever the two flags say in these rows. Other channels show direction, port and label, and
    // the side is added to both the port and the label when withChannel is set. The compact form
    // is the label alone.
    struct Case
    {
        const char* name;
        TIOChannel* channel;
        const char* label;
        quint32 subChannel;
        bool compact, withChannel;
        const char* text;
    } const cases[] = {
        {"stream by its hardware label", stream, "", 0, false, false, "Tx 1@Stage.Dev.ABCD"},
        {"stream by its label", stream, "Cam", 0, true, true, "Cam@Stage.Dev.ABCD"},
        {"subscription: port and hardware label", subscription, "", 0, false, false,
         "IN Network A.Rx 1 : Rx 1"},
        {"compact with a label", subscription, "Mic", 0, true, false, "Mic"},
        {"line with its side", stereo, "Desk", 1, false, true, "OUT Network B R : Desk R"},
        {"line without the side", stereo, "Desk", 0, false, false, "OUT Network B : Desk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share three channels, so the label is set again each time, also to the empty
        // text, before the name is read.
        c.channel->GetLabelValue()->SetText(QLatin1String(c.label));
        TAudioSink sink(device);
        sink.source.SetFromAudioID(c.channel->GetAudioID(c.subChannel));
        EXPECT_EQ(sink.source.GetDisplayName(c.compact, c.withChannel, false, false), QLatin1String(c.text));
    }
}

TEST_F(IOChannelTest, AStreamNameAcceptsOnlyStreamChannelsAndNothing)
{
    auto* config = dynamic_cast<TAES67StreamConfig*>(StreamConfigs()->InsertNewKRObject(BO_END_POS));
    ASSERT_NE(config, nullptr);
    auto* name = dynamic_cast<TStreamNameID*>(config->GetPropObject(QStringLiteral("Source")));
    ASSERT_NE(name, nullptr);
    TIOChannel* stream = AddChannel(unit, Outputs, 0, AF_MONO);
    TIOChannel* subscription = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* line = AddChannel(unit, Outputs, 4, AF_MONO);
    struct Case
    {
        const char* name;
        TAudioID candidate;
        bool accepted;
    } const cases[] = {
        {"nothing", TAudioID(0u, TAudioID::OptionSilent), true},
        {"a stream of this device", stream->GetAudioID(0), true},
        {"a subscription", subscription->GetAudioID(0), false},
        {"a line output", line->GetAudioID(0), false},
    };
    // Each candidate is tried with and without a name already stored, because the answer must
    // depend on the candidate and not on what the object holds.
    for (const bool named : {false, true}) {
        name->SetText(named ? QStringLiteral("Cam@Stage.Dev.ABCD") : QString());
        EXPECT_EQ(name->IsUnassigned(), !named);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named" : ", empty"));
            EXPECT_EQ(name->IsAccepted(c.candidate), c.accepted);
        }
    }
    // Without an owner every candidate is.
    const TQuorStreamNameIDDef definition(127, 64, nullptr);
    // The owner is what the check gets its knowledge of the channels from. Without one there is
    // nothing to compare with, and even the subscription refused above is accepted.
    TStreamNameID loose(nullptr, definition, QString());
    EXPECT_TRUE(loose.IsAccepted(subscription->GetAudioID(0)));
}

TEST_F(IOChannelTest, DefaultSubscriptionKeepsOneConfigurationPerInput)
{
    TIOChannel* input = AddChannel(unit, Inputs, 1, AF_MONO);
    ASSERT_NE(input, nullptr);
    {
        TUndoWatch undo(project->GetUndoManager());
        ASSERT_EQ(input->SetPropText(QStringLiteral("DefaultSubscr"), QStringLiteral("Cam@Stage.Dev.ABCD")),
                  1);
        EXPECT_TRUE(undo.Recorded(QStringLiteral("Add AES Config")));
    }
    ASSERT_EQ(StreamConfigs()->Size(), 1u);
    auto* config = dynamic_cast<TAES67StreamConfig*>(StreamConfigs()->GetByIndex(0));
    ASSERT_NE(config, nullptr);
    // The configuration takes the address of the input as its ID, just as a routing takes the
    // address of its output. That is how the channel finds it again, and why there is one per
    // input.
    EXPECT_EQ(config->GetID(), InputBase() + 1);
    EXPECT_EQ(input->GetStreamConfig(0, -1), static_cast<IAES67StreamConfig*>(config));
    // An input with a subscription shows the name of the stream as its "Source", whereas one
    // without shows an empty text.
    EXPECT_EQ(input->GetPropertyText(QStringLiteral("Source"), nullptr, QString()),
              QStringLiteral("Cam@Stage.Dev.ABCD"));

    // Another stream: the same configuration.
    ASSERT_EQ(input->SetPropText(QStringLiteral("DefaultSubscr"), QStringLiteral("Mic@Stage.Dev.ABCD")), 1);
    EXPECT_EQ(StreamConfigs()->Size(), 1u);
    EXPECT_EQ(Text(config, "Source"), QStringLiteral("Mic@Stage.Dev.ABCD"));
    {
        TUndoWatch undo(project->GetUndoManager());
        ASSERT_EQ(input->SetPropText(QStringLiteral("DefaultSubscr"), QString()), 1);
        // The capital O is part of the text that the program records, and the comparison needs it
        // exactly as it is.
        EXPECT_TRUE(undo.Recorded(QStringLiteral("Delete AES COnfig")));
    }
    EXPECT_EQ(StreamConfigs()->Size(), 0u);
    {
        TUndoWatch undo(project->GetUndoManager());
        // Clearing a subscription that does not exist succeeds, like clearing a source that is not
        // routed, and leaves no step for the user to undo.
        EXPECT_TRUE(input->SetDefaultSubscription(QString()));
        EXPECT_TRUE(undo.Saved().isEmpty());
    }
    // An output subscribes to nothing: a configuration under its address would be an input's.
    TIOChannel* stream = AddChannel(unit, Outputs, 1, AF_MONO);
    EXPECT_FALSE(stream->SetDefaultSubscription(QStringLiteral("Cam@Stage.Dev.ABCD")));
    EXPECT_EQ(StreamConfigs()->Size(), 0u);
    EXPECT_EQ(stream->GetPropertyText(QStringLiteral("DefaultSubscr"), nullptr, QString()), QString());
}

} // namespace
} // namespace krtest
