// The virtual keys list of a mixer of a seed project's device: the limit counted over every mixer,
// the sibling IDs in the first column and the IDs new keys take, the undo steps, the refusal
// without a free logic address, the clipboard contents Paste takes, the caption, and the rows
// refreshed after a keys list's edits.
#include "ControllerViewFixture.h"
#include "ScriptedAllocator.h"

#include "TCtrlKRProjectTree.h"
#include "TEditControllerKeys.h"
#include "TEditControllerVirtualKey.h"

#include "IKey.h"
#include "GlobalIDProvider.h"
#include "ITFTScheme.h"
#include "KRObjectVec.h"
#include "KeyCarrierCollector.h"
#include "NetDevice.h"
#include "TFTControl.h"
#include "ITFTView.h"
#include "VirtualKeysCarrier.h"
#include "VirtualMixer.h"

#include "IQuorPropertyManager.h"

#include <QStringList>

#include <memory>
#include <set>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The list with the test's allocator in place of the device's.
class TScriptedVirtualKeys : public TEditControllerVirtualKey
{
public:
    // The allocator is borrowed, not owned. It is a member of the test class, and TearDown resets
    // the controller well before that member goes.
    TScriptedVirtualKeys(TScriptedAllocator* allocator, IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
        : TEditControllerVirtualKey(container, init), m_allocator(allocator)
    {
    }

    // The rows refreshed: each refreshed row's object is updated first.
    void DoUpdateObject(Bo_ns::IQuorEditObject* object) override { updated.push_back(object); }
    // Holds the objects in call order with repeats kept, since the override above records and does
    // nothing else. Comparing the whole vector therefore also catches a row refreshed twice. Clear
    // it before each step that is to be judged alone.
    std::vector<Bo_ns::IQuorEditObject*> updated;

protected:
    // Being the list's source of IDs, the scripted allocator lets a test take the logic addresses
    // away with one flag, without having to use up a real device's supply.
    IAllocProvider* GetIDAllocator() override { return m_allocator; }

private:
    TScriptedAllocator* m_allocator;
};

// One device with two mixers whose keys lie in a single vector, so that a test can tell what a
// list counts for its own mixer from what it counts for the device. The tests open a list over one
// collector and drive it by action codes: 1 adds, 7 removes, 5 cuts, 3 copies and 4 pastes.
class VirtualKeysCtrlTest : public ControllerViewFixture<>
{
protected:
    // The base class is set up first because the device is added to the project it prepares. A
    // failed ASSERT here keeps the test body from running, but TearDown still runs, so it has to
    // cope with collectors that were never made.
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        first = AddVirtualMixer(device);
        second = AddVirtualMixer(device);
        ASSERT_TRUE(first && second);
        // One vector of carriers for the whole device; each mixer sees its own through its collector.
        carriers = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID, device, 30, u"VKeys", 0);
        // Both collectors get the same raw pointer to the vector and own nothing of it, so the
        // vector has to outlive them.
        firstKeys = std::make_unique<TKeyCarrierCollector>(first, carriers.get(), 0);
        secondKeys = std::make_unique<TKeyCarrierCollector>(second, carriers.get(), 0);
    }
    void TearDown() override
    {
        // The order matters: the list works on a collector, the clipboard may hold objects of the
        // list or the vector, and the collectors point into the vector. Each goes before what it
        // refers to, and the device under them all is left to the base class.
        controller.reset();
        clipboard.Clear();
        tftView = nullptr;
        firstKeys.reset();
        secondKeys.reset();
        carriers.reset();
        ControllerViewFixture::TearDown();
    }
    // Opens the list over one mixer's collector, with the ID in column 0 and the name in column 1,
    // which the Column and Cell checks rely on. The object made is a TScriptedVirtualKeys although
    // the base type is returned, so a test that needs the record of refreshed rows may cast it
    // back with static_cast.
    TEditControllerVirtualKey* OpenList(TKeyCarrierCollector* collector)
    {
        auto* list = Open<TScriptedVirtualKeys>(collector, &allocator);
        SetColumns({QStringLiteral("ID"), QStringLiteral("Name")});
        list->UpdateObjectsList();
        return list;
    }
    // Adds straight to the collector, past the list's Add action, so neither the list's limit nor
    // the scripted allocator has a say. A failed ASSERT leaves just this helper, not the calling
    // test, which then goes on with fewer carriers.
    void AddCarriers(TKeyCarrierCollector* collector, int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(collector->AddCarrier(), nullptr);
    }

    TNetDevice* device = nullptr;
    TVirtualMixer* first = nullptr;
    TVirtualMixer* second = nullptr;
    // Declared before the collectors on purpose: members are destroyed in reverse order, so even
    // without the resets in TearDown the collectors would go before the vector they point to.
    std::unique_ptr<TKRObjectVec> carriers;
    std::unique_ptr<TKeyCarrierCollector> firstKeys;
    std::unique_ptr<TKeyCarrierCollector> secondKeys;
    // Each test gets a new fixture object, so a flag cleared in one test does not carry over to
    // the next.
    TScriptedAllocator allocator;
    ITFTView* tftView = nullptr;
};

