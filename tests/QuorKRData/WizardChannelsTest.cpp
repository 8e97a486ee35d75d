// The guided set-up's audio side: the inputs of a new box become fader channels of input pool 1,
// the fader channels lie on the faders in order with the first fader's plug-ins, the channel of
// the first fixed processing is kept on a fader, and fader channels and selector sources whose
// signal went with their unit are swept away.
#include "IOChannelFixture.h"

#include "DSPPluginIDs.h"
#include "Fader.h"
#include "FaderCh.h"
#include "FixedProc.h"
#include "Layer.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "WizardChannels.h"

namespace krtest {
namespace {

using Quordspinfo_ns::TDSPPluginID;

class WizardChannelsTest : public IOChannelTest
{
protected:
    static constexpr quint32 BoxNumber = 6;
    static constexpr quint32 BoxInputs = 16;

    // A box of 16 mono inputs "In 1" ... "In 16" and two mono outputs.
    TIOUnit* MakeBox(quint32 number = BoxNumber)
    {
        TIOUnit* box = device->AddUnit(number);
        const quint32 mode = 0;
        box->SetPartType(AES67Type, &mode, nullptr, nullptr);
        box->GetChannels()->Clear();
        AddBlockRanges(box, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, BoxInputs, false),
                             TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 4, true)});
        for (quint32 i = 0; i < BoxInputs; ++i) {
            TIOChannel* channel = AddChannel(box, Inputs, i, AF_MONO);
            channel->GetLabelValue()->SetText(QStringLiteral("In %1").arg(i + 1));
        }
        for (quint32 i = 0; i < 2; ++i)
            AddChannel(box, Outputs, i, AF_MONO)->GetLabelValue()->SetText(QStringLiteral("Out %1").arg(i + 1));
        return box;
    }
    TKRObjectVec* FaderChs() { return Audio()->GetVector(TAudio::FaderChs); }
    TKRObjectVec* Faders() { return Audio()->GetVector(TAudio::Faders); }
    TFaderCh* FaderCh(quint32 index) { return dynamic_cast<TFaderCh*>(FaderChs()->GetByIndex(index)); }
    TFader* Fader(quint32 index) { return dynamic_cast<TFader*>(Faders()->GetByIndex(index)); }
    void AddFaders(quint32 count)
    {
        for (quint32 i = 0; i < count; ++i)
            ASSERT_NE(Faders()->InsertNew(BO_END_POS), nullptr);
    }
    // A fader channel labelled so, fed by the signal.
    TFaderCh* AddFaderCh(const QString& label, const TAudioID& source = TAudioID::Empty())
    {
        TFaderCh* channel = Audio()->InsertFaderCh(0);
        if (channel) {
            channel->Source().SetFromAudioID(source);
            channel->SetPropText(QStringLiteral("Label"), label);
        }
        return channel;
    }
    // Per fader the label of the fader channel on the layer, "-" for none.
    QStringList OnLayer(quint32 layer)
    {
        QStringList labels;
        for (quint32 i = 0; i < Faders()->Size(); ++i) {
            IFaderCh* channel = Fader(i)->GetChannel(layer);
            labels << (channel ? channel->AsKRO()->GetLabelValue()->GetText() : QStringLiteral("-"));
        }
        return labels;
    }
    static std::vector<quint32> Plugins(TLayer* layer)
    {
        std::vector<quint32> values;
        for (quint32 i = 0; layer && i < layer->Plugins().Size(); ++i)
            values.push_back(layer->Plugins()[i].GetValue());
        return values;
    }
    TLayer* LayerOf(quint32 fader, quint32 layer)
    {
        return dynamic_cast<TLayer*>(Fader(fader)->GetLayers()->GetByID(layer));
    }
    TAudioID InputOf(TIOUnit* box, quint32 index)
    {
        return dynamic_cast<IKRChannel*>(box->GetChannels()->GetByIndex(index))->GetAudioID(0);
    }
};

