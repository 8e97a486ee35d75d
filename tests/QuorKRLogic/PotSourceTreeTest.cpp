// The pot picker's tree over a project made on the seed database: its root for owners with one
// mixer, two mixers and no device, the mixer filter of the channel groups, the right balance pots
// of conditions, the leaves' visibility by the target, auto follow, the assignment through the
// asking control or the drag's source controller (guarded against both going away), and the
// hibernation around pot edits.
#include "ControllerViewFixture.h"

#include "TCtrlPotSourceTree.h"
#include "TEditControllerGlobalPot.h"
#include "TPotNodeInfo.h"
#include "TQuorPotLink.h"

#include "Audio.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "GlobalPot.h"
#include "IOUnit.h"
#include "KRClasses.h"
#include "IPotProviderID.h"
#include "KRObjectVec.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "PotID.h"

#include "BOBaseVector.h"
#include "TQuorDragMimeData.h"

#include <QAction>

#include <set>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Each test starts with one device and one mixer and reads the tree through its captions and node
// objects. Nodes are looked up again after a new target is set, because the groups offered depend
// on the owner. The lookups also return nodes that the tree hides, so whether a leaf exists and
// whether it is visible are separate checks.
class PotSourceTree : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        // The base class has to be set up before a device can be added. A failed assertion in
        // SetUp keeps the test body from running, so the tests can use both pointers without a
        // check.
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
    }
    TCtrlPotSourceTree* OpenTree()
    {
        // The tree is opened without a context; its content comes with SetTarget.
        auto* tree = Open<TCtrlPotSourceTree>(nullptr);
        return tree;
    }
    void MakeChannels(TVirtualMixer* of, int count)
    {
        // An assertion in a helper leaves just the helper, not the calling test. Tests that depend
        // on a channel therefore check the channel or its leaf again.
        for (int i = 0; i < count; ++i)
            ASSERT_NE(of->AddFaderChannel(Bo_ns::BO_END_POS), nullptr) << i;
    }
    TFaderCh* ChannelOf(TVirtualMixer* of, int row)
    {
        return dynamic_cast<TFaderCh*>(of->GetFaderChannels()->GetItem(quint32(row)));
    }
    TAudio* Audio() { return dynamic_cast<TAudio*>(device->GetAudio()); }
    // The captions of one list of the tree: the root, or the children of the node.
    QStringList Captions(Bo_ns::IQuorEditObject* parent = nullptr)
    {
        QStringList texts;
        for (TPotNodeInfo* node : Nodes(parent))
            texts << node->GetCaption();
        return texts;
    }
    std::vector<TPotNodeInfo*> Nodes(Bo_ns::IQuorEditObject* parent = nullptr)
    {
        // Without a parent the root list is read, otherwise the list that GetChildList hands back.
        // The list stays null if there is none, which gives an empty result, and entries that are
        // not pot nodes are skipped.
        std::vector<TPotNodeInfo*> nodes;
        Bo_ns::TObjectsList* list = parent ? nullptr : controller->GetRootObjectList();
        if (parent)
            controller->GetChildList(parent, list);
        for (int i = 0; list && i < list->Size(); ++i)
            if (auto* node = dynamic_cast<TPotNodeInfo*>((*list)[i].GetEditObject()))
                nodes.push_back(node);
        return nodes;
    }
    TPotNodeInfo* Find(const QString& caption, Bo_ns::IQuorEditObject* parent = nullptr)
    {
        // Searches a single level and returns the first node with the caption. A node further down
        // needs its parent, as in Find("Channels", node).
        for (TPotNodeInfo* node : Nodes(parent))
            if (node->GetCaption() == caption)
                return node;
        return nullptr;
    }

    // A condition of a new output function of the device: a target owner of the right balance pots.
    static TOFCondition* MakeCondition(TAudio* audio)
    {
        // Makes a new output function at each call and returns its first condition. Null comes
        // back if the function or its condition vector can't be had, so callers assert on the
        // result.
        auto* fct = dynamic_cast<TOutputFct*>(audio->GetVector(TAudio::OutputFcts)->InsertNew(Bo_ns::BO_END_POS));
        auto* conditions = fct ? dynamic_cast<TKRObjectVec*>(fct->GetConditions()) : nullptr;
        if (!conditions)
            return nullptr;
        // A condition is inserted only if the new function has none yet, so index 0 exists below.
        if (conditions->Size() == 0)
            conditions->InsertNew(Bo_ns::BO_END_POS);
        return dynamic_cast<TOFCondition*>(conditions->GetByIndex(0));
    }
    TOFCondition* MakeCondition() { return MakeCondition(Audio()); }
    static TPotID* PotOf(IKRObject* object, const char* property)
    {
        // The property is looked up by name, and the result is null if it holds something other
        // than a pot reference.
        return dynamic_cast<TPotID*>(object->AsPropertyManager()->GetPropObject(QString::fromLatin1(property)));
    }
    TPotNodeInfo* ChannelLeaf(int index)
    {
        // Looks for "Channels" at the root, where it stands only while the owner's device has a
        // single mixer. With two mixers or an owner without a device the group lies deeper, and
        // the tests look it up through its parent.
        TPotNodeInfo* channels = Find(QStringLiteral("Channels"));
        // The group is checked first because Nodes(nullptr) would read the root list instead of an
        // empty one.
        const std::vector<TPotNodeInfo*> leaves = channels ? Nodes(channels) : std::vector<TPotNodeInfo*>();
        return index < int(leaves.size()) ? leaves[size_t(index)] : nullptr;
    }
    TCtrlPotSourceTree* Tree() { return dynamic_cast<TCtrlPotSourceTree*>(controller.get()); }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
};