TEST_F(VirtualKeysCtrlTest, TheLimitCountsTheKeysOfEveryMixerOfTheDevice)
{
    // The limit is met exactly by both mixers together, 5 + 3 = 8, while neither reaches it alone.
    // A list that compared its own row count with the limit would still offer Add here, with 3
    // rows against 8.
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 8);
    AddCarriers(firstKeys.get(), 5);
    AddCarriers(secondKeys.get(), 3);
    TEditControllerVirtualKey* list = OpenList(secondKeys.get());
    EXPECT_EQ(list->GetLimit(), 8u);
    EXPECT_EQ(RowCount(), 3);
    EXPECT_FALSE(Enabled(1));
    // A disabled action is refused by Trigger itself, unlike an enabled one that runs and then
    // finds it cannot add.
    EXPECT_FALSE(Trigger(1));
    OpenList(firstKeys.get());
    EXPECT_EQ(RowCount(), 5);
    EXPECT_FALSE(Enabled(1));
    // One key fewer anywhere on the device gives room in the other mixer's list.
    SelectRows({0});
    // Removing row 0 leaves 4 + 3 = 7 keys against a limit of 8, so the second mixer gains room
    // although its own 3 keys are untouched.
    ASSERT_TRUE(Run(7));
    OpenList(secondKeys.get());
    EXPECT_TRUE(Enabled(1));
    // Without the limit known, nothing may be added.
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 0);
    // A limit of 0 has to read as no room at all, not as no limit.
    OpenList(secondKeys.get());
    EXPECT_FALSE(Enabled(1));
}

TEST_F(VirtualKeysCtrlTest, TheFirstColumnShowsTheSiblingIDAndNewKeysFillTheIDs)
{
    // The small limit lets the test reach the point where counting upwards no longer works: three
    // keys, a gap, and then two more.
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 4);
    OpenList(firstKeys.get());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Trigger(1));
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add VKey Virtual Key"));
    // Rows count from 0, so this picks the key with ID 2 and leaves a gap in the middle. The
    // remaining keys keep their IDs and are not renumbered.
    SelectRows({1});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Delete VKey Virtual Key"));
    EXPECT_EQ(Column(0), (QStringList{"1", "3"}));
    // One above the highest, then the lowest free one once the highest would pass the limit.
    ASSERT_TRUE(Trigger(1));
    EXPECT_EQ(Column(0), (QStringList{"1", "3", "4"}));
    // The highest ID is now 4, and 4 + 1 = 5 would pass the limit of 4, so the search turns to the
    // lowest free ID, the 2 removed above. The new row still comes last, as rows follow the order
    // of insertion and not the ID.
    ASSERT_TRUE(Trigger(1));
    EXPECT_EQ(Column(0), (QStringList{"1", "3", "4", "2"}));
    EXPECT_FALSE(Enabled(1));
    // The new keys belong to this list's mixer.
    for (quint32 i = 0; i < carriers->Size(); ++i)
        EXPECT_EQ(dynamic_cast<IVirtualMixerVirtualChild*>(carriers->GetKRObject(i))->GetMixerKey(),
                  quint8(first->GetID()));
    // Row 0 and vector index 0 are the same key here because the second mixer has none. With keys
    // of both mixers in the vector the two indexes could differ.
    EXPECT_EQ(Cell(0, 1), carriers->GetKRObject(0)->AsEditObject()->GetName());
}

