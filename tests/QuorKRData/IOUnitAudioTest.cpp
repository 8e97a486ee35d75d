// The IO unit's audio side against invented seed parts: the providers and channels built from
// the part's signal blocks, what an exchange or a mode change keeps, re-initialises or drops,
// stereo pairs of mono channels (in the unit, through the device audio system and when one
// channel is copied to another), the filtered channel lists, the port and signal look-ups, the
// signature that decides a hardware-data update, a block that moves with its channels, undo,
// the patches that keep a channel's settings across a device's upgrade, and the temporary
// numbering of a block's channels.
#include "IOUnitDump.h"
#include "IOUnitExchangeHelpers.h"
#include "IOUnitFixture.h"
#include "TraceRecorder.h"

#include "Audio.h"
#include "AudioIDProvider.h"
#include "ChannelRenumbering.h"
#include "FittingDemands.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "OutputRouting.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "Selector.h"
#include "FaderCh.h"
#include "IOChannel.h"

#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWSignal.h"

#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <stdexcept>

namespace krtest {
namespace {

// A device that counts how often its guided set-up is built again.
class TGuidedDevice : public TNetDevice
{
public:
    using TNetDevice::TNetDevice;
    void RefreshWizardData() override { ++refreshed; }
    int refreshed = 0;
};

TIOUnit::TChannelFilter Flags(std::initializer_list<std::size_t> flags)
{
    TIOUnit::TChannelFilter filter;
    for (std::size_t flag : flags)
        filter.set(flag);
    return filter;
}

class IOUnitAudio : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        static const Quorinfo_ns::TQuorMessageEntry warning[] = {{TIOUnit::MsgExchangeWarning, u"%s%s"}};
        Quorinfo_ns::QuorInfo().RegisterMessages(warning, 1);
    }

    static TAudio* AudioOf(TIOUnit* unit) { return dynamic_cast<TAudio*>(unit->GetDevice()->GetAudio()); }
    TKRObjectVec* Routings() { return device->GetAudioSystem()->GetVector(TAudio::OutputRoutings); }
    TKRObjectVec* StreamConfigs() { return device->GetAudioSystem()->GetVector(TAudio::AES67StreamConfigs); }

    // The unit's channel at the offset of its block of the direction; null when none starts there.
    static TIOChannel* At(TIOUnit* unit, quint32 offset, bool output = false)
    {
        TKRObjectVec* channels = unit->GetChannels();
        for (quint32 i = 0; i < channels->Size(); ++i) {
            auto* channel = dynamic_cast<TIOChannel*>(channels->GetByIndex(i));
            IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
            IAudioIDProvider* block = range ? unit->FindProviderFor(*range) : nullptr;
            if (block && range->IsOutput() == output &&
                range->GetFirstAddress() - block->GetFirstAddress() == offset)
                return channel;
        }
        return nullptr;
    }
    static QString Label(TIOChannel* channel)
    {
        return channel ? channel->GetLabelValue()->GetText() : QString();
    }
    // The labels in vector order.
    static QStringList Labels(TIOUnit* unit)
    {
        QStringList labels;
        for (quint32 i = 0; i < unit->GetChannels()->Size(); ++i)
            labels << Label(dynamic_cast<TIOChannel*>(unit->GetChannels()->GetByIndex(i)));
        return labels;
    }

    // What a user gives every channel: a label by direction and offset ("User I1", "User O2"),
    // dither 1, sample-rate conversion, headroom -3, level 6 and audio group 2 (words fd21 and
    // 206); each output sub-channel is fed from the first input.
    static void Configure(TIOUnit* unit)
    {
        TIOChannel* source = At(unit, 0);
        ASSERT_NE(source, nullptr);
        TKRObjectVec* channels = unit->GetChannels();
        for (quint32 i = 0; i < channels->Size(); ++i) {
            auto* channel = dynamic_cast<TIOChannel*>(channels->GetByIndex(i));
            IAudioIDProvider* range = channel->GetChannelProvider();
            const quint32 offset =
                range->GetFirstAddress() - unit->FindProviderFor(*range)->GetFirstAddress();
            channel->GetLabelValue()->SetText(
                QStringLiteral("User %1%2").arg(QChar(channel->IsOutput() ? u'O' : u'I')).arg(offset));
            channel->SetPropUInt8(QStringLiteral("Dither"), 1);
            channel->SetPropBool(QStringLiteral("SRC"), true);
            channel->SetPropInt8(QStringLiteral("Headroom"), -3);
            channel->SetPropInt8(QStringLiteral("MaxLevel"), 6);
            channel->SetPropUInt8(QStringLiteral("AudioGroup"), 2);
            for (quint32 k = 0; channel->IsOutput() && k < channel->GetSubChannelCount(); ++k)
                ASSERT_TRUE(channel->SetSubChannelSource(source->GetAudioID(0), k));
        }
    }
    // A fader channel fed from the channel's first audio ID.
    TFaderCh* FaderOn(TIOChannel* channel)
    {
        TFaderCh* fader = AudioOf(channel->GetUnit())->InsertFaderCh(0);
        EXPECT_NE(fader, nullptr);
        if (fader)
            fader->Source().SetFromAudioID(channel->GetAudioID(0));
        return fader;
    }
    // The unit with the audio system's routings and fader channels.
    QString Dump(TIOUnit* unit)
    {
        QString text = DumpUnit(unit);
        TAudio* audio = AudioOf(unit);
        TKRObjectVec* routings = audio->GetVector(TAudio::OutputRoutings);
        for (quint32 i = 0; i < routings->Size(); ++i) {
            auto* routing = dynamic_cast<IOutputRouting*>(routings->GetByIndex(i));
            text += QStringLiteral("routing %1 <- %2\n")
                        .arg(routings->GetByIndex(i)->GetID(), 0, 16)
                        .arg(routing->GetSource().GetValue(), 0, 16);
        }
        TKRObjectVec* faders = audio->GetVector(TAudio::FaderChs);
        for (quint32 i = 0; i < faders->Size(); ++i) {
            auto* fader = dynamic_cast<TFaderCh*>(faders->GetByIndex(i));
            text += QStringLiteral("fader %1 <- %2 stereo %3\n")
                        .arg(fader->GetID())
                        .arg(fader->Source().GetValue(), 0, 16)
                        .arg(fader->GetPropUInt8(QStringLiteral("Stereo")));
        }
        return text;
    }
    static QString Replaced(QString text, std::initializer_list<std::pair<const char*, const char*>> changes)
    {
        for (const auto& [from, to] : changes) {
            EXPECT_TRUE(text.contains(QLatin1String(from))) << from;
            text.replace(QLatin1String(from), QLatin1String(to));
        }
        return text;
    }
};

