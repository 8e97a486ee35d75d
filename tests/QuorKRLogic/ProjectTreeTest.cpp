// The project tree over a project made on the seed database: its cells and images with the
// devices' reported states and the refresh timer, the special nodes' names, the navigation with
// its window messages, the links to controllers announced to it and its reactions to theirs.
#include "SeedKRProjectTest.h"
#include "TFTControlDouble.h"
#include "TFTViewDouble.h"
#include "ITFTScheme.h"

#include "TCtrlKRProjectTree.h"

#include "ControlTypes.h"
#include "IVisualizer.h"
#include "TQuorEditCtrlDragObject.h"
#include "TTABVisualizer.h"
#include "VisualizerFactory.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ScriptLUA.h"
#include "TalkbackSystem.h"
#include "SeedDatabaseFixture.h"

#include "IKey.h"
#include "IOUnit.h"
#include "KRObject.h"
#include "KRProjectManager.h"
#include "NetDevice.h"

#include "MsgTarget.h"
#include "UID.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace krtest;
using namespace Krd_ns;

namespace {

// The state lookup's answer for a device without a configuration. It differs from 0, which means
// that nothing is known and adds no text to the row.
constexpr uint32_t kNoConfig = 0xFFFFFFFF;

// A face the tree gives no name of its own.
class IPlainFace
{
protected:
    // Protected and not virtual: an object cannot be deleted through this face, just through its
    // own class.
    ~IPlainFace() = default;
};

// Joins a bare KR object to one face, so that the face's type is all that tells the node from any
// other.
template <class Face> class TSpecialNode : public TKRObject, public Face
{
public:
    TSpecialNode() : TKRObject(nullptr, 0, false, 0) {}
};

// A TFT scheme that is nothing more.
class TSchemeNode : public TKRObject, public ITFTScheme
{
public:
    TSchemeNode() : TKRObject(nullptr, 0, false, 0) {}
    IKRObject* AsKRO() override { return this; }
    // The tests ask this node for nothing but its name, so the scheme's methods give empty
    // answers.
    TKRObjectVec* GetViews() override { return nullptr; }
    ITFTView* AddView() override { return nullptr; }
    void DeleteView(quint32) override {}
    quint32 CountViewsOfType(quint32) override { return 0; }
    IKRObject* GetWeekdays() override { return nullptr; }
    bool ImportViews(ITFTScheme*, ITFTImportExportControl*) override { return true; }
};

// Keeps the rows the controller asked to refresh.
class TRowsVisualizer : public IVisualizer
{
public:
    explicit TRowsVisualizer(QObject* control) : m_control(control) {}
    void UpdateView(TQuorEditControllerBase*) override {}
    // Each call that names rows adds one set, so the size of refreshed counts calls, not rows. A
    // call with null names no rows and is not kept.
    void UpdateObjects(const TQuorECIndexSet* indices) override
    {
        if (indices)
            refreshed.push_back(*indices);
    }
    void BeginUpdateView(TQuorEditControllerBase*) override {}
    void EndUpdateView(TQuorEditControllerBase*) override {}
    void SetViewState(uint32_t) override {}
    uint32_t GetViewState() override { return 0; }
    void ReleaseController() override {}
    void RefreshImages() override {}
    QObject* GetControl() override { return m_control; }
    void ScrollToObject(uint32_t) override {}
    uint32_t GetItemCount() override { return 0; }
    uint32_t QueryReserved() override { return 0; }
    std::vector<TQuorECIndexSet> refreshed;

private:
    QObject* m_control;
};

// A controller of a given kind, announced to the tree.
class TAnnounced : public TEditControllerKRBOBase
{
public:
    // Bit 7 is set or cleared explicitly, so the result does not depend on what the base class
    // supports by default. The tree can tell a controller that removes things from one that does
    // not by this bit.
    TAnnounced(uint32_t kind, bool removes) : TEditControllerKRBOBase(nullptr, nullptr), m_kind(kind)
    {
        if (removes)
            FSupportedActions.set(7);
        else
            FSupportedActions.reset(7);
    }
    uint32_t GetControllerTypeID() override { return m_kind; }

private:
    uint32_t m_kind;
};

class ProjectTreeTest : public krlogictest::SeedKRProjectTest
{
protected:
    void SetUp() override
    {
        SeedKRProjectTest::SetUp();
        SetVisualizerFactory([this](TQuorEditControllerBase*, QObject* control) -> IVisualizer* {
            // Other controls get no visualizer, so rows stays the one that belongs to this view.
            if (control != &view)
                return nullptr;
            rows = new TRowsVisualizer(control);
            return rows;
        });
        // Both devices exist before the tree gets its context, so the tree lists them from the
        // start.
        first = AddNet(QStringLiteral("Studio A"));
        second = AddNet(QStringLiteral("Studio B"));
        TQuorEditCtrlBaseInit init;
        init.Control = &view;
        tree = std::make_unique<TCtrlKRProjectTree>(nullptr, &init);
        // The lookup stands in for the devices' reports: it notes each question in asked and
        // answers from reported. A device without an entry there gives 0, which is read as nothing
        // known. It is set before Initialize and SetContext, so the first texts already go through
        // it.
        tree->SetDeviceStateLookup([this](uint32_t project, uint8_t device) {
            asked.push_back({project, device});
            auto it = reported.find(device);
            return it == reported.end() ? 0u : it->second;
        });
        tree->Initialize();
        tree->SetEditMode(cmEdit);
        tree->SetContext(active->AsKRO()->AsBO(), true, nullptr);
    }
    void TearDown() override
    {
        tree.reset();
        // The factory lambda holds a pointer to this fixture, so it must not stay installed after
        // the fixture is gone.
        SetVisualizerFactory({});
        SeedKRProjectTest::TearDown();
    }
    IBaseDevice* AddNet(const QString& label)
    {
        IBaseDevice* device = manager->AddDevice(7, nullptr);
        // ASSERT_NE returns without a value and does not compile in a function with a result. The
        // failure is recorded here, and the caller gets null.
        EXPECT_NE(device, nullptr);
        if (device) {
            // The project manager leaves a new device's ID to the device list; give each its own.
            device->AsKRO()->AsBO()->SetID(64 + active->GetAllDevices()->Size(), 1);
            device->AsKRO()->GetLabelValue()->SetText(label);
            // Both labels have eight characters, so both devices are given 0x5E1000 + 8 =
            // 0x5E1008. The tests therefore tell the devices apart by ID and not by this stamp.
            device->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("LastChange"), 0x5E1000 + label.size());
        }
        return device;
    }
    // The lookup takes the device ID as eight bits, so the ID is cut to the same width to match
    // the keys of reported.
    static uint8_t IdOf(IBaseDevice* device) { return uint8_t(device->AsKRO()->AsBO()->GetID()); }
    // Returns the tree's entry for the object, or null if it has none. The entry's flat row index
    // goes out through flat, the form in which the visualizer is told which rows to refresh.
    Bo_ns::IQuorEditObject* Entry(Bo_ns::IBlockObject* object, int32_t* flat = nullptr)
    {
        int32_t index = -1;
        Bo_ns::IQuorEditObject* entry = tree->FindObject(object, index, nullptr);
        if (flat)
            *flat = index;
        return entry;
    }
    // The domain object behind the first selected entry, or null when nothing is selected, so
    // tests can compare it with a device directly.
    Bo_ns::IBlockObject* SelectedBlock()
    {
        Bo_ns::TListObject* entry = tree->GetFirstSelectedEntry();
        return entry ? tree->GetBlockObject(entry) : nullptr;
    }
    bool Select(Bo_ns::IBlockObject* object)
    {
        // Held over the lookup and the selection, and released when the function returns.
        TECGUILockScope lock(tree.get());
        Bo_ns::IQuorEditObject* entry = Entry(object);
        return entry && tree->Select(entry, true);
    }
    // Goes through the tree's message handle, so a test takes the same way as a window message.
    // Pointers travel as integers in w and l.
    intptr_t Send(uint32_t msg, quintptr w, intptr_t l) { return tree->GetHandle()->send(msg, w, l); }