// The same tree gets four owners in turn. What stands at the root depends on the owner's device
// and on its number of mixers at the time SetTarget is called.
TEST_F(PotSourceTree, TheRootFollowsTheOwnersDeviceAndItsMixers)
{
    MakeChannels(mixer, 1);
    TCtrlPotSourceTree* tree = OpenTree();
    // The first two entries belong to the project and the last four to the device. The split
    // matters below, where head.mid(2) is what a device node has to show.
    const QStringList head = {QStringLiteral("(None)"), QStringLiteral("Global Potentiometers"), QStringLiteral("System"),
                              QStringLiteral("ACIs"), QStringLiteral("Soft Pot."), QStringLiteral("UpDown Elements")};

    // One mixer: its groups stand in its place.
    tree->SetTarget(ChannelOf(mixer, 0), static_cast<QObject*>(nullptr), nullptr);
    EXPECT_EQ(tree->GetCaption(), QStringLiteral("Potentiometers/Encoders"));
    EXPECT_EQ(Captions(), head + QStringList({QStringLiteral("Modules"), QStringLiteral("Channels"),
                                              QStringLiteral("CleanFeeds"), QStringLiteral("Faders")}));

    // Two mixers: one node per mixer, named as the mixer, with the mixer's groups below.
    TVirtualMixer* second = AddVirtualMixer(device);
    ASSERT_NE(second, nullptr);
    // The target is set again after the second mixer was added, and the expected root goes from
    // ten entries to eight: the six of the head and one per mixer.
    tree->SetTarget(ChannelOf(mixer, 0), static_cast<QObject*>(nullptr), nullptr);
    EXPECT_EQ(Captions(), head + QStringList({mixer->GetDisplayName(), second->GetDisplayName()}));
    TPotNodeInfo* node = Find(second->GetDisplayName());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Captions(node), (QStringList{QStringLiteral("Modules"), QStringLiteral("Channels"),
                                           QStringLiteral("CleanFeeds"), QStringLiteral("Faders")}));

    // No device: the project's network devices, each with its device groups.
    TNetDevice* other = AddNetDevice(QStringLiteral("Remote"));
    ASSERT_NE(other, nullptr);
    // A global pot belongs to no device, so it serves as the owner for which the tree lists the
    // devices themselves.
    IKRObject* global = active->GetGlobalData()->AddGlobalPot(1);
    ASSERT_NE(global, nullptr);
    tree->SetTarget(global, static_cast<QObject*>(nullptr), nullptr);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("(None)"), QStringLiteral("Global Potentiometers"),
                                       QStringLiteral("Studio"), QStringLiteral("Remote")}));
    TPotNodeInfo* remote = Find(QStringLiteral("Remote"));
    ASSERT_NE(remote, nullptr);
    // Just the first four children of the device node are compared; what follows them is left
    // open.
    EXPECT_EQ(Captions(remote).mid(0, 4), head.mid(2));

    // Without owner the tree is empty.
    tree->SetTarget(nullptr, static_cast<QObject*>(nullptr), nullptr);
    EXPECT_TRUE(Captions().isEmpty());
}

