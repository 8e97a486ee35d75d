// Operations of a virtual mixer on its device's lists: the physical fader
// numbers of the console units with the partner copy of units marked for it,
// consoles and fader channels it adds, the N-1 buses it may still insert,
// default units when the meta range is full, and edits that change nothing.
// The units are those of the seed database under xml/.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "UndoRecords.h"
#include "ChannelTestHelpers.h"

#include "Administration.h"
#include "Audio.h"
#include "AuthGroup.h"
#include "GlobalData.h"
#include "ConsoleNet.h"
#include "ConsoleNets.h"
#include "IFaderCh.h"
#include "InputPool.h"
#include "Layer.h"
#include "AudioID.h"
#include "IAudioIDProvider.h"
#include "IHWPartInfo.h"

#include "IItemIDProvider.h"
#include "IUndoManager.h"

using namespace krtest;

namespace {

class VirtualMixerOpsTest : public IOUnitTest
{
protected:
    TBOBaseVector* AudioList(quint32 id) { return device->GetAudioSystem()->GetVector(id); }
    static quint32 ItemIDOf(IFader* fader)
    {
        return fader ? fader->AsItemIDProviding()->GetItemIDProvider()->GetID() : 0xFFFFFFFF;
    }
    IFader* FaderAt(TVirtualMixer* mixer, quint32 index)
    {
        return dynamic_cast<IFader*>(mixer->GetFaders()->GetItem(index));
    }
    static quint32 PoolOf(IFaderCh* channel)
    {
        return dynamic_cast<IQuorPropertyManager*>(channel->AsKRO())->GetPropUInt32(QStringLiteral("Pool"));
    }
    static quint8 PFader(TIOUnit* unit) { return unit->GetPropUInt8(QStringLiteral("PFader")); }
    // A placeholder console of the mixer with the modules mounted on its places 1, 2, 3 (null: free).
    TIOUnit* Console(quint32 number, quint8 mixer, std::initializer_list<TIOUnit*> modules)
    {
        TIOUnit* desk = Unit(number, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
        if (!desk)
            return nullptr;
        desk->SetMixerKey(mixer);
        quint32 place = 1;
        for (TIOUnit* module : modules) {
            if (module && !module->ConnectPart(ModulePort(module), desk, place, false))
                return nullptr;
            ++place;
        }
        // The walk makes the console of the new console unit.
        Bo_ns::TObjectsList list;
        device->GetConsoles()->FillList(&list);
        return desk;
    }
    // The module's mount port.
    quint32 ModulePort(TIOUnit* module)
    {
        return module->GetPartType() == PartType("PT_SEED_FADER_MODULE") ? 2 : 1;
    }
};

TEST_F(VirtualMixerOpsTest, ConsoleUnitsTakeTheItemIDsOfTheirFirstFaders)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertFaders(8), nullptr);
    TIOUnit* a = Unit(10, "PT_SEED_FADER_MODULE", QStringLiteral("A"));
    TIOUnit* b = Unit(11, "PT_SEED_FADER_MODULE", QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    TIOUnit* desk = Console(2, 0, {a, b});
    ASSERT_NE(desk, nullptr);
    mixer->RecalcPhysicalFaders(nullptr);
    EXPECT_EQ(PFader(a), quint8(ItemIDOf(FaderAt(mixer, 0))));
    EXPECT_EQ(PFader(b), quint8(ItemIDOf(FaderAt(mixer, 4))));
    EXPECT_NE(PFader(a), PFader(b));

    // A unit being removed is left as it is and the next unit takes its faders.
    ASSERT_EQ(a->SetPropUInt8(QStringLiteral("PFader"), 200), 1);
    mixer->RecalcPhysicalFaders(a);
    EXPECT_EQ(PFader(a), 200);
    EXPECT_EQ(PFader(b), quint8(ItemIDOf(FaderAt(mixer, 0))));
}

TEST_F(VirtualMixerOpsTest, MoreFadersThanUnitsStopTheNumberingAndKeepWhatWasNumbered)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertFaders(12), nullptr);
    TIOUnit* a = Unit(10, "PT_SEED_FADER_MODULE", QStringLiteral("A"));
    TIOUnit* b = Unit(11, "PT_SEED_FADER_MODULE", QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    ASSERT_NE(Console(2, 0, {a, b}), nullptr);
    // Faders 8 to 11 find no unit: the passes run out instead of looping.
    mixer->RecalcPhysicalFaders(nullptr);
    EXPECT_EQ(PFader(a), quint8(ItemIDOf(FaderAt(mixer, 0))));
    EXPECT_EQ(PFader(b), quint8(ItemIDOf(FaderAt(mixer, 4))));
}

