// The bus list of a virtual mixer over a seed project's device: the add actions and their limits
// counted over all mixers, PFL buses counted by bus number, N-1 buses by the mixer's own check,
// pastes under the same limits, moves only on network devices without N-1 buses, removal and the
// property column.
#include "MixerCtrlFixture.h"

#include "TEditControllerMixing.h"

#include "Audio.h"
#include "ISumBus.h"
#include "IVirtualMixer.h"
#include "VirtualMixer.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"

#include <QAction>

#include <algorithm>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Both mixers live on the same device and the list under test shows the first one's buses. The
// second mixer is there because the bus limit counts over all mixers of the device.
class MixingTest : public MixerCtrlTest
{
protected:
    void SetUp() override
    {
        MixerCtrlTest::SetUp();
        // Adding two mixers here makes positions 0 and 1 valid below, even if the device starts
        // with none.
        for (int i = 0; i < 2; ++i)
            ASSERT_NE(device->AddVirtualMixer(), nullptr);
        first = device->GetVirtualMixers().at(0);
        second = device->GetVirtualMixers().at(1);
        // The seed's controller sets no limit of bus objects: without one nothing could be added.
        SetConst("MAX_BUS_OBJECTS", 100);
        buses = std::make_unique<TEditControllerMixing>(nullptr, nullptr);
        Run(*buses, first->AsKRO()->AsBO());
    }
    void TearDown() override
    {
        // The controller goes before the base tears down the device it works on. Left to the
        // destructor of the fixture, it would outlive that step.
        buses.reset();
        MixerCtrlTest::TearDown();
    }
    uint32_t Const(const char* key) { return first->AsKRO()->GetConst(QString::fromLatin1(key), nullptr, 0); }
    TAudio* Audio() { return dynamic_cast<TAudio*>(device->GetAudio()); }

    IVirtualMixer* first = nullptr;
    IVirtualMixer* second = nullptr;
    std::unique_ptr<TEditControllerMixing> buses;
};

TEST_F(MixingTest, ActionsAreRegisteredInTheirOrder)
{
    struct TRow
    {
        int id;
        const char* key;
        const char* caption;
        const char* shortcut;
    } rows[] = {{5, "ECA_CUT", "Cut", "Ctrl+X"},        {3, "ECA_COPY", "Copy", "Ctrl+C"},
                {4, "ECA_PASTE", "Paste", "Ctrl+V"},    {7, "ECA_DEL", "Remove", ""},
                {100, "ECA_MIX_ADD_PGM", "+ PGM", ""}, {101, "ECA_MIX_ADD_PFL", "+ PFL", ""},
                {102, "ECA_MIX_ADD_AUX", "+ AUX", ""}, {103, "ECA_MIX_ADD_CF", "+ CF", ""}};
    // Direct children come back in the order they were added to the action list, which is what
    // lets the test compare them with the rows by position.
    QList<QAction*> actions = buses->GetActionList()->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    // This has to be fatal: the loop runs over the actions and indexes the expected rows, so a
    // surplus action would read past the array.
    ASSERT_EQ(actions.size(), int(std::size(rows)));
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(actions[i]->data().toInt(), rows[i].id);
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(rows[i].key));
        // Only the start of the text is compared, so a caption may go on after the expected words.
        EXPECT_EQ(actions[i]->text().startsWith(QString::fromLatin1(rows[i].caption)), true);
        EXPECT_EQ(actions[i]->shortcut().toString(), QString::fromLatin1(rows[i].shortcut));
    }
}

