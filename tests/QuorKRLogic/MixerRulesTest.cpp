// The lists of a mixer's user restrictions, PGM routing rules and timers on a device made on the
// seed database: the restriction check boxes beside a list of authorisation groups, the rule
// list's limit and paste guard, and a timer list that only renames.
#include "ControllerViewFixture.h"

#include "TEditControllerMixerRestriction.h"
#include "TEditControllerPGMRules.h"
#include "TEditControllerTimer.h"

#include "Administration.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "VirtualMixer.h"

#include "BOBaseVector.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "QuorEditObjectDummy.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

class MixerRules : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
    }
    QString Text(uint32_t row, int column)
    {
        return controller->GetCellText(controller->GetObject(nullptr, row), column);
    }
    TAdministration* Administration() { return active->GetGlobalData()->GetAdministration(); }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
};

// The authorisation groups as the host lists them beside the restrictions.
class TGroupList : public TEditControllerKRBOBase
{
public:
    TGroupList() : TEditControllerKRBOBase(nullptr, nullptr) { SupportedActions() |= TQuorECActionSet{52}; }
};

class MixerRestrictions : public MixerRules
{
protected:
    void SetUp() override
    {
        MixerRules::SetUp();
        // Named groups, so that the texts show which is which.
        for (quint32 i = 0; i < 8; ++i)
            dynamic_cast<TKRObject*>(Administration()->GetAuthGroups()->GetKRObject(i))
                ->SetLabel(QStringLiteral("Group %1").arg(i));
        groups = std::make_unique<TGroupList>();
        groups->Initialize();
        groups->SetEditMode(cmEdit);
        groups->SetContext(Administration()->GetAuthGroups(), true, nullptr);
        ASSERT_EQ(groups->GetFlatCount(), 8u);
        restrictions = Open<TEditControllerMixerRestriction>(mixer);
        // Beside the group list the host gives the mixer, as the navigator does.
        restrictions->SetOnQueryContext([this](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                               Bo_ns::IBlockObject*& context) {
            context = mixer;
            return true;
        });
    }
    void TearDown() override
    {
        controller.reset();
        groups.reset();
        MixerRules::TearDown();
    }
    void SelectGroups(std::initializer_list<uint32_t> rows)
    {
        groups->ClearSelection(true);
        for (uint32_t row : rows)
            ASSERT_TRUE(groups->SelectByIndex(row)) << row;
    }
    // The row of the function of the ID; -1 when the list has none.
    int RowOf(quint32 function)
    {
        for (uint32_t i = 0; i < controller->GetFlatCount(); ++i) {
            auto* entry = dynamic_cast<Bo_ns::TQuorEditObjectDummy*>(controller->GetObject(nullptr, i));
            if (entry && quint32(entry->GetValue()) == function)
                return int(i);
        }
        return -1;
    }
    QString GroupName(uint32_t position) { return Administration()->GetAuthGroupName(position); }

    std::unique_ptr<TGroupList> groups;
    TEditControllerMixerRestriction* restrictions = nullptr;
};

TEST_F(MixerRestrictions, WithoutACategoryTheListIsEmptyAndSelectsOneRowAtATime)
{
    EXPECT_EQ(restrictions->GetMixer(), static_cast<IVirtualMixer*>(mixer));
    EXPECT_EQ(controller->GetFlatCount(), 0u);
    EXPECT_FALSE(Enabled(52));
    restrictions->SetCategoryKey(QStringLiteral("UserRestrictionFeature"));
    EXPECT_TRUE(Enabled(52));
}

TEST_F(MixerRestrictions, TheCategoryListsItsFunctionsWithTheGroupsThatMayUseThem)
{
    restrictions->SetCategoryKey(QStringLiteral("UserRestrictionFeature"));
    // The seed's five features, in the database's order: three plain ones and the two snapshot ones.
    ASSERT_EQ(controller->GetFlatCount(), 5u);
    for (quint32 function : {0u, 1u, 2u, 0x10000u, 0x10001u})
        EXPECT_GE(RowOf(function), 0) << function;
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(restrictions->GetCheckType(controller->GetObject(nullptr, i), 0), 2);

    // Without a text of its own in the database a function shows the define's stored name.
    const int recall = RowOf(0);
    EXPECT_EQ(Text(uint32_t(recall), 0), QStringLiteral("USERRESTRICTIONFEATURE.URCSNAPSHOTRECALL"));
    // A new mixer lets anyone (group 15, the ninth place) use the common restrictions.
    EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, uint32_t(recall)), 1), GroupName(8));
    ASSERT_TRUE(mixer->SetRestriction(0, 15, false));
    EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, uint32_t(recall)), 1), QString());
    // Groups in their order, whatever order they were set in.
    ASSERT_TRUE(mixer->SetRestriction(0, 6, true));
    ASSERT_TRUE(mixer->SetRestriction(0, 1, true));
    EXPECT_EQ(GroupName(8), QStringLiteral("Not logged in"));
    EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, uint32_t(recall)), 1),
              QStringLiteral("Group 1, Group 6"));
    EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, uint32_t(recall)), 2), QString());
}