TEST_F(VirtualMixerOpsTest, AMarkedUnitTakesTheFaderOfTheUnitMountedBeforeIt)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertFaders(8), nullptr);
    const struct
    {
        const char* what;
        bool neighbour;
        quint32 mode;
        bool marked;
        quint8 expected; // 0: the neighbour's
    } cases[] = {
        {"marked, neighbour on the place before", true, 0, true, 0},
        {"no unit on the place before", false, 0, true, TIOUnit::PFaderNone},
        {"a mode that copies nothing", true, 1, true, TIOUnit::PFaderRequested},
        {"not marked", true, 0, false, 77},
    };
    quint32 number = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TIOUnit* before = c.neighbour ? Unit(number + 1, "PT_SEED_FADER_MODULE", QStringLiteral("Before")) : nullptr;
        TIOUnit* follower = Unit(number + 2, "PT_SEED_FOLLOW_MODULE", QStringLiteral("Follower"));
        TIOUnit* after = Unit(number + 3, "PT_SEED_FADER_MODULE", QStringLiteral("After"));
        ASSERT_TRUE(follower && after);
        if (c.mode != 0) {
            // Mode 1 has the function blocks 0 and 1.
            follower->SetTypeAndMode(PartType("PT_SEED_FOLLOW_MODULE"), 3);
            ASSERT_EQ(follower->GetPartMode(), c.mode);
        }
        ASSERT_EQ(follower->SetPropUInt8(QStringLiteral("PFader"), c.marked ? TIOUnit::PFaderRequested : 77), 1);
        ASSERT_NE(Console(number, 0, {before, follower, after}), nullptr);
        mixer->RecalcPhysicalFaders(nullptr);
        // The follower has no fader of its own: the unit after it is numbered as the next one.
        const quint8 first = quint8(ItemIDOf(FaderAt(mixer, 0)));
        EXPECT_EQ(PFader(after), c.neighbour ? quint8(ItemIDOf(FaderAt(mixer, 4))) : first);
        EXPECT_EQ(PFader(follower), c.expected == 0 ? PFader(before) : c.expected);
        // Out of the way of the next case.
        for (TIOUnit* unit : {before, follower, after}) {
            if (unit)
                device->DeleteIOUnit(unit->GetID());
        }
        device->DeleteIOUnit(number);
        number += 10;
    }
}

TEST_F(VirtualMixerOpsTest, AnAddedConsoleAndItsUnitJoinTheMixerUnderTheirPlace)
{
    AddMixer(device, 0);
    TVirtualMixer* mixer = AddMixer(device, 1);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(Console(2, 0, {}), nullptr);
    auto* console = dynamic_cast<TConsoleNet*>(mixer->AddConsole());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetMixerKey(), 1);
    auto* unit = dynamic_cast<TIOUnit*>(console->GetConsoleUnit());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetMixerKey(), 1);
    EXPECT_EQ(unit->GetLabel(), QStringLiteral("Console 2"));
    EXPECT_EQ(mixer->GetConsoles()->GetCount(), 1u);
}

TEST_F(VirtualMixerOpsTest, ANewFaderChannelGoesIntoPoolOneWhenTheDeviceHasPools)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TBOBaseVector* pools = AudioList(TAudio::InputPools);
    ASSERT_NE(pools, nullptr);
    IFaderCh* plain = mixer->AddFaderChannel(BO_END_POS);
    ASSERT_NE(plain, nullptr);
    const quint32 untouched = PoolOf(plain);

    // Pools, but none with ID 1: no pool.
    IBlockObject* second = pools->InsertNew(BO_END_POS);
    ASSERT_NE(second, nullptr);
    second->SetID(2, sidQuiet);
    IFaderCh* noPool = mixer->AddFaderChannel(BO_END_POS);
    ASSERT_NE(noPool, nullptr);
    EXPECT_EQ(PoolOf(noPool), 0u);

    IBlockObject* first = pools->InsertNew(BO_END_POS);
    ASSERT_NE(first, nullptr);
    first->SetID(1, sidQuiet);
    const quint32 firstID = dynamic_cast<IItemIDProviding*>(first)->GetItemIDProvider()->GetID();
    ASSERT_NE(firstID, 0u);
    IFaderCh* pooled = mixer->AddFaderChannel(BO_END_POS);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(PoolOf(pooled), firstID);
    EXPECT_EQ(pooled->AsMixerChild()->GetMixerKey(), 0);
    EXPECT_EQ(PoolOf(plain), untouched);
}

