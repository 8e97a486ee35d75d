// What the device audio system answers about IO channels and keeps in its selector source lists:
// the channel an output routing feeds, the fader channel of a channel, the channel's audio
// address, and the entries of the lists as audio IDs come and go, within the overall limit. The
// output routings and source lists keep their values in a saved project.
#include "IOChannelFixture.h"
#include "TraceRecorder.h"
#include "StreamForms.h"

#include "QuorMemoryStream.h"
#include "BlockFilterXML.h"
#include "IItemIDBits.h"

#include "SelSource.h"
#include "SelSourceList.h"
#include "OutputRouting.h"
#include "FaderCh.h"
#include "KRProjectFile.h"

namespace krtest {
namespace {

// Adds short access to the selector source lists of the fixture's audio system. Nothing is cached:
// the vector is fetched again at each call, so lists made in the middle of a test are seen.
class AudioChannelOps : public IOChannelTest
{
protected:
    TKRObjectVec* Lists() { return Audio()->GetVector(TAudio::SelSourceLists); }
    ISelSourceList* List(quint32 position)
    {
        // Gives null when the element is not a selector source list. Entries uses the result
        // unchecked, so a test must make the list before asking for its entries.
        return dynamic_cast<ISelSourceList*>(Lists()->GetByIndex(position));
    }
    // The entries of the list as "ID:left value", in list order.
    QStringList Entries(quint32 position)
    {
        QStringList entries;
        TKRObjectVec* sources = List(position)->GetSources();
        for (quint32 i = 0; i < sources->Size(); ++i) {
            auto* source = dynamic_cast<TSelSource*>(sources->GetByIndex(i));
            // The ID is written in decimal and the left audio ID in hexadecimal without leading
            // zeros. Hex below writes the same form, so expected strings can be put together from
            // it.
            entries << QStringLiteral("%1:%2")
                           .arg(sources->GetByIndex(i)->GetID())
                           .arg(source->GetSourceLeft().GetValue(), 0, 16);
        }
        return entries;
    }
    static QString Hex(const TAudioID& id) { return QString::number(id.GetValue(), 16); }
};

// A routing is tied to a channel by its ID, which is the audio ID of the output sub-channel it
// feeds. The second argument limits the search to one unit, and 0 searches them all.
TEST_F(AudioChannelOps, TheChannelAnOutputRoutingFeeds)
{
    TIOUnit* second = device->AddUnit(6);
    const quint32 mode = 0;
    second->SetPartType(AES67Type, &mode, nullptr, nullptr);
    // The channels that came with the part type are removed, and the unit gets its own ranges of 3
    // input and 12 output addresses, so that the test decides which channels exist.
    second->GetChannels()->Clear();
    AddBlockRanges(second, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 3, false),
                            TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 12, true)});
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* input = AddChannel(unit, Inputs, 1, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    TIOChannel* other = AddChannel(second, Outputs, 4, AF_MONO);
    ASSERT_TRUE(source && input && stereo && other);
    stereo->GetLabelValue()->SetText(QStringLiteral("Desk"));
    // The order of these two calls matters: each makes a routing at the end of the list, so the
    // mono output's routing is at index 0 and the stereo one at index 1.
    ASSERT_TRUE(other->SetSubChannelSource(source->GetAudioID(0), 0));
    ASSERT_TRUE(stereo->SetSubChannelSource(source->GetAudioID(0), 1));
    IBlockObject* toOther = Routings()->GetByIndex(0);
    IBlockObject* toStereo = Routings()->GetByIndex(1);
    // Confirms that the second routing belongs to sub-channel 1, the right side, before the
    // searches rely on it.
    ASSERT_EQ(toStereo->GetID(), stereo->GetSubChannelAudioID(1));

    EXPECT_EQ(Audio()->FindIOChannelOfOutputRouting(toStereo, 0), static_cast<IKRChannel*>(stereo));
    EXPECT_EQ(Audio()->FindIOChannelOfOutputRouting(toStereo, 5), static_cast<IKRChannel*>(stereo));
    // The stereo output is in unit 5, so a search limited to unit 6 finds nothing although the
    // routing itself is valid.
    EXPECT_EQ(Audio()->FindIOChannelOfOutputRouting(toStereo, 6), nullptr);
    EXPECT_EQ(Audio()->FindIOChannelOfOutputRouting(toOther, 6), static_cast<IKRChannel*>(other));
    EXPECT_EQ(Audio()->FindIOChannelOfOutputRouting(nullptr, 0), nullptr);
    // In list order: the first routing's channel; per unit the unit's own.
    EXPECT_EQ(Audio()->FindIOChannelOfAnyOutputRouting(0), static_cast<IKRChannel*>(other));
    EXPECT_EQ(Audio()->FindIOChannelOfAnyOutputRouting(5), static_cast<IKRChannel*>(stereo));
    // A unit number that no channel has gives null, with no fallback to the first routing's
    // channel.
    EXPECT_EQ(Audio()->FindIOChannelOfAnyOutputRouting(7), nullptr);
    // The audio system names a routing after the channel it feeds. When there is no such channel,
    // or no object at all, its own name is returned.
    EXPECT_EQ(Audio()->GetDisplayName(toStereo), QStringLiteral("Desk"));
    EXPECT_EQ(Audio()->GetDisplayName(static_cast<IBlockObject*>(nullptr)), QStringLiteral("Audio System"));

    // A routing under an address only an input has feeds no channel.
    IBlockObject* stray = Routings()->InsertNew(BO_END_POS);
    stray->SetID(input->GetSubChannelAudioID(0) + 0x100, sidNormal);
    EXPECT_EQ(Audio()->FindIOChannelOfOutputRouting(stray, 0), nullptr);
    EXPECT_EQ(Audio()->GetDisplayName(stray), QStringLiteral("Audio System"));
    // The routing's own name: its output's, with the side of a stereo pair; a routing of no
    // known output shows its source's eight upper-case hexadecimal digits.
    auto* strayRouting = dynamic_cast<TOutputRouting*>(stray);
    ASSERT_NE(strayRouting, nullptr);
    EXPECT_EQ(strayRouting->GetTypeName(), QStringLiteral("OUT"));
    EXPECT_EQ(strayRouting->GetDisplayName(), QStringLiteral("Unknown: 00000000"));
    // Setting the source changes the fallback name only; the ID still matches no output, so the
    // name keeps its "Unknown: " part.
    ASSERT_TRUE(strayRouting->GetSource().SetFromAudioID(source->GetAudioID(0)));
    // The width of 8 with '0' as fill keeps leading zeros, which matter for device IDs below 16 as
    // the device stands in the top byte.
    const QString digits = QStringLiteral("%1").arg(source->GetAudioID(0).GetValue(), 8, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(strayRouting->GetDisplayName(), QStringLiteral("Unknown: ") + digits);
    EXPECT_EQ(digits.size(), 8);
    EXPECT_EQ(digits, digits.toUpper());
    other->GetLabelValue()->SetText(QStringLiteral("Booth"));
    EXPECT_EQ(dynamic_cast<TOutputRouting*>(toOther)->GetDisplayName(), QStringLiteral("Booth"));
    ASSERT_TRUE(stereo->SetSubChannelSource(source->GetAudioID(0), 0));
    // The left side was routed after the right, so list order does not follow sub-channel order.
    // The routing is therefore fetched by its ID and not by position.
    auto* left = dynamic_cast<TOutputRouting*>(Routings()->GetByID(stereo->GetSubChannelAudioID(0)));
    auto* right = dynamic_cast<TOutputRouting*>(toStereo);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetDisplayName(), QStringLiteral("Desk L"));
    EXPECT_EQ(right->GetDisplayName(), QStringLiteral("Desk R"));

    // Only a network device's channels are searched.
    auto* plain = AddDevice<TBaseDevice>(12);
    // This audio system has a plain base device as parent, so even a routing that is found through
    // the network device gives null here.
    TAudio audio(plain);
    EXPECT_EQ(audio.FindIOChannelOfOutputRouting(toStereo, 0), nullptr);
}