TEST_F(VirtualKeysCtrlTest, AddWithoutAFreeLogicAddressShowsTheMessageAndAddsNothing)
{
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 8);
    OpenList(firstKeys.get());
    // Withdrawn after the list is open and with plenty of room under the limit, so Add stays
    // enabled and the refusal can come from nothing but the missing address.
    allocator.logic = false;
    // Taken before the attempt, to prove that a refused Add leaves no empty step in the undo list.
    const QString before = UndoSteps();
    // True means that the action was handled, not that a key was made. The failure is told by the
    // message and the unchanged vector.
    EXPECT_TRUE(Trigger(1));
    // This has to be an ASSERT, since the lines below read the first entry of the shown messages.
    ASSERT_EQ(ShownIds(), std::vector<uint32_t>{0x21020025u});
    EXPECT_EQ(shown[0].Text,
              QStringLiteral("This object cannot be inserted. There are no more logic addresses available."));
    EXPECT_EQ(shown[0].Letters, QStringLiteral("O"));
    EXPECT_EQ(carriers->Size(), 0u);
    EXPECT_EQ(UndoSteps(), before);
}

TEST_F(VirtualKeysCtrlTest, PasteTakesKeysCarriersAndTFTButtonsOnly)
{
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 8);
    active->GetGlobalIDProvider()->ReloadProviders();
    auto* scheme = device->GetTFTScheme();
    ASSERT_NE(scheme, nullptr);
    tftView = scheme->AddView();
    ASSERT_NE(tftView, nullptr);
    // Both controls are TTFTControl objects and differ in their type number. Paste must therefore
    // look at the type of the control, as the class alone would let the label through.
    auto* button = dynamic_cast<TTFTControl*>(tftView->AddControl(TET_BUTTON, {4, 20, 34, 34}, nullptr));
    auto* label = dynamic_cast<TTFTControl*>(tftView->AddControl(1, {4, 4, 44, 14}, nullptr));
    ASSERT_TRUE(button && label);
    // The carrier belongs to the other mixer than the list opened next, so accepting it also
    // covers a paste from one mixer to another. One key against a limit of 8 leaves room, and so
    // the clipboard alone decides the cases below.
    AddCarriers(secondKeys.get(), 1);
    TEditControllerVirtualKey* list = OpenList(firstKeys.get());
    struct TCase
    {
        const char* name;
        Bo_ns::IQuorEditObject* object;
        bool paste;
    };
    // The entry for the key tests for null first, so that a missing key fails at the ASSERT in the
    // loop under its case name instead of crashing while the table is built.
    const TCase cases[] = {
        {"TFT button", button->AsEditObject(), true},
        {"TFT label", label->AsEditObject(), false},
        {"virtual key carrier", carriers->GetKRObject(0)->AsEditObject(), true},
        {"key", secondKeys->GetKeyAt(0) ? secondKeys->GetKeyAt(0)->AsKRO()->AsEditObject() : nullptr, true},
        {"mixer", first->AsEditObject(), false},
    };
    for (const TCase& c : cases) {
        ASSERT_NE(c.object, nullptr) << c.name;
        // Without this an accepted object of an earlier case would still be there and could make a
        // refused one look accepted.
        clipboard.Clear();
        clipboard.Add(list, 3, c.object);
        // The direct question and the state of the action are checked side by side, because they
        // have to agree for the same clipboard contents.
        EXPECT_EQ(list->CanPaste(list), c.paste) << c.name;
        EXPECT_EQ(Enabled(4), c.paste) << c.name;
    }
    // At the limit, Paste is disabled whatever the clipboard holds.
    clipboard.Clear();
    // This carrier was accepted in the loop above. With one key on the device and a limit of 1,
    // the limit is the one thing that can disable Paste now, even though the open list itself has
    // no rows.
    clipboard.Add(list, 3, carriers->GetKRObject(0)->AsEditObject());
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 1);
    OpenList(firstKeys.get());
    EXPECT_FALSE(Enabled(4));
}