// ---- building -----------------------------------------------------------------------------------

TEST_F(IOUnitAudio, BuildsAProviderPerBlockAndTheChannelsOfItsDefinitions)
{
    const std::size_t noticesBefore = device->GetAddedChannels().size();
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    // One provider per block under the block's number: unit I/O ranges as long as the blocks.
    ASSERT_EQ(box->GetProviderCount(), 2u);
    struct Block
    {
        quint32 number;
        bool output;
        quint32 count;
    } const blocks[] = {{1, false, 7}, {2, true, 4}};
    for (quint32 i = 0; i < 2; ++i) {
        IAudioIDProvider* provider = box->GetProvider(i);
        EXPECT_EQ(provider->AsBO()->GetID(), blocks[i].number);
        EXPECT_EQ(provider->IsOutput(), blocks[i].output);
        EXPECT_EQ(provider->GetKind(), quint32(AT_CARDIO));
        EXPECT_EQ(provider->GetFormat(), quint32(AF_7_1));
        EXPECT_EQ(provider->GetChannelCount(), blocks[i].count);
    }
    struct Case
    {
        quint32 offset;
        bool output;
        const char* label;
        quint32 format;
        quint32 ioType;
        qint8 headroom;
    } const cases[] = {
        {0, false, "Mic 1", AF_MONO, 3, -18},      {1, false, "Mic 2", AF_MONO, 3, -18},
        {2, false, "Line 3-4", AF_STEREO, 4, -18}, {4, false, "Line 5", AF_MONO, 4, -18},
        {5, false, "Line 6", AF_MONO, 4, -18},     {6, false, "Insert", AF_MONO, 11, -9},
        {0, true, "Out 1", AF_MONO, 4, -18},       {1, true, "Out 2", AF_MONO, 4, -18},
        {2, true, "Out 3-4", AF_STEREO, 4, -18},
    };
    ASSERT_EQ(box->GetChannels()->Size(), std::size(cases));
    for (quint32 i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        auto* channel = dynamic_cast<TIOChannel*>(box->GetChannels()->GetByIndex(i));
        ASSERT_EQ(channel, At(box, c.offset, c.output));
        IAudioIDProvider* block = box->GetProvider(c.output ? 1 : 0);
        // Numbered by the block's first audio ID + the offset, which is the channel's address.
        EXPECT_EQ(channel->GetID(), block->GetFirstAudioIDWord() + c.offset);
        EXPECT_EQ(channel->GetSubChannelAudioID(0), block->GetFirstAddress() + c.offset);
        EXPECT_EQ(Label(channel), QLatin1String(c.label));
        EXPECT_EQ(channel->GetAudioFormat(), c.format);
        EXPECT_EQ(channel->GetIOType(), c.ioType);
        // The settings of the definition, then the device's level: the analogue channels' headroom
        // is the analogue level (0 on this device) below their maximum level; the insert, of no
        // level's IO type, keeps the definition's.
        EXPECT_EQ(channel->GetPropInt8(QStringLiteral("Headroom")), c.headroom);
        EXPECT_EQ(channel->GetPropInt8(QStringLiteral("MaxLevel")), 18);
    }
    EXPECT_EQ(device->GetAddedChannels().size(), noticesBefore + std::size(cases));
    // zlib.crc32 of "Sig1(IT63_R7)_Sig2(OT63_R4)_" as UTF-16LE bytes.
    EXPECT_EQ(box->GetSignalSignature(), 0xa93b036au);
    EXPECT_EQ(box->AudioSignalSignature(), 0xa93b036au);
    // The fitter's demand counts each block once, not again the channels inside it.
    EXPECT_EQ(box->GetDemand(false), -7);
    EXPECT_EQ(box->GetDemand(true), -4);

    // A part that sets "NoDefaultLabels" leaves the labels empty.
    TIOUnit* unlabelled = Unit(6, "PT_SEED_AUDIO_UNLABELLED");
    ASSERT_EQ(unlabelled->GetChannels()->Size(), 1u);
    EXPECT_EQ(Label(At(unlabelled, 0)), QString());
}