// The stereo channel starts at address 2, so sub-channel 1 gives 2 | 1 = 3. Or-ing equals adding
// here because a stereo pair starts on an even address.
TEST_F(AudioChannelOps, AnAudioAddressOfAChannel)
{
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    TIOChannel* surround = AddChannel(unit, Outputs, 6, AF_5_1);
    ASSERT_TRUE(stereo && surround);
    // Address bits only, with the sub-channel or-ed in.
    EXPECT_EQ(Audio()->MakeAudioID(stereo, 1), OutputBase() + 3);
    EXPECT_EQ(Audio()->MakeAudioID(stereo, 0), OutputBase() + 2);
    EXPECT_EQ(Audio()->MakeAudioID(surround, 0), OutputBase() + 6);
    // Outside the address bits the channel's full ID still carries 0x09408000, which includes the
    // output bit 0x8000. Comparing a full ID with a bare address would therefore fail.
    EXPECT_EQ(stereo->GetAudioID(1).GetValue() & ~TAudioID::AddressMask, 0x09408000u);
    // A null channel gives 0 and is not dereferenced.
    EXPECT_EQ(Audio()->MakeAudioID(nullptr, 1), 0u);
}

TEST_F(AudioChannelOps, TheFaderChannelOfAChannel)
{
    TIOChannel* channel = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* other = AddChannel(unit, Inputs, 1, AF_MONO);
    TFaderCh* first = Audio()->InsertFaderCh(0);
    TFaderCh* second = Audio()->InsertFaderCh(0);
    ASSERT_TRUE(first && second);
    // Only the second fader gets the source. A search that returned the first fader without
    // comparing sources would fail the next check.
    second->Source().SetFromAudioID(channel->GetAudioID(0));
    EXPECT_EQ(Audio()->FindFaderChOfChannel(channel), second);
    EXPECT_EQ(Audio()->FindFaderChOfChannel(other), nullptr);
    // No channel, or one that is gone.
    EXPECT_EQ(Audio()->FindFaderChOfChannel(first), nullptr);
    EXPECT_EQ(Audio()->FindFaderChOfChannel(nullptr), nullptr);
    IBlockObject* gone = channel;
    unit->GetChannels()->Delete(gone);
    EXPECT_EQ(Audio()->FindFaderChOfChannel(gone), nullptr);
}