class InsertableN1Test : public VirtualMixerOpsTest
{
protected:
    void SetUp() override
    {
        VirtualMixerOpsTest::SetUp();
        // The controller allows 16 N-1 buses and 24 buses of every kind.
        ASSERT_NE(Unit(1, "PT_SEED_CORE_2940", QStringLiteral("Core")), nullptr);
        mixer = AddMixer(device, 0);
        ASSERT_NE(mixer, nullptr);
        ASSERT_EQ(mixer->GetConst(QStringLiteral("RESOURCE.MAX_CLEANFEEDS"), nullptr, 0), 16u);
        ASSERT_EQ(mixer->GetConst(QStringLiteral("RESOURCE.MAX_BUSES"), nullptr, 0), 24u);
    }
    void Fill(quint32 id, quint32 count)
    {
        for (quint32 i = 0; i < count; ++i)
            ASSERT_NE(AudioList(id)->InsertNew(BO_END_POS), nullptr);
    }
    TVirtualMixer* mixer = nullptr;
};

TEST_F(InsertableN1Test, TheLimitsCutTheCountAndNameTheLastOneThatApplied)
{
    const struct
    {
        const char* what;
        quint32 existingN1;
        quint32 buses;
        qint32 requested;
        qint32 expected;
        quint32 message;
    } cases[] = {
        {"room for all", 2, 3, 4, 4, 0},
        {"all N-1 buses taken", 16, 0, 1, 0, TVirtualMixer::MsgNoCleanFeedDSP},
        {"the last four", 12, 0, 4, 4, TVirtualMixer::MsgNoCleanFeedDSP},
        {"more than are left", 12, 0, 6, 4, TVirtualMixer::MsgNoCleanFeedDSP},
        {"buses of every kind", 0, 13, 12, 11, TVirtualMixer::MsgNoBusDSP},
        {"buses beyond the limit", 0, 26, 1, 0, TVirtualMixer::MsgNoBusDSP},
        // 8 logic addresses each from 4000; pot addresses one each from 512.
        {"logic addresses", 0, 0, 501, 0, TVirtualMixer::MsgNoLogicAddresses},
        {"pot addresses after logic addresses", 0, 0, 513, 0, TVirtualMixer::MsgNoPotAddresses},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioList(TAudio::CleanFeeds)->Clear();
        AudioList(TAudio::PgmBuses)->Clear();
        Fill(TAudio::CleanFeeds, c.existingN1);
        Fill(TAudio::PgmBuses, c.buses);
        quint32 message = 0;
        EXPECT_EQ(mixer->GetInsertableN1Count(message, c.requested, false, nullptr), c.expected);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(InsertableN1Test, ByChannelOnlyBusesOfOtherChannelsCount)
{
    IFaderCh* own = mixer->AddFaderChannel(BO_END_POS);
    IFaderCh* other = mixer->AddFaderChannel(BO_END_POS);
    ASSERT_TRUE(own && other);
    const quint32 ownID = own->AsItemIDProviding()->GetItemIDProvider()->GetID();
    const quint32 otherID = other->AsItemIDProviding()->GetItemIDProvider()->GetID();
    // 8 buses of the channel, 8 of another channel, 4 without a source.
    Fill(TAudio::CleanFeeds, 20);
    TBOBaseVector* n1 = AudioList(TAudio::CleanFeeds);
    for (quint32 i = 0; i < 16; ++i)
        dynamic_cast<IQuorPropertyManager*>(n1->GetByIndex(i))
            ->SetPropUInt32(QStringLiteral("CFSource"), i < 8 ? ownID : otherID);
    quint32 message = 0;
    EXPECT_EQ(mixer->GetInsertableN1Count(message, 8, true, own), 8);
    EXPECT_EQ(message, TVirtualMixer::MsgNoCleanFeedDSP);
    message = 0;
    EXPECT_EQ(mixer->GetInsertableN1Count(message, 8, false, own), 0);
    EXPECT_EQ(message, TVirtualMixer::MsgNoCleanFeedDSP);
}

TEST_F(VirtualMixerOpsTest, AFullMetaRangeAsksTheDeviceForAnyNumber)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    for (quint32 number = TVirtualMixer::FirstDefaultUnit; number <= TVirtualMixer::LastDefaultUnit; ++number)
        ASSERT_NE(device->AddUnit(number), nullptr) << number;
    IIOUnit* made = mixer->GetDefaultUnit(PartType("PT_SEED_FADER_STRIP"));
    ASSERT_NE(made, nullptr);
    auto* unit = dynamic_cast<TIOUnit*>(made);
    ASSERT_NE(unit, nullptr);
    // The lowest free number, outside the meta range.
    EXPECT_LT(unit->GetID(), TVirtualMixer::FirstDefaultUnit);
    EXPECT_EQ(unit->GetMixerKey(), 0);
    EXPECT_EQ(unit->GetPropUInt16(QStringLiteral("DefaultUnitId")), quint16(unit->GetID()));
}

TEST_F(VirtualMixerOpsTest, AnEditThatChangesNothingLeavesNoUndoStep)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(mixer->SetLabel(QStringLiteral("Studio")));
    bool changed = true;
    EXPECT_EQ(SavedInEdit(undo, mixer, [&] { changed = mixer->SetLabel(QStringLiteral("Studio")); }), 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(SavedInEdit(undo, mixer, [&] { changed = mixer->SetLabel(QStringLiteral("News")); }), 1);
    EXPECT_TRUE(changed);
}

} // namespace