// While a fitting runs, the units' demands come from the providers sorted by unit once; they are
// the demands each unit counts on its own, for units with blocks and channels, with objects of
// their own below them and without any audio; a sorting of another list is not asked.
TEST_F(IOUnitAudio, DemandsDuringAFittingAreTheUnitsOwn)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
    TIOUnit* pairs = Unit(6, "PT_SEED_AUDIO_PAIRS");
    TIOUnit* plain = Unit(7, "PT_SEED_AUDIO_UNLABELLED");
    TIOUnit* empty = device->AddUnit(8);
    TAudioSource inputs(box, {TAudioIDCreationInfo(1, AF_STEREO, 2, false), TAudioIDCreationInfo(2, AF_MONO, 1, false)});
    TAudioSource outputs(plain, {TAudioIDCreationInfo(1, AF_MONO, 3, true)}, 2);
    const std::vector<IAudioIDProvider*>* providers = device->GetAudioIDProviderList();
    ASSERT_NE(providers, nullptr);

    std::vector<std::pair<qint32, qint32>> alone;
    for (TIOUnit* unit : {box, pairs, plain, empty})
        alone.emplace_back(unit->GetDemand(false), unit->GetDemand(true));
    EXPECT_EQ(alone[0], std::make_pair(-7 - 3, -4)); // the block of 7 and the object's 2 + 1
    EXPECT_EQ(alone[2].second, -3);
    EXPECT_EQ(alone[3], std::make_pair(0, 0));

    const std::vector<IAudioIDProvider*> other;
    const TFittingDemands unrelated(&other);
    EXPECT_FALSE(TFittingDemands::Find(providers, static_cast<TKRObject*>(box), box, false).has_value());
    {
        const TFittingDemands demands(providers);
        size_t i = 0;
        for (TIOUnit* unit : {box, pairs, plain, empty}) {
            SCOPED_TRACE(unit->GetID());
            EXPECT_EQ(TFittingDemands::Find(providers, static_cast<TKRObject*>(unit), unit, false), alone[i].first);
            EXPECT_EQ(unit->GetDemand(false), alone[i].first);
            EXPECT_EQ(unit->GetDemand(true), alone[i].second);
            ++i;
        }
    }
    EXPECT_FALSE(TFittingDemands::Find(providers, static_cast<TKRObject*>(box), box, false).has_value());
}

TEST_F(IOUnitAudio, AStereoDefinitionCoversTheMonoOneAtItsRightSide)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_PAIRS");
    EXPECT_EQ(Labels(box), (QStringList{"Pair 1-2", "Left", "Right"}));
    EXPECT_EQ(At(box, 0)->GetAudioFormat(), quint32(AF_STEREO));
    EXPECT_EQ(At(box, 1), nullptr);
}

TEST_F(IOUnitAudio, WithoutADatabaseOnlyTheSignatureIsTaken)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A");
    const QString before = DumpUnit(box);
    Hwinfo_ns::IHWPartInfo* part = box->GetPartInfo();
    Hwinfo_ns::SetHWInfoDB(nullptr);
    box->InitAudio(part, {box->GetTypeIDValue(), box->GetModeBitsValue()});
    // No part is known: the text of the signature is empty.
    EXPECT_EQ(box->GetSignalSignature(), 0u);
    Hwinfo_ns::SetHWInfoDB(db.get());
    EXPECT_EQ(DumpUnit(box), before);
}

TEST_F(IOUnitAudio, ChannelsThatOutliveTheirBlocksGoWithoutTouchingThem)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A");
    // An undo reads a unit's providers back before its channels: the channels' ranges then hold
    // parents that are gone.
    box->GetProviders()->Clear();
    ASSERT_EQ(box->GetChannels()->Size(), 9u);
    box->GetChannels()->Clear();
    EXPECT_EQ(box->GetChannels()->Size(), 0u);
    EXPECT_EQ(box->GetDemand(false), 0);
}

// ---- exchanges and mode changes -----------------------------------------------------------------

TEST_F(IOUnitAudio, ExchangeToACompatiblePartKeepsTheChannelsAndReinitialisesTheListedOnes)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
    Configure(box);
    FaderOn(At(box, 4));
    const QString before = Dump(box);
    ShownMessages messages;
    ASSERT_TRUE(box->SetType(PartType("PT_SEED_AUDIO_B")));
    // Input 1 and output 2 are listed for the exchange from box A; input 5 changes from a line to
    // a microphone. Each takes the definition's label and settings with the device's analogue level
    // over them (headroom -18: level 0 below the maximum level 18), and keeps its routings.
    EXPECT_EQ(Dump(box).toStdString(),
              Replaced(before, {{"type 164", "type 165"},
                                {"'User I1' data fd21 data2 206", "'B Mic 2' data ee00 data2 12"},
                                {"'User I5' data fd21 data2 206", "'B Mic 6' data ee00 data2 12"},
                                {"'User O2' data fd21 data2 206", "'B Out 3-4' data ee00 data2 12"}})
                  .toStdString());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("- B Mic 2\n- B Out 3-4\n"));
}

TEST_F(IOUnitAudio, ExchangeToAnIncompatiblePartDropsTheAudio)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
    Configure(box);
    TFaderCh* fader = FaderOn(At(box, 4));
    ASSERT_GT(Routings()->Size(), 0u);
    ASSERT_TRUE(box->SetType(PartType("PT_SEED_AUDIO_C")));
    EXPECT_EQ(Labels(box), (QStringList{"C In 1", "C In 2"}));
    ASSERT_EQ(box->GetProviderCount(), 1u);
    EXPECT_FALSE(box->GetProvider(0)->IsOutput());
    // Nothing is left that fed or referred to the old channels.
    EXPECT_EQ(Routings()->Size(), 0u);
    EXPECT_FALSE(fader->Source().IsAssigned());
}

