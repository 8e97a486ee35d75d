// A network device's hardware fitting: its units and links fed to a fresh
// fitter of the seed database, the state it keeps until invalidated, the
// suspended requests, the one fitter it keeps, and the units' answers.
#include "SeedDeviceFixture.h"

namespace {

using namespace krtest;

using DeviceFitting = SeedDeviceTest;

TEST_F(DeviceFitting, FitsTheUnitsAndLinksOnceUntilInvalidated)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    Card(12, "PT_SEED_DIGITAL_IO", Slot2);
    Card(13, "PT_SEED_DIGITAL_IO", Slot3);
    EXPECT_EQ(device->GetHWFittingState(), 0);
    EXPECT_EQ(device->UpdateHWFitting(false), 4);
    EXPECT_EQ(handler.calls, QStringList({"3 2+", "4 4+"}));
    ASSERT_EQ(Fitters().size(), 1u);
    Hwinfo_ns::THWFitter* fitter = Fitters()[0];
    EXPECT_EQ(fitter->GetName(), QStringLiteral("HWFtr_Studio"));
    EXPECT_EQ(device->GetCurrentFitter(), static_cast<Hwinfo_ns::IHWFitter*>(fitter));
    EXPECT_EQ(device->GetFitterID(), fitter->GetItemIDProvider()->GetID());
    // Every unit took part, each link once although both of its units name it.
    EXPECT_EQ(fitter->PartOrder().size(), 4u);
    EXPECT_EQ(fitter->Connections().Size(), 3u);
    EXPECT_TRUE(fitter->IsResourceIgnored(db->GetStringHash(QStringLiteral("RESOURCE.WEIGHT"))));

    // A finished fitting is kept: nothing runs again.
    handler.calls.clear();
    EXPECT_EQ(device->UpdateHWFitting(false), 4);
    EXPECT_TRUE(handler.calls.isEmpty());

    // After a change and an invalidation a fresh fitter replaces the old one.
    Card(14, "PT_SEED_DIGITAL_IO", Slot4);
    device->InvalidateHWFitting();
    EXPECT_EQ(device->GetHWFittingState(), 0);
    EXPECT_EQ(device->UpdateHWFitting(false), 3);
    EXPECT_EQ(device->GetHWFittingState(), 3);
    ASSERT_EQ(Fitters().size(), 1u);
    EXPECT_NE(Fitters()[0], fitter);
    EXPECT_EQ(device->GetCurrentFitter(), static_cast<Hwinfo_ns::IHWFitter*>(Fitters()[0]));

    TObjectsList messages(nullptr, QStringLiteral("Messages"));
    device->ReportHWFittingMessages(&messages);
    ASSERT_EQ(messages.Size(), 1);
    // The coded text, as the fitter lists its findings.
    EXPECT_TRUE(messages[0].Caption().endsWith(QStringLiteral(" Module Core : shortage in Card slot (1 slots)")))
        << messages[0].Caption().toStdString();
}

// What "Load to Device" asks: the state reads the last fit and never starts one; the project's
// preparation fits a device whose fit an edit invalidated.
TEST_F(DeviceFitting, TheFittingStateReadsTheLastFitAndThePreparationFits)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    EXPECT_EQ(device->GetFittingState(0), 3u);
    EXPECT_EQ(device->GetHWFittingState(), 0);
    device->PrepareFitting();
    EXPECT_EQ(device->GetFittingState(0), 4u);

    Card(12, "PT_SEED_ANALOG_IO", Slot4); // the narrow slot carries one DSP path only
    device->InvalidateHWFitting();
    EXPECT_EQ(device->GetFittingState(0), 3u);
    EXPECT_EQ(device->GetHWFittingState(), 0);
    device->PrepareFitting();
    EXPECT_EQ(device->GetHWFittingState(), 3);
    EXPECT_EQ(device->GetFittingState(1), 3u);
}

TEST_F(DeviceFitting, LinkTextsNameTheUnitsAndTheirInterfaces)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    Card(12, "PT_SEED_ANALOG_IO", Slot4); // the narrow slot carries one DSP path only
    EXPECT_EQ(core->GetPortText(Slot4), QStringLiteral("Slot 4"));
    EXPECT_EQ(core->GetPortText(99), QString());
    EXPECT_EQ(device->UpdateHWFitting(false), 3);
    TObjectsList messages(nullptr, QStringLiteral("Messages"));
    device->ReportHWFittingMessages(&messages);
    QStringList texts;
    for (const TListObject& entry : messages)
        texts << entry.Caption();
    EXPECT_TRUE(texts.join(u'|').contains(
        QStringLiteral("Connection Core.Slot 4 <-> Card 12.Card edge does not provide enough DSP")))
        << texts.join(u'|').toStdString();
}