TEST_F(WizardChannelsTest, EveryInputOfABoxBecomesAFaderChannelOfPoolOne)
{
    TIOUnit* box = MakeBox();
    AddFaders(2);

    EXPECT_EQ(TWizardChannels::AddUnitChannelsToInputPool(box), BoxInputs);

    // The outputs make none.
    ASSERT_EQ(FaderChs()->Size(), BoxInputs);
    for (quint32 i = 0; i < BoxInputs; ++i) {
        SCOPED_TRACE(i);
        TFaderCh* channel = FaderCh(i);
        EXPECT_EQ(channel->GetPropUInt32(QStringLiteral("Pool")), 1u);
        EXPECT_EQ(channel->GetMixerKey(), 0u);
        EXPECT_EQ(channel->Source().GetValue(), InputOf(box, i).GetValue());
        EXPECT_NE(channel->Source().FindProvider(), nullptr);
        EXPECT_EQ(channel->GetLabelValue()->GetText(), QStringLiteral("In %1").arg(i + 1));
    }
    // And the faders took the first channels.
    EXPECT_EQ(OnLayer(0), (QStringList{"In 1", "In 2"}));
}

// The source is set as the user sets it, so a stereo pair of the box gives a stereo fader channel
// and a mono input a mono one.
TEST_F(WizardChannelsTest, AStereoPairOfABoxBecomesAStereoFaderChannel)
{
    TIOUnit* box = device->AddUnit(BoxNumber);
    const quint32 mode = 0;
    box->SetPartType(AES67Type, &mode, nullptr, nullptr);
    box->GetChannels()->Clear();
    AddBlockRanges(box, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 8, false)});
    AddChannel(box, Inputs, 0, AF_STEREO)->GetLabelValue()->SetText(QStringLiteral("Pair"));
    AddChannel(box, Inputs, 2, AF_MONO)->GetLabelValue()->SetText(QStringLiteral("Mono"));

    ASSERT_EQ(TWizardChannels::AddUnitChannelsToInputPool(box), 2u);
    ASSERT_EQ(FaderChs()->Size(), 2u);
    EXPECT_TRUE(FaderCh(0)->IsStereo());
    EXPECT_EQ(FaderCh(0)->GetLabelValue()->GetText(), QStringLiteral("Pair"));
    EXPECT_FALSE(FaderCh(1)->IsStereo());
    EXPECT_EQ(FaderCh(1)->Source().GetValue(), InputOf(box, 1).GetValue());
}

TEST_F(WizardChannelsTest, AUnitOfNoDeviceOrWithoutInputsMakesNone)
{
    EXPECT_EQ(TWizardChannels::AddUnitChannelsToInputPool(nullptr), 0u);
    TIOUnit* empty = device->AddUnit(7);
    empty->GetChannels()->Clear();
    EXPECT_EQ(TWizardChannels::AddUnitChannelsToInputPool(empty), 0u);
    EXPECT_EQ(FaderChs()->Size(), 0u);
}

TEST_F(WizardChannelsTest, ARefusedFaderChannelEndsTheWalkWithNoneCounted)
{
    // Unit 1 gives the device its limit of fader channels.
    TIOUnit* core = Unit(1, "PT_SEED_CORE");
    ASSERT_NE(core, nullptr);
    const quint32 limit = Audio()->GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), Audio(), 0);
    ASSERT_GT(limit, 3u);
    ASSERT_LT(limit, 1000u);
    while (FaderChs()->Size() < limit - 3)
        ASSERT_NE(AddFaderCh(QStringLiteral("Old")), nullptr);
    TIOUnit* box = MakeBox();

    EXPECT_EQ(TWizardChannels::AddUnitChannelsToInputPool(box), 0u);
    // The three made before the refusal stay.
    ASSERT_EQ(FaderChs()->Size(), limit);
    EXPECT_EQ(FaderCh(limit - 1)->GetLabelValue()->GetText(), QStringLiteral("In 3"));
}