// The mixers get different numbers of channels, two and one, so a group that listed the channels
// of the whole device would show three in both places.
TEST_F(PotSourceTree, AMixersChannelsAreOnlyItsOwn)
{
    TVirtualMixer* second = AddVirtualMixer(device);
    ASSERT_NE(second, nullptr);
    MakeChannels(mixer, 2);
    MakeChannels(second, 1);
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(ChannelOf(mixer, 0), static_cast<QObject*>(nullptr), nullptr);
    // The channels whose pots stand under the mixer's "Channels".
    const auto channelsUnder = [&](TVirtualMixer* of) {
        TPotNodeInfo* node = Find(of->GetDisplayName());
        TPotNodeInfo* channels = node ? Find(QStringLiteral("Channels"), node) : nullptr;
        std::vector<IKRObject*> owners;
        for (TPotNodeInfo* leaf : channels ? Nodes(channels) : std::vector<TPotNodeInfo*>())
            owners.push_back(leaf->GetProvider()->GetOwner());
        return owners;
    };
    const auto channelsOf = [&](TVirtualMixer* of) {
        std::vector<IKRObject*> owners;
        for (quint32 i = 0; i < of->GetFaderChannels()->GetCount(); ++i)
            owners.push_back(dynamic_cast<IKRObject*>(of->GetFaderChannels()->GetItem(i)));
        return owners;
    };
    // The sizes are asserted first, because two empty lists would also compare as equal.
    ASSERT_EQ(channelsOf(mixer).size(), 2u);
    ASSERT_EQ(channelsOf(second).size(), 1u);
    EXPECT_EQ(channelsUnder(mixer), channelsOf(mixer));
    EXPECT_EQ(channelsUnder(second), channelsOf(second));
}

// The same tree is given a fader channel and then a condition as owner. The channel is offered the
// two left balance pots, the condition the right ones as well.
TEST_F(PotSourceTree, OnlyConditionsAndSourcesOfferTheRightBalancePots)
{
    MakeChannels(mixer, 1);
    TOFCondition* condition = MakeCondition();
    ASSERT_NE(condition, nullptr);
    TCtrlPotSourceTree* tree = OpenTree();
    const auto systemKinds = [&](IKRObject* owner) {
        tree->SetTarget(owner, static_cast<QObject*>(nullptr), nullptr);
        std::vector<qint32> kinds;
        for (TPotNodeInfo* leaf : Nodes(Find(QStringLiteral("System"))))
            kinds.push_back(leaf->GetKind());
        // Sorting makes the check independent of the order in the tree. The expected lists must
        // then stand in the ascending order of the constants.
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    };
    EXPECT_EQ(systemKinds(ChannelOf(mixer, 0)), (std::vector<qint32>{ptBalance1L, ptBalance2L}));
    EXPECT_EQ(systemKinds(condition), (std::vector<qint32>{ptBalance1L, ptBalance2L, ptBalance1R, ptBalance2R}));
}

// Visibility is decided for leaves by the target pot and for groups by whether they have children.
// The owner stays the same through all three steps and just the target pot changes.
TEST_F(PotSourceTree, LeavesShowOnlyWhatTheTargetAccepts)
{
    MakeChannels(mixer, 2);
    TOFCondition* condition = MakeCondition();
    ASSERT_NE(condition, nullptr);
    TCtrlPotSourceTree* tree = OpenTree();

    // No target: every leaf is hidden, groups with children stay, empty groups go.
    tree->SetTarget(condition, static_cast<QObject*>(nullptr), nullptr);
    EXPECT_FALSE(tree->IsObjectVisible(Find(QStringLiteral("(None)"))));
    // The leaf is found although the tree hides it, so the next line tests visibility and not a
    // missing node.
    ASSERT_NE(ChannelLeaf(0), nullptr);
    EXPECT_FALSE(tree->IsObjectVisible(ChannelLeaf(0)));
    // The group counts its children whether they are visible or not: it stays although its leaves
    // are hidden, while "ACIs" goes because it has no children.
    EXPECT_TRUE(tree->IsObjectVisible(Find(QStringLiteral("Channels"))));
    EXPECT_FALSE(tree->IsObjectVisible(Find(QStringLiteral("ACIs"))));

    // A condition's pot takes the channel pots of its device, and nothing.
    tree->SetTarget(condition, static_cast<QObject*>(nullptr), PotOf(condition, "Pot1"));
    EXPECT_TRUE(tree->IsObjectVisible(Find(QStringLiteral("(None)"))));
    EXPECT_TRUE(tree->IsObjectVisible(ChannelLeaf(0)));
    EXPECT_TRUE(tree->IsObjectVisible(ChannelLeaf(1)));

    // Another device's condition does not take this device's channel pots.
    TNetDevice* other = AddNetDevice(QStringLiteral("Remote"));
    ASSERT_NE(other, nullptr);
    TOFCondition* foreign = MakeCondition(dynamic_cast<TAudio*>(other->GetAudio()));
    ASSERT_NE(foreign, nullptr);
    // The owner is still the condition of the first device, so its channels remain in the tree.
    // The target pot belongs to the other device and refuses them.
    tree->SetTarget(condition, static_cast<QObject*>(nullptr), PotOf(foreign, "Pot1"));
    EXPECT_FALSE(tree->IsObjectVisible(ChannelLeaf(0)));
}