    QObject view;
    // Set by the factory when the tree's visualizer is made, and null until then; tests check it
    // before use.
    TRowsVisualizer* rows = nullptr;
    IBaseDevice* first = nullptr;
    IBaseDevice* second = nullptr;
    // The configuration stamp each device reports, by its eight-bit ID. Tests change it between
    // reads of a row.
    std::map<uint8_t, uint32_t> reported;
    // The lookup's questions in order, as project code and device ID.
    std::vector<std::pair<uint32_t, uint8_t>> asked;
    std::unique_ptr<TCtrlKRProjectTree> tree;
};

TEST_F(ProjectTreeTest, TheProjectIsTheOneTopEntryWithItsSectionsAndDevicesBelow)
{
    // Counts the direct children of the root entry: the project is the one there, and everything
    // else hangs below it.
    ASSERT_EQ(tree->GetObjectCount(tree->GetRootEntry(), false, false), 1u);
    Bo_ns::IQuorEditObject* root = tree->GetObject(nullptr, 0);
    EXPECT_EQ(tree->GetCellText(root, 0), active->AsKRO()->GetDisplayName());
    // The sections and devices as the project's tree gives them, the devices directly below it.
    EXPECT_NE(Entry(first->AsKRO()->AsBO()), nullptr);
    EXPECT_NE(Entry(second->AsKRO()->AsBO()), nullptr);
    EXPECT_EQ(tree->GetParentObject(Entry(first->AsKRO()->AsBO())), root);
    EXPECT_EQ(tree->GetActionName(106), "Navigate Project by BO-context");
    EXPECT_TRUE(tree->IsActionEnabled(106, nullptr));
    EXPECT_EQ(tree->GetControllerTypeID(), 0x01120065u);
}

