// The IO unit controllers over a seed project's network device: the base's unit list, context,
// element names, removal, drags refused or turned into removals, levels by signal type, adding and
// connecting a unit, the logic-tree destination; and the port options frame's candidate list with
// its connect, disconnect and reconnect clicks, and a screenshot of that list.
#include "MappedUnitsFixture.h"
#include "IOUnitTestSupport.h"

#include "CapturedEngineLog.h"
#include "EditControllerTrace.h"
#include "TModeMenuItem.h"
#include "TQuorEditCtrlOUnitBase.h"
#include "TQuorEditCtrlOUnitConnect.h"

#include "BUnitItemIdent.h"
#include "ExtraData.h"
#include "IKRChannel.h"
#include "IKRProject.h"
#include "IOUnit.h"
#include "LogicID.h"
#include "NetDevice.h"

#include "IHWInfoDB.h"

#include "QuorPropertyManager.h"

#include <QMenu>

#include <utility>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using TEdit = std::pair<int32_t, int32_t>;

// Tests open a controller on a context object, then drive it by calls, clicks or numbered actions
// and read the units back. In the seeded device, A, B and C are units 2, 3 and 4, so an identifier
// such as TBUnitItemIdent(2, 4, ...) means port 4 of A.
class IOUnitCtrlTest : public MappedUnitsFixture
{
protected:
    // Every operation the controller's unit edit controller finishes: kind and result code.
    void Record(TQuorEditCtrlOUnitBase* ctrl)
    {
        // The unit edit controller reports finished operations through OnEditStop. EditOfStop
        // turns a stop into a kind and result pair; when it returns false nothing is stored, so
        // edits holds just the stops it could read.
        Krd_ns::TQuorUnitEditController* uec = ctrl->GetUnitEditController(true);
        // The handler keeps raw pointers to the fixture and to the edit controller, so it must not
        // fire once either is gone. It is an assignment: calling Record again for the same
        // controller replaces the handler and does not store each edit twice.
        uec->OnEditStop = [this, uec](void* sender) {
            TEdit edit;
            if (krlogictest::EditOfStop(uec, sender, edit))
                edits.push_back(edit);
        };
    }
    // The candidate list of unit A's port, active.
    TQuorEditCtrlOUnitConnect* OpenConnect(quint16 port)
    {
        // The order matters. Port and remote identifier are set while the controller is still
        // inactive, so the list that activation builds already belongs to this port and knows the
        // peer to hide. Record comes last, so edits starts with the first operation the test
        // itself causes.
        auto* ctrl = Open<TQuorEditCtrlOUnitConnect>(a->AsBO());
        ctrl->SetPort(port, false);
        ctrl->UpdateContextRemoteIdent();
        ctrl->SetActive(true);
        Record(ctrl);
        return ctrl;
    }
    // The shown rows' texts (the hidden peer left out).
    QStringList Visible(TQuorEditControllerBase* ctrl)
    {
        // The position of a text in this result is not a row index: hidden rows are skipped here
        // but still count in the root list. Use IndexOf for a number to select or click.
        QStringList texts;
        for (uint32_t i = 0; i < uint32_t(ctrl->GetRootObjectList()->Size()); ++i)
            if (Bo_ns::IQuorEditObject* object = ctrl->GetObject(nullptr, i); ctrl->IsObjectVisible(object))
                texts << ctrl->GetCellText(object, 0);
        return texts;
    }
    // Searches hidden rows too, so a connected peer is found even when Visible leaves it out. The
    // first match wins. Check for -1 before casting to uint32_t, where it would turn into
    // 4294967295.
    int32_t IndexOf(TQuorEditControllerBase* ctrl, const QString& text)
    {
        for (uint32_t i = 0; i < uint32_t(ctrl->GetRootObjectList()->Size()); ++i)
            if (ctrl->GetCellText(ctrl->GetObject(nullptr, i), 0) == text)
                return int32_t(i);
        return -1;
    }

    // Pairs in the order the operations finished. A click yields two: the evaluation, then the
    // operation. Connecting gives kinds 5 and 6, disconnecting 7 and 8, reconnecting 11 and 12.
    // Result 1 is an accepted evaluation, 3 an operation that succeeded and 4 one that failed.
    // Nothing empties the list between clicks, so a test with several clicks clears it itself.
    std::vector<TEdit> edits;
};

// ---- the base: list, context, names ----------------------------------------------------------------

TEST_F(IOUnitCtrlTest, DeviceContextListsEveryUnitAndUnitContextExactlyThatUnit)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    EXPECT_EQ(Visible(ctrl), (QStringList{"Core-1", "A", "B", "C"}));
    EXPECT_EQ(ctrl->GetContextDevice(), static_cast<IBaseDevice*>(device));
    EXPECT_EQ(ctrl->GetContextUnit(), nullptr);

    // Narrowing the context to a unit keeps the device: GetContextDevice still answers with the
    // parent, while the list shrinks from four rows to one.
    ctrl->SetContext(b->AsBO(), true, nullptr);
    EXPECT_EQ(Visible(ctrl), (QStringList{"B"}));
    EXPECT_EQ(ctrl->GetContextUnit(), static_cast<IIOUnit*>(b));
    EXPECT_EQ(ctrl->GetContextDevice(), static_cast<IBaseDevice*>(device));
    TBUnitItemIdent ident;
    ctrl->GetContextIdent(ident);
    EXPECT_EQ(ident.GetDevice(), quint8(device->GetID()));
    EXPECT_EQ(ident.GetUnit(), 3u);
    EXPECT_EQ(ident.GetType(), TBUnitItemIdent::itUnitOrPort);

    ctrl->SetContext(nullptr, true, nullptr);
    EXPECT_TRUE(Visible(ctrl).isEmpty());
    // The same ident still holds unit 3 from the call above, so a value of 0 shows that
    // GetContextIdent overwrites its argument even when there is no context.
    ctrl->GetContextIdent(ident);
    EXPECT_EQ(ident.GetIdent(), 0u);
}