// Covers a target without a pot, one with a pot, and a new target after following was switched
// off.
TEST_F(PotSourceTree, AutoFollowSelectsTheTargetsPot)
{
    MakeChannels(mixer, 2);
    TOFCondition* condition = MakeCondition();
    ASSERT_NE(condition, nullptr);
    TPotID* pot = PotOf(condition, "Pot1");
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(condition, static_cast<QObject*>(nullptr), pot);
    EXPECT_EQ(tree->GetSelectedCount(), 0u) << "a target without pot selects nothing";

    ASSERT_NE(ChannelLeaf(1), nullptr);
    // The value is kept rather than the node, because SetTarget follows and the selected node is
    // then compared by its pot.
    const quint32 second = ChannelLeaf(1)->GetPotID()->GetValue();
    ASSERT_TRUE(pot->SetValue(second));
    // Writing the pot does not by itself move the selection in this test; the target is set again
    // with the same arguments so that the tree looks for its leaf.
    tree->SetTarget(condition, static_cast<QObject*>(nullptr), pot);
    auto* selected = dynamic_cast<TPotNodeInfo*>(tree->GetSelectedObject());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetPotID()->GetValue(), second);
    EXPECT_EQ(tree->GetSelectedCount(), 1u);

    // Switched off through its menu item, a new target leaves the selection alone.
    ASSERT_TRUE(Trigger(TCtrlPotSourceTree::kActionAutoFollow));
    EXPECT_FALSE(tree->GetAutoFollow());
    tree->SetTarget(condition, static_cast<QObject*>(nullptr), pot);
    // With following off the count is 0 after the target is set, where the same call gave 1
    // before.
    EXPECT_EQ(tree->GetSelectedCount(), 0u);
    ASSERT_TRUE(Trigger(TCtrlPotSourceTree::kActionAutoFollow));
    EXPECT_TRUE(tree->GetAutoFollow());
}

// The assignment takes three steps: the tree hands the selected leaf's pot to the link field, the
// field holds it as pending and calls OnIDChange, and the owner writes the value into the edited
// pot.
TEST_F(PotSourceTree, AssignWritesThePotThroughTheLinkField)
{
    MakeChannels(mixer, 2);
    TOFCondition* condition = MakeCondition();
    ASSERT_NE(condition, nullptr);
    TPotID* pot = PotOf(condition, "Pot1");
    auto link = std::make_unique<TQuorPotLink>();
    // A field bound to nothing reads "(not assigned)", while one bound to a pot reference without
    // a pot reads "(none)".
    EXPECT_EQ(link->text(), QStringLiteral("(not assigned)"));
    // The owner writes what the field took and binds it again.
    link->OnIDChange = [&](QObject*) {
        pot->SetValue(link->GetPendingID()->GetValue());
        link->SetPotID(pot);
    };
    link->SetPotID(pot);
    EXPECT_EQ(link->text(), QStringLiteral("(none)"));
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(condition, link.get(), pot);

    // A group node: Assign is off and a click does nothing.
    ASSERT_TRUE(tree->Select(Find(QStringLiteral("Channels")), true));
    EXPECT_FALSE(Enabled(TCtrlPotSourceTree::kActionAssign));
    // The click is sent with the row index of the group, which takes the same path as a user's
    // click on it.
    tree->OnObjectClick(int32_t(tree->IndexOfObject(Find(QStringLiteral("Channels")))), 0);
    EXPECT_FALSE(pot->IsAssigned());

    // A leaf: the link field takes the pot and its owner writes it.
    TPotNodeInfo* leaf = ChannelLeaf(1);
    ASSERT_NE(leaf, nullptr);
    // The leaf of the second channel is used, so that the last step can select the first and tell
    // the two values apart.
    ASSERT_TRUE(tree->Select(leaf, true));
    ASSERT_TRUE(Enabled(TCtrlPotSourceTree::kActionAssign));
    ASSERT_TRUE(Trigger(TCtrlPotSourceTree::kActionAssign));
    EXPECT_EQ(pot->GetValue(), leaf->GetPotID()->GetValue());
    EXPECT_EQ(link->text(), pot->GetDescription(0, false));
    EXPECT_NE(link->text(), QStringLiteral("(none)"));
    EXPECT_EQ(link->GetPendingID(), EmptyPotID());

    // A link field that went away is never called.
    TPotNodeInfo* first = ChannelLeaf(0);
    ASSERT_TRUE(tree->Select(first, true));
    // The field is destroyed while the tree still has it as its sender. The tree must notice this
    // by itself, because nobody sets a new target before OnAssign.
    link.reset();
    EXPECT_EQ(tree->GetSender(), nullptr);
    tree->OnAssign(nullptr);
    // The pot still has the value of the second channel, so the assignment to the first was
    // dropped without a crash.
    EXPECT_NE(pot->GetValue(), first->GetPotID()->GetValue());
}