// Entry IDs follow list position without gaps, so taking out a middle entry has to move the later
// ones down, in each list separately.
TEST_F(AudioChannelOps, RemovingAnAudioIDFromEveryListRenumbersEach)
{
    TIOChannel* a = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* b = AddChannel(unit, Inputs, 1, AF_MONO);
    TIOChannel* c = AddChannel(unit, Inputs, 2, AF_MONO);
    // The lists do not exist yet: the first add at position 0 makes list 0, and the first add at
    // position 1 makes list 1. With three channels each, that is six entries.
    for (quint32 position : {0u, 1u})
        for (TIOChannel* channel : {a, b, c})
            ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(channel->GetAudioID(0), position));
    EXPECT_EQ(Audio()->CountSelectorSources(), 6u);
    List(1)->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Second"));
    // Made only after the lists are filled, so it records the removal and not the adds before it.
    TraceRecorder trace;
    Audio()->RemoveAudioIDFromAllSelectorSourceLists(b->GetAudioID(0));
    // The entry for b had ID 1. With it gone, c moves from ID 2 to ID 1 while a keeps ID 0.
    const QStringList left{QStringLiteral("0:") + Hex(a->GetAudioID(0)),
                           QStringLiteral("1:") + Hex(c->GetAudioID(0))};
    EXPECT_EQ(Entries(0), left);
    EXPECT_EQ(Entries(1), left);
    EXPECT_EQ(Audio()->CountSelectorSources(), 4u);
    // The trace names the list by its label, which is why list 1 was given one, and shows only the
    // address part of the audio ID in hexadecimal.
    EXPECT_TRUE(
        trace.lines.contains(qMakePair(quint32(TAudio::TraceSelectorLists),
                                       QStringLiteral("TAudio::RemoveAudioIDFromAllSelectorSourceLists: "
                                                      "Remove AudioID(%1) from SelectorSourceList: Second")
                                           .arg(b->GetAudioID(0).GetAddress(), 0, 16))));

    // One list by its position; a position beyond the lists does nothing.
    EXPECT_FALSE(Audio()->RemoveAudioIDFromSelectorSourceList(a->GetAudioID(0), 2));
    EXPECT_TRUE(Audio()->RemoveAudioIDFromSelectorSourceList(a->GetAudioID(0), 1));
    // A second removal finds no entry and returns false, so the result tells whether something was
    // taken out.
    EXPECT_FALSE(Audio()->RemoveAudioIDFromSelectorSourceList(a->GetAudioID(0), 1));
    EXPECT_EQ(Entries(0), left);
    // List 1 held a and c; with a gone, c is renumbered from 1 to 0. List 0 keeps both entries,
    // since only the list at the given position is touched.
    EXPECT_EQ(Entries(1), QStringList{QStringLiteral("0:") + Hex(c->GetAudioID(0))});
}