TEST_F(VirtualKeysCtrlTest, CaptionNamesTheDeviceAndTheMixerOrTheInvalidContext)
{
    TEditControllerVirtualKey* list = OpenList(secondKeys.get());
    // The form is the device's type name, its display name in quotes, a comma, and at the end the
    // mixer's name with the list's title. The two checks fix the start and the end and leave open
    // what stands between them.
    const QString caption = list->GetContextCaption();
    EXPECT_TRUE(caption.startsWith(device->AsKRO()->GetTypeName() + QStringLiteral(" \"") +
                                   device->AsKRO()->GetDisplayName() + QStringLiteral("\", ")))
        << qPrintable(caption);
    EXPECT_TRUE(caption.endsWith(second->AsEditObject()->GetName() + QStringLiteral(" Virtual Keys"))) << qPrintable(caption);
    // A mixer is a valid object but not a collector. The list must then drop its old collector
    // rather than keep it, which shows in the empty rows and the disabled actions.
    list->SetContext(first, true, nullptr);
    EXPECT_EQ(list->GetCollector(), nullptr);
    EXPECT_EQ(list->GetContextCaption(), QStringLiteral("Virtual Keys (context object invalid)"));
    EXPECT_EQ(RowCount(), 0);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
}

TEST_F(VirtualKeysCtrlTest, RegistersItsActionsWithASeparator)
{
    OpenList(firstKeys.get());
    // The comparison covers order as well as content, so moving an entry or the separator with
    // code 0 fails the test. These codes are the numbers the other tests pass to Trigger, Run and
    // Enabled.
    const std::vector<TRegisteredAction> expected{
        {1, "ECA_ADD", "Add", ""},     {7, "ECA_DEL", "Remove", ""},  {0, "ECA_DUMMMY", "-", ""},
        {5, "ECA_CUT", "Cut", "Ctrl+X"}, {3, "ECA_COPY", "Copy", "Ctrl+C"}, {4, "ECA_PASTE", "Paste", "Ctrl+V"},
    };
    EXPECT_EQ(Actions(), expected);
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120048u);
    // The ID the list reports must be the one the factory builds it from. Should the factory give
    // nothing or another kind of controller, the cast yields null, the pointer stays empty and the
    // check below fails without a crash.
    std::unique_ptr<TQuorEditControllerBase> made(
        dynamic_cast<TQuorEditControllerBase*>(factory.CreateController(nullptr, 0x01120048, nullptr)));
    EXPECT_NE(dynamic_cast<TEditControllerVirtualKey*>(made.get()), nullptr);
}

TEST_F(VirtualKeysCtrlTest, OnlyAKeysListsFunctionAndLabelEditsAreFollowed)
{
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 8);
    AddCarriers(firstKeys.get(), 2);
    auto* list = static_cast<TScriptedVirtualKeys*>(OpenList(firstKeys.get()));
    ASSERT_EQ(RowCount(), 2);
    // The second key is taken so that the refresh has to find the right row. With the first key, a
    // list that refreshed row 0 whatever was edited would pass too.
    IKey* key = firstKeys->GetKeyAt(1);
    ASSERT_NE(key, nullptr);
    TEditControllerKeys keys(&container, nullptr);
    // A second list of the kind under test, used as the master that must not be followed.
    TEditControllerVirtualKey otherKind(&container, nullptr);
    struct TCase
    {
        const char* name;
        TQuorEditControllerBase* master;
        TQuorEditControllerAction action;
        const char* property;
        bool asTarget;
        bool refreshed;
    };
    // The first and the last case differ in nothing but the master, so its kind has to decide. The
    // second and third differ in the property name, which must be the label for action 58 to
    // count.
    const TCase cases[] = {
        {"function dropped", &keys, 100, "", true, true},
        {"label changed", &keys, 58, "label", false, true},
        {"other property", &keys, 58, "FunctionID", false, false},
        {"another list", &otherKind, 100, "", true, false},
    };
    for (const TCase& c : cases) {
        TQuorEditCtrlDragObject params(nullptr, c.master);
        // A drop changes the object it lands on, so the key travels as the target. A property edit
        // names the edited key among the objects. The list has to look in the right place for each
        // action.
        if (c.asTarget)
            params.AddTarget(key->AsKRO()->AsEditObject(), 0, nullptr);
        else
            params.AddObject(key->AsKRO()->AsEditObject(), nullptr);
        // For an empty name the parameter is left out altogether, not passed as an empty string.
        if (*c.property)
            SetActionParam<QString>(&params, QStringLiteral("PropertyName"), QString::fromLatin1(c.property));
        list->updated.clear();
        list->NotifyActionState(c.master, c.master, c.action, eatActionDone, &params);
        // The expected vector holds row 1 exactly once, so a missing refresh, a wrong row and a
        // double refresh all fail.
        const std::vector<Bo_ns::IQuorEditObject*> row1{list->GetObject(nullptr, 1)};
        EXPECT_EQ(list->updated, c.refreshed ? row1 : std::vector<Bo_ns::IQuorEditObject*>{}) << c.name;
    }
    // Its own paste still holds the clipboard while it runs, so that removing cut originals
    // leaves what is being pasted.
    TQuorEditCtrlDragObject own(nullptr, list);
    // Enter marks the paste as running and Done ends it. The two notifications belong together:
    // without the second one the clipboard would go on reporting a running paste.
    list->NotifyActionState(list, list, 4, eatActionEnter, &own);
    EXPECT_TRUE(clipboard.IsPasteRunning());
    list->NotifyActionState(list, list, 4, eatActionDone, &own);
    EXPECT_FALSE(clipboard.IsPasteRunning());
}

} // namespace