TEST_F(IOUnitCtrlTest, SettingTheSameUnitAgainClearsItsPortAndReportsNoChange)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(a->AsBO());
    EXPECT_TRUE(ctrl->SetPort(3, false));
    // The return value speaks about the unit alone. A is already the context unit, so the answer
    // is false, although the call has a side effect: port 3 is reset to 0.
    EXPECT_FALSE(ctrl->SetIOUnit(a, false));
    EXPECT_EQ(ctrl->GetContextPort(), 0u);
    // Another device's unit brings its device along and drops the port.
    TNetDevice* other = AddNetDevice(QStringLiteral("Other"));
    ASSERT_NE(other, nullptr);
    TIOUnit* far = other->AddUnit(5);
    ASSERT_NE(far, nullptr);
    // The port is already 0 after the first half of the test. Setting it to 4 first makes the
    // later 0 prove that changing to the other device's unit dropped it.
    ctrl->SetPort(4, false);
    EXPECT_TRUE(ctrl->SetIOUnit(far, true));
    EXPECT_EQ(ctrl->GetContextDevice(), static_cast<IBaseDevice*>(other));
    EXPECT_EQ(ctrl->GetContextPort(), 0u);
    EXPECT_EQ(Visible(ctrl).size(), 1);
}

TEST_F(IOUnitCtrlTest, ElementNameNamesTheKindAndTheReferencedUnit)
{
    auto* ctrl = OpenConnect(3);
    // The element name depends on the selection, so the row is cleared first to get the name of an
    // empty identifier.
    ctrl->ClearSelection(true);
    EXPECT_EQ(ctrl->GetElementName(), QStringLiteral("Empty IOUnitIdent"));
    const int32_t row = IndexOf(ctrl, QStringLiteral("B.Net 5"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(row)));
    // The name carries the unit's name but not the port: selecting B.Net 5 gives the same text as
    // any other port of B would.
    EXPECT_EQ(ctrl->GetElementName(), QStringLiteral("IOUnit Port(") + b->GetName() + QLatin1Char(')'));
}

TEST_F(IOUnitCtrlTest, LogicTreeDestinationIsAReferenceOfTheContextDevice)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(nullptr);
    auto* dest = static_cast<IQuorLogicTreeDest*>(
        ctrl->GetInterface(QUuid(QStringLiteral("{28F98E58-5CD6-433E-90F4-ED40B37A1BC5}"))));
    // Compares the pointer found by interface ID with the compiler's own conversion. A pointer to
    // another base of the controller would not match and could not be used through
    // IQuorLogicTreeDest.
    ASSERT_EQ(dest, static_cast<IQuorLogicTreeDest*>(ctrl));
    EXPECT_EQ(dest->GetLogicTreeDest(), nullptr);
    ctrl->SetContext(device->AsBO(), true, nullptr);
    ILogicID* reference = dest->GetLogicTreeDest();
    ASSERT_NE(reference, nullptr);
    auto* logic = dynamic_cast<TLogicID*>(reference);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetParent(), device->AsBO());
    // A second call returns the same object, so a caller may hold the reference and compare it by
    // address as long as the context stays the same.
    EXPECT_EQ(dest->GetLogicTreeDest(), reference);
}

TEST_F(IOUnitCtrlTest, RegistersTheRemoveActionAndNamesTheUnitActions)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    // Removal is the one action the base registers, yet GetActionName below answers for many more
    // numbers. A name for an action therefore does not mean that the action is registered.
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{{7, "ECA_UNITDEL", "Remove", ""}}));
    const std::pair<int, const char*> names[] = {
        {7, "Delete selected IOUnit"}, {100, "Begin Part Drag"}, {106, "Add + Connect IOUnit"},
        {107, "Reconnect IOUnit"}, {108, "Disconnect IOUnit"}, {109, "Set Unit Mode"},
        {110, "Connect IOUnit"}, {111, "Set AudioGroupID on a IOChannel Group"},
        {112, "Set as Source on a IOChannel Group"}, {113, "Set IOUnit Type"}, {114, "Add Location for IOUnit"},
        {115, "Set DigitalLevel to IOUnit Channels"}, {116, "Set AnalogLevel to IOUnit Channels"},
        {118, "Set Encoder Bus Name"}, {119, "Set Mute Logic"}, {121, "Set Interface Label"}};
    for (const auto& [id, name] : names)
        EXPECT_EQ(ctrl->GetActionName(id), QString::fromLatin1(name)) << id;
    EXPECT_EQ(ctrl->GetControllerTypeID(), 0x01120058u);
}

TEST_F(IOUnitCtrlTest, RenamingAUnitIsOneUndoStepThatPutsTheOldLabelBack)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    const int32_t row = IndexOf(ctrl, QStringLiteral("A"));
    ASSERT_GE(row, 0);
    SelectRows({uint32_t(row)});
    // The step is kept by address. Comparing it later tells both that the rename added a step and
    // that undoing it went back to exactly this position.
    Bo_ns::IUndoStep* before = Undo()->GetLastStep();
    ASSERT_TRUE(ctrl->Rename(QStringLiteral("Stage"), nullptr));
    ASSERT_EQ(a->GetLabel(), QStringLiteral("Stage"));
    ASSERT_NE(Undo()->GetLastStep(), before) << UndoSteps().toStdString();
    // The caption joins the action name and the element name. The device's unit list yields the
    // empty element name here even though row A is selected.
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Rename Empty IOUnitIdent")) << UndoSteps().toStdString();

    Undo()->Undo();
    EXPECT_EQ(a->GetLabel(), QStringLiteral("A"));
    EXPECT_EQ(b->GetLabel(), QStringLiteral("B"));
    EXPECT_EQ(Undo()->GetLastStep(), before) << UndoSteps().toStdString();

    // The label it has already is no edit: no step, not even a failed one.
    EXPECT_FALSE(ctrl->Rename(QStringLiteral("A"), nullptr));
    EXPECT_EQ(a->GetLabel(), QStringLiteral("A"));
    EXPECT_EQ(Undo()->GetLastStep(), before) << UndoSteps().toStdString();
}

// ---- the base: removal and unit drags ---------------------------------------------------------------

