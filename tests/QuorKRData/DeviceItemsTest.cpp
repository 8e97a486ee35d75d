// The project's device items over a project made on the seed database: a
// device answers its registered logic and pot providers, filtered by kind,
// and every call sees the items as they are now.
#include "SeedDatabaseFixture.h"

#include "KRProjectManager.h"

#include "Audio.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "IDeviceItem.h"
#include "NetDevice.h"
#include "PotProviderID.h"

#include "ListObject.h"

using namespace krtest;

namespace {

class DeviceItems : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        manager->NewProject(0);
        device = manager->AddDevice(7, nullptr);
        ASSERT_NE(device, nullptr);
        audio = dynamic_cast<TNetDevice*>(device)->GetAudioSystem();
        ASSERT_NE(audio, nullptr);
        audio->CreateBalancePots();
        for (int i = 0; i < 2; ++i) {
            TFaderCh* channel = audio->InsertFaderCh(0);
            ASSERT_NE(channel, nullptr);
            channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
            channels.push_back(channel);
        }
        project = manager->GetActive();
        number = device->AsKRO()->AsBO()->GetID();
    }

    // The project goes before the seed database it was made on.
    void TearDown() override
    {
        manager.reset();
        SeedProjectTest::TearDown();
    }

    std::unique_ptr<TKRProjectManager> manager;
    IBaseDevice* device = nullptr;
    TAudio* audio = nullptr;
    TKRProject* project = nullptr;
    quint32 number = 0;
    std::vector<TFaderCh*> channels;
};

} // namespace

// A fader channel gives kind 4 (its fader-function source) once, kind 3 twice
// (its fader-start source and its channel pot), in the channels' order.
TEST_F(DeviceItems, TheDeviceAnswersItsRegisteredProvidersByKind)
{
    struct Case
    {
        std::set<quint32> kinds;
        int count;
    };
    const Case cases[] = {
        {{4}, 2}, {{3}, 4}, {{3, 4}, 6}, {{16, 17, 18, 19}, 4}, {{31}, 0}, {{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(project->CollectDeviceItems(c.kinds, number), c.count);
    }

    TObjectsList list;
    ASSERT_EQ(project->ListDeviceItems(number, {4}, list), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].Caption(), QStringLiteral("Mic %1").arg(i + 1));
        EXPECT_EQ(list[i].GetValue(), qint32(channels[i]->GetID()));
        IDeviceItem* item = project->GetDeviceItem(number, {4}, quint32(i));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsPresent());
        EXPECT_EQ(item->GetKind(), 4u);
        EXPECT_EQ(item->GetEditObject(), channels[i]->AsEditObject());
        EXPECT_EQ(item->GetUnit(), nullptr);
    }

    // A balance pot answers its pot address.
    const TPotProviderID* balance = audio->GetBalancePotProvider(0);
    EXPECT_EQ(project->GetDeviceItemValue(number, {TAudio::BalancePotKinds[0]}, 0), balance->GetAddress());
    EXPECT_EQ(project->GetDeviceItem(number, {TAudio::BalancePotKinds[0]}, 0)->GetKind(), balance->GetKind());
}

TEST_F(DeviceItems, AnIndexAtOrPastTheCountGivesNothing)
{
    for (quint32 index : {2u, 3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(project->GetDeviceItem(number, {4}, index), nullptr);
        EXPECT_EQ(project->GetDeviceItemValue(number, {4}, index), 0u);
    }
    // A device number no device has.
    EXPECT_EQ(project->GetDeviceItem(number + 100, {4}, 0), nullptr);
    EXPECT_EQ(project->CollectDeviceItems({4}, number + 100), 0);
}

TEST_F(DeviceItems, EveryCallSeesTheCurrentItems)
{
    ASSERT_EQ(project->GetDeviceItem(number, {4}, 1)->GetName(), QStringLiteral("Mic 2"));
    channels[1]->SetPropText(QStringLiteral("Label"), QStringLiteral("Talk"));
    EXPECT_EQ(project->GetDeviceItem(number, {4}, 1)->GetName(), QStringLiteral("Talk"));

    ASSERT_TRUE(audio->DeleteFaderCh(channels[0]->GetID()));
    EXPECT_EQ(project->CollectDeviceItems({4}, number), 1);
    EXPECT_EQ(project->GetDeviceItem(number, {4}, 1), nullptr);
    EXPECT_EQ(project->GetDeviceItem(number, {4}, 0)->GetName(), QStringLiteral("Talk"));

    ASSERT_NE(audio->InsertFaderCh(0), nullptr);
    EXPECT_EQ(project->CollectDeviceItems({3, 4}, number), 6);
}

// Kind 5 also takes the project's global pots, whatever device is asked.
TEST_F(DeviceItems, KindFiveAddsTheGlobalPots)
{
    const int own = project->CollectDeviceItems({5}, number);
    auto* global = dynamic_cast<TGlobalData*>(project->GetGlobalData());
    ASSERT_NE(global, nullptr);
    global->AddGlobalPot(1);
    EXPECT_EQ(project->CollectDeviceItems({5}, number), own + 1);
    IDeviceItem* pot = project->GetDeviceItem(number, {5}, quint32(own));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetNumber(), 1u);
    EXPECT_EQ(pot->GetKind(), 5u);
}