TEST_F(IOUnitAudio, ModeChangeKeepsTheBlocksAndInitialisesOnlyTheNamedProperties)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
    Configure(box);
    const QString before = Dump(box);
    ASSERT_TRUE(box->SetMode(3, 0xFFFFFFFF));
    // Mode 1 names "Headroom": every channel takes its definition's (-12 for the microphones,
    // -9 for the others); labels, settings, numbers and routings stay.
    QStringList expected;
    for (const QString& line : before.split(u'\n')) {
        if (line.startsWith(QLatin1String("keys [")))
            expected << QStringLiteral("gpo 8000 'Lamp'");
        if (line.startsWith(QLatin1String("channel ")))
            expected << QString(line).replace(QLatin1String("data fd21"),
                                              line.contains(QLatin1String("'User I0'")) ||
                                                      line.contains(QLatin1String("'User I1'"))
                                                  ? QLatin1String("data f421")
                                                  : QLatin1String("data f721"));
        else
            expected << QString(line).replace(QLatin1String("mode 1 "), QLatin1String("mode 3 "));
    }
    EXPECT_EQ(Dump(box).toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(IOUnitAudio, UndoOfAnExchangeRestoresTheUnitWithItsChannels)
{
    for (const char* type : {"PT_SEED_AUDIO_B", "PT_SEED_AUDIO_C"}) {
        SCOPED_TRACE(type);
        TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
        Configure(box);
        FaderOn(At(box, 4));
        FaderOn(At(box, 2));
        const QString before = Dump(box);
        IUndoManager* undo = box->GetUndoManager();
        undo->BeginEditOperation();
        ASSERT_TRUE(box->SetType(PartType(type)));
        undo->EndEditOperation(QStringLiteral("Exchange"));
        ASSERT_NE(Dump(box), before);
        undo->Undo();
        EXPECT_EQ(undo->GetLastError(), QStringLiteral("no undo error"));
        EXPECT_EQ(Dump(box).toStdString(), before.toStdString());
        // The channels read back are listed, not those of before the undo.
        EXPECT_EQ(box->ListChannels(Flags({TIOUnit::cfInputs})), 5);
        EXPECT_EQ(Label(box->GetListedChannel(3, Flags({TIOUnit::cfInputs}))), QStringLiteral("User I4"));
        ASSERT_TRUE(device->DeleteIOUnit(5));
        device->GetAudioSystem()->GetVector(TAudio::FaderChs)->Clear();
    }
}

// ---- the hardware-data update and a block that moves -------------------------------------------

TEST_F(IOUnitAudio, HardwareUpdateRebuildsTheAudioOnlyWhenTheSignatureChanged)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
    ASSERT_TRUE(box->DeleteChannel(quint32(box->GetChannelPosition(At(box, 5)))));
    ASSERT_TRUE(box->UpdateHWData(1, 1));
    EXPECT_EQ(At(box, 5), nullptr);
    EXPECT_EQ(box->GetSignalSignature(), 0xa93b036au);

    // The data set gives the input block one position more.
    Hwinfo_ns::IHWSignal* inputs = db->FindSignal(box->GetPartInfo(), 1, box->GetModeBits());
    ASSERT_NE(inputs, nullptr);
    inputs->GetHWInfo()->GetPropertyManager()->SetPropUInt32(QStringLiteral("Range"), 8);
    // zlib.crc32 of "Sig1(IT63_R8)_Sig2(OT63_R4)_" as UTF-16LE bytes.
    EXPECT_EQ(box->AudioSignalSignature(), 0xa9d73b19u);
    ASSERT_TRUE(box->UpdateHWData(1, 1));
    EXPECT_EQ(Label(At(box, 5)), QStringLiteral("Line 6"));
    EXPECT_EQ(box->GetProvider(0)->GetChannelCount(), 8u);
    EXPECT_EQ(box->GetSignalSignature(), 0xa9d73b19u);
}

TEST_F(IOUnitAudio, ABlockThatMovesTakesItsChannelsRoutingsAndReferencesAlong)
{
    // Box X's inputs take addresses 0-6, box Y's 7-13; their outputs 0-3 and 4-7.
    TIOUnit* x = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("X"));
    TIOUnit* y = Unit(6, "PT_SEED_AUDIO_A", QStringLiteral("Y"));
    Configure(y);
    ASSERT_EQ(y->GetProvider(0)->GetFirstAddress(), 7u);
    ASSERT_EQ(y->GetProvider(1)->GetFirstAddress(), 4u);
    // Fader channels on neighbouring inputs: a range moved onto one not yet moved would take the
    // other's references along.
    TFaderCh* onMic1 = FaderOn(At(y, 0));
    TFaderCh* onMic2 = FaderOn(At(y, 1));
    TFaderCh* onLine = FaderOn(At(y, 2));
    ASSERT_TRUE(x->SetType(PartType("PT_SEED_AUDIO_C")));
    const QString before = Dump(y);

    // Y's input block grows to 8 and moves up to 8; its outputs move down to 0.
    Hwinfo_ns::IHWSignal* inputs = db->FindSignal(y->GetPartInfo(), 1, y->GetModeBits());
    inputs->GetHWInfo()->GetPropertyManager()->SetPropUInt32(QStringLiteral("Range"), 8);
    IUndoManager* undo = y->GetUndoManager();
    undo->BeginEditOperation();
    ASSERT_TRUE(y->UpdateHWData(1, 1));
    undo->EndEditOperation(QStringLiteral("Update"));
    ASSERT_EQ(y->GetProvider(0)->GetFirstAddress(), 8u);
    ASSERT_EQ(y->GetProvider(1)->GetFirstAddress(), 0u);
    TKRObjectVec* channels = y->GetChannels();
    for (quint32 i = 0; i < channels->Size(); ++i) {
        auto* channel = dynamic_cast<TIOChannel*>(channels->GetByIndex(i));
        IAudioIDProvider* block = y->GetProvider(channel->IsOutput() ? 1 : 0);
        const quint32 offset = channel->GetSubChannelAudioID(0) - block->GetFirstAddress();
        SCOPED_TRACE(Label(channel).toStdString());
        EXPECT_EQ(channel->GetID(), block->GetFirstAudioIDWord() + offset);
        EXPECT_EQ(Label(channel),
                  QStringLiteral("User %1%2").arg(QChar(channel->IsOutput() ? u'O' : u'I')).arg(offset));
        EXPECT_EQ(channel->GetOptionWord(), 0xfd21u);
        for (quint32 k = 0; channel->IsOutput() && k < channel->GetSubChannelCount(); ++k) {
            IOutputRouting* routing = channel->GetOutputRouting(k, -1);
            ASSERT_NE(routing, nullptr);
            EXPECT_EQ(routing->GetSource().GetValue(), At(y, 0)->GetAudioID(0).GetValue());
        }
    }
    EXPECT_EQ(Routings()->Size(), 4u);
    EXPECT_EQ(onMic1->Source().GetValue(), At(y, 0)->GetAudioID(0).GetValue());
    EXPECT_EQ(onMic2->Source().GetValue(), At(y, 1)->GetAudioID(0).GetValue());
    EXPECT_EQ(onLine->Source().GetValue(), At(y, 2)->GetAudioID(0).GetValue());
    EXPECT_EQ(onMic1->Source().GetAddress(), 8u);

    undo->Undo();
    EXPECT_EQ(undo->GetLastError(), QStringLiteral("no undo error"));
    EXPECT_EQ(Dump(y).toStdString(), before.toStdString());
}