namespace {

TEST_F(VirtualMixerOpsTest, ANewMixerOpensTheCommonFeaturesToAnyUser)
{
    auto* mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
    ASSERT_NE(mixer, nullptr);
    // The seed's three common restrictions, each with only "Any User" entered.
    ASSERT_EQ(mixer->GetUserRestrictions()->Size(), 3u);
    for (quint32 feature = 0; feature < 3; ++feature) {
        SCOPED_TRACE(feature);
        EXPECT_EQ((*mixer->GetUserRestrictions())[feature], 0x8000);
        EXPECT_TRUE(mixer->IsRestricted(feature, TVirtualMixer::AnyUserGroup));
    }
    // Saving mixer snapshots (0x10000) lives in the snapshots' groups, not in the vector.
    auto* snapshots = dynamic_cast<TKRObjectVec*>(device->GetMixerSnapshotList());
    ASSERT_NE(snapshots, nullptr);
    EXPECT_FALSE(mixer->SetRestriction(0x10000, 3, false));
    IBlockObject* snapshot = snapshots->InsertNew(BO_END_POS);
    ASSERT_NE(snapshot, nullptr);
    snapshot->SetID(1, sidQuiet);
    auto* groups = dynamic_cast<IQuorPropertyManager*>(snapshot);
    ASSERT_TRUE(mixer->IsRestricted(0x10000, 3));
    EXPECT_TRUE(mixer->SetRestriction(0x10000, 3, false));
    EXPECT_FALSE(mixer->IsRestricted(0x10000, 3));
    EXPECT_EQ(groups->GetPropUInt32(QStringLiteral("AuthGroup")) & 0x8, 0u);
    EXPECT_FALSE(mixer->SetRestriction(0x10000, 3, false));
    EXPECT_TRUE(mixer->SetRestriction(0x10000, 3, true));
    EXPECT_TRUE(mixer->IsRestricted(0x10000, 3));
    EXPECT_EQ(mixer->GetUserRestrictions()->Size(), 3u);
    // The seed's dimming defines.
    EXPECT_EQ(mixer->GetPropUInt32(QStringLiteral("DimTime1")), 60u);
    EXPECT_EQ(mixer->GetPropUInt32(QStringLiteral("DimTime2")), 1u);
}

} // namespace

namespace {

// The undo step of a restriction names the group as its "Auth group" number names it.
TEST_F(VirtualMixerOpsTest, ARestrictionsUndoStepNamesTheGroupByItsOwnText)
{
    auto* mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
    ASSERT_NE(mixer, nullptr);
    TAdministration* admin = project->GetGlobalData()->GetAdministration();
    ASSERT_NE(admin, nullptr);
    TKRObjectVec* groups = admin->GetAuthGroups();
    TAuthGroup* editors = nullptr;
    for (quint32 i = 0; i < groups->Size() && !editors; ++i) {
        auto* group = dynamic_cast<TAuthGroup*>(groups->GetByIndex(i));
        if (group && group->GetItemIDProvider()->GetID() == 3)
            editors = group;
    }
    ASSERT_NE(editors, nullptr);
    editors->SetLabel(QStringLiteral("Editors"));
    QStringList saved;
    {
        TUndoWatch undo(project->GetUndoManager());
        ASSERT_TRUE(mixer->SetRestriction(0, 3, true));
        ASSERT_TRUE(mixer->SetRestriction(0, TVirtualMixer::AnyUserGroup, false));
        saved = undo.Saved();
    }
    ASSERT_EQ(saved.size(), 2) << saved.join(u'|').toStdString();
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("Set Restriction"))) << saved[0].toStdString();
    EXPECT_TRUE(saved[0].endsWith(QStringLiteral(".'FeatureID_0'='Editors 1'"))) << saved[0].toStdString();
    EXPECT_TRUE(saved[1].endsWith(QStringLiteral(".'FeatureID_0'='AUTHGROUPANY 0'"))) << saved[1].toStdString();
}

} // namespace