TEST_F(IOUnitCtrlTest, RemoveConcerningTwoUnitsDoesNothing)
{
    auto* ctrl = OpenConnect(3);
    const int32_t row = IndexOf(ctrl, QStringLiteral("B.Net 5"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(row)));
    // The parameters carry B and C while the selection is just B. The carried objects decide which
    // units are concerned, so the action sees two units and refuses.
    TQuorEditCtrlDragObject* params = ctrl->CreateActionParams(7, nullptr, false, false);
    params->AddObject(ctrl->GetObject(nullptr, uint32_t(row)), false, nullptr);
    params->AddObject(ctrl->GetObject(nullptr, uint32_t(IndexOf(ctrl, QStringLiteral("C.Net 5")))), false, nullptr);
    EXPECT_FALSE(Run(7, params));
    params->Reset();
    EXPECT_NE(device->GetUnit(3), nullptr);
    EXPECT_NE(device->GetUnit(4), nullptr);

    // One unit concerned: it goes, with its cables.
    ASSERT_TRUE(b->ConnectPart(1, c, 1, false));
    // It is still the selected row.
    ctrl->SelectByIndex(uint32_t(IndexOf(ctrl, QStringLiteral("B.Net 5"))));
    ASSERT_EQ(ctrl->GetSelectedIndex(), IndexOf(ctrl, QStringLiteral("B.Net 5")));
    // Without parameters the action works on the selected row. Removing B must also free the other
    // end of its cable, port 1 of C, which would otherwise still name a unit that is gone.
    EXPECT_TRUE(Run(7));
    EXPECT_EQ(device->GetUnit(3), nullptr);
    EXPECT_EQ(c->GetConnectedUnit(1), nullptr);
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Delete selected IOUnit IOUnit Port(")))
        << qPrintable(UndoSteps());
}

TEST_F(IOUnitCtrlTest, UnitDragBecomesRemovalOnlyWhenTheUnitMayBeDeleted)
{
    auto* ctrl = OpenConnect(3);
    // One row per outcome. A deletable unit turns the drag (103) into a removal (7) of edit kind
    // 18 with result 1. A unit that does not exist leaves action and kind as they were and gives
    // result 2.
    struct Case
    {
        const char* name;
        quint16 unit;
        int32_t result;
        bool accepted;
        TQuorEditControllerAction action;
        int32_t kind;
    } const cases[] = {
        {"existing unit", 3, 1, true, 7, 18},
        {"no such unit", 77, 2, false, 103, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(ctrl->CreateActionParams(103, nullptr, false, false));
        ASSERT_NE(drag, nullptr);
        // OnDragOver may rewrite the action number of the object it is given, so the number is set
        // explicitly on every pass and does not depend on what the case before left behind.
        drag->SetActionID(103);
        TBUnitItemIdent ident(test.unit, 0, TBUnitItemIdent::itUnitOrPort);
        drag->AddObject(&ident, false, nullptr);
        drag->GetTargetIdent() = TUnitItemIdent(test.unit, 0);
        // True means that the base handled the drag, not that it allows it: the refused case
        // returns true as well. Permission is in GetAccepted and FEditResult.
        EXPECT_TRUE(ctrl->OnDragOver(drag));
        EXPECT_EQ(drag->FEditResult, test.result);
        EXPECT_EQ(drag->GetAccepted(), test.accepted);
        EXPECT_EQ(drag->GetActionID(), test.action);
        EXPECT_EQ(drag->FEditType, test.kind);
        drag->Reset();
    }
    // Other drags are not the base's.
    TQuorEditCtrlDragObject* plain = ctrl->CreateActionParams(105, nullptr, false, false);
    // False leaves the drag to somebody else, in contrast to a refusal, which returns true with
    // GetAccepted false.
    EXPECT_FALSE(ctrl->OnDragOver(plain));
    plain->Reset();
}

// ---- the base: unit operations ----------------------------------------------------------------------

TEST_F(IOUnitCtrlTest, AddAndConnectPlacesTheUnitAtTheTargetAndNamesIt)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    // The target is the far end of the new cable: unit 2, port 4, which is A. The check on
    // a->GetConnectedUnit(4) below follows from these two numbers.
    const TBUnitItemIdent target(2, 4, TBUnitItemIdent::itUnitOrPort, nullptr, quint8(device->GetID()));
    TBUnitItemIdent made;
    // On success made receives the identifier of the new unit. Its unit number is chosen by the
    // call, so the test reads it from there and does not assume one.
    ASSERT_TRUE(ctrl->AddConnectIOUnit(PartType("PT_SEED_IO_BOX"), nullptr, &target, &made));
    EXPECT_EQ(made.GetType(), TBUnitItemIdent::itUnitOrPort);
    EXPECT_EQ(made.GetDevice(), quint8(device->GetID()));
    IIOUnit* added = device->GetUnit(made.GetUnit());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetPartType(), PartType("PT_SEED_IO_BOX"));
    EXPECT_EQ(a->GetConnectedUnit(4), added);
    EXPECT_EQ(Visible(ctrl).size(), 5);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add + Connect IOUnit Empty IOUnitIdent")) << qPrintable(UndoSteps());

    // A part the database does not know, or no device: nothing is added.
    EXPECT_FALSE(ctrl->AddConnectIOUnit(0x7654, nullptr, &target, nullptr));
    ctrl->SetContext(nullptr, true, nullptr);
    EXPECT_FALSE(ctrl->AddConnectIOUnit(PartType("PT_SEED_IO_BOX"), nullptr, nullptr, nullptr));
    // Five units are the four seeded ones plus the box from the successful call. Both failed calls
    // must leave that count alone.
    EXPECT_EQ(device->GetIOUnits().size(), 5u);
}