TEST_F(AudioChannelOps, AddingMakesTheListJustPastTheLast)
{
    TIOChannel* mono = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* stereo = AddChannel(unit, Outputs, 2, AF_STEREO);
    mono->GetLabelValue()->SetText(QStringLiteral("Mic"));
    // Fills positions 0 to 2 with lists whose IDs are position plus 1, the same numbering that the
    // automatically made list has to continue.
    for (quint32 i = 0; i < 3; ++i)
        Lists()->InsertNew(BO_END_POS)->SetID(i + 1, sidNormal);
    // Past the list after the last: nothing.
    EXPECT_FALSE(Audio()->AddAudioIDToSelectorSourceList(mono->GetAudioID(0), 4));
    EXPECT_EQ(Lists()->Size(), 3u);
    // Position 3 equals the number of lists, the one position past the end that is accepted. The
    // new list gets ID 4 and the label "RS 4", both position plus 1.
    ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(mono->GetAudioID(0), 3));
    ASSERT_EQ(Lists()->Size(), 4u);
    EXPECT_EQ(Lists()->GetByIndex(3)->GetID(), 4u);
    EXPECT_EQ(List(3)->AsKRO()->GetLabelValue()->GetText(), QStringLiteral("RS 4"));
    auto* entry = dynamic_cast<TSelSource*>(List(3)->GetSources()->GetByIndex(0));
    ASSERT_NE(entry, nullptr);
    // Entries count their IDs from 0, unlike the lists that hold them, which count from 1.
    EXPECT_EQ(List(3)->GetSources()->GetByIndex(0)->GetID(), 0u);
    EXPECT_EQ(entry->GetSourceLeft().GetValue(), mono->GetAudioID(0).GetValue());
    // A mono channel has no second sub-channel, so the same audio ID stands on both sides.
    EXPECT_EQ(entry->GetSourceRight().GetValue(), mono->GetAudioID(0).GetValue());
    EXPECT_EQ(entry->AsKRO()->GetLabelValue()->GetText(), QStringLiteral("Mic"));
    // A stereo source: the right side is its second sub-channel.
    ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(stereo->GetAudioID(0), 3));
    entry = dynamic_cast<TSelSource*>(List(3)->GetSources()->GetByIndex(1));
    EXPECT_EQ(List(3)->GetSources()->GetByIndex(1)->GetID(), 1u);
    EXPECT_EQ(entry->GetSourceLeft().GetValue(), stereo->GetAudioID(0).GetValue());
    EXPECT_EQ(entry->GetSourceRight().GetValue(), stereo->GetAudioID(1).GetValue());
}