TEST_F(ProjectTreeTest, ADeviceRowShowsTheStateItsConfigurationReports)
{
    const uint32_t lastChange = first->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("LastChange"));
    // With a LastChange of 0x5E1008, the same value reported gives Online and 0x5E1009 gives
    // Modified. 0 adds nothing. 0xFFFFFFFF gives No config and is the one case with an image,
    // index 0; -1 stands for no image.
    struct Case
    {
        const char* name;
        uint32_t reported;
        const char* suffix;
        int image;
    } const cases[] = {
        {"no configuration", kNoConfig, ", No config", 0},
        {"nothing known", 0, "", -1},
        {"the configuration it has", lastChange, ", Online", -1},
        {"another configuration", lastChange + 1, ", Modified", -1},
    };
    Bo_ns::IQuorEditObject* row = Entry(first->AsKRO()->AsBO());
    ASSERT_NE(row, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported[IdOf(first)] = c.reported;
        // Emptied for each case, so that front() below is a question from this pass and not from
        // an earlier one.
        asked.clear();
        EXPECT_EQ(tree->GetCellText(row, 0), first->AsKRO()->GetDisplayName() + QLatin1String(c.suffix));
        EXPECT_EQ(tree->GetImageIndex(row, 0), c.image);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), std::make_pair(active->GetProjectIDCode(), IdOf(first)));
    }
    // The project's own row: never a state or an image.
    Bo_ns::IQuorEditObject* root = tree->GetObject(nullptr, 0);
    asked.clear();
    EXPECT_EQ(tree->GetImageIndex(root, 0), -1);
    EXPECT_EQ(tree->GetCellText(root, 0), active->AsKRO()->GetDisplayName());
    // The project's texts and images must be made without asking for any device's state.
    EXPECT_TRUE(asked.empty());
}