TEST_F(IOUnitCtrlTest, AddThatCannotConnectRemovesTheNewUnitAgain)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    // Occupies port 4 of A with port 3 of B, so that the unit can be added but not connected.
    ASSERT_TRUE(a->ConnectPart(4, b, 3, false));
    // The only port named is taken.
    const TBUnitItemIdent target(2, 4, TBUnitItemIdent::itUnitOrPort, nullptr, quint8(device->GetID()));
    TBUnitItemIdent made;
    EXPECT_FALSE(ctrl->AddConnectIOUnit(PartType("PT_SEED_IO_BOX"), nullptr, &target, &made));
    // On failure made stays empty, so a caller cannot mistake the number of the unit taken out
    // again for a valid one. The count of four below shows that no unconnected box is left over.
    EXPECT_EQ(made.GetIdent(), 0u);
    EXPECT_EQ(device->GetIOUnits().size(), 4u);
}

TEST_F(IOUnitCtrlTest, LevelsReachOnlyTheChannelsOfTheirSignalTypes)
{
    TIOUnit* box = Unit(6, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(box->AsBO());
    ctrl->SelectByIndex(0);
    const auto headrooms = [box] { return HeadroomsOf(box); };
    const std::vector<int> before = headrooms();
    ASSERT_EQ(before.size(), 3u);
    // The box's channels are line signals: analog, not digital.
    EXPECT_TRUE(ctrl->SetDigitalLevel(-6));
    EXPECT_EQ(headrooms(), before);
    EXPECT_TRUE(ctrl->SetAnalogLevel(-6));
    EXPECT_EQ(headrooms(), (std::vector<int>{-6, -6, -6}));
}

// A property of every channel of the unit, in channel order.
std::vector<int> ChannelValues(TIOUnit* unit, const char* name)
{
    std::vector<int> values;
    Bo_ns::TObjectsList channels;
    // The default identifier names no port, so the channels of the whole unit are listed. Both
    // direction flags are needed: the group box then gives five entries, its three inputs before
    // its two outputs.
    unit->ListPortSignals(TUnitItemIdent(), TIOUnit::sfAudio | TIOUnit::sfInputs | TIOUnit::sfOutputs, &channels);
    // Flags are read as integers too, so a property such as SRC comes back as 0 or 1 and can be
    // compared with the same kind of vector as the group numbers.
    for (const Bo_ns::TListObject& entry : channels)
        values.push_back(
            entry.GetObject<IKRChannel>()->AsKRO()->AsPropertyManager()->GetPropInt32(QLatin1String(name)));
    return values;
}

TEST_F(IOUnitCtrlTest, AudioGroupAndSourceFlagReachOnlyTheChannelsOfTheGroupOfTheConcernedUnits)
{
    // Channels: In 1, In 2 (group 1), In 3, Out 1, Out 2 (group 2).
    TIOUnit* first = Unit(6, "PT_SEED_GROUP_BOX", QStringLiteral("G1"));
    TIOUnit* second = Unit(7, "PT_SEED_GROUP_BOX", QStringLiteral("G2"));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(ChannelValues(first, "ChGroup"), (std::vector<int>{1, 1, 2, 2, 2}));
    // Both boxes must start with equal audio groups, because this one vector serves as the
    // untouched state of each of them in the checks that follow.
    const std::vector<int> groups = ChannelValues(first, "AudioGroup");
    ASSERT_EQ(groups, ChannelValues(second, "AudioGroup"));
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    const int32_t g1 = IndexOf(ctrl, QStringLiteral("G1"));
    const int32_t g2 = IndexOf(ctrl, QStringLiteral("G2"));
    ASSERT_GE(g1, 0);
    ASSERT_GE(g2, 0);

    // The selected unit only.
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(g1)));
    // The arguments are the new audio group and then the channel group. Channel group 1 covers the
    // first two channels, so these become 5 and the other three keep their old values. SetAsSource
    // below takes the channel group first.
    EXPECT_TRUE(ctrl->SetAudioGroupID(5, 1));
    EXPECT_EQ(ChannelValues(first, "AudioGroup"), (std::vector<int>{5, 5, groups[2], groups[3], groups[4]}));
    EXPECT_EQ(ChannelValues(second, "AudioGroup"), groups);
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Set AudioGroupID on a IOChannel Group")))
        << qPrintable(UndoSteps());
    EXPECT_TRUE(ctrl->SetAsSource(2, true));
    EXPECT_EQ(ChannelValues(first, "SRC"), (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(ChannelValues(second, "SRC"), (std::vector<int>{0, 0, 0, 0, 0}));

    // Every carried unit; a unit that is not carried keeps its flags.
    TQuorEditCtrlDragObject* params = ctrl->CreateActionParams(112, nullptr, false, false);
    params->AddObject(ctrl->GetObject(nullptr, uint32_t(g2)), false, nullptr);
    params->AddObject(ctrl->GetObject(nullptr, uint32_t(IndexOf(ctrl, QStringLiteral("A")))), false, nullptr);
    SetActionParam<quint32>(params, QStringLiteral("Value"), 1);
    SetActionParam<bool>(params, QStringLiteral("Flag"), true);
    EXPECT_TRUE(Run(112, params));
    params->Reset();
    EXPECT_EQ(ChannelValues(second, "SRC"), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(ChannelValues(first, "SRC"), (std::vector<int>{0, 0, 1, 1, 1}));

    // Each step can be undone: the flags of the second unit, then of the first, then its groups.
    Undo()->Undo();
    EXPECT_EQ(ChannelValues(second, "SRC"), (std::vector<int>{0, 0, 0, 0, 0})) << qPrintable(UndoSteps());
    Undo()->Undo();
    EXPECT_EQ(ChannelValues(first, "SRC"), (std::vector<int>{0, 0, 0, 0, 0}));
    // The audio group is still 5 after two undo steps, which shows that setting the group and
    // setting the source flag are separate steps.
    EXPECT_EQ(ChannelValues(first, "AudioGroup")[0], 5);
    Undo()->Undo();
    EXPECT_EQ(ChannelValues(first, "AudioGroup"), groups);
}

TEST_F(IOUnitCtrlTest, UnitListFollowsTheUsersOrderOfTheSortModesContainer)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    ASSERT_EQ(Visible(ctrl), (QStringList{"Core-1", "A", "B", "C"}));
    IExtraData* extra = active->GetExtraData();
    const quint32 number = device->AsBO()->GetID();
    // The order is stored per container, object number and sort mode. This asks for the list of
    // mode 1; its entries are unit numbers, one for each of the four units.
    IExtraData::TIDList* order = extra->GetObjectsIndex(TBaseDevice::IOUnitsListID, number, 1);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->Size(), 4u);
    // The user put C first and A last.
    order->Move(3, 0, 1);
    order->Move(2, 3, 1);
    ASSERT_EQ((*order)[0].GetValue(), quint32(TQuorEditCtrlOUnitBase::NumberOf(c)));

    // Mode 1 of the unit container; the list of another mode stays in the device's order.
    ctrl->SetSortMode((TBaseDevice::IOUnitsListID << 16) | 1, 0);
    ctrl->UpdateObjectsList();
    EXPECT_EQ(Visible(ctrl), (QStringList{"C", "Core-1", "B", "A"}));
    ctrl->SetSortMode((TBaseDevice::IOUnitsListID << 16) | 2, 0);
    ctrl->UpdateObjectsList();
    EXPECT_EQ(Visible(ctrl), (QStringList{"Core-1", "A", "B", "C"}));
    // Each mode has a list of its own, so reordering in mode 1 cannot leak into mode 2.
    EXPECT_NE(extra->GetObjectsIndex(TBaseDevice::IOUnitsListID, number, 2), order);

    // A unit context lists one unit: nothing to sort.
    auto* single = Open<TQuorEditCtrlOUnitBase>(b->AsBO());
    single->SetSortMode((TBaseDevice::IOUnitsListID << 16) | 1, 0);
    EXPECT_EQ(single->GetSortableContainerOf(0), nullptr);
    // Without a mode for the level there is no sortable container.
    single->SetContext(device->AsBO(), true, nullptr);
    // The sort mode given while the context was a unit is still in force for level 0 after the
    // change to the device. Level 1 was never given one and so has no container.
    EXPECT_NE(single->GetSortableContainerOf(0), nullptr);
    EXPECT_EQ(single->GetSortableContainerOf(1), nullptr);
}