// ---- stereo pairs -------------------------------------------------------------------------------

TEST_F(IOUnitAudio, AMonoPairMadeStereoAndMonoAgainHasItsTwoChannelsBack)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_PAIRS", QStringLiteral("Pairs"));
    TIOChannel* left = At(box, 2);
    TIOChannel* right = At(box, 3);
    right->GetLabelValue()->SetText(QStringLiteral("R"));
    TFaderCh* onLeft = FaderOn(left);
    TFaderCh* onRight = FaderOn(right);
    ASSERT_TRUE(onRight->Source().SetPhase(true));
    const QString before = DumpUnit(box);
    const quint32 leftNumber = left->GetID();
    const quint32 address = left->GetSubChannelAudioID(0);

    // The right channel asked for pairs with the one before it, which is handed back.
    TIOChannel* given = right;
    ASSERT_TRUE(box->SetChannelStereo(given, true));
    EXPECT_EQ(given, left);
    EXPECT_EQ(Labels(box), (QStringList{"Pair 1-2", "Left"}));
    EXPECT_EQ(left->GetAudioFormat(), quint32(AF_STEREO));
    EXPECT_EQ(left->GetID(), leftNumber);
    EXPECT_EQ(left->GetSubChannelAudioID(1), address + 1);
    // What referred to the right channel refers to the pair's second audio ID, with its phase.
    EXPECT_EQ(onRight->Source().GetValue(), left->GetAudioID(1).GetValue() | TAudioID::PhaseBit);
    EXPECT_EQ(onLeft->Source().GetValue(), left->GetAudioID(0).GetValue());
    EXPECT_FALSE(box->SetChannelStereo(given, true));

    const std::size_t notices = device->GetAddedChannels().size();
    ASSERT_TRUE(box->SetChannelStereo(given, false));
    EXPECT_EQ(given, left);
    TIOChannel* second = At(box, 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAudioID(0).GetAddress(), address + 1);
    EXPECT_EQ(onRight->Source().GetValue(), second->GetAudioID(0).GetValue() | TAudioID::PhaseBit);
    EXPECT_EQ(onLeft->Source().GetValue(), left->GetAudioID(0).GetValue());
    EXPECT_EQ(device->GetAddedChannels().size(), notices + 1);
    // The right channel is made anew under its old number, with the left's label and settings (its
    // level among them).
    EXPECT_EQ(DumpUnit(box).toStdString(),
              Replaced(before, {{"'R' data ee00 data2 12", "'Left' data ee00 data2 12"}}).toStdString());
}

// A channel whose label was emptied shows its hardware label, never its number; a label of its
// own is shown as it is.
TEST_F(IOUnitAudio, AnEmptiedChannelLabelShowsTheHardwareLabel)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_PAIRS", QStringLiteral("Pairs"));
    TIOChannel* channel = At(box, 2);
    ASSERT_NE(channel, nullptr);
    const QString hardware = channel->GetHWLabel();
    ASSERT_FALSE(hardware.isEmpty());
    channel->GetLabelValue()->SetText(QString());
    EXPECT_EQ(channel->GetLabel(), hardware);
    channel->GetLabelValue()->SetText(QStringLiteral("Presenter"));
    EXPECT_EQ(channel->GetLabel(), QStringLiteral("Presenter"));
}