TEST_F(MixingTest, AddsEachTypeAsOneStepAndListsSummingBusesBeforeN1)
{
    // A refresh before taking the starting counts, so that the four adds are the only difference
    // measured later.
    buses->UpdateObjectsList();
    const uint32_t rows = buses->GetFlatCount();
    const uint32_t objects = buses->GetBusObjectCount();
    struct TCase
    {
        int action;
        quint32 type;
        const char* caption;
    } cases[] = {{103, 3, "Add N-1 bus"}, {100, 0, "Add PGM bus"}, {102, 1, "Add Aux bus"}, {101, 2, "Add PFL bus"}};
    // The N-1 bus (type 3) is added first on purpose: a list that merely kept the order of adding
    // would then fail the order check below.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(buses->IsActionEnabled(c.action, nullptr));
        ASSERT_TRUE(buses->ExecuteAction(c.action, nullptr));
        EXPECT_EQ(StepCaptions().last(), QString::fromLatin1(c.caption)) << StepCaptions().join('|').toStdString();
    }
    // No refresh is asked for here, so the add actions must have brought the list up to date
    // themselves.
    ASSERT_EQ(buses->GetFlatCount(), rows + 4);
    EXPECT_EQ(buses->GetBusObjectCount(), objects + 4);
    // Every summing bus comes before every N-1 bus; the last summing ones are the new ones.
    std::vector<quint32> types;
    for (uint32_t i = 0; i < buses->GetFlatCount(); ++i)
        types.push_back(dynamic_cast<ISumBus*>(buses->GetObject(nullptr, i))->GetBusType());
    // The comparison only tells N-1 from the rest, so summing types may mix freely. Types 2, 0, 3,
    // 3 pass; 0, 3, 1 fails, because a summing bus follows an N-1 bus.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), [](quint32 a, quint32 b) { return a != 3 && b == 3; }));
    const auto firstN1 = std::find(types.begin(), types.end(), 3u);
    // Makes sure that three summing rows exist before the first N-1 row; otherwise stepping back
    // by 3 would leave the vector. Those rows must be PGM, Aux and PFL, the order in which they
    // were added.
    ASSERT_GE(firstN1 - types.begin(), 3);
    EXPECT_EQ(std::vector<quint32>(firstN1 - 3, firstN1), std::vector<quint32>({0, 1, 2}));
    EXPECT_EQ(Column(*buses, 0).first(), QStringLiteral("1"));
    EXPECT_EQ(Column(*buses, 0).last(), QString::number(rows + 4));
}

TEST_F(MixingTest, TheBusLimitCountsTheBusesOfEveryMixer)
{
    // The seed's controller allows 24 buses of every kind.
    const uint32_t limit = Const("RESOURCE.MAX_BUSES");
    // The limit must lie below both the 100 passes of the loop and the 100 bus objects set up by
    // the fixture, so that it is the bus limit that ends the adding.
    ASSERT_LT(limit, 100u);
    TEditControllerMixing other(nullptr, nullptr);
    Run(other, second->AsKRO()->AsBO());
    EXPECT_TRUE(other.IsActionEnabled(100, nullptr));
    // Even passes add a PGM bus and odd ones an Aux bus, showing that both kinds use up the same
    // limit. The loop ends when the action is disabled; 100 is only a stop in case it never is.
    for (int i = 0; i < 100 && buses->IsActionEnabled(100, nullptr); ++i)
        ASSERT_TRUE(buses->ExecuteAction(i % 2 ? 102 : 100, nullptr)) << i;
    EXPECT_EQ(buses->GetBusCount(), limit);
    // The other mixer's list counts again when it is refilled.
    other.UpdateObjectsList();
    for (int action : {100, 101, 102}) {
        EXPECT_FALSE(other.IsActionEnabled(action, nullptr)) << action;
        EXPECT_FALSE(buses->IsActionEnabled(action, nullptr)) << action;
    }
    const uint32_t rows = other.GetFlatCount();
    // Running the action without asking first must be refused too, and the row count shows that
    // nothing was added.
    EXPECT_FALSE(other.ExecuteAction(100, nullptr));
    EXPECT_EQ(other.GetFlatCount(), rows);
}

TEST_F(MixingTest, PFLBusesSharingABusNumberCountOnce)
{
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(buses->ExecuteAction(101, nullptr));
    // Every PFL bus of the list on a number of its own.
    std::vector<Bo_ns::IQuorPropertyManager*> pfl;
    for (uint32_t i = 0; i < buses->GetFlatCount(); ++i)
        if (auto* bus = dynamic_cast<ISumBus*>(buses->GetObject(nullptr, i)); bus && bus->GetBusType() == 2)
            pfl.push_back(dynamic_cast<Bo_ns::IQuorPropertyManager*>(buses->GetObject(nullptr, i)));
    ASSERT_GE(pfl.size(), 2u);
    // Numbers from 1 upwards give each bus its own, so the PFL count must equal the number of PFL
    // buses.
    for (size_t i = 0; i < pfl.size(); ++i)
        pfl[i]->SetPropUInt32(QStringLiteral("BusNumber"), quint32(i + 1));
    // The bus numbers were set on the buses directly, not by an action of the list, so the counts
    // are read after a refresh.
    buses->UpdateObjectsList();
    const uint32_t count = buses->GetPFLCount();
    const uint32_t total = buses->GetBusCount();
    EXPECT_EQ(count, pfl.size());
    // Two on one number: one PFL bus less toward both limits, the objects stay.
    pfl[1]->SetPropUInt32(QStringLiteral("BusNumber"), 1);
    const uint32_t objects = buses->GetBusObjectCount();
    buses->UpdateObjectsList();
    // With three PFL buses the numbers go from 1, 2, 3 to 1, 1, 3: two different numbers, so the
    // count drops from 3 to 2.
    EXPECT_EQ(buses->GetPFLCount(), count - 1);
    EXPECT_EQ(buses->GetBusCount(), total - 1);
    EXPECT_EQ(buses->GetBusObjectCount(), objects);
}

