// Devices of other makers and units of other makers: the device's name and numbers, the unit's
// channels found by their place among those of one direction, and both written in every stream
// form and read back.
#include "IOUnitFixture.h"
#include "StreamForms.h"

#include "IOChannel.h"
#include "ThirdPartyDevice.h"
#include "ThirdPartyUnit.h"
#include "WebConfig.h"

#include "AudioIDProviders.h"
#include "IItemIDProvider.h"

#include <QRegularExpression>

using namespace krtest;

namespace {

class ThirdPartyUnitTest : public IOUnitTest
{
protected:
    TThirdPartyUnit* AddUnit(TBaseDevice* to)
    {
        return dynamic_cast<TThirdPartyUnit*>(to->GetThirdPartyUnitList()->InsertNew(BO_END_POS));
    }
    // A channel appended as a read project holds it: its own range of the direction, its label,
    // and sibling ID 0 like every other channel of the list.
    static TIOChannel* Append(TThirdPartyUnit* unit, bool output, quint32 address, const char* label)
    {
        auto* channel = dynamic_cast<TIOChannel*>(unit->GetChannels()->NewElement());
        if (!channel)
            return nullptr;
        unit->GetChannels()->InsertElem(BO_END_POS, channel, false);
        const TAudioIDCreationInfo record(TThirdPartyUnit::AudioKind, TThirdPartyUnit::AudioFormat, 1, output,
                                          address, 0, 1);
        channel->GetProviders()->SetProviderCount(&record, 1, nullptr);
        channel->GetLabelValue()->SetText(QString::fromLatin1(label));
        return channel;
    }
    static QString LabelOf(IKRChannel* channel)
    {
        return channel ? channel->AsKRO()->GetLabelValue()->GetText() : QStringLiteral("(none)");
    }
};

TEST_F(ThirdPartyUnitTest, ChannelsAreCountedAndFoundAmongThoseOfTheirDirection)
{
    TThirdPartyUnit* unit = AddUnit(device);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(Append(unit, false, 100, "in0"), nullptr);
    ASSERT_NE(Append(unit, true, 200, "out0"), nullptr);
    ASSERT_NE(Append(unit, false, 101, "in1"), nullptr);
    EXPECT_EQ(unit->CountChannels(0), 2u);
    EXPECT_EQ(unit->CountChannels(1), 1u);
    const struct
    {
        quint32 index, direction;
        const char* label;
    } cases[] = {
        {0, 0, "in0"}, {1, 0, "in1"}, {0, 1, "out0"}, {2, 0, "(none)"}, {1, 1, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.direction);
        EXPECT_EQ(LabelOf(unit->GetChannel(c.index, c.direction)), QString::fromLatin1(c.label));
    }
}

TEST_F(ThirdPartyUnitTest, RemovingTakesTheChannelFoundNotTheFirstOfItsSiblingID)
{
    TThirdPartyUnit* unit = AddUnit(device);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(Append(unit, false, 100, "in0"), nullptr);
    ASSERT_NE(Append(unit, true, 200, "out0"), nullptr);
    ASSERT_NE(Append(unit, false, 101, "in1"), nullptr);
    unit->RemoveChannel(1, 0);
    ASSERT_EQ(unit->GetChannels()->Size(), 2u);
    EXPECT_EQ(LabelOf(unit->GetChannel(0, 0)), QStringLiteral("in0"));
    EXPECT_EQ(LabelOf(unit->GetChannel(0, 1)), QStringLiteral("out0"));
    // Nothing at the place: nothing goes.
    unit->RemoveChannel(3, 1);
    EXPECT_EQ(unit->GetChannels()->Size(), 2u);
}

TEST_F(ThirdPartyUnitTest, AddedChannelsTakeTheirPlaceInTheUnitsRangeOfTheirDirection)
{
    TThirdPartyUnit* unit = AddUnit(device);
    ASSERT_NE(unit, nullptr);
    unit->CreateSignals(8, 4);
    ASSERT_EQ(unit->GetProviderCount(), 2u);
    IAudioIDProvider* inputs = unit->GetProvider(0);
    IAudioIDProvider* outputs = unit->GetProvider(1);
    EXPECT_FALSE(inputs->IsOutput());
    EXPECT_TRUE(outputs->IsOutput());
    EXPECT_EQ(inputs->GetChannelCount(), 8u);
    EXPECT_EQ(outputs->GetChannelCount(), 4u);

    IKRChannel* in0 = unit->AddChannel(0, 0, QStringLiteral("Mic"));
    IKRChannel* out1 = unit->AddChannel(1, 1, QStringLiteral("Feed"));
    ASSERT_TRUE(in0 && out1);
    EXPECT_EQ(in0->GetAudioID(0).GetAddress(), inputs->GetFirstAddress());
    EXPECT_FALSE(in0->GetAudioID(0).IsOutput());
    EXPECT_EQ(out1->GetAudioID(0).GetAddress(), outputs->GetFirstAddress() + 1);
    EXPECT_TRUE(out1->GetAudioID(0).IsOutput());
    EXPECT_EQ(LabelOf(unit->GetChannel(0, 1)), QStringLiteral("Feed"));

    // The same place again: the channel is reused with its new label, no second one is made.
    IKRChannel* again = unit->AddChannel(0, 0, QStringLiteral("Talk"));
    EXPECT_EQ(again, in0);
    EXPECT_EQ(unit->GetChannels()->Size(), 2u);
    EXPECT_EQ(LabelOf(in0), QStringLiteral("Talk"));
    EXPECT_EQ(in0->GetAudioID(0).GetAddress(), inputs->GetFirstAddress());
}

TEST_F(ThirdPartyUnitTest, AChannelAddedAtAPlacePastTheEndIsAppended)
{
    TThirdPartyUnit* unit = AddUnit(device);
    ASSERT_NE(unit, nullptr);
    unit->CreateSignals(8, 8);
    ASSERT_NE(unit->AddChannel(0, 1, QStringLiteral("Out")), nullptr);
    IKRChannel* far = unit->AddChannel(6, 0, QStringLiteral("Far"));
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(unit->GetChannels()->Size(), 2u);
    EXPECT_EQ(unit->GetChannels()->GetByIndex(1), far->AsKRO()->AsBO());
    EXPECT_EQ(far->GetAudioID(0).GetAddress(), unit->GetProvider(0)->GetFirstAddress() + 6);
    // Each new channel has a sibling ID of its own.
    EXPECT_NE(unit->GetChannels()->GetByIndex(0)->GetID(), far->AsKRO()->AsBO()->GetID());
}

TEST_F(ThirdPartyUnitTest, AUnitHasTheFixedPropertiesAndTheLongDescriptionNamesItsDevice)
{
    TThirdPartyUnit* unit = AddUnit(device);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetItemIDProvider()->GetID() >= 1 && unit->GetItemIDProvider()->GetID() <= 65520, true);
    ASSERT_EQ(unit->SetPropText(QStringLiteral("AssignedUnit"), QStringLiteral("Stagebox A")), 1);
    EXPECT_EQ(unit->GetAssignedUnit(), QStringLiteral("Stagebox A"));
    // At most 127 characters.
    unit->SetAssignedUnit(QString(200, u'x'));
    EXPECT_EQ(unit->GetAssignedUnit().size(), 127);
    unit->SetLabel(QStringLiteral("Box"));
    device->GetLabelValue()->SetText(QStringLiteral("Core"));
    EXPECT_EQ(unit->GetLongDescription(false), QStringLiteral("Box"));
    EXPECT_EQ(unit->GetLongDescription(true), QStringLiteral("Core.Box"));
}