TEST_F(IOUnitAudio, ChannelsThatCannotPairOrSplitStayAsTheyAre)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_PAIRS", QStringLiteral("Pairs"));
    TIOUnit* other = Unit(6, "PT_SEED_AUDIO_A", QStringLiteral("Other"));
    TIOChannel* lone = At(box, 2);
    ASSERT_TRUE(box->DeleteChannel(quint32(box->GetChannelPosition(At(box, 3)))));
    const QString before = DumpUnit(box);
    struct Case
    {
        const char* name;
        TIOChannel* channel;
        bool stereo;
    } const cases[] = {
        {"no channel", nullptr, true},
        {"a stereo channel made stereo", At(box, 0), true},
        {"a mono channel made mono", lone, false},
        {"a mono channel without a right one", lone, true},
        {"a channel of another unit", At(other, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIOChannel* given = c.channel;
        EXPECT_FALSE(box->SetChannelStereo(given, c.stereo));
        EXPECT_EQ(given, c.channel);
        EXPECT_EQ(DumpUnit(box), before);
    }
    // A 5.1 channel neither pairs nor splits.
    TIOUnit* aes = device->AddUnit(7);
    ASSERT_TRUE(aes->SetType(TIOUnit::Aes67InterfaceType));
    TIOChannel* surround = At(aes, 6, true);
    ASSERT_EQ(surround->GetAudioFormat(), quint32(AF_5_1));
    for (bool stereo : {true, false})
        EXPECT_FALSE(aes->SetChannelStereo(surround, stereo));
}

TEST_F(IOUnitAudio, TheAudioSystemPairsAChannelWithItsSelectorListsAndFaderChannels)
{
    struct Case
    {
        const char* name;
        std::optional<quint8> wizMode;
        bool guided;
    } const cases[] = {
        {"the guided set-up of the program's own mode", 3, true},
        {"a guided set-up", 1, true},
        {"no guided set-up", 0, false},
    };
    quint32 id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* guided = AddDevice<TGuidedDevice>(id++);
        ASSERT_NE(guided->SetPropUInt8(QStringLiteral("WizMode"), *c.wizMode), -1);
        TIOUnit* box = guided->AddUnit(5);
        ASSERT_TRUE(box->SetType(PartType("PT_SEED_AUDIO_PAIRS")));
        TAudio* audio = guided->GetAudioSystem();
        TIOChannel* left = At(box, 2);
        TIOChannel* right = At(box, 3);
        const TAudioID first = left->GetAudioID(0);
        for (quint32 position : {0u, 1u, 2u})
            ASSERT_TRUE(audio->AddAudioIDToSelectorSourceList(first, position));
        TFaderCh* onLeft = FaderOn(left);
        TFaderCh* onRight = FaderOn(right);
        const quint32 rightID = onRight->GetID();

        EXPECT_TRUE(audio->SetIOChannelStereo(left, true));
        // The channel leaves lists 0 and 1 only; the entry of list 2 follows it to stereo.
        TKRObjectVec* lists = audio->GetVector(TAudio::SelSourceLists);
        const auto list = [lists](quint32 position) {
            return dynamic_cast<ISelSourceList*>(lists->GetByIndex(position));
        };
        EXPECT_EQ(list(0)->GetSources()->Size(), 0u);
        EXPECT_EQ(list(1)->GetSources()->Size(), 0u);
        EXPECT_EQ(list(2)->GetSources()->Size(), 1u);
        auto* kept = dynamic_cast<TSelSource*>(list(2)->GetSources()->GetByIndex(0));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetSourceLeft().GetValue(), left->GetAudioID(0).GetValue());
        EXPECT_EQ(onLeft->GetPropUInt8(QStringLiteral("Stereo")), 1);
        TKRObjectVec* faders = audio->GetVector(TAudio::FaderChs);
        if (c.guided) {
            // The right side's fader channel goes into the stereo one.
            EXPECT_EQ(faders->GetByID(rightID), nullptr);
            EXPECT_EQ(faders->Size(), 1u);
            EXPECT_EQ(guided->refreshed, 1);
        } else {
            ASSERT_EQ(faders->Size(), 2u);
            EXPECT_EQ(onRight->Source().GetValue(), left->GetAudioID(1).GetValue());
            EXPECT_EQ(onRight->GetPropUInt8(QStringLiteral("Stereo")), 1);
            EXPECT_EQ(guided->refreshed, 0);
        }
        EXPECT_FALSE(audio->SetIOChannelStereo(left, true));
        EXPECT_TRUE(audio->SetIOChannelStereo(left, false));
        EXPECT_EQ(onLeft->GetPropUInt8(QStringLiteral("Stereo")), 0);
        EXPECT_EQ(box->GetChannels()->Size(), 3u);
        EXPECT_EQ(guided->refreshed, c.guided ? 2 : 0);
        EXPECT_FALSE(audio->SetIOChannelStereo(nullptr, true));
        // A channel without a partner keeps its place in the lists.
        ASSERT_TRUE(audio->SetIOChannelStereo(At(box, 0), false));
        TIOChannel* lone = At(box, 0);
        ASSERT_TRUE(box->DeleteChannel(quint32(box->GetChannelPosition(At(box, 1)))));
        ASSERT_TRUE(audio->AddAudioIDToSelectorSourceList(lone->GetAudioID(0), 0));
        EXPECT_FALSE(audio->SetIOChannelStereo(lone, true));
        EXPECT_NE(list(0)->FindSourceEntry(lone->GetAudioID(0)), nullptr);
    }
}

TEST_F(IOUnitAudio, CopyingAChannelPairsTheOtherLikeIt)
{
    TIOUnit* a = Unit(5, "PT_SEED_AUDIO_PAIRS", QStringLiteral("A"));
    TIOUnit* b = Unit(6, "PT_SEED_AUDIO_PAIRS", QStringLiteral("B"));
    ASSERT_EQ(At(a, 0)->GetSubChannelAudioID(0) % 2, 0u);
    TIOChannel* stereo = At(a, 0);
    stereo->SetPropInt8(QStringLiteral("Headroom"), -4);
    stereo->SetPropUInt8(QStringLiteral("Dither"), 2);
    stereo->SetPropUInt8(QStringLiteral("AES"), 1);
    // Copied to a right channel: the pair is made and its left channel takes the settings.
    EXPECT_TRUE(stereo->CopyToChannel(At(b, 3)));
    EXPECT_EQ(Labels(b), (QStringList{"Pair 1-2", "Pair 1-2"}));
    TIOChannel* pair = At(b, 2);
    EXPECT_EQ(pair->GetAudioFormat(), quint32(AF_STEREO));
    EXPECT_EQ(pair->GetPropInt8(QStringLiteral("Headroom")), -4);
    EXPECT_EQ(pair->GetPropUInt8(QStringLiteral("Dither")), 2);
    EXPECT_EQ(pair->GetPropUInt8(QStringLiteral("AES")), 1);
    // A mono channel at an even address splits a stereo one; the right channel was made with the
    // label the pair had.
    EXPECT_TRUE(At(a, 2)->CopyToChannel(pair));
    EXPECT_EQ(Labels(b), (QStringList{"Pair 1-2", "Left", "Pair 1-2"}));
    EXPECT_EQ(At(b, 3)->GetAudioFormat(), quint32(AF_MONO));
    // One at an odd address passes its settings only.
    EXPECT_TRUE(At(a, 3)->CopyToChannel(At(b, 0)));
    EXPECT_EQ(At(b, 0)->GetAudioFormat(), quint32(AF_STEREO));
    EXPECT_EQ(Label(At(b, 0)), QStringLiteral("Right"));
    EXPECT_FALSE(At(a, 3)->CopyToChannel(At(b, 0)));
}