namespace {

TEST_F(VirtualKeysCtrlTest, AnUnlinkedListTakesTheNavigatedCollectorAndNothingElse)
{
    AddCarriers(secondKeys.get(), 2);
    // The list starts on the first mixer, which has no keys, so the 2 rows expected after the
    // update can come only from the navigated collector.
    TEditControllerVirtualKey* list = OpenList(firstKeys.get());
    app.navigator.navigating = true;
    app.navigator.navigated = secondKeys.get();
    list->UpdateContext(nullptr);
    EXPECT_EQ(list->GetCollector(), static_cast<IKeyCarrierCollector*>(secondKeys.get()));
    EXPECT_EQ(RowCount(), 2);
    // A mixer is no collector: no context from it.
    app.navigator.navigated = first;
    Bo_ns::IBlockObject* context = nullptr;
    // Asked directly instead of through UpdateContext, so that both the refusal and the untouched
    // null output can be seen.
    EXPECT_FALSE(list->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, nullptr);
}

} // namespace

namespace {

// A key of a virtual key anywhere in the application stands for the list of its mixer: the one
// each mixer shows over the device's own virtual keys.
TEST_F(VirtualKeysCtrlTest, AnUnlinkedListTakesTheMixerOfANavigatedVirtualKey)
{
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 8);
    // These are the mixers' own collectors over the device's own list, not the fixture's pair over
    // its separate vector. The ASSERT on the carriers below confirms it, and the test depends on
    // it because the mixers' collectors are what the list is expected to take.
    TKeyCarrierCollector* mainKeys = first->GetKeyCarrierCollector();
    TKeyCarrierCollector* subKeys = second->GetKeyCarrierCollector();
    ASSERT_TRUE(mainKeys && subKeys);
    ASSERT_EQ(mainKeys->GetCarriers(), device->GetVirtualKeyCarrierList());
    // The second mixer's keys go in first, so they take places 0 and 1 of the device's list and
    // the first mixer's key takes place 2. Places in the device's list and in a mixer's list thus
    // differ, and place 0 is a carrier of the second mixer, used further down.
    AddCarriers(subKeys, 2);
    AddCarriers(mainKeys, 1);
    const auto keyOf = [](TKeyCarrierCollector* collector, qint32 index) -> Bo_ns::IBlockObject* {
        IKey* key = collector->GetKeyAt(index);
        return key ? key->AsKRO()->AsBO() : nullptr;
    };
    ASSERT_TRUE(keyOf(subKeys, 1) && keyOf(mainKeys, 0));