TEST_F(AudioChannelOps, NoNewListPastTheOverallLimit)
{
    TIOChannel* channel = AddChannel(unit, Inputs, 0, AF_MONO);
    const TAudioID id = channel->GetAudioID(0);
    // The limit comes from the project constants. The check for 250 also protects the loop below,
    // whose split at 100 needs a limit above 100 for the second list to be made.
    const quint32 limit = Audio()->GetConst(QStringLiteral("RESOURCE.MAX_SEL_SOURCES_OVERALL"), Audio(), 0);
    ASSERT_EQ(limit, 250u);
    // Puts 100 entries in list 0 and 150 in list 1, 250 in total. The same audio ID is used
    // throughout, so duplicates are accepted and count towards the limit.
    for (quint32 i = 0; i < limit; ++i)
        ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(id, i < 100 ? 0 : 1)) << i;
    EXPECT_EQ(Audio()->CountSelectorSources(), limit);
    // No new list is made at the limit, while a list that exists still takes the entry.
    EXPECT_FALSE(Audio()->AddAudioIDToSelectorSourceList(id, 2));
    EXPECT_EQ(Lists()->Size(), 2u);
    EXPECT_TRUE(Audio()->AddAudioIDToSelectorSourceList(id, 0));
    // The total is now 251: the limit holds back new lists only and is no upper bound on the
    // number of entries.
    EXPECT_EQ(Audio()->CountSelectorSources(), limit + 1);
    EXPECT_FALSE(Audio()->AddAudioIDToSelectorSourceList(id, 2));
    // Below the limit again, the new list is made.
    Audio()->RemoveAudioIDFromSelectorSourceList(id, 0);
    Audio()->RemoveAudioIDFromSelectorSourceList(id, 1);
    // Two removals from 251 leave at most 249, so this holds whether one call takes out a single
    // duplicate or all of them.
    EXPECT_LT(Audio()->CountSelectorSources(), limit);
    EXPECT_TRUE(Audio()->AddAudioIDToSelectorSourceList(id, 2));
    // The two older lists remain after the removals, so position 2 is still just past the last
    // list and the new one is the third.
    EXPECT_EQ(Lists()->Size(), 3u);
}