TEST_F(DeviceFitting, AResourceCloudFollowsTheLinksThatCarryIt)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    Card(12, "PT_SEED_DIGITAL_IO", Slot2);
    device->AddUnit(13)->SetLabel(QStringLiteral("Loose")); // no hardware part
    auto cloud = [this](quint32 unit, const QString& resource) {
        TObjectsList list(nullptr, QStringLiteral("Cloud"));
        const int count = device->CollectResourceCloud(unit, &list, resource, false);
        QStringList members;
        for (const TListObject& entry : list)
            members << QStringLiteral("%1 %2").arg(entry.GetValue()).arg(entry.Caption());
        EXPECT_EQ(count, members.size());
        return members;
    };
    // The name is upper-cased; the centre comes first, then the units in the order they were reached.
    EXPECT_EQ(cloud(1, QStringLiteral("resource.dsp")), QStringList({"1 Core", "11 Card 11", "12 Card 12"}));
    EXPECT_EQ(cloud(11, QStringLiteral("RESOURCE.DSP")), QStringList({"11 Card 11", "1 Core", "12 Card 12"}));
    // The slots carry no network links: the core's own stays alone.
    EXPECT_EQ(cloud(1, QStringLiteral("RESOURCE.NETLINK")), QStringList({"1 Core"}));
    // A unit without the resource, or one listed already, adds nothing.
    EXPECT_EQ(cloud(13, QStringLiteral("RESOURCE.DSP")), QStringList());
    TObjectsList listed(nullptr, QStringLiteral("Cloud"));
    listed.Add(TListObject(11, QStringLiteral("Card 11"), 0));
    EXPECT_EQ(device->CollectResourceCloud(11, &listed, QStringLiteral("RESOURCE.DSP"), true), 0);
    EXPECT_EQ(listed.Size(), 1);
    // A device that cannot be fitted has no cloud.
    Card(14, "PT_SEED_ANALOG_IO", Slot4);
    device->InvalidateHWFitting();
    EXPECT_EQ(cloud(1, QStringLiteral("RESOURCE.DSP")), QStringList());
}

// The units that belong to a unit (its sub-units, then its package components) join its cloud
// without a cable between them, and bring what they are cabled to.
TEST_F(DeviceFitting, AResourceCloudTakesInTheUnitsLinkedToAUnit)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    TIOUnit* sub = device->AddUnit(15);
    sub->SetLabel(QStringLiteral("Sub 15"));
    SetType(sub, "PT_SEED_ANALOG_IO");
    TIOUnit* component = device->AddUnit(16);
    component->SetLabel(QStringLiteral("Part 16"));
    SetType(component, "PT_SEED_ANALOG_IO");
    core->GetSubUnits()->Insert(core->GetSubUnits()->Size(), 15u);
    core->GetComponents()->Insert(core->GetComponents()->Size(), 16u);
    device->InvalidateHWFitting();
    device->UpdateHWFitting(false); // the loose units may fail the fit; their values are known
    TObjectsList list(nullptr, QStringLiteral("Cloud"));
    EXPECT_EQ(device->CollectResourceCloud(1, &list, QStringLiteral("RESOURCE.DSP"), true), 4);
    QStringList members;
    for (const TListObject& entry : list)
        members << QStringLiteral("%1 %2").arg(entry.GetValue()).arg(entry.Caption());
    EXPECT_EQ(members, QStringList({"1 Core", "11 Card 11", "15 Core.Sub 15", "16 Core.Part 16"}));
    // From a linked unit the cloud reaches only what it is linked or cabled to.
    TObjectsList fromSub(nullptr, QStringLiteral("Cloud"));
    EXPECT_EQ(device->CollectResourceCloud(15, &fromSub, QStringLiteral("RESOURCE.DSP"), true), 1);
}

TEST_F(DeviceFitting, SuspendedRequestsRunOnceAtTheLastResume)
{
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    EXPECT_EQ(device->SuspendHWFitting(), 1u);
    EXPECT_EQ(device->SuspendHWFitting(), 2u);
    EXPECT_EQ(device->UpdateHWFitting(false), 5);
    EXPECT_EQ(device->UpdateHWFitting(true), 5);
    EXPECT_EQ(device->GetHWFittingState(), 0);
    EXPECT_EQ(device->ResumeHWFitting(), 1u);
    EXPECT_TRUE(Fitters().empty());
    EXPECT_EQ(device->ResumeHWFitting(), 0u);
    EXPECT_EQ(Fitters().size(), 1u);
    EXPECT_EQ(device->GetHWFittingState(), 4);
    // A resume without requests fits nothing; one past zero stays at zero.
    device->InvalidateHWFitting();
    device->SuspendHWFitting();
    EXPECT_EQ(device->ResumeHWFitting(), 0u);
    EXPECT_EQ(device->GetHWFittingState(), 0);
    EXPECT_EQ(device->ResumeHWFitting(), 0u);
}

TEST_F(DeviceFitting, ADeviceWithoutFitterGetsOneAndGivesItBack)
{
    Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter();
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(device->GetCurrentFitter(), fitter);
    EXPECT_EQ(Fitters().size(), 1u);
    device->DelFitter();
    EXPECT_TRUE(Fitters().empty());
    // The reference no longer resolves: the next request makes a new fitter.
    EXPECT_NE(device->GetCurrentFitter(), nullptr);
    EXPECT_EQ(Fitters().size(), 1u);
}