TEST_F(ProjectTreeTest, EveryThreeSecondsTheDeviceRowsAreReadAgain)
{
    QTimer* timer = tree->GetRefreshTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_TRUE(timer->isActive());
    Bo_ns::IQuorEditObject* row = Entry(first->AsKRO()->AsBO());
    const uint32_t lastChange = first->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("LastChange"));
    reported[IdOf(first)] = lastChange;
    EXPECT_TRUE(tree->GetCellText(row, 0).endsWith(", Online"));
    // A local edit changes the device's stamp: the next tick refreshes both device rows.
    first->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("LastChange"), lastChange + 5);
    ASSERT_NE(rows, nullptr);
    rows->refreshed.clear();
    // Emits the timer's signal at once, so the test need not wait three seconds or run an event
    // loop.
    QMetaObject::invokeMethod(timer, "timeout");
    int32_t firstRow = -1, secondRow = -1;
    Entry(first->AsKRO()->AsBO(), &firstRow);
    Entry(second->AsKRO()->AsBO(), &secondRow);
    // Both device rows must come in one call: two calls with one row each would fail here.
    ASSERT_EQ(rows->refreshed.size(), 1u);
    EXPECT_EQ(rows->refreshed[0], (TQuorECIndexSet{uint32_t(firstRow), uint32_t(secondRow)}));
    // The report still holds the old stamp while the device now has lastChange + 5, so the same
    // row turns from Online to Modified.
    EXPECT_TRUE(tree->GetCellText(row, 0).endsWith(", Modified"));
    // Without a project the timer stops.
    tree->SetContext(nullptr, true, nullptr);
    // The timer object itself stays with the tree and is just stopped, so the pointer taken above
    // can still be asked.
    EXPECT_FALSE(timer->isActive());
}