// ---- lists and look-ups -------------------------------------------------------------------------

TEST_F(IOUnitAudio, ChannelListsSelectByTheirFlags)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A");
    TIOUnit* aes = device->AddUnit(6);
    ASSERT_TRUE(aes->SetType(TIOUnit::Aes67InterfaceType));
    using C = TIOUnit;
    struct Case
    {
        const char* name;
        TIOUnit* unit;
        TIOUnit::TChannelFilter filter;
        QStringList labels;
    } const cases[] = {
        {"inputs", box, Flags({C::cfInputs}), {"Mic 1", "Mic 2", "Line 3-4", "Line 5", "Line 6"}},
        {"a stereo input twice",
         box,
         Flags({C::cfInputs, C::cfBothSides}),
         {"Mic 1", "Mic 2", "Line 3-4", "Line 3-4", "Line 5", "Line 6"}},
        {"outputs", box, Flags({C::cfOutputs}), {"Out 1", "Out 2", "Out 3-4"}},
        {"IO type 11 instead of the others", box, Flags({C::cfInputs, C::cfIOType11}), {"Insert"}},
        {"both directions",
         box,
         Flags({C::cfInputs, C::cfOutputs}),
         {"Mic 1", "Mic 2", "Line 3-4", "Line 5", "Line 6", "Out 1", "Out 2", "Out 3-4"}},
        {"flags without effect on units",
         box,
         Flags({C::cfInputs, 4, 6, 7}),
         {"Mic 1", "Mic 2", "Line 3-4", "Line 5", "Line 6"}},
        {"no flag", box, Flags({}), {}},
        {"outputs without the streams",
         aes,
         Flags({C::cfOutputs}),
         {"Line 3-4", "Line 5", "Line 6", "Line 7-12"}},
        {"streams with the outputs",
         aes,
         Flags({C::cfStreams}),
         {"Tx 1", "Tx 2", "Line 3-4", "Line 5", "Line 6", "Line 7-12"}},
        {"a 5.1 channel once",
         aes,
         Flags({C::cfOutputs, C::cfBothSides}),
         {"Line 3-4", "Line 3-4", "Line 5", "Line 6", "Line 7-12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.unit->ListChannels(c.filter), c.labels.size());
        QStringList listed;
        for (int i = 0; i < c.labels.size(); ++i)
            listed << Label(c.unit->GetListedChannel(quint32(i), c.filter));
        EXPECT_EQ(listed, c.labels);
        EXPECT_EQ(c.unit->GetListedChannel(quint32(c.labels.size()), c.filter), nullptr);
    }
    const TIOUnit::TChannelFilter inputs = Flags({C::cfInputs});
    EXPECT_EQ(box->IndexOfListedChannel(At(box, 4), inputs), 3);
    EXPECT_EQ(box->IndexOfListedChannel(At(box, 2), Flags({C::cfInputs, C::cfBothSides})), 2);
    EXPECT_EQ(box->IndexOfListedChannel(At(box, 0, true), inputs), -1);
    EXPECT_EQ(box->IndexOfListedChannel(nullptr, inputs), -1);
    EXPECT_EQ(box->GetChannelPosition(At(box, 4)), 3);
    EXPECT_EQ(box->GetChannelPosition(nullptr), 0);
    EXPECT_EQ(box->GetChannelPosition(At(aes, 0)), -1);
    // A change of the channels lists anew.
    ASSERT_TRUE(box->DeleteChannel(quint32(box->GetChannelPosition(At(box, 1)))));
    EXPECT_EQ(box->ListChannels(inputs), 4);
    EXPECT_EQ(Label(box->GetListedChannel(3, inputs)), QStringLiteral("Line 6"));
}

TEST_F(IOUnitAudio, PortChannelsAndChannelsBySignal)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A");
    const std::set<quint32> lines{4};
    struct Case
    {
        const char* name;
        quint32 port;
        quint32 n;
        std::set<quint32> ioTypes;
        const char* label;
    } const cases[] = {
        {"first line of port 2", 2, 0, lines, "Line 3-4"},
        {"third line of port 2", 2, 2, lines, "Line 6"},
        {"an output of port 2 after its inputs", 2, 3, lines, "Out 3-4"},
        {"fewer lines than asked for", 2, 4, lines, nullptr},
        {"microphones of any port", 0, 1, {3}, "Mic 2"},
        {"two types", 0, 2, {3, 11}, "Insert"},
        {"no type", 0, 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIOChannel* found = box->FindPortChannel(TUnitItemIdent((5u << 16) | c.port), c.n, c.ioTypes);
        EXPECT_EQ(found ? Label(found) : QString(), c.label ? QString::fromLatin1(c.label) : QString());
    }
    EXPECT_EQ(box->GetChannelBySignal(1, 4), At(box, 4));
    EXPECT_EQ(box->GetChannelBySignal(2, 2), At(box, 2, true));
    // Inside a stereo channel, in no block, beyond the block.
    EXPECT_EQ(box->GetChannelBySignal(1, 3), nullptr);
    EXPECT_EQ(box->GetChannelBySignal(3, 0), nullptr);
    EXPECT_EQ(box->GetChannelBySignal(2, 4), nullptr);
}

// ---- patches ------------------------------------------------------------------------------------

TEST_F(IOUnitAudio, ChannelSettingsPatchesKeepAChannelAcrossTheUpgrade)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_B", QStringLiteral("Box"));
    TIOChannel* line = At(box, 4);
    line->GetLabelValue()->SetText(QStringLiteral("Guitar"));
    line->SetPropUInt8(QStringLiteral("Dither"), 3);
    line->SetPropInt8(QStringLiteral("Headroom"), -6);
    line->SetPropUInt8(QStringLiteral("AudioGroup"), 4);
    const QString before = DumpUnit(box);
    TIOUnit::TPatchBuffer buffer;
    {
        TraceRecorder trace;
        box->ApplyPatches(box->GetPartInfo(), 0x08000100, 0x08000400, 1, buffer);
        EXPECT_TRUE(trace.lines.contains(qMakePair(
            quint32(TIOUnit::TraceInfo),
            QStringLiteral("Patch applied: Type 4 BufferID 21 Store Channel Settings Box.Guitar"))));
    }
    ASSERT_NE(buffer[21].Settings, nullptr);
    EXPECT_EQ(buffer[21].Settings->GetLabel(), QStringLiteral("Guitar"));
    // The device's own upgrade builds the channel again from its definition.
    ASSERT_TRUE(box->DeleteChannel(quint32(box->GetChannelPosition(line))));
    box->InitAudio(box->GetPartInfo(), {box->GetTypeIDValue(), box->GetModeBitsValue()});
    ASSERT_EQ(Label(At(box, 4)), QStringLiteral("B Line 5"));
    {
        TraceRecorder trace;
        box->ApplyPatches(box->GetPartInfo(), 0x08000100, 0x08000400, 0, buffer);
        EXPECT_TRUE(trace.lines.contains(qMakePair(
            quint32(TIOUnit::TraceInfo),
            QStringLiteral("Patch applied: Type 5 BufferID 21 Restore Channel Settings Box.Guitar"))));
    }
    EXPECT_EQ(DumpUnit(box).toStdString(), before.toStdString());
    // Nothing stored: nothing to restore.
    TIOUnit::TPatchBuffer empty;
    TraceRecorder trace;
    box->ApplyPatches(box->GetPartInfo(), 0x08000100, 0x08000400, 0, empty);
    EXPECT_TRUE(trace.lines.contains(
        qMakePair(quint32(TIOUnit::TraceWarning),
                  QStringLiteral("Patch failed: Type 5 BufferID 21 Restore Channel Settings 1.4"))));
}