namespace {

// The audio reference to the pre-fader signal of a layer of the mixer's fader; the layer is made by
// placing a new fader channel on it.
TAudioID PreFaderOf(TVirtualMixer* mixer, quint32 fader, quint32 layer)
{
    auto* f = dynamic_cast<IFader*>(mixer->GetFaders()->GetItem(fader));
    if (f && !f->GetLayers()->GetByID(layer))
        f->SetChannel(layer, mixer->AddFaderChannel(BO_END_POS), nullptr);
    auto* l = f ? dynamic_cast<TLayer*>(f->GetLayers()->GetByID(layer)) : nullptr;
    IAudioIDProvider* range = l ? l->GetProvider(0) : nullptr;
    return range && range->GetAudioID(0) ? range->GetAudioID(0)->Detached() : TAudioID(0u, 0);
}

} // namespace

// A layer's pre-fader signal is named by the fader's number in its mixer and the layer's letter;
// the mixer's label goes in front when asked, or when the device has more than one mixer.
TEST_F(VirtualMixerOpsTest, PreFaderSignalsAreNamedByFaderAndLayer)
{
    TVirtualMixer* first = AddMixer(device, 0);
    ASSERT_NE(first, nullptr);
    first->SetLabel(QStringLiteral("Main"));
    ASSERT_NE(first->InsertFaders(3), nullptr);
    const TAudioID b2 = PreFaderOf(first, 1, 1);
    ASSERT_FALSE(b2.IsUnassigned());
    EXPECT_EQ(b2.GetProviderKind(), quint32(AT_PREFADER));
    EXPECT_EQ(b2.GetDisplayName(false, false, false, false), QStringLiteral("PreFader 2 B"));
    EXPECT_EQ(b2.GetDisplayName(false, false, false, true), QStringLiteral("Main.PreFader 2 B"));
    EXPECT_EQ(PreFaderOf(first, 2, 0).GetDisplayName(false, false, false, false), QStringLiteral("PreFader 3 A"));

    // The faders of a second mixer are numbered in their own mixer, and every name tells its mixer.
    TVirtualMixer* second = AddMixer(device, 1);
    ASSERT_NE(second, nullptr);
    second->SetLabel(QStringLiteral("Sub"));
    ASSERT_NE(second->InsertFaders(1), nullptr);
    EXPECT_EQ(PreFaderOf(second, 0, 0).GetDisplayName(false, false, false, false), QStringLiteral("Sub.PreFader 1 A"));
    EXPECT_EQ(b2.GetDisplayName(false, false, false, false), QStringLiteral("Main.PreFader 2 B"));
}

// A deleted strip leaves its mixer: the faders the mixer made for it go with it.
TEST_F(VirtualMixerOpsTest, ADeletedStripTakesItsFadersAlong)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TIOUnit* strip = Unit(10, "PT_SEED_FADER_STRIP", QStringLiteral("A"));
    ASSERT_NE(strip, nullptr);
    const quint32 before = mixer->GetFaders()->GetCount();
    // A strip whose fader is requested gets faders of its mixer, and then takes the first one.
    strip->SetPropUInt8(QStringLiteral("PFader"), 254);
    ASSERT_TRUE(strip->SetMixerKey(0));
    const quint32 strips = strip->GetPartInfo()->GetStripCount();
    ASSERT_GT(strips, 0u);
    ASSERT_EQ(mixer->GetFaders()->GetCount(), before + strips);
    strip->SetPropUInt8(QStringLiteral("PFader"), quint8(ItemIDOf(FaderAt(mixer, 0))));
    ASSERT_LT(PFader(strip), 254);
    ASSERT_TRUE(device->DeleteIOUnit(10));
    EXPECT_EQ(mixer->GetFaders()->GetCount(), before);
}