TEST_F(AudioChannelOps, RoutingsAndListsKeepTheirValuesInTheProjectFile)
{
    auto* net = dynamic_cast<TNetDevice*>(project->GetNetDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(net, nullptr);
    // The ID is chosen so that the device can be found again by it in the loaded project.
    net->SetID(3, sidNormal);
    TAudio* audio = net->GetAudioSystem();
    TAudioSource source(net, {Mono(AT_OUTPUTFCT)});
    const TAudioID id = source.GetAudioID(0, 0)->Detached();
    auto* routing = dynamic_cast<IOutputRouting*>(
        audio->GetVector(TAudio::OutputRoutings)->InsertNewKRObject(BO_END_POS));
    ASSERT_NE(routing, nullptr);
    routing->AsKRO()->AsBO()->SetID(0x0012, sidNormal);
    ASSERT_TRUE(routing->GetSource().SetFromAudioID(id));
    ASSERT_TRUE(routing->SetMuteLogics(0x21));
    // The setter and the named property have to share one value; the property is read as a single
    // byte.
    EXPECT_EQ(routing->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("MuteLogics")), 0x21u);
    // Adding makes list 0 with its default label. The entry's label is then overwritten, so
    // "Player" after loading can only come from the file and not from the channel.
    ASSERT_TRUE(audio->AddAudioIDToSelectorSourceList(id, 0));
    dynamic_cast<ISelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->GetByIndex(0))
        ->GetSources()
        ->GetKRObject(0)
        ->GetLabelValue()
        ->SetText(QStringLiteral("Player"));

    qint16 status = 0;
    const QByteArray bytes = Save(*project, TKRProjectFile::KindDVB, &status);
    // Status values below iosError count as success, which is why this is a less-than check and
    // not a comparison with 0.
    ASSERT_LT(status, iosError);
    // A second, separate project takes the data, so no value can be left over from the one that
    // was saved.
    TKRProject loaded(nullptr, 2, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, loaded), iosError);
    auto* device = dynamic_cast<TNetDevice*>(loaded.GetNetDevices()->GetByID(3));
    ASSERT_NE(device, nullptr);
    TAudio* back = device->GetAudioSystem();
    auto* routingBack =
        dynamic_cast<IOutputRouting*>(back->GetVector(TAudio::OutputRoutings)->GetByID(0x0012));
    ASSERT_NE(routingBack, nullptr);
    EXPECT_EQ(routingBack->GetSource().GetValue(), id.GetValue());
    EXPECT_EQ(routingBack->GetMuteLogics(), 0x21u);
    // Both values stand in the routing's own block, in every stream form.
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(4096);
        {
            // The writer lives in its own block, so it is destroyed, with whatever it does at its
            // end, before the stream is rewound and read.
            auto writer = c.make(&stream);
            ASSERT_LT(writer->Write(u"OR", routing->AsKRO()->AsBO()), iosError);
        }
        // Writing leaves the position behind the data; the reader has to begin at the start.
        stream.seek(0);
        // A new routing for each form: its source and mute logics can only come from the block
        // just read, not from an earlier round.
        TOutputRouting read(back->GetVector(TAudio::OutputRoutings));
        {
            auto reader = c.make(&stream);
            ASSERT_LT(reader->Read(u"OR", &read), iosError);
        }
        EXPECT_EQ(read.GetSource().GetValue(), id.GetValue());
        EXPECT_EQ(read.GetMuteLogics(), 0x21u);
    }
    auto* list = dynamic_cast<ISelSourceList*>(back->GetVector(TAudio::SelSourceLists)->GetByIndex(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AsKRO()->GetLabelValue()->GetText(), QStringLiteral("RS 1"));
    ASSERT_EQ(list->GetSources()->Size(), 1u);
    auto* entry = dynamic_cast<TSelSource*>(list->GetSources()->GetByIndex(0));
    EXPECT_EQ(entry->GetSourceLeft().GetValue(), id.GetValue());
    EXPECT_EQ(entry->GetSourceRight().GetValue(), id.GetValue());
    EXPECT_EQ(entry->AsKRO()->GetLabelValue()->GetText(), QStringLiteral("Player"));
}

} // namespace
// An output routing's mute logics are the mute-logic set the editors name, starting empty; the
// stored form stays the one byte.
TEST_F(AudioChannelOps, AnOutputRoutingsMuteLogicsAreTheMuteLogicSet)
{
    TIOChannel* source = AddChannel(unit, Inputs, 0, AF_MONO);
    TIOChannel* output = AddChannel(unit, Outputs, 2, AF_MONO);
    ASSERT_TRUE(source && output);
    ASSERT_TRUE(output->SetSubChannelSource(source->GetAudioID(0), 0));
    ASSERT_GT(Routings()->Size(), 0u);
    auto* routing = dynamic_cast<TOutputRouting*>(Routings()->GetByIndex(0));
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->GetMuteLogics(), 0u);
    // The property has to be an object offering the bit-set interface, so a plain byte would fail
    // here even though the stored value looks the same.
    EXPECT_NE(dynamic_cast<Bo_ns::IItemIDBits*>(routing->GetPropObject(QStringLiteral("MuteLogics"), true)), nullptr);
    ASSERT_TRUE(routing->SetMuteLogics(0x05));
    EXPECT_EQ(routing->GetMuteLogics(), 0x05u);
    TQuorMemoryStream stream(4096);
    // The filter is a temporary and is gone before the text is taken from the stream below.
    ASSERT_LT(Bo_ns::TXMLFilter(&stream, Bo_ns::bffNoStreamHeader, nullptr).Write(u"OUT", routing), Bo_ns::iosError);
    // The stream holds UTF-16 text, two bytes for each character, so the byte count is halved to
    // get the length.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(stream.Memory()), qsizetype(stream.DirectSize() / 2));
    EXPECT_TRUE(text.contains(QStringLiteral("<MuteLogics>0x05</MuteLogics>"))) << text.toStdString();
}

} // namespace krtest