// A string tree as sender has no pending pot to set, so the assignment is played as a drag and
// drop: first its drag-over hook is asked, then its drop hook is called if the answer was yes.
TEST_F(PotSourceTree, AssignDropsOnAnAskingTreeThroughItsHooks)
{
    MakeChannels(mixer, 1);
    TOFCondition* condition = MakeCondition();
    ASSERT_NE(condition, nullptr);
    TVTFilterableStringTree asking;
    std::vector<quint32> over;
    std::vector<quint32> dropped;
    // Reads the pot value out of the drag data. It must hold exactly one object and that must be a
    // pot; otherwise the marker 0xFFFFFFFF is recorded, and the comparison fails instead of the
    // test crashing on a null pointer.
    const auto carried = [](const QMimeData* data) {
        TQuorEditCtrlDragObject* drag = TQuorDragMimeData::DragObject(data);
        auto* pot = drag && drag->Objects().Size() == 1 ? dynamic_cast<TPotID*>(drag->Objects()[0].GetEditObject())
                                                        : nullptr;
        return pot ? pot->GetValue() : 0xFFFFFFFFu;
    };
    // The hook captures this flag by reference, so the test can refuse the first assignment and
    // accept the second without new hooks.
    bool accept = false;
    asking.OnDragOver = [&](const QMimeData* data, Qt::KeyboardModifiers, int, const QPoint&) {
        over.push_back(carried(data));
        return accept;
    };
    asking.OnDragDrop = [&](const QMimeData* data, Qt::KeyboardModifiers, const QPoint&) {
        dropped.push_back(carried(data));
    };
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(condition, &asking, PotOf(condition, "Pot1"));
    ASSERT_NE(ChannelLeaf(0), nullptr);
    // The value is read before the assignment, to compare what arrives at the hooks with the
    // leaf's own pot.
    const quint32 value = ChannelLeaf(0)->GetPotID()->GetValue();
    ASSERT_TRUE(tree->Select(ChannelLeaf(0), true));
    // A refused drag-over ends it; an accepted one drops the leaf's pot.
    tree->OnAssign(nullptr);
    EXPECT_EQ(over, (std::vector<quint32>{value}));
    EXPECT_TRUE(dropped.empty());
    accept = true;
    tree->OnAssign(nullptr);
    EXPECT_EQ(dropped, (std::vector<quint32>{value}));
}

// The field is driven directly with a drag object. The tree serves here just as the source of a
// channel pot that the condition accepts.
TEST_F(PotSourceTree, TheLinkFieldRefusesWhatItsTargetRefuses)
{
    MakeChannels(mixer, 1);
    TOFCondition* condition = MakeCondition();
    ASSERT_NE(condition, nullptr);
    TPotID* pot = PotOf(condition, "Pot1");
    TQuorPotLink link;
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    // The flag starts as true so that a refusal has to be written by the call. For the same reason
    // it is set to false before the last drag-over, which must accept.
    bool accept = true;
    // Nothing carried, or two pots: refused.
    link.SetPotID(pot);
    link.OnDragOver(&drag, QPoint(), accept);
    EXPECT_FALSE(accept);
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(condition, static_cast<QObject*>(nullptr), pot);
    ASSERT_NE(ChannelLeaf(0), nullptr);
    // A copy of the leaf's pot is carried, which also gives the test an address to compare with
    // later.
    TPotID channelPot(*ChannelLeaf(0)->GetPotID());
    drag.AddObject(channelPot.GetEditObject(), false, nullptr);
    link.OnDragOver(&drag, QPoint(), accept);
    EXPECT_TRUE(accept);
    // The same pot is added again, which counts as two objects. The answers go from refused with
    // none, to accepted with one, to refused with two.
    drag.AddObject(channelPot.GetEditObject(), false, nullptr);
    link.OnDragOver(&drag, QPoint(), accept);
    EXPECT_FALSE(accept);
    // Bound to nothing, the field asks the shared empty reference, which refuses no pot.
    drag.ClearObjects();
    drag.AddObject(channelPot.GetEditObject(), false, nullptr);
    TQuorPotLink loose;
    accept = false;
    loose.OnDragOver(&drag, QPoint(), accept);
    EXPECT_TRUE(accept);
    // The drop empties the drag and hands the owner a copy of its own, which goes afterwards.
    IPotID* seen = nullptr;
    quint32 seenValue = 0;
    // The value is read during the call, while the pending copy exists. The pointer is kept just
    // to compare its address and must not be followed after the drop.
    link.OnIDChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &link);
        seen = link.GetPendingID();
        seenValue = seen->GetValue();
    };
    link.OnDragDrop(&drag, QPoint());
    EXPECT_EQ(drag.Objects().Size(), 0);
    EXPECT_EQ(seenValue, channelPot.GetValue());
    EXPECT_NE(seen, static_cast<IPotID*>(&channelPot));
    EXPECT_EQ(link.GetPendingID(), EmptyPotID());
    // The field never writes the edited value itself.
    EXPECT_FALSE(pot->IsAssigned());
    EXPECT_EQ(link.GetPotID(), static_cast<IPotID*>(pot));
}