TEST_F(MixerRestrictions, TickingAppliesToEverySelectedFunctionAndGroupInOneStep)
{
    restrictions->SetCategoryKey(QStringLiteral("UserRestrictionFeature"));
    restrictions->SetContextController(groups.get());
    const int channelEdit = RowOf(1);
    const int talkback = RowOf(2);
    ASSERT_GE(channelEdit, 0);
    ASSERT_GE(talkback, 0);
    Bo_ns::IQuorEditObject* row = controller->GetObject(nullptr, uint32_t(channelEdit));

    // Without a group selected nothing is ticked.
    EXPECT_EQ(restrictions->GetCheckState(row, 0), 0);
    SelectGroups({2, 5});
    // The list fills anew whenever the groups' selection changes.
    row = controller->GetObject(nullptr, uint32_t(channelEdit));
    EXPECT_EQ(restrictions->GetCheckState(row, 0), 0);
    SelectRows({uint32_t(channelEdit), uint32_t(talkback)});
    restrictions->SetCheckState(2);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Update Mixer Restriction")) << UndoSteps().toStdString();
    for (quint32 function : {1u, 2u})
        for (quint32 group : {2u, 5u})
            EXPECT_TRUE(mixer->IsRestricted(function, group)) << function << " " << group;
    EXPECT_FALSE(mixer->IsRestricted(0, 2));
    EXPECT_FALSE(mixer->IsRestricted(1, 3));
    row = controller->GetObject(nullptr, uint32_t(channelEdit));
    EXPECT_EQ(restrictions->GetCheckState(row, 0), 2);

    // Unticking with one group selected takes only that group away, and undo gives it back.
    SelectGroups({5});
    SelectRows({uint32_t(channelEdit)});
    restrictions->SetCheckState(0);
    EXPECT_FALSE(mixer->IsRestricted(1, 5));
    EXPECT_TRUE(mixer->IsRestricted(1, 2));
    Undo()->Undo();
    EXPECT_TRUE(mixer->IsRestricted(1, 5));
}

TEST_F(MixerRestrictions, WithoutUndoManagerOrContextControllerTicking)
{
    restrictions->SetCategoryKey(QStringLiteral("UserRestrictionFeature"));
    const int channelEdit = RowOf(1);
    SelectRows({uint32_t(channelEdit)});
    // Without a list of groups there is no group to set.
    restrictions->SetCheckState(2);
    EXPECT_FALSE(mixer->IsRestricted(1, 3));

    restrictions->SetContextController(groups.get());
    SelectGroups({3});
    SelectRows({uint32_t(channelEdit)});
    const QString before = UndoSteps();
    restrictions->SetUndoManager(nullptr);
    restrictions->SetCheckState(2);
    EXPECT_TRUE(mixer->IsRestricted(1, 3));
    EXPECT_EQ(UndoSteps(), before);
}

// PGM routing rules.

class PGMRules : public MixerRules
{
protected:
    void SetUp() override
    {
        MixerRules::SetUp();
    }
    TKRObjectVec* Rules() { return mixer->GetPGMRules(); }
};

TEST_F(PGMRules, AddStopsAtTheLimitWithItsOwnCaption)
{
    auto* rules = Open<TEditControllerPGMRules>(Rules());
    EXPECT_EQ(rules->GetMixer(), static_cast<IVirtualMixer*>(mixer));
    // The seed device's "RESOURCE.MAX_PGM_ROUTINGRULES".
    EXPECT_EQ(rules->GetLimit(), 12u);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(Run(1)) << i;
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add PGM Routing Rule"));
    EXPECT_EQ(Rules()->Size(), 12u);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(Rules()->Size(), 12u);
    EXPECT_EQ(Text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Text(11, 0), QStringLiteral("12"));
    EXPECT_EQ(Text(1, 1), controller->GetObject(nullptr, 1)->GetName());
    EXPECT_EQ(Text(1, 2), QString());

    SelectRows({1});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Delete PGM Routing Rule"));
    EXPECT_TRUE(Enabled(1));
}

TEST_F(PGMRules, PasteIsRefusedWhenFullOrForRulesCutFromThisList)
{
    Open<TEditControllerPGMRules>(Rules());
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(Run(1));
    SelectRows({0});
    ASSERT_TRUE(Run(3));
    EXPECT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(Rules()->Size(), 12u);
    // Full: the copy stays in the clipboard, but there is no room.
    EXPECT_FALSE(Enabled(4));

    SelectRows({2});
    ASSERT_TRUE(Run(5));
    EXPECT_EQ(clipboard.GetCount(), 1u);
    EXPECT_FALSE(Enabled(4));

    // Another mixer's rule list takes them.
    TVirtualMixer* other = AddVirtualMixer(device);
    ASSERT_NE(other, nullptr);
    Open<TEditControllerPGMRules>(other->GetPGMRules());
    EXPECT_TRUE(Enabled(4));
}

TEST_F(PGMRules, ListWithoutMixerHasNoLimit)
{
    auto* rules = Open<TEditControllerPGMRules>(device->GetMixerList());
    EXPECT_EQ(rules->GetMixer(), nullptr);
    EXPECT_EQ(rules->GetLimit(), 0u);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
}

// Timers.

TEST_F(MixerRules, TimersAreNeverAddedOrRemovedButRenamed)
{
    TKRObjectVec* timers = mixer->GetTimers();
    ASSERT_NE(timers, nullptr);
    ASSERT_GT(timers->Size(), 1u);
    const quint32 count = timers->Size();
    auto* list = Open<TEditControllerTimer>(timers);
    EXPECT_EQ(list->GetMixer(), static_cast<IVirtualMixer*>(mixer));
    EXPECT_EQ(Actions(), std::vector<TRegisteredAction>{});
    SelectRows({1});
    for (int id : {1, 2, 4, 5, 7, 50})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Run(1));
    EXPECT_FALSE(Run(7));
    EXPECT_EQ(timers->Size(), count);

    EXPECT_TRUE(Enabled(8));
    ASSERT_TRUE(controller->Rename(QStringLiteral("Countdown"), nullptr));
    EXPECT_EQ(timers->GetKRObject(1)->AsEditObject()->GetName(), QStringLiteral("Countdown"));
    EXPECT_EQ((QStringList{Text(1, 0), Text(1, 1), Text(1, 2)}),
              (QStringList{QStringLiteral("2"), QStringLiteral("Countdown"), QString()}));
}

} // namespace