TEST_F(WizardChannelsTest, ChannelsLieOnTheFadersInOrderAndTheRestAreCleared)
{
    struct Case
    {
        quint32 channels;
        quint32 faders;
        QStringList expected;
    };
    const Case cases[] = {
        {3, 5, {"C1", "C2", "C3", "-", "-"}},
        {5, 3, {"C1", "C2", "C3"}},
        {0, 2, {"-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(u',').toStdString());
        FaderChs()->Clear();
        Faders()->Clear();
        AddFaders(c.faders);
        for (quint32 i = 0; i < c.channels; ++i)
            ASSERT_NE(AddFaderCh(QStringLiteral("C%1").arg(i + 1)), nullptr);
        // Stale state: every fader has a layer 0, and the last channel lies on the last fader.
        for (quint32 i = 0; i < c.faders; ++i)
            Fader(i)->GetLayers()->InsertNew(BO_END_POS)->SetID(0, 0);
        if (c.channels > 0)
            Fader(c.faders - 1)->SetChannel(0, FaderCh(c.channels - 1), nullptr);

        const quint32 assigned = TWizardChannels::UpdateChannelAssignment(device);

        EXPECT_EQ(assigned, std::min(c.channels, c.faders));
        EXPECT_EQ(OnLayer(0), c.expected);
        // A cleared fader keeps no layer at all.
        for (quint32 i = c.channels; i < c.faders; ++i)
            EXPECT_EQ(LayerOf(i, 0), nullptr) << i;
    }
}

TEST_F(WizardChannelsTest, EveryAssignedLayerTakesTheFirstFadersPlugins)
{
    AddFaders(3);
    for (const char* label : {"A", "B", "C"})
        AddFaderCh(QString::fromLatin1(label));
    // The first fader's only layer in use is layer 2, with two plug-ins.
    Fader(0)->SetChannel(2, FaderCh(0), nullptr);
    LayerOf(0, 2)->AddDSPPlugin(TDSPPluginID(10));
    LayerOf(0, 2)->AddDSPPlugin(TDSPPluginID(12));
    // A layer of its own on another fader keeps what it has.
    Fader(1)->SetChannel(0, FaderCh(2), nullptr);
    const quint16 kept = LayerOf(0, 2)->GetLogicProviderID()->GetBase();

    EXPECT_EQ(TWizardChannels::UpdateChannelAssignment(device), 3u);

    EXPECT_EQ(OnLayer(2), (QStringList{"A", "B", "C"}));
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(Plugins(LayerOf(i, 2)), (std::vector<quint32>{10, 12})) << i;
    // The channel already in place kept its layer, addresses and all.
    EXPECT_EQ(LayerOf(0, 2)->GetLogicProviderID()->GetBase(), kept);
    EXPECT_EQ(OnLayer(0), (QStringList{"-", "-", "-"}));
}

class WizardFixedProcTest : public WizardChannelsTest
{
protected:
    void SetUp() override
    {
        WizardChannelsTest::SetUp();
        proc = dynamic_cast<TFixedProc*>(Audio()->GetVector(TAudio::FixedProcs)->InsertNew(BO_END_POS));
        ASSERT_NE(proc, nullptr);
        ASSERT_GT(proc->GetProviderCount(), 0u);
        box = MakeBox();
        AddFaders(3);
        AddFaderCh(QStringLiteral("Mic"), InputOf(box, 0));
        AddFaderCh(QStringLiteral("Line"), InputOf(box, 1));
        AddFaderCh(QStringLiteral("Proc"), *proc->GetAudioID(0, 0));
        AddFaderCh(QStringLiteral("Spare"), InputOf(box, 2));
        ASSERT_NE(FaderCh(2)->Source().FindProvider(), nullptr);
    }
    TFixedProc* proc = nullptr;
    TIOUnit* box = nullptr;
};

TEST_F(WizardFixedProcTest, TheFixedProcessingsChannelGoesOntoTheFirstFader)
{
    Fader(0)->SetChannel(0, FaderCh(0), nullptr);
    Fader(1)->SetChannel(0, FaderCh(1), nullptr);

    TWizardChannels::EnsureFixedProcChannelOnFader(device);

    EXPECT_EQ(OnLayer(0), (QStringList{"Proc", "Line", "-"}));
}

TEST_F(WizardFixedProcTest, AChannelAlreadyOnAFaderStaysWhereItIs)
{
    Fader(0)->SetChannel(0, FaderCh(0), nullptr);
    Fader(2)->SetChannel(0, FaderCh(2), nullptr);

    TWizardChannels::EnsureFixedProcChannelOnFader(device);

    EXPECT_EQ(OnLayer(0), (QStringList{"Mic", "-", "Proc"}));
}

TEST_F(WizardFixedProcTest, WithoutAChannelOfTheFixedProcessingNothingIsAssigned)
{
    FaderCh(2)->Source().Clear();
    Fader(0)->SetChannel(0, FaderCh(0), nullptr);

    TWizardChannels::EnsureFixedProcChannelOnFader(device);

    // Not the last channel the search ended on: the faders are as they were.
    EXPECT_EQ(OnLayer(0), (QStringList{"Mic", "-", "-"}));
}

TEST_F(WizardFixedProcTest, TheSweeperRemovesWhatLostItsSignal)
{
    TIOUnit* other = MakeBox(8);
    AddFaderCh(QStringLiteral("Gone"), InputOf(other, 0));
    AddFaderCh(QStringLiteral("Never"));
    // Selector sources: left only, right only, both sides gone, neither side set.
    ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(InputOf(box, 3), 0));
    ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(InputOf(other, 1), 0));
    ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(InputOf(other, 2), 0));
    ASSERT_TRUE(Audio()->AddAudioIDToSelectorSourceList(InputOf(other, 3), 0));
    ISelSourceList* list = dynamic_cast<ISelSourceList*>(Audio()->GetVector(TAudio::SelSourceLists)->GetByIndex(0));
    TKRObjectVec* sources = list->GetSources();
    auto source = [&](quint32 i) { return dynamic_cast<TSelSource*>(sources->GetByIndex(i)); };
    source(1)->GetSourceRight().SetFromAudioID(InputOf(box, 4));
    source(1)->GetSourceLeft().SetFromAudioID(InputOf(other, 1));
    source(2)->GetSourceRight().SetFromAudioID(InputOf(other, 4));
    source(3)->GetSourceLeft().Clear();
    source(3)->GetSourceRight().Clear();

    ASSERT_TRUE(device->DeleteIOUnit(8));
    const quint32 removed = TWizardChannels::CleanSweeper(device);

    // "Gone" and "Never", and the two selector sources without any signal.
    EXPECT_EQ(removed, 4u);
    QStringList left;
    for (quint32 i = 0; i < FaderChs()->Size(); ++i)
        left << FaderCh(i)->GetLabelValue()->GetText();
    EXPECT_EQ(left, (QStringList{"Mic", "Line", "Proc", "Spare"}));
    ASSERT_EQ(sources->Size(), 2u);
    EXPECT_EQ(source(0)->GetSourceLeft().GetValue(), InputOf(box, 3).GetValue());
    EXPECT_EQ(source(1)->GetSourceRight().GetValue(), InputOf(box, 4).GetValue());
    EXPECT_EQ(source(1)->GetID(), 1u);
    // The fixed processing's channel went onto the first fader, then all lay in order.
    EXPECT_EQ(OnLayer(0), (QStringList{"Mic", "Line", "Proc"}));
}

TEST_F(WizardFixedProcTest, TheSweeperLeavesADeviceWithEverySignalAlone)
{
    const quint32 before = FaderChs()->Size();
    EXPECT_EQ(TWizardChannels::CleanSweeper(device), 0u);
    EXPECT_EQ(FaderChs()->Size(), before);
    EXPECT_EQ(TWizardChannels::CleanSweeper(nullptr), 0u);
}

} // namespace
} // namespace krtest