// The target comes with a drag object instead of a field. Assign then works on the controller that
// made the drag, and the drop property names which pot of its selected object receives the value.
TEST_F(PotSourceTree, AssignDropsOnTheDragsSourceControllerWhileItLives)
{
    MakeChannels(mixer, 2);
    // Project-wide objects take the sources of devices that send their logic controls.
    device->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), true);
    // The constant is set before the list is made, so there are global pots to select.
    SetConst(QStringLiteral("GLOBAL_POT_COUNT"), 4);
    TEditControllerGlobalPot globals(&container, nullptr);
    globals.Initialize();
    globals.SetEditMode(cmEdit);
    globals.SetContext(active->GetGlobalData()->AsKRO()->AsBO(), true, nullptr);
    // The list is wired by hand like an open view, since `controller` of the fixture is needed for
    // the tree.
    globals.AttachUndoManager();
    // Row 0 shows the global pot with ID 1, which is fetched as the object below and must receive
    // the source.
    ASSERT_TRUE(globals.SelectByIndex(0));
    auto* global = dynamic_cast<TGlobalPot*>(active->GetGlobalData()->GetGlobalPots()->GetKRObjectByID(1));
    ASSERT_NE(global, nullptr);

    // The global-pot list asks for a pick with its parameters; the application hands them over.
    TQuorEditCtrlDragObject* params = globals.CreateActionParams(100, nullptr, true, false);
    // The property name travels inside the parameters, and the tree gives it back through
    // GetDropProperty.
    SetActionParam<QString>(params, QStringLiteral("DropProperty"), QStringLiteral("SourcePot"));
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(global, params, PotOf(global, "SourcePot"));
    EXPECT_EQ(tree->GetSourceController(), &globals);
    EXPECT_EQ(tree->GetDropProperty(), QStringLiteral("SourcePot"));
    // A global pot has no device: its device's groups are below the device's node.
    TPotNodeInfo* studio = Find(QStringLiteral("Studio"));
    ASSERT_NE(studio, nullptr);
    TPotNodeInfo* channels = Find(QStringLiteral("Channels"), studio);
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(Nodes(channels).size(), 2u);
    // The leaf is taken through its parents because ChannelLeaf looks at the root, where this
    // owner has device nodes and no "Channels".
    TPotNodeInfo* leaf = Nodes(channels)[1];
    ASSERT_TRUE(tree->Select(leaf, true));
    tree->OnAssign(nullptr);
    // The write shows in the global pot itself, although the tree was given neither a field nor a
    // hook.
    EXPECT_EQ(global->GetSourcePot(), leaf->GetPotID()->GetValue());
}

