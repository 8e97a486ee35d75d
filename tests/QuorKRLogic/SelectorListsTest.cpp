// The selector, selector source list and source list item controllers on a device made on the
// seed database: their cells, limits and registered actions, the list limit's message, the page
// break rows, the picks of an item's sources, Insert before the selection as one step, and the
// item limit counted over all lists of the device.
#include "ControllerViewFixture.h"

#include "TEditControllerSelSourceItems.h"
#include "TEditControllerSelSrcList.h"
#include "TEditControllerSelector.h"
#include "TLinkCtrlNotify.h"

#include "Audio.h"
#include "AudioID.h"
#include "KRObjectVec.h"
#include "SelSource.h"
#include "SelSourceList.h"

#include "BOBaseVector.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Drives the controllers for selectors, selector source lists and the items of one source list
// against a network device made on the seed project, and checks their cells, actions, messages and
// undo steps. SetUp makes the device and names the columns; a test then fills the device's audio
// vectors, opens a controller on one of them and works it through the fixture's selection and
// action helpers. What the fixture records, such as shown and app.received, piles up between
// steps, so a test clears it before the action it wants to measure. The device has to exist before
// Audio() is used, because that goes straight through the pointer.
class SelectorLists : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Left"), QStringLiteral("Right")});
    }
    TAudio* Audio() { return dynamic_cast<TAudio*>(device->GetAudio()); }
    TKRObjectVec* Selectors() { return Audio()->GetVector(TAudio::Selectors); }
    TKRObjectVec* Lists() { return Audio()->GetVector(TAudio::SelSourceLists); }
    // Appends straight to the device's vectors instead of running a controller action. The loop
    // tests list on each pass, so when the new object is no TSelSourceList no items are added and
    // null is returned. MakeList(0) gives a valid empty list.
    TSelSourceList* MakeList(int items)
    {
        auto* list = dynamic_cast<TSelSourceList*>(Lists()->InsertNew(Bo_ns::BO_END_POS));
        for (int i = 0; list && i < items; ++i)
            list->GetSources()->InsertNew(Bo_ns::BO_END_POS);
        return list;
    }
    // Null when the object at that index is no TSelSource. The row counts from 0, as the
    // controller's rows do.
    TSelSource* ItemOf(TSelSourceList* list, int row)
    {
        return dynamic_cast<TSelSource*>(list->GetSources()->GetByIndex(quint32(row)));
    }
    // The controller works on the sources vector inside the list, not on the list object itself.
    TEditControllerSelSourceItems* OpenItems(TSelSourceList* list)
    {
        return Open<TEditControllerSelSourceItems>(list->GetSources());
    }

    TNetDevice* device = nullptr;
};