TEST_F(ProjectTreeTest, TheSpecialNodesAreNamedByTheirTypes)
{
    // These nodes are made on the stack and not put into the project: GetCellText has to name them
    // from the object it is given, without finding them in the tree.
    TTalkbackSystem talkback(nullptr);
    TSchemeNode scheme;
    TScriptLUA script(nullptr);
    TSpecialNode<IPlainFace> other;
    struct Case
    {
        const char* name;
        Bo_ns::IQuorEditObject* object;
        const char* text;
    } const cases[] = {
        // The real system is a section of the tree: it shows its own display name.
        {"talkback", &talkback, "Talkback System"},
        {"TFT scheme", &scheme, "TFT Views"},
        {"Lua script", &script, "Quor Script"},
        {"anything else", &other, ""},
        {"none", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unknown type and a null object both give empty text, so neither may end in a call
        // through a failed cast.
        EXPECT_EQ(tree->GetCellText(c.object, 0), QLatin1String(c.text));
    }
}

TEST_F(ProjectTreeTest, TheElementNameIsTheSelectedObjectsAndEscapeKeepsTheSelection)
{
    ASSERT_TRUE(Select(second->AsKRO()->AsBO()));
    EXPECT_EQ(tree->GetElementName(), second->AsKRO()->AsEditObject()->GetName());
    EXPECT_FALSE(tree->IsActionEnabled(51, nullptr));
    TTABVisualizer keys(tree.get(), nullptr);
    // The key goes through a keyboard handler bound to the tree. With action 51 disabled, Escape
    // must leave the selected device as it is.
    keys.HandleKeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(SelectedBlock(), second->AsKRO()->AsBO());
    {
        // The inner block ends the lock before the element name is read.
        TECGUILockScope lock(tree.get());
        tree->ClearSelection(true);
    }
    // Without a selection there is no object to take a name from, so a fixed text is given.
    EXPECT_EQ(tree->GetElementName(), "Project DataObject");
}

TEST_F(ProjectTreeTest, NavigatingToAKeyShowsTheNodeThatStandsForItOnce)
{
    // The unit is added through the concrete device class, so the interface pointer is cast to it
    // first.
    auto* device = dynamic_cast<TNetDevice*>(first);
    ASSERT_NE(device, nullptr);
    TIOUnit* unit = device->AddUnit(50);
    ASSERT_NE(unit, nullptr);
    // A key of the unit's own (the unit belongs to no mixer).
    Bo_ns::IBlockObject* keyObject = unit->GetKeys()->InsertNew(BO_END_POS);
    ASSERT_NE(dynamic_cast<IKey*>(keyObject), nullptr);
    // The unit and its key were added to the device directly and not by an action of the tree, so
    // the tree's list is brought up to date before navigating.
    tree->UpdateObjectsList();
    // Starts from the other device, so that the selection visibly has to move.
    ASSERT_TRUE(Select(second->AsKRO()->AsBO()));

    // The IO unit stands for its keys; the tree lists the units of a device below the device.
    EXPECT_EQ(Send(TCtrlKRProjectTree::kMsgNavigate, quintptr(keyObject), 0), 1);
    EXPECT_EQ(SelectedBlock(), first->AsKRO()->AsBO());
    // The last argument chooses the answer: false gives the object asked for, here the key, and
    // true the node that stands for it, here the device.
    EXPECT_EQ(tree->GetNavigatedObject(106, false, false), keyObject);
    EXPECT_EQ(tree->GetNavigatedObject(106, false, true), first->AsKRO()->AsBO());
    // Outside a navigation, and for another category, the tree tells nothing.
    EXPECT_EQ(tree->GetNavigatedObject(106, true, false), nullptr);
    EXPECT_EQ(tree->GetNavigatedObject(105, false, false), nullptr);

    // A second time the same object selects nothing and tells so.
    EXPECT_FALSE(tree->NavigateTo(keyObject));
    EXPECT_EQ(SelectedBlock(), first->AsKRO()->AsBO());
    EXPECT_EQ(tree->GetNavigatedObject(106, false, false), keyObject);
    // Once the user selected elsewhere, the key is shown again.
    ASSERT_TRUE(Select(second->AsKRO()->AsBO()));
    // The memory of the last object alone must not stop the call: the selection has left its node,
    // so the same key is navigated to again.
    EXPECT_TRUE(tree->NavigateTo(keyObject));
    EXPECT_EQ(SelectedBlock(), first->AsKRO()->AsBO());
}

// A TFT view that is nothing more.
class TFakeTFTView : public TKRObject, public TTFTViewDouble
{
public:
    // The parent and ID place the view below a device, which is what the tree climbs when it looks
    // for a node; the double supplies the rest of the interface.
    TFakeTFTView(Bo_ns::IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0) {}
    IKRObject* AsKRO() override { return this; }
};

// A TFT control whose view is held elsewhere than the control itself.
class TFakeTFTControl : public TKRObject, public TTFTControlDouble
{
public:
    // The two arguments go to different bases: parent is the control's place in the object tree,
    // view is what it names as its view. A test can so put them below different devices.
    TFakeTFTControl(Bo_ns::IBlockObject* parent, Bo_ns::IBlockObject* view)
        : TKRObject(parent, 77, false, 0), TTFTControlDouble(view, 1)
    {
    }
    IKRObject* AsKRO() override { return this; }
};

TEST_F(ProjectTreeTest, NavigatingToATFTControlShowsTheNodeOfItsView)
{
    // The view lies below the first device, the control itself below the second: the node shown
    // is the view's.
    TFakeTFTView view(first->AsKRO()->AsBO(), 76);
    TFakeTFTControl control(second->AsKRO()->AsBO(), &view);
    tree->UpdateObjectsList();
    ASSERT_TRUE(Select(second->AsKRO()->AsBO()));
    // Climbing from the control's own parent would end at the second device, which is selected
    // already. Going by its view ends at the first.
    EXPECT_TRUE(tree->NavigateTo(&control));
    EXPECT_EQ(SelectedBlock(), first->AsKRO()->AsBO());
    EXPECT_EQ(tree->GetNavigatedObject(106, false, true), first->AsKRO()->AsBO());
    // The object remembered is the control itself, not its view. The cast picks the base whose
    // pointer the tree hands back.
    EXPECT_EQ(tree->GetNavigatedObject(106, false, false), static_cast<Bo_ns::IBlockObject*>(&control));
}

TEST_F(ProjectTreeTest, AskingForTheNavigatedObjectBeforeAnyNavigationGivesTwoNulls)
{
    TCtrlKRProjectTree fresh(nullptr, nullptr);
    // A value that is not null, so a handler that wrote nothing would be noticed. It is never
    // dereferenced.
    auto* object = reinterpret_cast<Bo_ns::IBlockObject*>(quintptr(1));
    auto* node = object;
    // The message carries the addresses of two pointers: the navigated object is written through
    // the first and its node through the second. Both are overwritten with null and the message
    // still counts as handled, with a result of 1.
    EXPECT_EQ(fresh.GetHandle()->send(TCtrlKRProjectTree::kMsgGetNavigated, quintptr(&object), intptr_t(&node)), 1);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(node, nullptr);
}

TEST_F(ProjectTreeTest, ASelectionAskedForWhileAsleepIsMadeAfterWakingUp)
{
    ASSERT_TRUE(Select(first->AsKRO()->AsBO()));
    Bo_ns::TUID uid;
    ASSERT_TRUE(second->AsKRO()->AsBO()->GetUID(uid));
    tree->Hibernate();
    ASSERT_EQ(tree->GetEditMode(), cmSleep);
    // The tree is asleep, so true means that the path was kept for later; the next line checks
    // that the selection has not moved yet.
    EXPECT_TRUE(tree->SelectByUID(uid));
    EXPECT_NE(SelectedBlock(), second->AsKRO()->AsBO());
    tree->WakeUp(tree.get());
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    // Waking up must apply the path kept during sleep and not go back to the first device, which
    // was selected before.
    EXPECT_EQ(SelectedBlock(), second->AsKRO()->AsBO());
}

TEST_F(ProjectTreeTest, AnnouncedControllersAreFollowedForTheActionsOfTheirKind)
{
    // Four kinds have their own set of followed actions, whatever they support: the wizard pages
    // get 7 and 8 although they do not remove. Any other kind in the table is followed for 7 if it
    // supports that action, and otherwise not at all.
    struct Case
    {
        const char* name;
        uint32_t kind;
        bool removes;
        TQuorECActionSet actions; // empty: no link
    } const cases[] = {
        {"device properties", 0x01120056, true, {7, 8, 58}},
        {"wizard", 0x01120078, true, {7, 8}},
        {"wizard pages", 0x01120069, false, {7, 8}},
        {"virtual mixers", 0x01120020, true, {1, 7, 8}},
        {"another that removes", 0x01120027, true, {7}},
        {"another that does not", 0x01120072, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAnnounced announced(c.kind, c.removes);
        // The cast to the base comes before the conversion to an integer, because the receiver can
        // turn the number back just into the pointer type it expects. With several bases the
        // address of the whole object may differ.
        EXPECT_EQ(Send(0x400 + 202, quintptr(static_cast<TQuorEditControllerBase*>(&announced)), 0), 1);
        const TECUpdateInfo* link = tree->GetMasterLink(&announced);
        if (c.actions.empty()) {
            // The announcement itself was still answered with 1, so the missing link is the only
            // sign that the controller is not followed.
            EXPECT_EQ(link, nullptr);
            continue;
        }
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Actions, c.actions);
        EXPECT_EQ(tree->GetMasterLinkFlags(&announced, 0), 0x140u);
        // The announced controller dies at the end of this pass, so its link is taken off first
        // and the tree keeps no pointer to it.
        tree->SetMasterLink(&announced, false, 0, {});
    }
}

TEST_F(ProjectTreeTest, RemovingAMixerPutsTheTreeToSleepWhileOtherRemovalsOnlyForgetTheNavigation)
{
    ASSERT_TRUE(Select(second->AsKRO()->AsBO()));
    // A plain selection by the user also counts as navigation, so there is something to forget and
    // restore below.
    ASSERT_EQ(tree->GetNavigatedObject(106, false, false), second->AsKRO()->AsBO());
    TAnnounced mixers(0x01120020, true);
    // The begin notice comes before the mixer is removed. The tree sleeps from here until the done
    // notice, so it does not work on objects that are going away.
    tree->DoOnNotifyActionState(&mixers, &mixers, 7, eatActionBegin, nullptr);
    EXPECT_EQ(tree->GetEditMode(), cmSleep);
    tree->DoOnNotifyActionState(&mixers, &mixers, 7, eatActionDone, nullptr);
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    // Sleeping must not cost the user the selection: the same device is selected after the tree
    // wakes up.
    EXPECT_EQ(SelectedBlock(), second->AsKRO()->AsBO());

    TAnnounced other(0x01120027, true);
    tree->DoOnNotifyActionState(&other, &other, 7, eatActionBegin, nullptr);
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    // For other kinds the tree stays in edit mode, but between begin and done it gives out no
    // navigated object, since that could be the one being removed.
    EXPECT_EQ(tree->GetNavigatedObject(106, false, false), nullptr);
    tree->DoOnNotifyActionState(&other, &other, 7, eatActionDone, nullptr);
    // The device still exists after the removal, so it is told again as the navigated object.
    EXPECT_EQ(tree->GetNavigatedObject(106, false, false), second->AsKRO()->AsBO());
}

} // namespace