// ---- the temporary numbering --------------------------------------------------------------------

TEST_F(IOUnitAudio, ChannelsMovedAsideTakeTheirNumbersBackWhenAStepFails)
{
    TIOUnit* box = Unit(5, "PT_SEED_AUDIO_A", QStringLiteral("Box"));
    Configure(box);
    TIOChannel* out = At(box, 2, true);
    const quint32 number = out->GetID();
    const quint32 address = out->GetSubChannelAudioID(0);
    // The number carries the device in its top byte: a 16-bit temporary key would lose it.
    ASSERT_EQ(number >> 24, 9u);
    const QString before = Dump(box);
    try {
        TChannelRenumbering renumbering(box->GetChannels(), Routings(), StreamConfigs(), nullptr);
        renumbering.MoveAside(out);
        EXPECT_TRUE(renumbering.IsWaiting(out));
        EXPECT_EQ(out->GetID(), number + TChannelRenumbering::TemporaryOffset);
        EXPECT_NE(Routings()->GetByID(address + 1 + TChannelRenumbering::TemporaryOffset), nullptr);
        EXPECT_EQ(Routings()->GetByID(address), nullptr);
        throw std::runtime_error("a step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Dump(box).toStdString(), before.toStdString());

    // A stray channel under the temporary number is passed over; the old number taken meanwhile
    // gives the channel a free one.
    TIOChannel* stray = At(box, 0, true);
    stray->SetID(number + TChannelRenumbering::TemporaryOffset, sidQuiet);
    {
        TChannelRenumbering renumbering(box->GetChannels(), Routings(), StreamConfigs(), nullptr);
        renumbering.MoveAside(out);
        EXPECT_EQ(out->GetID(), number + 2 * TChannelRenumbering::TemporaryOffset);
        At(box, 1, true)->SetID(number, sidQuiet);
    }
    EXPECT_NE(out->GetID(), number);
    EXPECT_EQ(box->GetChannels()->Count(out->GetID(), true), 1);
    EXPECT_NE(Routings()->GetByID(address + 1), nullptr);

    // Placed, it keeps the routings of the sub-channels it keeps, under the new address.
    {
        TChannelRenumbering renumbering(box->GetChannels(), Routings(), StreamConfigs(), nullptr);
        renumbering.MoveAside(out);
        renumbering.Place(out, 0x1234, 0x40, 1);
        EXPECT_FALSE(renumbering.IsWaiting(out));
    }
    EXPECT_EQ(out->GetID(), 0x1234u);
    EXPECT_NE(Routings()->GetByID(0x40), nullptr);
    EXPECT_EQ(Routings()->GetByID(0x41), nullptr);
    EXPECT_EQ(Routings()->GetByID(address + 1), nullptr);

    // An input's stream subscription waits and comes back the same way.
    TIOUnit* aes = device->AddUnit(7);
    ASSERT_TRUE(aes->SetType(TIOUnit::Aes67InterfaceType));
    TIOChannel* subscription = At(aes, 0);
    ASSERT_EQ(subscription->SetPropText(QStringLiteral("DefaultSubscr"), QStringLiteral("Desk@Studio")), 1);
    const quint32 input = subscription->GetSubChannelAudioID(0);
    const QString aesBefore = DumpUnit(aes);
    ASSERT_TRUE(aesBefore.contains(QStringLiteral("streams [0:'Desk@Studio']")));
    {
        TChannelRenumbering renumbering(aes->GetChannels(), Routings(), StreamConfigs(), nullptr);
        renumbering.MoveAside(subscription);
        EXPECT_EQ(StreamConfigs()->GetByID(input), nullptr);
        EXPECT_NE(StreamConfigs()->GetByID(input + TChannelRenumbering::TemporaryOffset), nullptr);
    }
    EXPECT_EQ(DumpUnit(aes).toStdString(), aesBefore.toStdString());
}

} // namespace
} // namespace krtest