TEST_F(ThirdPartyUnitTest, ANewDeviceOfAnotherMakerIsNamedAfterItsNumberAndTakesTheProjectID)
{
    ASSERT_EQ(project->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("QZ7")), 1);
    IBOBaseVector* list = project->GetThirdPartyDevices();
    const struct
    {
        quint32 id;
        const char* name;
    } cases[] = {{64, "Dummy_1"}, {65, "Dummy_2"}, {66, "Dummy_3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* made = new TThirdPartyDevice(list->GetBlockObject());
        list->InsertElem(BO_END_POS, made, false);
        made->InitNew();
        EXPECT_EQ(made->GetID(), c.id);
        EXPECT_EQ(made->GetLabelValue()->GetText(), QString::fromLatin1(c.name));
        EXPECT_EQ(made->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()), QStringLiteral("QZ7"));
        EXPECT_EQ(made->GetDeviceKind(), TBaseDevice::KindThirdParty);
        EXPECT_EQ(*made->GetClassInfo()->GetClassID(),
                  (TQuorClassID{0xA7247358, 0x4B54, 0x42AB, 0xB2, 0xBD, 0x01, 0x33, 0x93, 0xEC, 0xF1, 0xA9}));
    }
}

// A device of another maker with its kept byte, and the units of other makers of the device
// whose stream carries them, with their signals and channels.
TEST_F(ThirdPartyUnitTest, DevicesAndUnitsOfOtherMakersReadBackInEveryForm)
{
    IBOBaseVector* list = project->GetThirdPartyDevices();
    auto* other = new TThirdPartyDevice(list->GetBlockObject());
    list->InsertElem(BO_END_POS, other, false);
    other->InitNew();
    other->SetID(66, sidNormal);
    ASSERT_EQ(other->SetPropText(QStringLiteral("Name"), QStringLiteral("Router")), 1);

    TNetDevice* carrier = AddDevice<TNetDevice>(TNetDevice::ThirdPartyUnitsDeviceNumber);
    TThirdPartyUnit* box = AddUnit(carrier);
    TThirdPartyUnit* second = AddUnit(carrier);
    ASSERT_TRUE(box && second);
    box->SetLabel(QStringLiteral("Box"));
    box->SetAssignedUnit(QStringLiteral("Console 1"));
    box->CreateSignals(4, 2);
    ASSERT_NE(box->AddChannel(0, 0, QStringLiteral("Mic 1")), nullptr);
    ASSERT_NE(box->AddChannel(0, 1, QStringLiteral("Return")), nullptr);
    ASSERT_NE(box->AddChannel(1, 0, QStringLiteral("Mic 2")), nullptr);
    // Each new channel went to the vector at its place: Return, Mic 2, Mic 1.
    ASSERT_EQ(LabelOf(box->GetChannel(1, 0)), QStringLiteral("Mic 1"));
    const quint32 inBase = box->GetProvider(0)->GetFirstAddress();
    const quint32 outBase = box->GetProvider(1)->GetFirstAddress();
    second->SetLabel(QStringLiteral("Spare"));
    // Any other device keeps its units of other makers as well, beside its web configuration.
    TNetDevice* plain = AddDevice<TNetDevice>(70);
    TThirdPartyUnit* rack = AddUnit(plain);
    ASSERT_NE(rack, nullptr);
    rack->SetLabel(QStringLiteral("Rack"));
    rack->CreateSignals(2, 2);
    ASSERT_NE(rack->AddChannel(0, 1, QStringLiteral("Feed")), nullptr);
    // Both keep their web configuration too.
    for (TNetDevice* owner : {carrier, plain})
        ASSERT_EQ(dynamic_cast<TKRObject*>(owner->GetWebConfig())->SetPropUInt8(QStringLiteral("Enabled"), 1), 1);

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TKRProject read(nullptr, 0, nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &read));
        auto* backOther = dynamic_cast<TThirdPartyDevice*>(read.GetThirdPartyDevices()->GetByID(66));
        ASSERT_NE(backOther, nullptr);
        EXPECT_EQ(backOther->GetLabelValue()->GetText(), QStringLiteral("Router"));

        auto* backCarrier = dynamic_cast<TNetDevice*>(read.GetNetDevices()->GetByID(carrier->GetID()));
        ASSERT_NE(backCarrier, nullptr);
        ASSERT_EQ(backCarrier->GetThirdPartyUnitList()->Size(), 2u);
        auto* backBox = dynamic_cast<TThirdPartyUnit*>(backCarrier->GetThirdPartyUnitList()->GetByIndex(0));
        ASSERT_NE(backBox, nullptr);
        EXPECT_EQ(backBox->GetLabel(), QStringLiteral("Box"));
        EXPECT_EQ(backBox->GetAssignedUnit(), QStringLiteral("Console 1"));
        ASSERT_EQ(backBox->GetProviderCount(), 2u);
        EXPECT_EQ(backBox->GetProvider(0)->GetChannelCount(), 4u);
        EXPECT_EQ(backBox->GetProvider(1)->GetChannelCount(), 2u);
        EXPECT_EQ(backBox->CountChannels(0), 2u);
        EXPECT_EQ(backBox->CountChannels(1), 1u);
        EXPECT_EQ(LabelOf(backBox->GetChannel(0, 0)), QStringLiteral("Mic 2"));
        EXPECT_EQ(backBox->GetChannel(0, 0)->GetAudioID(0).GetAddress(), inBase + 1);
        EXPECT_EQ(LabelOf(backBox->GetChannel(1, 0)), QStringLiteral("Mic 1"));
        EXPECT_EQ(backBox->GetChannel(1, 0)->GetAudioID(0).GetAddress(), inBase);
        EXPECT_EQ(LabelOf(backBox->GetChannel(0, 1)), QStringLiteral("Return"));
        EXPECT_EQ(backBox->GetChannel(0, 1)->GetAudioID(0).GetAddress(), outBase);
        auto* backSecond = dynamic_cast<TThirdPartyUnit*>(backCarrier->GetThirdPartyUnitList()->GetByIndex(1));
        ASSERT_NE(backSecond, nullptr);
        EXPECT_EQ(backSecond->GetLabel(), QStringLiteral("Spare"));
        EXPECT_EQ(backSecond->GetChannels()->Size(), 0u);

        auto* backPlain = dynamic_cast<TNetDevice*>(read.GetNetDevices()->GetByID(70));
        ASSERT_NE(backPlain, nullptr);
        ASSERT_EQ(backPlain->GetThirdPartyUnitList()->Size(), 1u);
        auto* backRack = dynamic_cast<TThirdPartyUnit*>(backPlain->GetThirdPartyUnitList()->GetByIndex(0));
        ASSERT_NE(backRack, nullptr);
        EXPECT_EQ(backRack->GetLabel(), QStringLiteral("Rack"));
        EXPECT_EQ(LabelOf(backRack->GetChannel(0, 1)), QStringLiteral("Feed"));
        for (TNetDevice* owner : {backCarrier, backPlain})
            EXPECT_EQ(dynamic_cast<TKRObject*>(owner->GetWebConfig())->GetPropUInt8(QStringLiteral("Enabled")), 1);
    }
}

} // namespace