TEST_F(PotSourceTree, ASourceControllerThatWentAwayIsNeverCalled)
{
    MakeChannels(mixer, 1);
    SetConst(QStringLiteral("GLOBAL_POT_COUNT"), 4);
    // The list is held by a pointer so that the test can destroy it while the tree and the drag
    // object live on.
    auto globals = std::make_unique<TEditControllerGlobalPot>(&container, nullptr);
    globals->Initialize();
    globals->SetEditMode(cmEdit);
    globals->SetContext(active->GetGlobalData()->AsKRO()->AsBO(), true, nullptr);
    ASSERT_TRUE(globals->SelectByIndex(0));
    auto* global = dynamic_cast<TGlobalPot*>(active->GetGlobalData()->GetGlobalPots()->GetKRObjectByID(1));
    ASSERT_NE(global, nullptr);
    TQuorEditCtrlDragObject drag(nullptr, globals.get());
    TCtrlPotSourceTree* tree = OpenTree();
    // The owner is a channel of the single mixer, which puts "Channels" at the root where
    // ChannelLeaf finds it.
    tree->SetTarget(ChannelOf(mixer, 0), &drag, PotOf(global, "SourcePot"));
    ASSERT_EQ(tree->GetSourceController(), globals.get());
    // The drag object still exists after this, so the tree has to watch the controller itself and
    // not just the drag.
    globals.reset();
    EXPECT_EQ(tree->GetSourceController(), nullptr);
    ASSERT_NE(ChannelLeaf(0), nullptr);
    ASSERT_TRUE(tree->Select(ChannelLeaf(0), true));
    // The leaf is selected, so the missing controller is what stops the assignment. The check is
    // that the call returns.
    tree->OnAssign(nullptr); // would call the destroyed list
    SUCCEED();
}

// Begin takes the tree out of the edit mode and end brings it back. In between a new target is
// ignored, even a null one that would otherwise empty the tree.
TEST_F(PotSourceTree, PotEditsHibernateAndWakeTheTree)
{
    MakeChannels(mixer, 1);
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(ChannelOf(mixer, 0), static_cast<QObject*>(nullptr), nullptr);
    // A parameter that is neither begin nor end must not change the mode.
    tree->HandleECMsg(TCtrlPotSourceTree::kMsgPotEdit, 3, 0);
    EXPECT_EQ(tree->GetEditMode(), cmEdit) << "other parameters are ignored";
    tree->HandleECMsg(TCtrlPotSourceTree::kMsgPotEdit, TCtrlPotSourceTree::kPotEditBegin, 0);
    EXPECT_NE(tree->GetEditMode(), cmEdit);
    // A hibernating tree keeps its target.
    tree->SetTarget(nullptr, static_cast<QObject*>(nullptr), nullptr);
    // The owner set before the edit is still there, so the tree has its content when it wakes.
    EXPECT_EQ(tree->GetOwner(), ChannelOf(mixer, 0));
    tree->HandleECMsg(TCtrlPotSourceTree::kMsgPotEdit, TCtrlPotSourceTree::kPotEditEnd, 0);
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
}

TEST_F(PotSourceTree, NodesRefuseRenamingAndTheActionsAreRegistered)
{
    MakeChannels(mixer, 1);
    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(ChannelOf(mixer, 0), static_cast<QObject*>(nullptr), nullptr);
    TPotNodeInfo* system = Find(QStringLiteral("System"));
    ASSERT_NE(system, nullptr);
    // SetName reports the refusal with false, and both the name and the cell text stay as they
    // were.
    EXPECT_FALSE(system->SetName(QStringLiteral("Other")));
    EXPECT_EQ(system->GetName(), QStringLiteral("System"));
    EXPECT_EQ(tree->GetCellText(system, 3), QStringLiteral("System"));
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{
                             {100, QStringLiteral("ECA_POTID_ASSIGN"), QStringLiteral("Assign"), QString()},
                             {101, QStringLiteral("ECA_SWITCH_AUTOFOLLOW"), QStringLiteral("Auto Follow"), QString()}}));
    // The factory makes it under its kind.
    IQuorEditController* made = factory.CreateController(nullptr, kCtrlKindPotSourceTree, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<TCtrlPotSourceTree*>(made->GetSelf()), nullptr);
    EXPECT_TRUE(factory.ReleaseController(nullptr, made));
}

// Under an X server: the tree of a condition's pot in a device with one mixer, two labelled
// channels, a soft pot and a global pot, expanded.
using PotSourceTreeView = PotSourceTree;