TEST_F(IOUnitCtrlTest, ReservedLocationActionChangesNothingAndSucceeds)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    ctrl->SelectByIndex(1);
    // The action reports success without doing anything, so a caller cannot read from the result
    // that a location was added.
    EXPECT_TRUE(Run(114));
    EXPECT_EQ(Visible(ctrl), (QStringList{"Core-1", "A", "B", "C"}));
}

TEST_F(IOUnitCtrlTest, ModeSwitchOfTheSelectedUnitRebuildsAndReselectsByIndex)
{
    TIOUnit* mic = Unit(5, "PT_SEED_IO_BOX", QStringLiteral("Mic"));
    ASSERT_NE(mic, nullptr);
    const quint32 standard = 0;
    ASSERT_TRUE(mic->SetPartType(8427, &standard, nullptr, nullptr));
    auto* ctrl = OpenConnect(3);
    const int32_t row = IndexOf(ctrl, QStringLiteral("Mic.Network A"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(row)));
    Bo_ns::IQuorEditObject* before = ctrl->GetSelectedObject();

    {
        // The capture lives in its own block, so it covers the first mode switch and ends before
        // the checks and the second switch further down.
        CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
        EXPECT_TRUE(ctrl->SetUnitMode(mic, 1, 0));
        // The unit's block object in every digit of a pointer, not cut to 32 bits.
        const QString address = QStringLiteral("%1")
                                    .arg(quintptr(static_cast<Bo_ns::IBlockObject*>(mic)), int(sizeof(void*) * 2), 16,
                                         QLatin1Char('0'))
                                    .toUpper();
        // The log holds the address of the unit's IBlockObject base, which may differ from the
        // address of the TIOUnit itself, hence the cast above. With 8-byte pointers the text has
        // 16 digits, padded with zeros; the 0x stays outside toUpper, so its x remains lower case.
        EXPECT_TRUE(log.has(QStringLiteral("Handle_OnDoSetUnitMode EC(") + ctrl->GetName() +
                            QStringLiteral(") - Edit-BO: 0x") + address))
            << qPrintable(log.lines().join(u'\n'));
    }
    EXPECT_EQ(mic->GetPartMode(), 1u);
    // The switch rebuilds the list, so the selection is restored by row number. Code that keeps
    // the selected object across a mode switch would hold an entry that is no longer in the list;
    // it must ask for it again.
    EXPECT_EQ(ctrl->GetSelectedIndex(), row);
    // The list was made anew: the selection is a new entry naming the same port.
    auto* selected = dynamic_cast<TBUnitItemIdent*>(ctrl->GetSelectedObject());
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(static_cast<Bo_ns::IQuorEditObject*>(selected), before);
    EXPECT_EQ(selected->GetUnit(), 5u);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set Unit Mode IOUnit Port(") + mic->GetName() + QLatin1Char(')'))
        << qPrintable(UndoSteps());

    // A switch of a unit that is not selected leaves the selection as it is.
    const int32_t other = IndexOf(ctrl, QStringLiteral("B.Net 5"));
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(other)));
    EXPECT_TRUE(ctrl->SetUnitMode(mic, 0, 0));
    EXPECT_EQ(mic->GetPartMode(), 0u);
    // Here the unit switched and the unit selected differ. The list must still name B.Net 5 at the
    // same row, with exactly one row selected.
    EXPECT_EQ(ctrl->GetSelectedIndex(), other);
    EXPECT_EQ(ctrl->GetSelectedCount(), 1u);
    EXPECT_EQ(ctrl->GetCellText(ctrl->GetSelectedObject(), 0), QStringLiteral("B.Net 5"));
    // Without a unit nothing is switched.
    EXPECT_FALSE(ctrl->SetUnitMode(nullptr, 1, 0));
}