TEST_F(DeviceFitting, EveryRunLeavesOneFitterNamedAfterTheDevice)
{
    // Made, named and given its units, the device has asked for no fitter yet.
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    EXPECT_TRUE(Fitters().empty());
    const struct
    {
        const char* label;
        bool askFirst;
    } runs[] = {{"Studio", false}, {"Studio", true}, {"Stage", false}, {"Stage", true}};
    for (const auto& r : runs) {
        SCOPED_TRACE(testing::Message() << r.label << (r.askFirst ? " asked first" : ""));
        device->SetLabel(QString::fromLatin1(r.label));
        // A fitter made on request between runs is replaced by the run's own.
        if (r.askFirst) {
            device->DelFitter();
            ASSERT_NE(device->GetCurrentFitter(), nullptr);
            ASSERT_EQ(Fitters().size(), 1u);
        }
        device->InvalidateHWFitting();
        EXPECT_EQ(device->UpdateHWFitting(false), 4);
        ASSERT_EQ(Fitters().size(), 1u);
        EXPECT_EQ(Fitters()[0]->GetName(), QStringLiteral("HWFtr_") + QString::fromLatin1(r.label));
        EXPECT_EQ(device->GetCurrentFitter(), static_cast<Hwinfo_ns::IHWFitter*>(Fitters()[0]));
    }
}

TEST_F(DeviceFitting, UnitsAnswerTheFittersQuestions)
{
    TIOUnit* card = Card(11, "PT_SEED_ANALOG_IO", Slot1);
    TIOUnit* placeholder = device->AddUnit(0xFF01);
    SetType(placeholder, "PT_SEED_DIGITAL_IO");
    core->AddHostedUnit(11);

    EXPECT_EQ(card->GetDisplayText(), QStringLiteral("Card 11"));
    EXPECT_EQ(card->GetHostUnitID(), 1u);
    EXPECT_EQ(core->GetHostUnitID(), 0u);
    EXPECT_EQ(card->GetTypeID(), db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_ANALOG_IO")).Value);
    EXPECT_EQ(card->GetModeBits(), 1u);
    const quint32 redundant = 1;
    core->SetPartType(core->GetPartType(), &redundant, nullptr, nullptr);
    EXPECT_EQ(core->GetModeBits(), 3u);
    // The mode change built the core's blocks again.
    core->DeinitAudio();

    {
        // The channels of the card's objects are its demand, which the core must carry.
        TAudioSource inputs(card, {TAudioIDCreationInfo(1, AF_STEREO, 2, false), Mono(1)});
        TAudioSource outputs(card, {Mono(2, true)});
        EXPECT_EQ(card->GetDemand(false), -3);
        EXPECT_EQ(card->GetDemand(true), -1);
        EXPECT_EQ(core->GetDemand(false), 0);
        EXPECT_EQ(device->UpdateHWFitting(false), 3);
        TObjectsList messages(nullptr, QStringLiteral("Messages"));
        device->ReportHWFittingMessages(&messages);
        ASSERT_EQ(messages.Size(), 1);
        EXPECT_TRUE(messages[0].Caption().endsWith(QStringLiteral(" Module Core : shortage in  (3 )")))
            << messages[0].Caption().toStdString();
    }
    EXPECT_EQ(card->GetDemand(false), 0);
    device->InvalidateHWFitting();
    ASSERT_EQ(device->UpdateHWFitting(false), 4);
    auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(device->GetCurrentFitter());
    ASSERT_NE(fitter, nullptr);
    // The placeholder unit takes no part; no link carries the controller here.
    EXPECT_EQ(fitter->PartOrder().size(), 2u);
    ASSERT_NE(fitter->PartByID(11), nullptr);
    EXPECT_EQ(fitter->PartByID(11)->GetHostID(), 1u);
    // Path lengths in units: the core's own path is the core alone.
    EXPECT_EQ(core->GetCoreDistance(), 1);
    EXPECT_EQ(card->GetCoreDistance(), 255);
}

} // namespace

namespace {

void ThrowAtStart(void*, void*, int stage, int)
{
    if (stage == 3)
        throw std::runtime_error("listener failed");
}

TEST_F(DeviceFitting, AFitThatThrowsEndsFailedAndTheNextRunFits)
{
    using namespace krtest;
    Card(11, "PT_SEED_ANALOG_IO", Slot1);
    device->SetFittingProgressCallback(&ThrowAtStart, nullptr);
    EXPECT_EQ(device->UpdateHWFitting(false), 3);
    EXPECT_EQ(device->GetHWFittingState(), 3);
    EXPECT_TRUE(Fitters().empty());
    // Failed, not running: an invalidation lets the next request fit.
    device->SetFittingProgressCallback(&THandlerCalls::Record, &handler);
    device->InvalidateHWFitting();
    EXPECT_EQ(device->UpdateHWFitting(false), 4);
    EXPECT_EQ(handler.calls, QStringList({"3 2+", "4 4+"}));
    EXPECT_EQ(Fitters().size(), 1u);
}

} // namespace