// The alias gives the picture a suite name of its own with the same fixture, so it can be chosen
// or left out by name. The test goes through a whole assignment and saves the tree as it looks
// afterwards.
TEST_F(PotSourceTreeView, ScreenshotOfAConditionsPotPicker)
{
    // Skipping comes first, before objects are made, and leaves the test neither passed nor
    // failed.
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as potSourceTreeScreenshot)";
    MakeChannels(mixer, 2);
    // The labels are set before the tree gets its target, so the leaves can be told apart in the
    // picture.
    ASSERT_EQ(ChannelOf(mixer, 0)->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic 1")), 1);
    ASSERT_EQ(ChannelOf(mixer, 1)->SetPropText(QStringLiteral("Label"), QStringLiteral("Guest")), 1);
    ASSERT_NE(Audio()->InsertSoftPot(), nullptr);
    device->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), true);
    ASSERT_NE(active->GetGlobalData()->AddGlobalPot(1), nullptr);
    TOFCondition* condition = MakeCondition();
    ASSERT_NE(condition, nullptr);
    TPotID* pot = PotOf(condition, "Pot1");
    view.resize(360, 420);
    TCtrlPotSourceTree* tree = OpenTree();
    view.show();
    // The tree has no target yet, so this picture shows it empty and serves for the comparison at
    // the end.
    const QImage empty = view.grab().toImage();

    TQuorPotLink link;
    link.OnIDChange = [&](QObject*) {
        pot->SetValue(link.GetPendingID()->GetValue());
        link.SetPotID(pot);
    };
    link.SetPotID(pot);
    tree->SetTarget(condition, &link, pot);
    ASSERT_NE(ChannelLeaf(1), nullptr);
    ASSERT_TRUE(tree->Select(ChannelLeaf(1), true));
    ASSERT_TRUE(Trigger(TCtrlPotSourceTree::kActionAssign));
    ASSERT_TRUE(pot->IsAssigned());
    // Reopened on the assigned pot, the tree selects its leaf.
    tree->SetTarget(condition, &link, pot);
    ASSERT_NE(tree->GetSelectedObject(), nullptr);
    // The groups are opened last, since the picture should show their leaves.
    view.expandAll();

    const QString path = SavePicture(QStringLiteral("pot_source_tree.png"));
    ASSERT_FALSE(path.isEmpty());
    // The picture is read back from the file, which also shows that it was written in a readable
    // form.
    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // Images of different pixel formats compare as unequal whatever they show. Converting first
    // makes sure that the difference lies in the picture.
    EXPECT_NE(shot.convertToFormat(empty.format()), empty);
    std::printf("root: %s\nlink: %s\n", qPrintable(Captions().join(QStringLiteral(" | "))),
                qPrintable(link.text()));
}

// A fader strip whose fader is placed nowhere offers its encoders under "ACIs", one leaf per
// encoder, each the strip's own pot provider; a strip placed on a fader offers none.
TEST_F(PotSourceTree, TheACIsAreTheEncodersOfStripsWithoutAFader)
{
    // Two strips of the same kind differ just in their fader setting, so the leaves found show
    // what that setting does.
    MakeChannels(mixer, 1);
    Krd_ns::TIOUnit* strip = AddSeedUnit(device, 20, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    Krd_ns::TIOUnit* placed = AddSeedUnit(device, 30, "PT_SEED_FADER_STRIP", QStringLiteral("Placed"));
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(placed, nullptr);
    strip->SetPropUInt8(QStringLiteral("PFader"), 255);
    // The encoders depend on the fader setting, so they are updated after the property is set and
    // before the tree reads them.
    strip->UpdateFaderEncoders(strip->GetPartInfo(), false);
    placed->SetPropUInt8(QStringLiteral("PFader"), 8);
    placed->UpdateFaderEncoders(placed->GetPartInfo(), false);

    TCtrlPotSourceTree* tree = OpenTree();
    tree->SetTarget(ChannelOf(mixer, 0), static_cast<QObject*>(nullptr), nullptr);
    TPotNodeInfo* acis = Find(QStringLiteral("ACIs"));
    ASSERT_NE(acis, nullptr);
    const std::vector<TPotNodeInfo*> leaves = Nodes(acis);
    // Four leaves stand for the strip without a fader. Had the placed strip offered its encoders
    // as well, there would be more, and the owner check below would fail too.
    ASSERT_EQ(leaves.size(), 4u);
    std::set<quint32> values;
    for (TPotNodeInfo* leaf : leaves) {
        ASSERT_NE(leaf->GetProvider(), nullptr);
        EXPECT_EQ(leaf->GetProvider()->GetOwner(), static_cast<IKRObject*>(strip));
        // The leaf reads as the encoder's pot on the device.
        EXPECT_EQ(leaf->GetCaption(), QStringLiteral("Pan"));
        // The values go into a set because the order of the leaves is not part of the check; the
        // strip's own list is turned into a set for the same reason.
        values.insert(leaf->GetProvider()->GetPotID().GetValue());
    }
    const std::vector<quint32> aci = strip->GetAciPotIDs();
    EXPECT_EQ(values, (std::set<quint32>(aci.begin(), aci.end())));
}

} // namespace