TEST_F(IOUnitCtrlTest, InterfaceLabelNeedsTheNewLabelAndLabelsEveryCarriedPort)
{
    auto* ctrl = OpenConnect(3);
    // Carries one port each of B and C, without selecting them. The flag leaves out the NewLabel
    // parameter to show what the action does when it is missing.
    const auto run = [&](bool withLabel) {
        TQuorEditCtrlDragObject* params = ctrl->CreateActionParams(121, nullptr, false, false);
        params->AddObject(ctrl->GetObject(nullptr, uint32_t(IndexOf(ctrl, QStringLiteral("B.Net 5")))), false, nullptr);
        params->AddObject(ctrl->GetObject(nullptr, uint32_t(IndexOf(ctrl, QStringLiteral("C.Net 4")))), false, nullptr);
        if (withLabel)
            SetActionParam<QString>(params, QStringLiteral("NewLabel"), QStringLiteral("Desk"));
        const bool result = Run(121, params);
        params->Reset();
        return result;
    };
    // A missing label is not an error: the action returns true and the ports keep their names. An
    // unchanged name is the sole sign that nothing was done.
    EXPECT_TRUE(run(false));
    EXPECT_EQ(b->GetInterfaceName(5), QStringLiteral("Net 5"));
    EXPECT_TRUE(run(true));
    EXPECT_EQ(b->GetInterfaceName(5), QStringLiteral("Desk"));
    EXPECT_EQ(c->GetInterfaceName(4), QStringLiteral("Desk"));
    // Port 3 of A is the context port of the controller but was not carried, so it keeps its name.
    EXPECT_EQ(a->GetInterfaceName(3), QStringLiteral("Net 3"));
}

TEST_F(IOUnitCtrlTest, EncoderBusNameGoesToTheContextDevice)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    TQuorEditCtrlDragObject* params = ctrl->CreateActionParams(118, nullptr, false, false);
    SetActionParam<unsigned char>(params, QStringLiteral("EncBusID"), 3);
    SetActionParam<QString>(params, QStringLiteral("EncBusName"), QStringLiteral("Monitor"));
    EXPECT_TRUE(Run(118, params));
    params->Reset();
    // The name is stored on the device under the bus number from the parameters. The test selects
    // no unit for this.
    EXPECT_EQ(device->GetEncoderBusText(3), QStringLiteral("Monitor"));
}

// "Set Mute Logic" gives the selected unit's output logic of the index the logic source; a unit
// without an output logic of that index, or no unit selected, changes nothing.
TEST_F(IOUnitCtrlTest, MuteLogicSetsTheLogicSourceOfTheSelectedUnitsOutputLogic)
{
    // A box with output logics among the candidates of unit A's port 3: its port's identifier
    // refers to the box.
    TIOUnit* lamps = Unit(5, "PT_SEED_XCHG_OLD", QStringLiteral("Box"));
    ASSERT_NE(lamps, nullptr);
    auto* ctrl = OpenConnect(3);
    const int32_t row = IndexOf(ctrl, QStringLiteral("Box.Net"));
    ASSERT_GE(row, 0) << qPrintable(Visible(ctrl).join(u'|'));
    ctrl->ClearSelection(true);
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(row)));
    auto* ident = dynamic_cast<TBUnitItemIdent*>(ctrl->GetSelectedObject());
    ASSERT_NE(ident, nullptr);
    // The mute action has to get from a selected port to its unit. This makes sure that the row's
    // identifier refers to the box before the action relies on it.
    ASSERT_EQ(ident->GetRefObject(), lamps->AsKRO()->AsEditObject());
    // The device ID goes into the top byte and the logic number into the low bits: for device 1
    // this gives 0x01000021. The two values differ in the low bits, so a write that should not
    // happen can be told from the earlier one.
    const quint32 logic = (quint32(device->GetID()) << 24) | 0x21;
    const quint32 other = (quint32(device->GetID()) << 24) | 0x22;
    // The action reports itself run either way; the unit tells what it took.
    const auto run = [&](quint8 index, quint32 value) {
        // The parameters get the address of this local object, so it has to stay alive until the
        // action has run; the parameters are reset before it goes out of scope.
        TLogicID source(value, 0);
        TQuorEditCtrlDragObject* params = ctrl->CreateActionParams(119, nullptr, false, false);
        SetActionParam<quint8>(params, QStringLiteral("LogicIndex"), index);
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("LogicID"), &source);
        EXPECT_TRUE(Run(119, params));
        params->Reset();
    };
    // The source must differ beforehand, otherwise the equality after the first run would prove
    // nothing.
    ASSERT_NE(lamps->GetOutputLogicSource(0).GetValue(), logic);
    run(0, logic);
    EXPECT_EQ(lamps->GetOutputLogicSource(0).GetValue(), logic);
    run(9, other);
    EXPECT_EQ(lamps->GetOutputLogicSource(0).GetValue(), logic);
    ctrl->ClearSelection(true);
    run(0, other);
    EXPECT_EQ(lamps->GetOutputLogicSource(0).GetValue(), logic);
}

TEST_F(IOUnitCtrlTest, PortSelectedInTheContextControllerBecomesTheContextPort)
{
    ASSERT_TRUE(a->ConnectPart(3, c, 5, false));
    TQuorEditCtrlBaseInit init;
    // A second connect controller is needed beside the one under test, so it is built by hand:
    // initialize, edit mode, context, port, and activation last, since the list is empty until
    // then.
    auto remote = std::make_unique<TQuorEditCtrlOUnitConnect>(&container, &init);
    remote->Initialize();
    remote->SetEditMode(cmEdit);
    remote->SetContext(b->AsBO(), true, nullptr);
    remote->SetPort(5, false);
    remote->SetActive(true);
    const int32_t row = IndexOf(remote.get(), QStringLiteral("A.Net 4"));
    ASSERT_GE(row, 0);

    auto* ctrl = Open<TQuorEditCtrlOUnitConnect>(nullptr);
    ctrl->SetActive(true);
    ctrl->SetContextController(remote.get());
    // Selecting a row in one controller moves the other one: the row A.Net 4 becomes context unit
    // A with context port 4, and the list of the second controller then shows candidates for that
    // port.
    ASSERT_TRUE(remote->SelectByIndex(uint32_t(row)));
    EXPECT_EQ(ctrl->GetContextUnit(), static_cast<IIOUnit*>(a));
    EXPECT_EQ(ctrl->GetContextPort(), 4u);
    ASSERT_EQ(ctrl->GetContextIdents().Size(), 1);
    auto* held = dynamic_cast<TBUnitItemIdent*>(ctrl->GetContextIdents()[0].GetEditObject());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetUnit(), 2u);
    EXPECT_EQ(held->GetPort(), 4u);
    EXPECT_TRUE(Visible(ctrl).contains(QStringLiteral("B.Net 1")));
    // The same selection again changes nothing.
    Bo_ns::IBlockObject* context = nullptr;
    // The return value tells whether the context changed. False for an unchanged selection lets
    // the caller skip an update.
    EXPECT_FALSE(ctrl->GetContextFromController(remote.get(), context));
    // An empty selection empties the context; another controller is not asked.
    remote->ClearSelection(true);
    // Losing the selection does count as a change: the result is true and context is set to null,
    // so the caller must accept null as a valid new context.
    EXPECT_TRUE(ctrl->GetContextFromController(remote.get(), context));
    EXPECT_EQ(context, nullptr);
    context = a->AsBO();
    EXPECT_FALSE(ctrl->GetContextFromController(ctrl, context));
    // The link is cut before remote is destroyed at the end of the test, so ctrl is not left with
    // a pointer to a controller that is gone.
    ctrl->SetContextController(nullptr);
}

