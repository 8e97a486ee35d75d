// The TFT view list of a device made on the seed database: its actions, the sibling IDs of new
// views, their view types, the pool actions with their captions and undo step, the view scale
// actions and the cells; with a picture of the list for a person to look at.
#include "ControllerViewFixture.h"

#include "TEditControllerTFTViews.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IKey.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "InputPool.h"
#include "TFTView.h"

#include "BOBaseVector.h"
#include "IItemIDProvider.h"

#include <QImage>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Every test starts from a device added in SetUp, and Views and Pools ask that device for its
// vectors at each call, so a check sees what an action really stored. The usual order in a test is
// to add views, open the controller on the view vector, select rows and then trigger or query
// actions by their ID.
class TFTViewList : public ControllerViewFixture<>
{
protected:
    // A fatal assertion here makes googletest skip the test body, so the helpers below use the
    // device and its scheme without checking them again.
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        ASSERT_NE(device->GetTFTScheme(), nullptr);
    }
    TKRObjectVec* Views() { return device->GetTFTScheme()->GetViews(); }
    TEditControllerTFTViews* OpenViews() { return Open<TEditControllerTFTViews>(Views()); }
    // A view as the scheme adds one, then given the sibling ID.
    TTFTView* AddView(quint32 id, const QString& label = {})
    {
        // The cast gives null both when no view comes back and when it has another type, so the
        // callers need to assert on one pointer only.
        auto* view = dynamic_cast<TTFTView*>(device->GetTFTScheme()->AddView());
        if (!view)
            return nullptr;
        // The ID the view got on being added is reset before the wanted one is set. Tests with
        // gaps, such as views 1 and 5, need exactly these numbers in the list.
        view->ResetID();
        view->SetID(id, 0);
        if (!label.isEmpty())
            view->SetLabel(label);
        return view;
    }
    TTFTView* ViewAt(quint32 index) { return dynamic_cast<TTFTView*>(Views()->GetByIndex(index)); }
    TKRObjectVec* Pools() { return device->GetAudioSystem()->GetVector(TAudio::InputPools); }
    // The actions are updated before each lookup, so visibility, caption and enabled state belong
    // to the present pools and selection and not to an earlier call.
    QAction* ActionOf(TQuorEditControllerAction id)
    {
        controller->GetActionList();
        controller->UpdateActions();
        return controller->GetAction(id);
    }

    TNetDevice* device = nullptr;
};

TEST_F(TFTViewList, RegistersItsActionsInOrder)
{
    OpenViews();
    std::vector<TRegisteredAction> expected{{100, "ECA_ADDFADER", "Add Fader View", ""},
                                            {103, "ECA_ADDMASTERFULL", "Add Master View", ""}};
    // The loop covers IDs 106 to 120: n = 1 gives 106 with ECA_SET_TO_POOL1, n = 15 gives 120 with
    // ECA_SET_TO_POOL15. The caption is the registered placeholder; the pool tests below read the
    // text that replaces it.
    for (int n = 1; n <= 15; ++n)
        expected.push_back({105 + n, QStringLiteral("ECA_SET_TO_POOL%1").arg(n), "(POOLNAME)", ""});
    for (const TRegisteredAction& row : std::vector<TRegisteredAction>{
             {122, "ECA_TFTSCALEUP", "4:3 Format", ""},
             {123, "ECA_TFTSCALEDOWN", "16:10 Format", ""},
             {7, "ECA_DEL", "Remove", ""},
             {5, "ECA_CUT", "Cut", "Ctrl+X"},
             {3, "ECA_COPY", "Copy", "Ctrl+C"},
             {4, "ECA_PASTE", "Paste", "Ctrl+V"},
             {56, "ECA_SortASC", "Sort by Name (Asc)", ""},
             {57, "ECA_SortDESC", "Sort by Name (Desc)", ""}})
        expected.push_back(row);
    // The vectors are compared element by element, so an action that is added, dropped or merely
    // moved fails here.
    EXPECT_EQ(Actions(), expected);
}