    // Opened on the first mixer while the first case navigates to the second, so each case has to
    // change the context. In the opposite order the first case would pass even if nothing
    // happened.
    TEditControllerVirtualKey* list = OpenList(mainKeys);
    app.navigator.navigating = true;
    const struct
    {
        const char* name;
        Bo_ns::IBlockObject* navigated;
        TKeyCarrierCollector* collector;
        TVirtualMixer* mixer;
        int rows;
    } cases[] = {
        {"a key of the second mixer", keyOf(subKeys, 1), subKeys, second, 2},
        {"a key of the first mixer", keyOf(mainKeys, 0), mainKeys, first, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.navigator.navigated = c.navigated;
        list->UpdateContext(nullptr);
        EXPECT_EQ(list->GetCollector(), static_cast<IKeyCarrierCollector*>(c.collector));
        EXPECT_EQ(RowCount(), c.rows);
        EXPECT_TRUE(list->GetContextCaption().endsWith(c.mixer->AsEditObject()->GetName() +
                                                       QStringLiteral(" Virtual Keys")));
    }

    // A key whose carrier names no mixer of the device, or a key of another carrier, gives none.
    auto* orphan = dynamic_cast<TVirtualKeysCarrier*>(subKeys->GetCarriers()->GetKRObject(0));
    ASSERT_NE(orphan, nullptr);
    IKey* orphanKey = orphan->GetKey(1);
    ASSERT_NE(orphanKey, nullptr);
    // The carrier stays in the device's list and just its mixer key changes, so being in that list
    // is not enough to find a mixer.
    orphan->SetMixerKey(7);
    // This carrier has the device as its parent but was never put into the device's list of
    // virtual keys, so its key must not lead to any mixer either.
    TKeyCarrier plain(device);
    auto* plainKey = dynamic_cast<IKey*>(plain.GetKeys()->InsertNewKRObject(Bo_ns::BO_END_POS));
    ASSERT_NE(plainKey, nullptr);
    for (Bo_ns::IBlockObject* navigated : {orphanKey->AsKRO()->AsBO(), plainKey->AsKRO()->AsBO()}) {
        app.navigator.navigated = navigated;
        Bo_ns::IBlockObject* context = nullptr;
        EXPECT_FALSE(list->GetDefaultContext(context, nullptr));
        EXPECT_EQ(context, nullptr);
    }
}

} // namespace

namespace {

// The project tree with its choice of the node that stands for an object in the open.
class TProjectNodes : public TCtrlKRProjectTree
{
public:
    // Both arguments of the base are null, as the test shows no tree and just asks which object
    // stands for another.
    TProjectNodes() : TCtrlKRProjectTree(nullptr, nullptr) {}
    using TCtrlKRProjectTree::GetNodeObject;
};

// A virtual key belongs to no unit: the tree shows it, and the key it carries, with its mixer.
TEST_F(VirtualKeysCtrlTest, TheProjectTreeShowsAVirtualKeyAndItsKeyWithTheMixerTheyBelongTo)
{
    SetConst(QStringLiteral("MAX_VIRTUAL_KEYS"), 8);
    AddCarriers(firstKeys.get(), 1);
    AddCarriers(secondKeys.get(), 1);
    IKey* firstKey = firstKeys->GetKeyAt(0);
    IKey* secondKey = secondKeys->GetKeyAt(0);
    ASSERT_TRUE(firstKey && secondKey);
    // The carrier is reached through its key, so the first two cases are known to concern the same
    // virtual key at two levels.
    IKRObject* secondCarrier = secondKey->GetKeyCarrier()->AsKRO();
    ASSERT_NE(secondCarrier, nullptr);
    TProjectNodes tree;
    const struct
    {
        const char* name;
        Bo_ns::IBlockObject* object;
        TVirtualMixer* mixer;
    } cases[] = {
        {"the carrier of the second mixer", secondCarrier->AsBO(), second},
        {"its key", secondKey->AsKRO()->AsBO(), second},
        {"a key of the first mixer", firstKey->AsKRO()->AsBO(), first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Carrier and key must both lead to the mixer itself. Having a case for each mixer rules
        // out a tree that simply answers with the first or the last one.
        EXPECT_EQ(tree.GetNodeObject(c.object), c.mixer->AsKRO()->AsBO());
    }
    // A carrier of no mixer stands for itself.
    ASSERT_TRUE(dynamic_cast<IVirtualMixerVirtualChild*>(secondCarrier)->SetMixerKey(255));
    // Without a mixer the answer is the object passed in and not null, so a caller still gets
    // something to show.
    EXPECT_EQ(tree.GetNodeObject(secondCarrier->AsBO()), secondCarrier->AsBO());
}

} // namespace