// ---- the candidate list of a port -------------------------------------------------------------------

TEST_F(IOUnitCtrlTest, CandidatesAreListedOnlyWhileActive)
{
    auto* ctrl = Open<TQuorEditCtrlOUnitConnect>(a->AsBO());
    ctrl->SetPort(3, true);
    EXPECT_TRUE(Visible(ctrl).isEmpty());
    ctrl->SetActive(true);
    // The ports of A itself are absent, since a unit is no candidate for its own port. The order
    // follows the units of the device and then their port numbers.
    EXPECT_EQ(Visible(ctrl), (QStringList{"Core-1.Network A", "B.Net 1", "B.Net 3", "B.Net 4", "B.Net 5", "B.Net 6",
                                          "C.Net 1", "C.Net 3", "C.Net 4", "C.Net 5", "C.Net 6"}));
    // Every candidate names a port of the context device.
    auto* first = dynamic_cast<TBUnitItemIdent*>(ctrl->GetObject(nullptr, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPort());
    EXPECT_EQ(first->GetUnit(), 3u);
    EXPECT_EQ(first->GetPort(), 1u);
    EXPECT_EQ(first->GetDevice(), quint8(device->GetID()));
    EXPECT_EQ(first->GetRefObject(), b->AsEditObject());
    ctrl->SetActive(false);
    EXPECT_TRUE(Visible(ctrl).isEmpty());
    EXPECT_EQ(ctrl->GetControllerTypeID(), 0x0112005Cu);
}

TEST_F(IOUnitCtrlTest, ClickOnAFreePortEvaluatesThenConnects)
{
    auto* ctrl = OpenConnect(3);
    // One click runs two operations, first the evaluation (kind 5) and then, because it was
    // accepted with 1, the connect (kind 6).
    ctrl->OnObjectClick(IndexOf(ctrl, QStringLiteral("B.Net 5")), 0);
    EXPECT_EQ(edits, (std::vector<TEdit>{{5, 1}, {6, 3}}));
    EXPECT_EQ(a->GetConnectedUnit(3), static_cast<IIOUnit*>(b));
    EXPECT_EQ(b->GetConnectedUnit(5), static_cast<IIOUnit*>(a));
    // The new peer is the remote identifier and is hidden.
    EXPECT_EQ(ctrl->GetRemoteIdent()->GetUnit(), 3u);
    EXPECT_EQ(ctrl->GetRemoteIdent()->GetPort(), 5u);
    EXPECT_FALSE(Visible(ctrl).contains(QStringLiteral("B.Net 5")));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Connect IOUnit IOUnit Port(Core-1)")) << qPrintable(UndoSteps());
}

TEST_F(IOUnitCtrlTest, ConnectedPortHidesItsPeerAndShownPeerDisconnectsOtherCandidateReconnects)
{
    // Connected before the controller is opened, so that UpdateContextRemoteIdent in OpenConnect
    // finds B.Net 5 as the peer to hide.
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    auto* ctrl = OpenConnect(3);
    EXPECT_FALSE(Visible(ctrl).contains(QStringLiteral("B.Net 5")));
    // The peer is not offered by the compatibility list (its port is taken), yet it is listed.
    ctrl->SetHideConnectedPeer(false);
    EXPECT_TRUE(Visible(ctrl).contains(QStringLiteral("B.Net 5")));

    // The clicked row decides the operation. The current peer gives a disconnect, while another
    // candidate on a connected port gives a reconnect, as the second click shows.
    ctrl->OnObjectClick(IndexOf(ctrl, QStringLiteral("B.Net 5")), 0);
    EXPECT_EQ(edits, (std::vector<TEdit>{{7, 1}, {8, 3}}));
    EXPECT_EQ(a->GetConnectedUnit(3), nullptr);
    EXPECT_EQ(ctrl->GetRemoteIdent()->GetIdent(), 0u);

    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    // The cable was made directly on the units, past the controller, so its remote identifier is
    // still empty. Without this refresh the next click would find no peer and would not count as a
    // reconnect.
    ctrl->UpdateContextRemoteIdent();
    ctrl->UpdateObjectsList();
    edits.clear();
    ctrl->OnObjectClick(IndexOf(ctrl, QStringLiteral("C.Net 4")), 0);
    // Moving the cable is one operation of its own kind, not a disconnect followed by a connect.
    // It frees port 5 of B and joins port 3 of A to port 4 of C.
    EXPECT_EQ(edits, (std::vector<TEdit>{{11, 1}, {12, 3}}));
    EXPECT_EQ(a->GetConnectedUnit(3), static_cast<IIOUnit*>(c));
    EXPECT_EQ(c->GetConnectedUnit(4), static_cast<IIOUnit*>(a));
    EXPECT_EQ(b->GetConnectedUnit(5), nullptr);
    EXPECT_EQ(ctrl->GetRemoteIdent()->GetUnit(), 4u);
    EXPECT_EQ(ctrl->GetRemoteIdent()->GetPort(), 4u);
}

TEST_F(IOUnitCtrlTest, ACandidateTakenMeanwhileIsAcceptedButItsConnectFailsAndChangesNothing)
{
    auto* ctrl = OpenConnect(3);
    // The row is looked up before the port is taken, and the list is not refreshed afterwards, so
    // the click hits a candidate that is out of date.
    const int32_t row = IndexOf(ctrl, QStringLiteral("B.Net 5"));
    // The candidate is taken after the list was made: the check asks only whether the two
    // interfaces fit, so the connect runs and fails.
    ASSERT_TRUE(c->ConnectPart(1, b, 5, false));
    ctrl->OnObjectClick(row, 0);
    // An accepted evaluation is no promise: 1 for the check is followed by 4 for the connect. The
    // cable from C to B stays as it was.
    EXPECT_EQ(edits, (std::vector<TEdit>{{5, 1}, {6, 4}}));
    EXPECT_EQ(a->GetConnectedUnit(3), nullptr);
    EXPECT_EQ(b->GetConnectedUnit(5), static_cast<IIOUnit*>(c));
}

TEST_F(IOUnitCtrlTest, CandidateWithALocationShowsItInParentheses)
{
    c->SetPropUInt32(QStringLiteral("LocationID"), 2);
    // The expected text is read from the unit and not written out, so the test does not depend on
    // what location 2 is called. It must not be empty, or the comparison below would be about
    // empty parentheses.
    const QString location = c->GetPropertyText(QStringLiteral("LocationID"), nullptr, QString());
    ASSERT_FALSE(location.isEmpty());
    auto* ctrl = OpenConnect(3);
    const QStringList rows = Visible(ctrl);
    EXPECT_TRUE(rows.contains(QStringLiteral("B.Net 5"))) << qPrintable(rows.join(u'|'));
    EXPECT_TRUE(rows.contains(QStringLiteral("C.Net 5 (%1)").arg(location))) << qPrintable(rows.join(u'|'));
    EXPECT_FALSE(rows.contains(QStringLiteral("C.Net 5")));
}

TEST_F(IOUnitCtrlTest, PortActionsMapToTheirOperationKinds)
{
    // These are the kinds of the operations themselves, the second entry of each pair in edits;
    // the matching evaluation is one lower, for example 5 before 6. Actions that are not port
    // actions give 0.
    const std::pair<TQuorEditControllerAction, int32_t> kinds[] = {{110, 6}, {108, 8}, {107, 12}, {105, 0}, {7, 0}};
    for (const auto& [action, kind] : kinds)
        EXPECT_EQ(TQuorEditCtrlOUnitConnect::KindOfPortAction(action), kind) << action;
}

TEST_F(IOUnitCtrlTest, PartsMenuListsKnownPartsWithSeparatorsAndEnablesTheParent)
{
    QMenu menu;
    // An entry from earlier use, to show that building the menu clears it first. The count of
    // three below would otherwise be four.
    menu.addAction(QStringLiteral("old entry"));
    Bo_ns::TObjectsList types;
    types.Add(Bo_ns::TListObject(qint32(PartType("PT_SEED_IO_BOX")), QString(), 0));
    types.Add(Bo_ns::TListObject(0x7FFFFFFA, QString()));
    types.Add(Bo_ns::TListObject(0x7654, QString()));
    types.Add(Bo_ns::TListObject(qint32(PartType("PT_SEED_MAPPED_UNIT")), QString(), 0));
    std::vector<qint32> clicked;
    // The click callback gets the menu action and reads the part type back from its entry. The
    // second callback runs per element and sets image and enabled through references; here it
    // disables one part by its type.
    BuildModeMenu(
        &menu, [&clicked](QAction* item) { clicked.push_back(ModeMenuEntry(item)->GetValue()); },
        [this](void*, Bo_ns::TListObject& element, qint64, int& image, bool& enabled) {
            image = 3;
            enabled = quint32(element.GetValue()) != PartType("PT_SEED_MAPPED_UNIT");
        },
        nullptr, types);
    const QList<QAction*> items = menu.actions();
    // Four elements give three items: two known parts and the separator made from 0x7FFFFFFA. The
    // unknown type 0x7654 is left out without a gap.
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->text().startsWith(QStringLiteral("Seed IO Box "))) << qPrintable(items[0]->text());
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_TRUE(items[2]->text().startsWith(QStringLiteral("Seed Mapped Unit ")));
    EXPECT_FALSE(items[2]->isEnabled());
    // The parent is enabled even though one of its two parts is not: having entries is enough.
    EXPECT_TRUE(menu.isEnabled());
    items[0]->trigger();
    EXPECT_EQ(clicked, (std::vector<qint32>{qint32(PartType("PT_SEED_IO_BOX"))}));

    // Nothing the database knows: an empty, disabled parent.
    Bo_ns::TObjectsList unknown;
    unknown.Add(Bo_ns::TListObject(0x7654, QString()));
    // Both callbacks may be empty. The items of the first build must be gone as well, so the same
    // menu can be filled again and again.
    BuildModeMenu(&menu, {}, {}, nullptr, unknown);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());
}

TEST_F(IOUnitCtrlTest, ScreenshotOfThePortCandidates)
{
    // Skipped before anything is set up, so a machine without a display reports a skip and not a
    // failure.
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    c->GetLabelValue()->SetText(QStringLiteral("Stagebox"));
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    // The columns are set before the controller is opened, so that the view has its header when
    // the rows arrive.
    SetColumns({QStringLiteral("Connect to")});
    auto* ctrl = OpenConnect(3);
    ctrl->SetHideConnectedPeer(false);
    ctrl->UpdateObjectsList();
    // An assertion and not an expectation: reading a cell or taking a picture of a list that was
    // not filled would make no sense.
    ASSERT_GT(RowCount(), 5);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Core-1.Network A"));
    EXPECT_FALSE(SavePicture(QStringLiteral("ioUnitConnectCandidates.png")).isEmpty());
}

} // namespace