namespace {

TEST_F(ProjectTreeTest, AProjectNoticeOrARenameElsewhereRefreshesTheObjectsRowOnly)
{
    int32_t secondRow = -1;
    // The flat row index is fetched first, as the visualizer is told rows and not objects.
    ASSERT_NE(Entry(second->AsKRO()->AsBO(), &secondRow), nullptr);
    ASSERT_NE(rows, nullptr);
    rows->refreshed.clear();
    // The message carries the object as an IQuorClass pointer in its last parameter, so it is cast
    // to that face before it becomes an integer.
    auto* object = dynamic_cast<Bo_ns::IQuorClass*>(second->AsKRO());
    Send(TCtrlKRProjectTree::kMsgProjectNotification, 0, intptr_t(object));
    Send(TCtrlKRProjectTree::kMsgProjectNotification, 3, intptr_t(object)); // another code: ignored
    // Two notices were sent and one refresh is expected: code 0 refreshes the row, code 3 adds
    // nothing.
    ASSERT_EQ(rows->refreshed.size(), 1u);
    EXPECT_EQ(rows->refreshed[0], TQuorECIndexSet{uint32_t(secondRow)});

    // Emptied again, so the count below belongs to the rename alone.
    rows->refreshed.clear();
    TAnnounced renaming(0x01120027, true);
    TQuorEditCtrlDragObject params(nullptr, &renaming);
    // The renamed object travels in the notice's parameters. The tree takes the row to refresh
    // from there, as the renaming controller has its own list and not the tree's.
    params.AddObject(second->AsKRO()->AsEditObject(), nullptr);
    // The refresh is tied to the notice of success, when the new name is in place to be read.
    tree->DoOnNotifyActionState(&renaming, &renaming, 8, eatActionSucceded, &params);
    ASSERT_EQ(rows->refreshed.size(), 1u);
    EXPECT_EQ(rows->refreshed[0], TQuorECIndexSet{uint32_t(secondRow)});
}

} // namespace