TEST_F(TFTViewList, ANewViewTakesTheHighestIDPlusOneUpTo255ThenTheLowestFree)
{
    // Each case fills the list with the used IDs in order and expects the ID of one more view.
    // With 1 and 5 in use that is 6 and not the free 2; with 1, 2, 4 and 255 nothing higher is
    // left, so the gap at 3 is taken.
    struct Case
    {
        const char* name;
        std::vector<quint32> used;
        quint32 expected;
    } const cases[] = {
        {"empty list", {}, 1},
        {"1, 2 and 3", {1, 2, 3}, 4},
        {"a gap stays", {1, 5}, 6},
        {"254 in use", {3, 254}, 255},
        {"255 in use", {1, 2, 4, 255}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The views of the previous case go first, since their IDs would otherwise count as in
        // use.
        Views()->Clear();
        for (quint32 id : c.used)
            ASSERT_NE(AddView(id), nullptr);
        OpenViews();
        ASSERT_TRUE(Trigger(TEditControllerTFTViews::kActionAddFader));
        ASSERT_EQ(Views()->Size(), c.used.size() + 1);
        // The new view stands at the end, so its index equals the number of views before the
        // trigger: after three used IDs it is index 3.
        EXPECT_EQ(ViewAt(quint32(c.used.size()))->GetID(), c.expected);
    }
}

TEST_F(TFTViewList, AddStoresTheViewTypeAndStopsAtTheLimit)
{
    // The seed's devices hold 9 views; 7 are there.
    for (quint32 id = 1; id <= 7; ++id)
        ASSERT_NE(AddView(id), nullptr);
    TEditControllerTFTViews* views = OpenViews();
    EXPECT_EQ(views->GetLimit(), 9u);
    // The order matters for the checks below: the master view lands at index 7 and the fader view
    // at index 8.
    ASSERT_TRUE(Trigger(TEditControllerTFTViews::kActionAddMaster));
    ASSERT_TRUE(Trigger(TEditControllerTFTViews::kActionAddFader));
    ASSERT_EQ(Views()->Size(), 9u);
    EXPECT_EQ(ViewAt(7)->GetPropUInt32(QStringLiteral("viewtype")), quint32(TVT_MASTER));
    EXPECT_EQ(ViewAt(8)->GetPropUInt32(QStringLiteral("viewtype")), quint32(TVT_FADER));
    // The seed's master views are 96 x 54 cells, its fader views 20 x 60.
    EXPECT_EQ(ViewAt(7)->GetWidth(), 96);
    EXPECT_EQ(ViewAt(8)->GetHeight(), 60);
    EXPECT_EQ(RowCount(), 9);
    // At the limit neither add nor paste is offered; Add itself is not limited here.
    EXPECT_FALSE(Trigger(TEditControllerTFTViews::kActionAddFader));
    EXPECT_FALSE(Enabled(TEditControllerTFTViews::kActionAddMaster));
    SelectRows({0});
    // Action 3 copies the selected view, so that there is something to paste. Without it a
    // disabled paste would say nothing about the limit.
    ASSERT_TRUE(Trigger(3));
    EXPECT_FALSE(Enabled(4));
    EXPECT_EQ(Views()->Size(), 9u);
}

TEST_F(TFTViewList, WithoutADevicesViewsNothingIsOffered)
{
    // The device's mixer list is a vector, but not below a device's TFT scheme.
    TEditControllerTFTViews* views = Open<TEditControllerTFTViews>(device->GetMixerList());
    EXPECT_EQ(views->GetDevice(), nullptr);
    EXPECT_EQ(views->GetLimit(), 0u);
    // These are the two add actions, paste, the two sort actions and the first pool action.
    for (TQuorEditControllerAction id : {100, 103, 4, 56, 57, 106})
        EXPECT_FALSE(Enabled(id)) << id;
    // The pool action is hidden as well as disabled when no device is found.
    EXPECT_FALSE(ActionOf(106)->isVisible());
}

TEST_F(TFTViewList, PoolActionsShowThePoolsByNameAndOnlyThoseThatExist)
{
    // A new device brings pool 1 without a name; a second one is named.
    ASSERT_EQ(Pools()->Size(), 1u);
    // The second pool goes behind the first, and the pool actions follow that order: 106 stands
    // for pool 1 and 107 for this one.
    auto* second = dynamic_cast<TInputPool*>(Pools()->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(second, nullptr);
    second->ResetID();
    second->SetID(2, 0);
    second->SetLabel(QStringLiteral("Studio"));
    ASSERT_NE(AddView(1), nullptr);
    OpenViews();
    EXPECT_TRUE(ActionOf(106)->isVisible());
    // Pool 1 has no label, so its caption is made from its number; the second pool shows its label
    // unchanged.
    EXPECT_EQ(ActionOf(106)->text(), QStringLiteral("Pool 1"));
    EXPECT_TRUE(ActionOf(107)->isVisible());
    EXPECT_EQ(ActionOf(107)->text(), QStringLiteral("Studio"));
    for (TQuorEditControllerAction id = 108; id <= 120; ++id)
        EXPECT_FALSE(ActionOf(id)->isVisible()) << id;
    // Exactly one view must be selected.
    controller->ClearSelection(true);
    EXPECT_FALSE(Enabled(106));
    SelectRows({0});
    EXPECT_TRUE(Enabled(106));
    EXPECT_TRUE(Enabled(107));
    EXPECT_FALSE(Enabled(108));
    ASSERT_NE(AddView(2), nullptr);
    // The view was added to the scheme directly and not through an action, so the list is
    // refreshed before its row is selected.
    controller->UpdateObjectsList();
    SelectRows({0, 1});
    EXPECT_FALSE(Enabled(106));

    // Without any pool every pool action is hidden.
    Pools()->Clear();
    for (TQuorEditControllerAction id = 106; id <= 120; ++id)
        EXPECT_FALSE(ActionOf(id)->isVisible()) << id;
}

TEST_F(TFTViewList, APoolActionGivesThePoolsFaderChannelsTheViewInOneStep)
{
    TAudio* audio = device->GetAudioSystem();
    auto* pool = dynamic_cast<TInputPool*>(Pools()->GetByIndex(0));
    ASSERT_NE(pool, nullptr);
    // Only one of the two channels is tied to the pool. The other one shows that the action leaves
    // channels outside the pool alone.
    TFaderCh* inPool = audio->InsertFaderCh(0);
    TFaderCh* outside = audio->InsertFaderCh(0);
    ASSERT_TRUE(inPool && outside);
    inPool->SetPropUInt32(QStringLiteral("Pool"), pool->GetID());
    ASSERT_NE(AddView(1), nullptr);
    // The view with ID 7 sits in row 1, so a stored 7 can only be the view's ID and not its row or
    // index.
    TTFTView* shown = AddView(7);
    ASSERT_NE(shown, nullptr);
    OpenViews();
    SelectRows({1});
    ASSERT_TRUE(Trigger(106));
    EXPECT_EQ(inPool->GetPropUInt32(QStringLiteral("DefaultView")), shown->GetItemIDProvider()->GetID());
    EXPECT_EQ(shown->GetItemIDProvider()->GetID(), 7u);
    EXPECT_EQ(outside->GetPropUInt32(QStringLiteral("DefaultView")), 0u);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Assign Default View to Pool Fader")) << qPrintable(UndoSteps());
}

TEST_F(TFTViewList, ScaleActionsNeedOneViewWhoseElementsAllFit)
{
    TTFTView* view = AddView(1);
    ASSERT_NE(view, nullptr);
    // The helper adds a view without going through the add actions, so the type is set here by
    // hand.
    view->SetPropUInt32(QStringLiteral("viewtype"), TVT_MASTER);
    // A transparent element (1 .. 250 cells each way) near the top: it can grow and shrink.
    ITFTControl* element = view->AddControl(TET_TRANSPARENT, {0, 8, 20, 16}, nullptr);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(AddView(2), nullptr);
    OpenViews();
    // With two views selected neither scale action is offered, even though the first view alone
    // could be scaled.
    SelectRows({0, 1});
    EXPECT_FALSE(Enabled(TEditControllerTFTViews::kActionScaleUp));
    EXPECT_FALSE(Enabled(TEditControllerTFTViews::kActionScaleDown));
    SelectRows({0});
    ASSERT_TRUE(Enabled(TEditControllerTFTViews::kActionScaleUp));
    ASSERT_TRUE(Trigger(TEditControllerTFTViews::kActionScaleUp));
    // 4:3 stretches the vertical layout by 5/4 and keeps the horizontal one.
    EXPECT_EQ(element->GetRect(2), (TTFTRect{0, 10, 20, 20}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Change View scale"));
}

TEST_F(TFTViewList, AViewWithAnElementThatCannotScaleRefusesTheFormat)
{
    TTFTView* view = AddView(1);
    ASSERT_NE(view, nullptr);
    view->SetPropUInt32(QStringLiteral("viewtype"), TVT_MASTER);
    // At the bottom edge of the 54 cells: 5/4 of its bottom leaves the view.
    ASSERT_NE(view->AddControl(TET_TRANSPARENT, {0, 40, 20, 50}, nullptr), nullptr);
    OpenViews();
    SelectRows({0});
    EXPECT_FALSE(Enabled(TEditControllerTFTViews::kActionScaleUp));
    EXPECT_FALSE(Trigger(TEditControllerTFTViews::kActionScaleUp));
}

TEST_F(TFTViewList, CellsShowThePositionTheNameAndAGroupOtherThanZero)
{
    ASSERT_NE(AddView(4, QStringLiteral("Start")), nullptr);
    TTFTView* grouped = AddView(9, QStringLiteral("Fader"));
    ASSERT_NE(grouped, nullptr);
    grouped->SetPropUInt8(QStringLiteral("GroupID"), 3);
    SetColumns({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Group"), QStringLiteral("More")});
    OpenViews();
    ASSERT_EQ(RowCount(), 2);
    // The first column counts rows from 1 and does not show the ID: views 4 and 9 appear as 1 and
    // 2. A group that was never set leaves its cell empty.
    EXPECT_EQ(Row(0, 4), (QStringList{"1", "Start", "", ""}));
    EXPECT_EQ(Row(1, 4), (QStringList{"2", "Fader", "3", ""}));
}

TEST_F(TFTViewList, ElementsAndButtonsKeysBelongToTheirView)
{
    TTFTView* view = AddView(1);
    ASSERT_NE(view, nullptr);
    view->SetPropUInt32(QStringLiteral("viewtype"), TVT_MASTER);
    ITFTControl* button = view->AddControl(TET_BUTTON, {0, 0, 10, 5}, nullptr);
    ASSERT_NE(button, nullptr);
    OpenViews();
    // The owner is the view that the object is expected to be traced back to; null means that the
    // object does not belong to the list.
    struct Case
    {
        const char* name;
        Bo_ns::IBlockObject* object;
        Bo_ns::IBlockObject* owner; // none: not the list's
    } const cases[] = {
        {"the view", view, view},
        {"its element", button->AsKRO()->AsBO(), view},
        {"its button's key", dynamic_cast<Bo_ns::IBlockObject*>(button->GetKey()), view},
        {"the device", device->AsKRO()->AsBO(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IsOwnElement replaces the pointer it is given, so it gets a copy and the table stays as
        // it is. For the button's key the view comes back, for the device null.
        Bo_ns::IBlockObject* object = c.object;
        EXPECT_EQ(controller->IsOwnElement(object), c.owner != nullptr);
        EXPECT_EQ(object, c.owner);
    }
}

TEST_F(TFTViewList, Screenshot)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    SetColumns({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Group")});
    OpenViews();
    // The empty list is grabbed first, as the picture that the filled one has to differ from.
    const QImage empty = view.grab().toImage();
    ASSERT_TRUE(Trigger(TEditControllerTFTViews::kActionAddMaster));
    ASSERT_TRUE(Trigger(TEditControllerTFTViews::kActionAddFader));
    ASSERT_TRUE(Trigger(TEditControllerTFTViews::kActionAddFader));
    ViewAt(0)->SetLabel(QStringLiteral("Master overview"));
    ViewAt(1)->SetLabel(QStringLiteral("Fader strip"));
    ViewAt(1)->SetPropUInt8(QStringLiteral("GroupID"), 2);
    // The labels and the group were written straight to the views, so the list is refreshed before
    // the picture is taken.
    controller->UpdateObjectsList();
    SelectRows({1});
    const QString path = SavePicture(QStringLiteral("tft_views.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_NE(QImage(path), empty);
}

} // namespace