TEST_F(SelectorLists, SelectorsAreNumberedAndStopAtTheDeviceLimit)
{
    // With the limit at 2, two runs of Add fill the list: the explicit one below and one pass of
    // the while loop.
    SetConst(QStringLiteral("RESOURCE.MAX_ROTARY_SELECTORS"), 2);
    auto* selectors = Open<TEditControllerSelector>(Selectors());
    const uint32_t limit = selectors->GetLimit();
    ASSERT_EQ(limit, 2u);
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, 1), dynamic_cast<IKRObject*>(Selectors()->GetByIndex(0))->AsEditObject()->GetName());
    EXPECT_EQ(Cell(0, 2), QString());
    // The assertion inside the loop ends the test when an Add fails; without it a refused Add
    // would loop forever.
    while (Selectors()->Size() < limit)
        ASSERT_TRUE(Run(1));
    // The limit shuts off what would make the list grow, Add (1) and Paste (4), while 53 stays
    // available.
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    EXPECT_TRUE(Enabled(53));
    // Vectors are compared, so the order of registration counts too: 1, 7, 5, 3, 4, not ascending.
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{
                             {1, QStringLiteral("ECA_SRCADD"), QStringLiteral("Add..."), QString()},
                             {7, QStringLiteral("ECA_SRCDEL"), QStringLiteral("Remove"), QString()},
                             {5, QStringLiteral("ECA_SRCCUT"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X")},
                             {3, QStringLiteral("ECA_SRCCOPY"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C")},
                             {4, QStringLiteral("ECA_SRCPASTE"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V")}}));
}

TEST_F(SelectorLists, SourceListsCountTheirEntriesAndSayWhenNoMoreFit)
{
    MakeList(1);
    MakeList(3);
    MakeList(0);
    auto* lists = Open<TEditControllerSelSrcList>(Lists());
    // The counts 1, 3 and 0 cover both word forms: the singular goes with exactly one, and zero
    // takes the plural.
    EXPECT_EQ(Column(2), (QStringList{"1 Entry", "3 Entries", "0 Entries"}));
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3"}));

    // At the limit Add says so and adds nothing.
    const uint32_t limit = lists->GetLimit();
    ASSERT_GT(limit, 0u);
    while (Lists()->Size() < limit)
        ASSERT_NE(MakeList(0), nullptr);
    // The loop above wrote to the vector directly, not through the controller, so its rows are
    // brought up to date before Add is tried.
    lists->UpdateObjectsList();
    ASSERT_TRUE(controller->GetAction(1) || (controller->GetActionList() && controller->GetAction(1)));
    // The handler is called directly because action 1 is disabled at the limit, as checked below,
    // and the message comes from the handler.
    lists->OnAdd(nullptr);
    EXPECT_EQ(Lists()->Size(), limit);
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{TEditControllerSelSrcList::kMsgTooManyLists}));
    EXPECT_FALSE(Enabled(1));

    // Below it Add adds one, silently.
    shown.clear();
    SelectRows({0});
    ASSERT_TRUE(Run(7));
    lists->OnAdd(nullptr);
    // Remove took one list and Add brought one, so the size is back at the limit and not one above
    // it.
    EXPECT_EQ(Lists()->Size(), limit);
    EXPECT_TRUE(shown.empty());
    // The name is compared letter for letter, so its three Ms have to match what the controller
    // registers.
    EXPECT_EQ(Actions()[2], (TRegisteredAction{0, QStringLiteral("ECA_DUMMMY"), QStringLiteral("-"), QString()}));
}

TEST_F(SelectorLists, PageBreaksAreDoubleHeightRows)
{
    TSelSourceList* list = MakeList(3);
    ASSERT_NE(list, nullptr);
    ItemOf(list, 1)->SetPropUInt32(QStringLiteral("Pagebreak"), 1);
    ASSERT_TRUE(ItemOf(list, 1)->HasPagebreak());
    TEditControllerSelSourceItems* items = OpenItems(list);
    std::vector<int> heights;
    for (int row = 0; row < 3; ++row) {
        // Reset for each row, so a height that the controller did not write would show up as 0 and
        // not as the previous row's value.
        int height = 0;
        items->MeasureRowHeight(items->GetObject(nullptr, uint32_t(row)), height);
        heights.push_back(height);
    }
    // The break is on the middle item: its row doubles from 18 to 36, and the rows on both sides
    // keep 18.
    EXPECT_EQ(heights, (std::vector<int>{18, 36, 18}));
    EXPECT_EQ(items->GetCaption(), QString());
}

TEST_F(SelectorLists, ClicksAimTheAudioSourceWindowAtTheColumnsSource)
{
    TSelSourceList* list = MakeList(2);
    ASSERT_NE(list, nullptr);
    TEditControllerSelSourceItems* items = OpenItems(list);
    const struct
    {
        int column;
        // Column 3 is the one that aims at the right source; columns 1 and 2 both lead to the left
        // one.
        const char* property;
    } cases[] = {{1, "SourceLeft"}, {2, "SourceLeft"}, {3, "SourceRight"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        SelectRows({1});
        app.received.clear();
        QString dropProperty;
        // The parameter is read while the message is being delivered: w is just a pointer to the
        // drag object, and the test does not count on that object outliving the call.
        app.onReceived = [&](uint32_t msg, quintptr w, intptr_t) {
            if (msg == TEditControllerSelSourceItems::kMsgShowAudioSource)
                dropProperty = GetActionParamStr(reinterpret_cast<TQuorEditCtrlDragObject*>(w), QStringLiteral("DropProperty"));
        };
        items->OnObjectClick(1, c.column);
        // The handler holds a reference to dropProperty, which ends with this pass, so it is
        // removed before a later message could call it.
        app.onReceived = {};
        const auto got = app.Got(TEditControllerSelSourceItems::kMsgShowAudioSource);
        ASSERT_EQ(got.size(), 1u);
        // The message's l carries the source object itself, so identity is compared and not an ID
        // or a text.
        EXPECT_EQ(reinterpret_cast<Bo_ns::IQuorClass*>(got[0].l),
                  ItemOf(list, 1)->GetPropObject(QString::fromLatin1(c.property)));
        EXPECT_EQ(dropProperty, QString::fromLatin1(c.property));
    }
    // Without a selected item nothing is sent.
    controller->ClearSelection(true);
    app.received.clear();
    // Row 0 exists, yet nothing goes out: the selection decides, not the row handed in.
    items->OnObjectClick(0, 3);
    EXPECT_TRUE(app.Got(TEditControllerSelSourceItems::kMsgShowAudioSource).empty());
}

TEST_F(SelectorLists, InsertPutsANewItemBeforeTheSelectedOneAsOneStep)
{
    TSelSourceList* list = MakeList(3);
    ASSERT_NE(list, nullptr);
    // Kept to tell the items apart afterwards: the selected item must move from index 2 to 3 and
    // the new one take index 2.
    TSelSource* old = ItemOf(list, 2);
    OpenItems(list);
    SelectRows({2});
    app.received.clear();
    ASSERT_TRUE(Trigger(2));
    ASSERT_EQ(list->GetSources()->Size(), 4u);
    EXPECT_EQ(ItemOf(list, 3), old);
    TSelSource* added = ItemOf(list, 2);
    EXPECT_NE(added, old);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Insert Selector List Item")) << UndoSteps().toStdString();
    const auto got = app.Got(TEditControllerSelSourceItems::kMsgShowAudioSource);
    // The new item's left source is announced exactly once; received was cleared before the
    // action, so earlier messages do not count.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(reinterpret_cast<Bo_ns::IQuorClass*>(got[0].l), added->GetPropObject(QStringLiteral("SourceLeft")));

    // One undo takes the new item away again.
    Undo()->Undo();
    EXPECT_EQ(list->GetSources()->Size(), 3u);
}

TEST_F(SelectorLists, TheItemLimitCountsEveryListOfTheDevice)
{
    TSelSourceList* first = MakeList(1);
    TSelSourceList* second = MakeList(1);
    ASSERT_NE(second, nullptr);
    TEditControllerSelSourceItems* items = OpenItems(first);
    const uint32_t limit = items->GetLimit();
    // Each list already holds one item, so a limit of 2 or less would leave nothing to fill.
    ASSERT_GT(limit, 2u);
    // Fill the second list up to the device's limit.
    while (Audio()->CountSelectorSources() < limit)
        ASSERT_NE(second->GetSources()->InsertNew(Bo_ns::BO_END_POS), nullptr);
    SelectRows({0});
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    // The fixture keeps one controller: the second list's opens when the first is done with.
    for (TSelSourceList* shown : {first, second}) {
        SCOPED_TRACE(shown == first ? "first" : "second");
        TEditControllerSelSourceItems* list = shown == first ? items : OpenItems(second);
        SelectRows({0});
        // With a limit of 10, for instance, the first list would hold 1 item and the second 9, and
        // both report no free place, although the first is nearly empty.
        EXPECT_EQ(list->GetFreeCapacity(), 0u);
        EXPECT_FALSE(list->IsActionEnabled(1, nullptr));
        EXPECT_FALSE(list->IsActionEnabled(2, nullptr));
        EXPECT_FALSE(list->IsActionEnabled(4, nullptr));
        EXPECT_FALSE(list->IsActionEnabled(54, &drag));
        EXPECT_TRUE(list->IsActionEnabled(7, nullptr));
    }
    // One item less anywhere: room again.
    second->GetSources()->Delete(quint32(0));
    // The controller is open on the second list by now, so this asks the list that lost the item.
    EXPECT_TRUE(Enabled(1));
}

TEST_F(SelectorLists, TheItemListReleasesTheAudioSourceWindowAtItsEnd)
{
    TSelSourceList* list = MakeList(1);
    OpenItems(list);
    EXPECT_EQ(Actions()[3], (TRegisteredAction{0, QStringLiteral("ECA_SRCDUMMMY"), QStringLiteral("-"), QString()}));
    EXPECT_EQ(Actions()[1], (TRegisteredAction{2, QStringLiteral("ECA_SRCINSERT"), QStringLiteral("Insert"), QString()}));
    // Taken before the release and afterwards only compared, never called through.
    IQuorEditController* face = controller.get();
    const TLinkGone gone = ReleaseNoticingLinkGone();
    EXPECT_EQ(gone.Controller, face);
    EXPECT_EQ(gone.Side, 1);
}

TEST_F(SelectorLists, AnAudioSourceDroppedOnACellOrBelowTheListIsTaken)
{
    TSelSourceList* list = MakeList(2);
    ASSERT_NE(list, nullptr);
    TEditControllerSelSourceItems* items = OpenItems(list);
    // The device's ID goes into the top byte and 3 into the lower 24 bits: device 65 (0x41) would
    // give 0x41000003.
    TAudioID audio(active, (device->AsBO()->GetID() << 24) | 0x000003u);
    ASSERT_TRUE(ItemOf(list, 0)->GetSourceLeft().IsAccepted(audio)) << "a source of the item's own device";

    // On the right cell of row 1: its right source, as one property step.
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    drag.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&audio), false, nullptr);
    drag.AddTarget(items->GetObject(nullptr, 1), 1, nullptr);
    drag.SetHitIndex(1);
    drag.SetHitColumn(3);
    // OnDragOver has to come first: it marks the drag as accepted and stores the property to set,
    // and the same drag object is then handed to OnDragDrop.
    ASSERT_TRUE(items->OnDragOver(&drag));
    ASSERT_TRUE(drag.GetAccepted());
    EXPECT_EQ(GetActionParamStr(&drag, QStringLiteral("DropProperty")), QStringLiteral("SourceRight"));
    items->OnDragDrop(&drag);
    // Just the first four characters are compared, so the rest of the caption is left open.
    EXPECT_EQ(LastUndoCaption().left(4), QStringLiteral("Set ")) << UndoSteps().toStdString();
    EXPECT_EQ(ItemOf(list, 1)->GetSourceRight().GetValue(), audio.GetValue());
    EXPECT_NE(ItemOf(list, 0)->GetSourceRight().GetValue(), audio.GetValue());

    // Below the last item in the left column, with an item selected: a new item takes it.
    TQuorEditCtrlDragObject below(nullptr, nullptr);
    below.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&audio), false, nullptr);
    // An index of -1 means that no row was hit. Item 0 is selected but must not receive the
    // source: the list grows from 2 to 3 and the new last item holds it.
    below.SetHitIndex(-1);
    below.SetHitColumn(1);
    SelectRows({0});
    ASSERT_TRUE(items->OnDragOver(&below));
    ASSERT_TRUE(below.GetAccepted());
    items->OnDragDrop(&below);
    ASSERT_EQ(list->GetSources()->Size(), 3u);
    EXPECT_EQ(ItemOf(list, 2)->GetSourceLeft().GetValue(), audio.GetValue());

    // Two sources at once are not one source: refused.
    TQuorEditCtrlDragObject two(nullptr, nullptr);
    // The same source is added twice and a valid target is given, so the number of objects is what
    // gets the drag refused.
    two.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&audio), false, nullptr);
    two.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&audio), false, nullptr);
    two.AddTarget(items->GetObject(nullptr, 0), 0, nullptr);
    items->OnDragOver(&two);
    EXPECT_FALSE(two.GetAccepted());
}

} // namespace