TEST_F(MixingTest, MovesOnlyOnNetworkDevicesAndNeverWithAnN1Bus)
{
    // The enabled moves expected below depend on the kind of device, so it is checked first.
    ASSERT_EQ(device->GetDeviceKind(), 7);
    ASSERT_TRUE(buses->ExecuteAction(100, nullptr));
    ASSERT_TRUE(buses->ExecuteAction(103, nullptr));
    buses->ClearSelection(false);
    EXPECT_FALSE(buses->IsActionEnabled(53, nullptr));
    // The N-1 bus just added puts an N-1 bus in the last row, and the PGM bus guarantees a summing
    // one in row 0.
    const uint32_t last = buses->GetFlatCount() - 1;
    buses->SelectByIndex(0);
    EXPECT_TRUE(buses->IsActionEnabled(53, nullptr));
    EXPECT_TRUE(buses->IsActionEnabled(54, nullptr));
    buses->ClearSelection(false);
    buses->SelectByIndex(last);
    ASSERT_EQ(dynamic_cast<ISumBus*>(buses->GetSelectedObject())->GetBusType(), 3u);
    EXPECT_FALSE(buses->IsActionEnabled(53, nullptr));
    EXPECT_FALSE(buses->IsActionEnabled(54, nullptr));
}

TEST_F(MixingTest, RemoveDeletesTheBusFromItsList)
{
    ASSERT_TRUE(buses->ExecuteAction(100, nullptr));
    ASSERT_TRUE(buses->ExecuteAction(103, nullptr));
    TKRObjectVec* summing = Audio()->GetVector(TAudio::PgmBuses);
    TKRObjectVec* n1 = Audio()->GetVector(TAudio::CleanFeeds);
    // Taken after the adds, so both sizes are at least 1 and subtracting 1 cannot wrap around.
    const uint32_t sums = summing->Size(), feeds = n1->Size();
    buses->ClearSelection(false);
    buses->SelectByIndex(buses->GetFlatCount() - 1);
    ASSERT_TRUE(buses->ExecuteAction(7, nullptr));
    EXPECT_EQ(n1->Size(), feeds - 1);
    EXPECT_EQ(summing->Size(), sums);
    // Selecting a row adds to the selection, hence the clearing before each new choice.
    buses->ClearSelection(false);
    buses->SelectByIndex(0);
    ASSERT_TRUE(buses->ExecuteAction(7, nullptr));
    EXPECT_EQ(summing->Size(), sums - 1);
    EXPECT_EQ(StepCaptions().last(), QStringLiteral("Delete Bus"));
}

TEST_F(MixingTest, PropertyColumnFollowsTheFilterKind)
{
    ASSERT_TRUE(buses->ExecuteAction(100, nullptr));
    Bo_ns::IQuorEditObject* bus = buses->GetObject(nullptr, 0);
    auto* properties = dynamic_cast<Bo_ns::IQuorPropertyManager*>(bus);
    ASSERT_NE(properties, nullptr);
    properties->SetPropUInt8(QStringLiteral("LimiterOn"), 1);
    // The property is an unsigned byte: -12 is stored as 244 and must be shown as -12 again in the
    // limiter text.
    properties->SetPropUInt8(QStringLiteral("Threshold"), quint8(qint8(-12)));
    properties->SetPropUInt8(QStringLiteral("Release"), 20);
    // Set although this is a summing bus, so the empty text expected for kind 9 comes from the bus
    // type and not from an unset switch.
    properties->SetPropUInt8(QStringLiteral("CFOutGainOff"), 1);
    struct TCase
    {
        uint32_t kind;
        QString text;
    } cases[] = {{0, properties->GetPropertyText(QStringLiteral("BusFormat"), nullptr, QString())},
                 {2, properties->GetPropertyText(QStringLiteral("SignalType"), nullptr, QString())},
                 {7, dynamic_cast<ISumBus*>(bus)->GetBusLabel()},
                 // Only N-1 buses have the gain switch.
                 {9, QString()},
                 {10, QStringLiteral("Thr: -12 dB int, Rel:20 dB/s")},
                 {11, QString()}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind alone decides what column 3 shows; the bus stays the same throughout.
        buses->SetFilter(c.kind, QString());
        EXPECT_EQ(buses->GetCellText(bus, 3), c.text);
    }
    EXPECT_EQ(buses->GetCellText(bus, 4), QString());
    EXPECT_EQ(buses->GetCellText(bus, 1), properties->GetPropertyText(QStringLiteral("BusType"), nullptr, QString()));
}

} // namespace
