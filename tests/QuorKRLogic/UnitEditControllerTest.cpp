// The unit edit controller over a seed project's network device: the edits unit drag objects carry
// (text dumps of units and connections), the direct edits with their views' brackets, the selection,
// the parts browser with its compatible-parts filter, and the action it registers.
#include "MappedUnitsFixture.h"

#include "CapturedEngineLog.h"
#include "EditControllerTrace.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TQuorEditCtrlOUnitBase.h"
#include "TEditControllerKRIOUnit.h"
#include "TQuorEditCtrlInitIOUnit.h"
#include "TUndoEditScope.h"
#include "UndoObject.h"
#include "UndoStep.h"
#include "TQuorUnitEditController.h"
#include "QuorResourceImage.h"

#include "BUnitItemIdent.h"
#include "AudioID.h"
#include "IKRChannel.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "BaseDevice.h"
#include "DeviceLink.h"
#include "DeviceLinks.h"
#include "GlobalData.h"
#include "RegisteredValue.h"
#include "NetDevice.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include "TQuorAsynchServiceBase.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <stdexcept>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// A units edit view that notes what its controller tells it.
class RecordingView : public TQuorUnitsEditViewInterf
{
public:
    virtual ~RecordingView() = default;
    int SetEditController(TQuorUnitsEditViewCBInterf*) override { return 0; }
    void OnEditControllerShutdown(TQuorUnitsEditViewCBInterf*) override { notes << QStringLiteral("shutdown"); }
    void OnSelectedUnitPortChanged(const TUnitItemIdent& ident) override
    {
        notes << QStringLiteral("selected %1.%2").arg(ident.Unit).arg(ident.Item);
    }
    TUnitItemIdent GetSelectedIdent() override { return selected; }
    int GetSelectedType() override { return 1; }
    TUnitItemIdent GetDestDraggedID() override { return {}; }
    int GetDestDraggedType() override { return 0; }
    int UpdateView() override
    {
        notes << QStringLiteral("update");
        // RegisterView hands this number back to its caller, which is how a test knows that
        // registering has updated the view.
        return 7;
    }
    void BeginDeleteUnit() override
    {
        // The count goes up before the throw, so a view that fails in its own begin still counts
        // as open until it is told the end.
        ++depth;
        notes << QStringLiteral("begin");
        if (throwOnBegin)
            throw std::runtime_error("view failed");
    }
    void EndDeleteUnit() override
    {
        --depth;
        notes << QStringLiteral("end");
    }

    QStringList notes;
    TUnitItemIdent selected;
    // Begins minus ends: zero after an edit means that every opened bracket was closed again.
    int depth = 0;
    // Makes BeginDeleteUnit throw after it has noted the call.
    bool throwOnBegin = false;
};

// A parts browser with fixed candidates that notes the compatible lists and messages it is given.
class RecordingBrowser final : public TQuorPartsBrowseViewInterf
{
public:
    // Every list is kept, not just the latest, so a test can tell the emptying of the browser from
    // the result that follows it.
    void SetCompatibleParts(const TPartIDModeIDList& parts) override { given.push_back(parts); }
    TPartIDModeIDList GetPartCandidates() override { return candidates; }
    void SetCallback(TQuorPartsBrowseViewCBInterf* cb) override { callback = cb; }
    void ShowEditMessage(const QString& text) override { messages << text; }
    bool SetFilterText(const QString& text) override
    {
        filter = text;
        return true;
    }
    QString GetFilterText() override { return filter; }

    TPartIDModeIDList candidates;
    std::vector<TPartIDModeIDList> given;
    // The controller that the browser reports to; it is not owned here and becomes null again when
    // the controller shuts down.
    TQuorPartsBrowseViewCBInterf* callback = nullptr;
    QStringList messages;
    QString filter;
};

// The base fixture's units A, B and C have the numbers 2, 3 and 4 on the edited device, next to
// the device's own unit 1. An ident names device, unit and port, with port 0 standing for the unit
// itself. Dump turns the whole wiring into one text, so a test can show that an edit changed
// exactly what it should, or nothing.
class UnitEditControllerTest : public MappedUnitsFixture
{
protected:
    void SetUp() override
    {
        MappedUnitsFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before its device and database are used.
        if (HasFatalFailure())
            return;
        boxPart = db->GetPartInfo(PartType("PT_SEED_IO_BOX"));
        ASSERT_NE(boxPart, nullptr);
        // The name given here becomes part of the object names of the controller's actions, as the
        // action test checks.
        uec = std::make_unique<Krd_ns::TQuorUnitEditController>(nullptr, QStringLiteral("Test"));
        uec->SetDevice(device);
        // Counts the ends of edits; edits that are refused count too.
        uec->OnEditStop = [this](void*) { ++stops; };
    }

    // Every unit with its label, then every connection once, "unit.port-unit.port".
    QString Dump()
    {
        QStringList units;
        QStringList links;
        for (IIOUnit* unit : device->GetIOUnits()) {
            auto* io = dynamic_cast<TIOUnit*>(unit);
            const quint16 number = UnitNumberOf(unit);
            units << QStringLiteral("%1:%2").arg(number).arg(unit->GetUnitName());
            for (const IIOUnit::TPortLink& link : unit->GetPortLinks()) {
                quint32 peerPort = 0;
                IIOUnit* peer = io ? io->GetConnectedUnitAndPort(quint32(link.Port), peerPort) : nullptr;
                const quint16 peerNumber = UnitNumberOf(peer);
                // A cable is found from both of its ends but listed only from the lower unit
                // number, or from the lower port when a unit is connected to itself. The cable
                // between A.4 and B.3 thus appears once, as 2.4-3.3.
                if (peer && (number < peerNumber || (number == peerNumber && quint32(link.Port) < peerPort)))
                    links << QStringLiteral("%1.%2-%3.%4").arg(number).arg(link.Port).arg(peerNumber).arg(peerPort);
            }
        }
        // Sorting makes the text independent of the order in which units and ports report their
        // links.
        links.sort();
        return units.join(' ') + QStringLiteral(" | ") + links.join(' ');
    }
    TBUnitItemIdent Ident(quint16 unit, quint16 port)
    {
        // The device number is cut to 8 bits, the width that an ident keeps for it.
        return TBUnitItemIdent(unit, port, TBUnitItemIdent::itUnitOrPort, nullptr, quint8(device->GetID()));
    }
    // A part without default function block bits is used with mode 1 here; the test for mode zero
    // passes its 0 directly.
    quint32 BoxMode() { return boxPart->GetDefaultFctBlockBits() ? boxPart->GetDefaultFctBlockBits() : 1; }

    Hwinfo_ns::IHWPartInfo* boxPart = nullptr;
    std::unique_ptr<Krd_ns::TQuorUnitEditController> uec;
    int stops = 0;
};

// ---- edits carried by drag objects ------------------------------------------------------------------

TEST_F(UnitEditControllerTest, EditTypesAnswerTheirResultsOnTheDevice)
{
    // The handled flag and the result say different things. Types that a drag object does not
    // carry leave the flag false with uer_NoImpl, while an edit that is known but cannot run, such
    // as an add without a part, sets it and may still answer uer_NoImpl.
    struct Case
    {
        const char* name;
        // A plain number, so that the table can also hold values with no edit behind them, such as
        // 15 or 19.
        int type;
        TUnitItemIdent peer;
        TUnitItemIdent target;
        bool withPart;
        TUnitEditResult result;
        bool handled;
        const char* dumpAfter; // null: unchanged
    };
    // Rows without a dump of their own must leave this text unchanged, which shows that the
    // checking edits only ask and do not touch the device.
    const QString before = Dump();
    const Case cases[] = {
        {"nothing to do", 0, {}, {}, false, uer_NoImpl, false, nullptr},
        {"no action 15", 15, {}, {}, false, uer_NoImpl, false, nullptr},
        {"no action 16", 16, {}, {}, false, uer_NoImpl, false, nullptr},
        {"delete is direct only", 18, {}, TUnitItemIdent(0, 2, 0), false, uer_NoImpl, false, nullptr},
        {"no action 19", 19, {}, {}, false, uer_NoImpl, false, nullptr},
        {"above the link type", 21, {}, {}, false, uer_NoImpl, false, nullptr},
        {"change mode is direct only", 24, {}, {}, false, uer_NoImpl, false, nullptr},
        {"may add", 1, {}, {}, true, uer_Accepted, true, nullptr},
        {"add without a part", 2, {}, {}, false, uer_NoImpl, true, nullptr},
        {"may add at A", 3, TUnitItemIdent(0, 2, 0), {}, true, uer_Accepted, true, nullptr},
        {"may add at no unit", 3, TUnitItemIdent(0, 99, 0), {}, true, uer_NotAccepted, true, nullptr},
        {"may connect A.4 to B.3", 5, TUnitItemIdent(0, 2, 4), TUnitItemIdent(0, 3, 3), false, uer_Accepted, true,
         nullptr},
        // Without ports the device tests each unit against the other as it is configured.
        {"may connect A to B", 5, TUnitItemIdent(0, 2, 0), TUnitItemIdent(0, 3, 0), false, uer_Accepted, true,
         nullptr},
        {"may connect A to no unit", 5, TUnitItemIdent(0, 2, 0), TUnitItemIdent(0, 99, 0), false, uer_NotAccepted,
         true, nullptr},
        {"disconnect check without port", 7, {}, TUnitItemIdent(0, 2, 0), false, uer_InvalidPort, true, nullptr},
        {"disconnect check of no unit", 7, {}, TUnitItemIdent(0, 99, 4), false, uer_ErrUnkownUnitID, true, nullptr},
        {"disconnect check of a free port", 7, {}, TUnitItemIdent(0, 2, 4), false, uer_PortNotConnected, true,
         nullptr},
        {"units of no unit", 9, TUnitItemIdent(0, 99, 0), TUnitItemIdent(0, 2, 0), false, uer_ErrUnkownUnitID, true,
         nullptr},
        {"units not connected", 9, TUnitItemIdent(0, 3, 0), TUnitItemIdent(0, 2, 0), false, uer_UnitsNotConnctd, true,
         nullptr},
        {"free port", 10, {}, TUnitItemIdent(0, 2, 4), false, uer_PortNotConnected, true, nullptr},
        {"swap with a free port", 14, TUnitItemIdent(0, 3, 3), TUnitItemIdent(0, 2, 4), false, uer_NoImpl, true,
         nullptr},
        {"link without handler", 20, TUnitItemIdent(0, 3, 3), TUnitItemIdent(0, 2, 4), false, uer_NoHandler, true,
         nullptr},
        // Last: it changes the device.
        {"add", 2, {}, {}, true, uer_Success, true, "1:Core-1 2:A 3:B 4:C 5:IO Box-1 | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh drag object, since an edit writes its result, and in some cases
        // idents, back into it.
        TQuorUnitDragCtrlObj drag(nullptr, nullptr);
        drag.FEditType = TUnitEditType(c.type);
        drag.SetPeerIdent(c.peer);
        drag.SetTargetIdent(c.target);
        if (c.withPart) {
            drag.FPartInfo = boxPart;
            drag.FModeID = BoxMode();
        }
        int begins = 0;
        // The hook is set anew in each round because it refers to this round's counter and drag
        // object. The sender arrives as an untyped pointer to the base class, so the expected
        // address is cast to that base before the comparison.
        uec->OnEditBegin = [&](void* sender) {
            ++begins;
            EXPECT_EQ(sender, static_cast<TQuorEditCtrlDragObject*>(&drag));
        };
        const int stopsBefore = stops;
        bool handled = false;
        uec->OnEditCB(&drag, &handled);
        EXPECT_EQ(drag.FEditResult, c.result);
        EXPECT_EQ(handled, c.handled);
        // Begin and stop run once for each call, even for types that are not handled.
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(stops, stopsBefore + 1);
        EXPECT_EQ(Dump().toStdString(), c.dumpAfter ? std::string(c.dumpAfter) : before.toStdString());
    }
}

// A drag object of the base class carries no unit edit: the begin and stop hooks still run, but
// the call stays unhandled and no view is told anything.
TEST_F(UnitEditControllerTest, AnotherDragObjectRunsOnlyTheHooksAndEvents)
{
    TQuorEditCtrlDragObject plain(nullptr, nullptr);
    RecordingView view;
    uec->RegisterView(&view);
    // Registering already updates the view, so its notes are cleared before the part under test.
    view.notes.clear();
    int begins = 0;
    uec->OnEditBegin = [&](void*) { ++begins; };
    bool handled = false;
    uec->OnEditCB(&plain, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(view.notes.isEmpty());
}

TEST_F(UnitEditControllerTest, ConnectAndDisconnectThroughDragObjectsChangeTheConnections)
{
    const QString before = Dump();
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    // One drag object serves all steps. Peer and target are set before each run because an edit
    // may rewrite them, as the query for a connected port does with the peer.
    const auto run = [&](int type, TUnitItemIdent peer, TUnitItemIdent target) {
        drag.FEditType = TUnitEditType(type);
        drag.SetPeerIdent(peer);
        drag.SetTargetIdent(target);
        // The handled flag is optional, so null is passed here.
        uec->OnEditCB(&drag, nullptr);
        return drag.FEditResult;
    };
    EXPECT_EQ(run(6, TUnitItemIdent(0, 2, 4), TUnitItemIdent(0, 3, 3)), uer_Success);
    const QString connected = Dump();
    EXPECT_TRUE(connected.contains(QStringLiteral("2.4-3.3"))) << qPrintable(connected);
    // With port 0 on both sides the question is whether the two units share a connection at all.
    EXPECT_EQ(run(9, TUnitItemIdent(0, 3, 0), TUnitItemIdent(0, 2, 0)), uer_UnitsConnctd);
    EXPECT_EQ(run(10, {}, TUnitItemIdent(0, 2, 4)), uer_PortConnected);
    // The query was given only A.4 and returns the other end of the cable in the peer ident.
    EXPECT_EQ(drag.GetPeerIdent(), TUnitItemIdent(0, 3, 3));
    EXPECT_EQ(run(7, {}, TUnitItemIdent(0, 2, 4)), uer_Accepted);
    // Moving B.3's connection from A.4 to C.4.
    EXPECT_EQ(run(11, TUnitItemIdent(0, 4, 4), TUnitItemIdent(0, 3, 3)), uer_Accepted);
    EXPECT_EQ(run(12, TUnitItemIdent(0, 4, 4), TUnitItemIdent(0, 3, 3)), uer_Success);
    EXPECT_TRUE(Dump().contains(QStringLiteral("3.3-4.4"))) << qPrintable(Dump());
    EXPECT_FALSE(Dump().contains(QStringLiteral("2.4-"))) << qPrintable(Dump());
    // The reconnect selects its target.
    EXPECT_EQ(uec->GetSelectedIdent()->GetUnit(), 3u);
    EXPECT_EQ(uec->GetSelectedIdent()->GetPort(), 3u);
    // A reconnect the new peer refuses puts the old connection back.
    const QString moved = Dump();
    // C.2 does not take the connection. The move has to undo its own disconnect then, so the dump
    // is compared with the one taken just before.
    EXPECT_EQ(run(12, TUnitItemIdent(0, 4, 2), TUnitItemIdent(0, 3, 3)), uer_Failed);
    EXPECT_EQ(Dump().toStdString(), moved.toStdString());
    // Disconnecting B.3 removes the last cable, and the wiring is the one the test started with.
    EXPECT_EQ(run(8, {}, TUnitItemIdent(0, 3, 3)), uer_Success);
    EXPECT_EQ(Dump().toStdString(), before.toStdString());
}

TEST_F(UnitEditControllerTest, SwapExchangesThePartnersOfTwoConnectedPorts)
{
    // A.1 (to B.3) and C.1 (to A.5): A.1 goes to C.1, and their former partners B.3 and A.5 to
    // each other.
    ASSERT_TRUE(a->ConnectPart(1, b, 3, false));
    ASSERT_TRUE(c->ConnectPart(1, a, 5, false));
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    drag.FEditType = uet_SwapUnits;
    drag.SetPeerIdent(TUnitItemIdent(0, 2, 1));
    drag.SetTargetIdent(TUnitItemIdent(0, 4, 1));
    uec->OnEditCB(&drag, nullptr);
    ASSERT_EQ(drag.FEditResult, uer_Success) << qPrintable(Dump());
    // Both new cables are checked from both ends: A.1 with C.1, and A.5 with B.3.
    EXPECT_EQ(a->GetConnectedUnit(1), static_cast<IIOUnit*>(c));
    EXPECT_EQ(c->GetConnectedUnit(1), static_cast<IIOUnit*>(a));
    EXPECT_EQ(a->GetConnectedUnit(5), static_cast<IIOUnit*>(b));
    EXPECT_EQ(b->GetConnectedUnit(3), static_cast<IIOUnit*>(a));

    // With one of the two ports unconnected nothing is swapped and nothing changes.
    const QString before = Dump();
    TQuorUnitDragCtrlObj loose(nullptr, nullptr);
    loose.FEditType = uet_SwapUnits;
    loose.SetPeerIdent(TUnitItemIdent(0, 2, 1));
    // B.6 has no cable, so there is no partner to exchange.
    loose.SetTargetIdent(TUnitItemIdent(0, 3, 6));
    uec->OnEditCB(&loose, nullptr);
    EXPECT_EQ(loose.FEditResult, uer_NoImpl);
    EXPECT_EQ(Dump().toStdString(), before.toStdString());
}

// The new box is connected to A.4, and the edit reports where it ended up through the drag
// object's target ident. Selection and views follow that ident.
TEST_F(UnitEditControllerTest, AddAndConnectPlacesTheNewUnitAtThePeerAndSelectsIt)
{
    const size_t count = device->GetIOUnits().size();
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    drag.FEditType = uet_AddConnectPart;
    drag.FPartInfo = boxPart;
    drag.FModeID = BoxMode();
    // The peer carries the real device number here, where other tests leave it at 0; the target
    // ident has to name the same device.
    drag.SetPeerIdent(TUnitItemIdent(quint8(device->GetID()), 2, 4));
    RecordingView view;
    uec->RegisterView(&view);
    view.notes.clear();
    uec->OnEditCB(&drag, nullptr);
    ASSERT_EQ(drag.FEditResult, uer_Success);
    ASSERT_EQ(device->GetIOUnits().size(), count + 1);
    const quint16 added = drag.GetTargetIdent().Unit;
    EXPECT_EQ(a->GetConnectedUnit(4), device->GetUnit(added));
    EXPECT_EQ(drag.GetTargetIdent().Device, quint8(device->GetID()));
    // The target names the port of the new unit that holds the cable, so it cannot be 0, which
    // would mean the unit as a whole.
    EXPECT_NE(drag.GetTargetIdent().Item, 0);
    EXPECT_EQ(drag.FTargetType, 1u);
    EXPECT_EQ(uec->GetSelectedIdent()->GetUnit(), added);
    EXPECT_TRUE(view.notes.contains(QStringLiteral("update")));
    // The views are told the same unit and port that the drag object reports.
    EXPECT_TRUE(view.notes.contains(QStringLiteral("selected %1.%2").arg(added).arg(drag.GetTargetIdent().Item)));
}

TEST_F(UnitEditControllerTest, AddAndConnectWithoutPeerTakesTheFirstConnectableUnit)
{
    IIOUnit* first = nullptr;
    // The expected peer is found by asking the device itself in its own unit order; once a unit is
    // found, the test on first keeps the later ones out.
    for (IIOUnit* unit : device->GetIOUnits())
        if (!first && device->IsConnectableInterface(unit, PartType("PT_SEED_IO_BOX"), QString(), nullptr))
            first = unit;
    ASSERT_NE(first, nullptr);
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    drag.FEditType = uet_AddConnectPart;
    drag.FPartInfo = boxPart;
    drag.FModeID = BoxMode();
    uec->OnEditCB(&drag, nullptr);
    ASSERT_EQ(drag.FEditResult, uer_Success);
    // The peer was left empty, so the edit writes the unit it chose into the drag object. The new
    // unit's own port is then followed back to that unit.
    EXPECT_EQ(drag.GetPeerIdent().Unit, UnitNumberOf(first));
    EXPECT_EQ(device->GetUnit(drag.GetTargetIdent().Unit)->GetConnectedUnit(drag.GetTargetIdent().Item), first);
}

// The box's only mode is numbered 0, as the parts browser hands it on: both adds take it.
TEST_F(UnitEditControllerTest, AddsTakeAPartInItsModeZero)
{
    for (TUnitEditType type : {uet_AddPart, uet_AddConnectPart}) {
        SCOPED_TRACE(int(type));
        // Counted anew in each round, because the box added by the first type is still there in
        // the second.
        const size_t count = device->GetIOUnits().size();
        TQuorUnitDragCtrlObj drag(nullptr, nullptr);
        drag.FEditType = type;
        drag.FPartInfo = boxPart;
        // Zero is a valid mode number here and must not be taken for a part without a mode.
        drag.FModeID = 0;
        uec->OnEditCB(&drag, nullptr);
        ASSERT_EQ(drag.FEditResult, uer_Success);
        ASSERT_EQ(device->GetIOUnits().size(), count + 1);
        IIOUnit* added = device->GetUnit(drag.GetTargetIdent().Unit);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetPartType(), PartType("PT_SEED_IO_BOX"));
    }
}

TEST_F(UnitEditControllerTest, AFailedAddAndConnectRemovesTheNewUnitAndLogsIt)
{
    // The log is captured before the edit, so that the message about the removed unit is among its
    // lines.
    CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
    // A.4 is taken beforehand, which makes connecting the new box to it fail.
    ASSERT_TRUE(a->ConnectPart(4, b, 3, false));
    const QString before = Dump();
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    drag.FEditType = uet_AddConnectPart;
    drag.FPartInfo = boxPart;
    drag.FModeID = BoxMode();
    drag.SetPeerIdent(TUnitItemIdent(quint8(device->GetID()), 2, 4));
    uec->OnEditCB(&drag, nullptr);
    EXPECT_EQ(drag.FEditResult, uer_Failed);
    // The box was added before the connection failed, so an equal dump shows that it was removed
    // again and that the cable from A.4 to B.3 survived.
    EXPECT_EQ(Dump().toStdString(), before.toStdString());
    EXPECT_TRUE(log.has(QStringLiteral("UEC::OnEditCB - Failed to connect new unit-type(%1) to unit(2)-type(%2) on "
                                       "unit-port(4), new unit was removed!")
                            .arg(PartType("PT_SEED_IO_BOX"))
                            .arg(a->GetPartType())))
        << log.dump();
}

// ---- direct edits ---------------------------------------------------------------------------------

TEST_F(UnitEditControllerTest, DeleteUnitIsBracketedForTheViewsAndReleasesTheSelection)
{
    RecordingView view;
    uec->RegisterView(&view);
    // The unit to be deleted is selected first, because the controller has to let go of its
    // pointer to it.
    uec->SetSelectedIdent(Ident(3, 0));
    ASSERT_EQ(uec->GetSelectedUnit(), static_cast<IIOUnit*>(b));
    view.notes.clear();
    EXPECT_EQ(uec->DeleteUnit(b), uer_Success);
    // The view hears the bracket and nothing else: clearing the selected unit is not reported as a
    // new selection.
    EXPECT_EQ(view.notes, (QStringList{"begin", "end"}));
    EXPECT_EQ(device->GetUnit(3), nullptr);
    // The pointer to the unit is gone, but the selected ident still names number 3.
    EXPECT_EQ(uec->GetSelectedUnit(), nullptr);
    EXPECT_EQ(uec->GetSelectedIdent()->GetUnit(), 3u);
    EXPECT_EQ(uec->GetLastEditType(), uet_DeleteUnit);
    EXPECT_EQ(stops, 1);

    // Without a unit the edit fails, yet it still runs through the stop hook, so the count goes to
    // 2.
    EXPECT_EQ(uec->DeleteUnit(nullptr), uer_Failed);
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(uec->DeleteUnitByNumber(99));
}

// A unit of another device goes from that device: the unit of the same number on the edited
// device stays.
TEST_F(UnitEditControllerTest, DeleteUnitRemovesTheUnitFromItsOwnDevice)
{
    TNetDevice* other = AddNetDevice(QStringLiteral("Other"));
    ASSERT_NE(other, nullptr);
    // The same number as B on the edited device, so a deletion by number on the wrong device would
    // take B instead.
    TIOUnit* far = other->AddUnit(3);
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(device->GetUnit(3), static_cast<IIOUnit*>(b));
    EXPECT_EQ(uec->DeleteUnit(far), uer_Success);
    EXPECT_EQ(other->GetUnit(3), nullptr);
    EXPECT_EQ(device->GetUnit(3), static_cast<IIOUnit*>(b));
}

TEST_F(UnitEditControllerTest, DeleteUnitLeavesItsUndoStep)
{
    // An open controller of the device gives the project its undo manager.
    Open<TQuorEditCtrlOUnitBase>(device->AsBO());
    {
        // As the owner runs it: one edit of its undo manager around the deletion.
        TUndoEditScope scope(device->GetUndoManager(), QStringLiteral("Remove C"));
        EXPECT_EQ(uec->DeleteUnit(c), uer_Success);
    }
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Remove C"));
    auto* step = dynamic_cast<Bo_ns::TUndoStep*>(Undo()->GetLastStep());
    ASSERT_NE(step, nullptr);
    // The step's records, newest first (taken out: the step is not used again).
    QStringList records;
    // Each call takes one record out of the step, and the null after the last one ends the loop.
    while (std::unique_ptr<Bo_ns::TUndoObject> record = step->TakeNewest())
        records << record->GetText();
    ASSERT_FALSE(records.isEmpty());
    // The records come newest first, so the last text is the oldest one: the deletion of the unit
    // opens the step.
    EXPECT_TRUE(records.last().startsWith(QStringLiteral("Delete IOUnit"))) << qPrintable(records.join('\n'));
}

// Every reference to a channel of the deleted box must fall to 0, whichever of the two devices
// holds the box, while a reference to a channel of another unit keeps its value. Each case builds
// its own box and references.
TEST_F(UnitEditControllerTest, DeletingAUnitOfAWizardDeviceClearsTheReferencesToItsChannels)
{
    struct Case
    {
        const char* name;
        quint8 wizType;
        bool unitElsewhere; // a unit of another device than the edited one: it goes from its own
        TUnitEditResult result;
        bool cleared;
    };
    const Case cases[] = {
        {"wizard device", 1, false, uer_Success, true},
        // A network device's channels drop their references themselves as the unit goes.
        {"plain device", 0, false, uer_Success, true},
        {"wizard device, a unit of another device", 1, true, uer_Success, true},
    };
    TNetDevice* other = AddNetDevice(QStringLiteral("Other"));
    ASSERT_NE(other, nullptr);
    Bo_ns::TRegisteredValues* registry = active->GetRegisteredValues(2);
    ASSERT_NE(registry, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The property decides whether the edited device counts as a wizard device; it is set in
        // every case, so no value remains from the one before.
        device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizType"), c.wizType);
        TNetDevice* home = c.unitElsewhere ? other : device;
        TIOUnit* box = AddSeedUnit(home, 50, "PT_SEED_GROUP_BOX", QStringLiteral("G"));
        ASSERT_NE(box, nullptr);
        Bo_ns::TObjectsList channels;
        box->ListPortSignals(TUnitItemIdent(), TIOUnit::sfAudio | TIOUnit::sfInputs | TIOUnit::sfOutputs, &channels);
        // At least two channels are needed, so that clearing is shown for more than a single
        // reference.
        ASSERT_GE(channels.Size(), 2);
        // One reference of the project to every channel of the box, and one to a channel that stays.
        std::vector<std::unique_ptr<TAudioID>> references;
        for (const Bo_ns::TListObject& entry : channels) {
            // The references are held by pointer, so they stay at their address while the vector
            // grows.
            references.push_back(std::make_unique<TAudioID>(a->AsBO(), registry, QStringLiteral("Ref")));
            references.back()->SetValue(entry.GetObject<IKRChannel>()->GetAudioID(0).GetValue());
            // A reference that were 0 from the start would look cleared without the deletion
            // having done anything.
            ASSERT_NE(references.back()->GetValue(), 0u);
        }
        // A second box that is not deleted; its reference shows that only the deleted unit's
        // channels are cleared.
        TIOUnit* stays = AddSeedUnit(device, 51, "PT_SEED_GROUP_BOX", QStringLiteral("S"));
        ASSERT_NE(stays, nullptr);
        Bo_ns::TObjectsList kept;
        stays->ListPortSignals(TUnitItemIdent(), TIOUnit::sfAudio | TIOUnit::sfInputs, &kept);
        ASSERT_GE(kept.Size(), 1);
        TAudioID untouched(a->AsBO(), registry, QStringLiteral("Kept"));
        // The value is remembered apart from the reference, to compare with it after the deletion.
        const quint32 keptValue = kept[0].GetObject<IKRChannel>()->GetAudioID(0).GetValue();
        untouched.SetValue(keptValue);

        EXPECT_EQ(uec->DeleteUnit(box), c.result);
        for (const std::unique_ptr<TAudioID>& reference : references)
            EXPECT_EQ(reference->GetValue() == 0, c.cleared) << std::hex << reference->GetValue();
        EXPECT_EQ(untouched.GetValue(), keptValue);
        if (c.unitElsewhere)
            other->DeleteIOUnit(50);
        // Number 51 is freed for the next case, which adds its own unit there.
        device->DeleteIOUnit(51);
    }
}

TEST_F(UnitEditControllerTest, TopLevelAndConnectableUnitsOfTheDevice)
{
    EXPECT_TRUE(uec->IsTopLevelUnit(2));
    EXPECT_FALSE(uec->IsTopLevelUnit(99));
    EXPECT_TRUE(uec->HasConnectableUnit(boxPart));
    EXPECT_FALSE(uec->HasConnectableUnit(nullptr));
    // Without a device both questions are answered with false, even for a unit number and a part
    // that were accepted a moment ago.
    uec->SetDevice(nullptr);
    EXPECT_FALSE(uec->IsTopLevelUnit(2));
    EXPECT_FALSE(uec->HasConnectableUnit(boxPart));
}

TEST_F(UnitEditControllerTest, ConnectionMarksAreThePortAndItsPeer)
{
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    const quint8 dev = quint8(device->GetID());
    // The list starts with an old mark, to show that a call replaces the content and does not add
    // to it.
    std::vector<TUnitItemIdent> marks{TUnitItemIdent(dev, 9, 9)};
    EXPECT_EQ(uec->MarkConnectionsOf(TUnitItemIdent(dev, 2, 3), marks, false), 2);
    // The port that was asked for comes first and its peer second, and the returned count is the
    // number of marks.
    EXPECT_EQ(marks, (std::vector<TUnitItemIdent>{TUnitItemIdent(dev, 2, 3), TUnitItemIdent(dev, 3, 5)}));
    // From the other end the same cable, seen from there.
    EXPECT_EQ(uec->MarkConnectionsOf(TUnitItemIdent(dev, 3, 5), marks, false), 2);
    EXPECT_EQ(marks.back(), TUnitItemIdent(dev, 2, 3));
    // A free port, the unit itself and a unit the device lacks mark nothing, and drop old marks.
    const TUnitItemIdent none[] = {TUnitItemIdent(dev, 2, 1), TUnitItemIdent(dev, 2, 0), TUnitItemIdent(dev, 99, 3)};
    for (const TUnitItemIdent& ident : none) {
        // An old mark is put back in each round, so an empty list proves that the call dropped it.
        marks = {TUnitItemIdent(dev, 9, 9)};
        EXPECT_EQ(uec->MarkConnectionsOf(ident, marks, false), 0) << ident.Unit << "." << ident.Item;
        EXPECT_TRUE(marks.empty());
    }
}

// The marks show where a part may be mounted. The add-and-connect edit without a peer has to
// choose the first of them, so both must go through the units in the same order.
TEST_F(UnitEditControllerTest, MountMarksAreTheTopLevelUnitsThatTakeThePart)
{
    const quint8 dev = quint8(device->GetID());
    const quint32 box = PartType("PT_SEED_IO_BOX");
    std::vector<TUnitItemIdent> marks;
    const int count = uec->MarkMountPositionsOf(box, BoxMode(), marks, QStringLiteral("MOUNT"));
    EXPECT_EQ(count, int(marks.size()));
    // The device's own unit 1 and the bare mapped units all take a box, in the device's order;
    // a mark names the unit, not a port.
    EXPECT_EQ(marks, (std::vector<TUnitItemIdent>{TUnitItemIdent(dev, 1, 0), TUnitItemIdent(dev, 2, 0),
                                                  TUnitItemIdent(dev, 3, 0), TUnitItemIdent(dev, 4, 0)}));
    // The add-and-connect edit places the part at the first of them.
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    drag.FEditType = uet_AddConnectPart;
    drag.FPartInfo = boxPart;
    drag.FModeID = BoxMode();
    uec->OnEditCB(&drag, nullptr);
    ASSERT_EQ(drag.FEditResult, uer_Success);
    // With no peer given, the edit places the box at unit 1, the unit of the first mark.
    EXPECT_EQ(drag.GetPeerIdent().Unit, marks.front().Unit);
    uec->SetDevice(nullptr);
    // The marks of the earlier call are still in the list here and must be dropped when there is
    // no device.
    EXPECT_EQ(uec->MarkMountPositionsOf(box, BoxMode(), marks, QStringLiteral("MOUNT")), 0);
    EXPECT_TRUE(marks.empty());
}

TEST_F(UnitEditControllerTest, SwitchableModesKeepTheCurrentOnesAndThoseWhoseConditionHolds)
{
    // The seed's switchable unit (type 8491) in its standard mode.
    TIOUnit* unit = device->AddUnit(7);
    ASSERT_NE(unit, nullptr);
    quint32 standard = 0;
    // The unit is set to its type in the standard mode, whose number 0 is passed by pointer.
    ASSERT_TRUE(unit->SetPartType(8491, &standard, nullptr, nullptr));
    // Collects the mode names in list order; an entry that is no hardware info is skipped.
    const auto names = [](const Bo_ns::TObjectsList& list) {
        QStringList out;
        for (const Bo_ns::TListObject& entry : list)
            if (Hwinfo_ns::IHWInfo* mode = entry.GetObject<Hwinfo_ns::IHWInfo>())
                out << mode->GetPropertyManager()->GetPropertyText(QStringLiteral("Name"), nullptr, QString());
        return out;
    };
    Bo_ns::TObjectsList modes;
    // Nothing selected: nothing listed, and still 3.
    EXPECT_EQ(uec->ListSwitchableModes(&modes), uer_Success);
    EXPECT_EQ(modes.Size(), 0);
    uec->SetSelectedIdent(Ident(7, 0));
    // The list is optional: with null the call still answers success.
    EXPECT_EQ(uec->ListSwitchableModes(nullptr), uer_Success);
    EXPECT_EQ(uec->ListSwitchableModes(&modes), uer_Success);
    // The modes come back in a fixed order, so the names are compared as a whole list.
    EXPECT_EQ(names(modes), (QStringList{QStringLiteral("Standard"), QStringLiteral("Wide"), QStringLiteral("Always")}));
}

TEST_F(UnitEditControllerTest, AModeIsTooNarrowWithoutChannelsOrBelowTheLinksCount)
{
    struct Case
    {
        qint32 channels;
        qint32 linkCount;
        bool tooNarrow;
    };
    // A mode without channels, or with a negative number of them, is too narrow for any link.
    // Otherwise the count has to stay below twice the channels: 28 channels carry 55 but not 56,
    // and 32 carry 63 but not 64. Doubling the channels of the last row does not fit a signed
    // 32-bit number, and the row must still come out as wide enough.
    const Case cases[] = {
        {0, 0, true},   {-1, 0, true},  {1, 0, false},  {1, 1, false},  {1, 2, true},
        {28, 55, false}, {28, 56, true}, {32, 63, false}, {32, 64, true}, {0x7FFFFFFF, 0x7FFFFFFF, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeTooNarrowForLink(c.channels, c.linkCount), c.tooNarrow) << c.channels << " " << c.linkCount;
}

// The same three modes are listed for a unit on a link and for one on none; only the first may get
// a mark. The mark travels as the data value of the list entry, with 1 for a mode that is too
// narrow.
TEST_F(UnitEditControllerTest, SwitchableModesOfALinkedUnitMarkThoseTooNarrowForTheLink)
{
    TNetDevice* remote = AddNetDevice(QStringLiteral("Remote"));
    ASSERT_NE(remote, nullptr);
    auto* links = dynamic_cast<TDeviceLinks*>(active->GetGlobalData()->GetDeviceLinks());
    ASSERT_NE(links, nullptr);
    // Gives the first audio channel of a unit in one direction, or null when the unit has none in
    // its present mode.
    const auto firstChannel = [](TIOUnit* unit, quint32 direction) -> IKRChannel* {
        Bo_ns::TObjectsList list;
        unit->ListPortSignals(TUnitItemIdent(), TIOUnit::sfAudio | direction, &list);
        return list.Size() ? list[0].GetObject<IKRChannel>() : nullptr;
    };
    // An interlink from the source's first output to the target's first input.
    const auto link = [&](TIOUnit* source, TIOUnit* target) {
        auto made = std::unique_ptr<TDeviceLink>(dynamic_cast<TDeviceLink*>(links->NewElement()));
        ASSERT_NE(made, nullptr);
        // The link is described by audio IDs: it starts at the source's first output and ends at
        // the target's first input.
        TAudioID from = firstChannel(source, TIOUnit::sfOutputs)->GetAudioID(0);
        TAudioID to = firstChannel(target, TIOUnit::sfInputs)->GetAudioID(0);
        made->SetPropObject(QStringLiteral("Source"), &from);
        made->SetPropObject(QStringLiteral("Target"), &to);
        made->SetLinkType(TDeviceLink::InterlinkLink);
        ASSERT_TRUE(links->AddLink(made.get()));
    };
    // Selects the unit and writes each listed mode as name and mark, such as "Empty=1".
    const auto marks = [this](quint16 number) {
        Bo_ns::TObjectsList modes;
        uec->SetSelectedIdent(Ident(number, 0));
        EXPECT_EQ(uec->ListSwitchableModes(&modes), uer_Success);
        QStringList out;
        for (const Bo_ns::TListObject& entry : modes)
            if (Hwinfo_ns::IHWInfo* mode = entry.GetObject<Hwinfo_ns::IHWInfo>())
                out << QStringLiteral("%1=%2")
                           .arg(mode->GetPropertyManager()->GetPropertyText(QStringLiteral("Name"), nullptr, QString()))
                           .arg(entry.GetData());
        return out;
    };
    TIOUnit* linked = AddSeedUnit(device, 20, "PT_SEED_LINKMODE_UNIT", QStringLiteral("Linked"));
    TIOUnit* far = AddSeedUnit(remote, 20, "PT_SEED_LINKMODE_UNIT", QStringLiteral("Far"));
    TIOUnit* loose = AddSeedUnit(device, 21, "PT_SEED_LINKMODE_UNIT", QStringLiteral("Loose"));
    TIOUnit* switchable = device->AddUnit(22);
    ASSERT_TRUE(linked && far && loose && switchable);
    // Mode "One" (function blocks 0 and 1): one input and one output.
    for (TIOUnit* unit : {linked, far, loose})
        unit->SetMode(3, 0xFFFFFFFF);
    quint32 standard = 0;
    ASSERT_TRUE(switchable->SetPartType(8491, &standard, nullptr, nullptr));
    // A fatal assertion inside the lambda leaves only the lambda, so the macro passes such a
    // failure on and ends the test.
    ASSERT_NO_FATAL_FAILURE(link(linked, far));
    // The count is the position of the linked unit's output that a routing feeds: none yet.
    EXPECT_EQ(dynamic_cast<TBaseDevice*>(device)->GetUnitLinkCount(linked), -1);
    auto* routed = dynamic_cast<TIOChannel*>(firstChannel(linked, TIOUnit::sfOutputs));
    ASSERT_NE(routed, nullptr);
    // Routes an input of the loose unit to the linked unit's first output.
    ASSERT_TRUE(routed->SetSubChannelSource(firstChannel(loose, TIOUnit::sfInputs)->GetAudioID(0), 0));
    // The count is a position starting at 0, so 0 already means a fed output, while -1 means that
    // there is none. The loose unit only supplies the signal and stays at -1.
    EXPECT_EQ(dynamic_cast<TBaseDevice*>(device)->GetUnitLinkCount(linked), 0);
    EXPECT_EQ(dynamic_cast<TBaseDevice*>(device)->GetUnitLinkCount(loose), -1);

    struct Case
    {
        const char* name;
        quint16 unit;
        QStringList expected;
    };
    const Case cases[] = {
        // On the link: the mode without output channels cannot carry it; two outputs are not judged.
        {"linked source", 20, {"One=0", "Empty=1", "Pair=0"}},
        {"on no link", 21, {"One=0", "Empty=0", "Pair=0"}},
        {"part without link modes", 22, {"Standard=0", "Wide=0", "Always=0"}},
    };
    // Each round selects its unit through the helper, so the marks always belong to the unit of
    // the case.
    for (const Case& c : cases)
        EXPECT_EQ(marks(c.unit), c.expected) << c.name;
    // The far end is an end of the same link.
    EXPECT_EQ(dynamic_cast<TBaseDevice*>(remote)->GetUnitLinkCount(far), 0);
}

// A port-link handler that answers as told, or throws.
class LinkHandler final : public IUECPortLinkHandler
{
public:
    bool LinkPorts(quint16 peerPort, quint16 targetPort) override
    {
        // The call is noted before the throw, so a failed attempt is noted as well.
        calls << QStringLiteral("%1>%2").arg(peerPort).arg(targetPort);
        if (fail)
            throw std::runtime_error("link failed");
        return answer;
    }
    QStringList calls;
    bool answer = true;
    bool fail = false;
};

// The handler does the linking and the controller supplies the bracket around it. The handler's
// answer becomes success or failure, and an exception passes through to the caller only after the
// views were released.
TEST_F(UnitEditControllerTest, PortLinksRunInsideTheBracketEvenWhenTheHandlerThrows)
{
    RecordingView view;
    uec->RegisterView(&view);
    LinkHandler handler;
    uec->SetPortLinkHandler(&handler);
    TQuorUnitDragCtrlObj drag(nullptr, nullptr);
    struct Case
    {
        bool answer;
        TUnitEditResult result;
    };
    for (const Case& c : {Case{true, uer_Success}, Case{false, uer_Failed}}) {
        view.notes.clear();
        handler.answer = c.answer;
        drag.FEditType = uet_LinkPorts;
        drag.SetPeerIdent(TUnitItemIdent(0, 3, 5));
        drag.SetTargetIdent(TUnitItemIdent(0, 2, 6));
        uec->OnEditCB(&drag, nullptr);
        EXPECT_EQ(drag.FEditResult, c.result);
        // Only the first two notes are compared, which leaves room for other notices after the
        // bracket.
        EXPECT_EQ(view.notes.mid(0, 2), (QStringList{"begin", "end"}));
    }
    // The handler gets bare port numbers, the peer's first: peer 3.5 and target 2.6 give "5>6",
    // once for each of the two answers.
    EXPECT_EQ(handler.calls, (QStringList{"5>6", "5>6"}));
    handler.fail = true;
    EXPECT_THROW(uec->OnEditCB(&drag, nullptr), std::runtime_error);
    // The begin of the failed run was answered by an end although the handler threw.
    EXPECT_EQ(view.depth, 0);
}

TEST_F(UnitEditControllerTest, AViewThatThrowsInTheBracketLeavesNoViewLocked)
{
    RecordingView first;
    RecordingView failing;
    failing.throwOnBegin = true;
    // The order of registration matters: the first view's bracket is already open when the second
    // one throws.
    uec->RegisterView(&first);
    uec->RegisterView(&failing);
    EXPECT_THROW(uec->DeleteUnit(c), std::runtime_error);
    EXPECT_EQ(first.depth, 0);
    // The failing view raised its count before it threw, so it too has to be told the end.
    EXPECT_EQ(failing.depth, 0);
}

TEST_F(UnitEditControllerTest, DirectConnectEditsNeedASelectedPort)
{
    // Nothing is selected yet, so there is no port to connect from.
    EXPECT_EQ(uec->ConnectUnit(TUnitItemIdent(0, 3, 3)), uer_Failed);
    uec->SetSelectedIdent(Ident(2, 4));
    // Port 0 as the target names only the unit, which is not enough for a direct connection.
    EXPECT_EQ(uec->ConnectUnit(TUnitItemIdent(0, 3, 0)), uer_Failed);
    // The part of the dump behind the bar lists the connections; it is empty, so the two refused
    // calls connected nothing.
    EXPECT_EQ(Dump().section('|', 1).trimmed(), QString());
    EXPECT_EQ(uec->ConnectUnit(TUnitItemIdent(0, 3, 3)), uer_Success);
    EXPECT_TRUE(uec->IsSelectedPortConnected());
    TUnitItemIdent peer;
    uec->GetConnectedIdent(false, peer);
    EXPECT_EQ(peer, TUnitItemIdent(quint8(device->GetID()), 3, 3));
    // The selected port A.4 moves from B.3 to C.3 in one call, without a separate disconnect.
    EXPECT_EQ(uec->ReConnectUnit(TUnitItemIdent(0, 4, 3)), uer_Success);
    EXPECT_EQ(a->GetConnectedUnit(4), static_cast<IIOUnit*>(c));
    EXPECT_EQ(uec->DisconnectUnit(), uer_Success);
    EXPECT_FALSE(uec->IsSelectedPortConnected());
    // The second call finds no cable and fails, but the edit type is remembered all the same.
    EXPECT_EQ(uec->DisconnectUnit(), uer_Failed);
    EXPECT_EQ(uec->GetLastEditType(), uet_DisconnectUnit);
}

// ---- selection, views, device ---------------------------------------------------------------------

TEST_F(UnitEditControllerTest, SelectionTellsViewsAndOwnerOnceForEachChange)
{
    RecordingView view;
    EXPECT_EQ(uec->RegisterView(&view), 7);
    // The view is registered a second time on purpose: it is then listed twice and told twice.
    uec->RegisterView(&view);
    int selects = 0;
    uec->OnSelect = [&](Krd_ns::TQuorUnitEditController*, const TBUnitItemIdent&, bool) { ++selects; };
    view.notes.clear();
    uec->SetSelectedIdent(Ident(2, 4));
    uec->SetSelectedIdent(Ident(2, 4));
    // Both notes come from the first call, one for each registration. Selecting the same ident
    // again changes nothing and tells nobody, and the owner hears of the change once.
    EXPECT_EQ(view.notes, (QStringList{"selected 2.4", "selected 2.4"}));
    EXPECT_EQ(selects, 1);
    uec->UnregisterView(&view);
    // Unregistering takes out one of the two entries and leaves the other.
    EXPECT_EQ(uec->GetViews().size(), 1u);

    // The same device keeps the selection, another one clears it.
    uec->SetDevice(device);
    // Setting the device that is already set must not reset the selection, whereas null below
    // clears both the unit and its ident.
    EXPECT_EQ(uec->GetSelectedUnit(), static_cast<IIOUnit*>(a));
    uec->SetDevice(nullptr);
    EXPECT_EQ(uec->GetSelectedUnit(), nullptr);
    EXPECT_EQ(uec->GetSelectedIdent()->GetIdent(), 0u);
}

TEST_F(UnitEditControllerTest, ShutdownTellsEveryViewOnceAndDetachesTheBrowser)
{
    RecordingView view;
    RecordingBrowser browser;
    uec->RegisterView(&view);
    uec->SetPartsBrowser(&browser);
    // The browser is given the controller as its callback while it is attached.
    EXPECT_EQ(browser.callback, static_cast<TQuorPartsBrowseViewCBInterf*>(uec.get()));
    view.notes.clear();
    uec->Shutdown();
    // The view is told once, and afterwards the controller holds neither device nor views.
    EXPECT_EQ(view.notes, (QStringList{"shutdown"}));
    EXPECT_EQ(browser.callback, nullptr);
    EXPECT_EQ(uec->GetDevice(), nullptr);
    EXPECT_TRUE(uec->GetViews().empty());
}

TEST_F(UnitEditControllerTest, TheNewUnitActionIsNamedAfterTheController)
{
    QAction* action = uec->GetNewUnitAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("New unit"));
    EXPECT_EQ(action->property("category").toString(), QStringLiteral("Quor_UEC"));
    // The middle of the name is the "Test" that SetUp passed to the controller.
    EXPECT_EQ(action->objectName(), QStringLiteral("actQuorTest_UnitNew"));
    // The controller is the action's parent, so Qt deletes the action together with it.
    EXPECT_EQ(action->parent(), uec.get());
}

TEST_F(UnitEditControllerTest, TheActionImagesComeFromTheirStripWithItsCornerTransparent)
{
    // One 20 x 20 picture ("New unit"): the unit's frame and the plus are drawn, the strip's
    // bottom-left colour (the background) is masked out everywhere.
    const std::vector<QIcon>& images = uec->GetImages();
    ASSERT_EQ(images.size(), 1u);
    // Converted to a fixed format, so that pixels can be compared with plain colour values.
    const QImage image = images[0].pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(20, 20));
    // Two opposite corners are tested, since the background is masked across the picture and not
    // just at the corner its colour is taken from.
    EXPECT_EQ(qAlpha(image.pixel(0, 19)), 0);
    EXPECT_EQ(qAlpha(image.pixel(19, 0)), 0);
    // qRgb gives a fully opaque colour, so this comparison also shows that the drawn parts were
    // not masked.
    EXPECT_EQ(image.pixel(2, 10), qRgb(60, 60, 60));   // the unit's frame
    EXPECT_EQ(image.pixel(14, 2), qRgb(0, 150, 0));    // the plus

    // A name the program has no picture of gives an empty list, not a list of blank images.
    EXPECT_TRUE(Quor_ctrls::QuorResourceImageList(QStringLiteral("BMP_NO_SUCH_STRIP"), 20).empty());
}

// ---- parts browser and its filter -----------------------------------------------------------------

TEST_F(UnitEditControllerTest, AddPartRefusalsReachTheBrowserAsSpelled)
{
    RecordingBrowser browser;
    uec->SetPartsBrowser(&browser);
    const quint32 box = PartType("PT_SEED_IO_BOX");
    const uint deviceNumber = device->GetID();
    // Without a selected unit this class finds no compatible parts.
    EXPECT_FALSE(uec->AddPart(&browser, box, 3));
    ASSERT_EQ(browser.messages.size(), 1);
    // The text is compared letter for letter, with the part type and the device number filled in.
    EXPECT_EQ(browser.messages[0],
              QStringLiteral("The given hw-part type,mode(%1,3) is not compatibel to the current device(Studio) id(%2).")
                  .arg(box)
                  .arg(deviceNumber));
    // A part the selected unit cannot take.
    uec->SetSelectedIdent(Ident(2, 4));
    // This type number is not a part that the unit takes. The message prints it as a decimal
    // number, 30292.
    EXPECT_FALSE(uec->AddPart(&browser, 0x7654, 3));
    ASSERT_EQ(browser.messages.size(), 2);
    EXPECT_EQ(browser.messages[1],
              QStringLiteral("The selected iounit(2) is not connectable to the given hw-part type,mode(%1,3).")
                  .arg(0x7654));
}

// The device's connectability test reads an interface name: the part's mode is none, so a part
// the selected unit's port takes is added, connected there, and selected at its own port that
// holds the selected unit.
TEST_F(UnitEditControllerTest, AddPartConnectsACompatiblePartToTheSelectedPort)
{
    RecordingBrowser browser;
    uec->SetPartsBrowser(&browser);
    const size_t count = device->GetIOUnits().size();
    uec->SetSelectedIdent(Ident(2, 4));
    // On failure the browser's messages are printed, since they hold the reason for the refusal.
    ASSERT_TRUE(uec->AddPart(&browser, PartType("PT_SEED_IO_BOX"), BoxMode())) << browser.messages.join(u'\n').toStdString();
    EXPECT_TRUE(browser.messages.isEmpty());
    ASSERT_EQ(device->GetIOUnits().size(), count + 1);
    // The new unit is found from A's side of the cable, so this also proves which port it was
    // connected to.
    IIOUnit* added = a->GetConnectedUnit(4);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(uec->GetSelectedIdent()->GetUnit(), UnitNumberOf(added));
    // The selection moves from A to the new unit, at that unit's own port leading back to A.
    EXPECT_EQ(uec->GetSelectedIdent()->GetPort(), quint16(added->GetPortOf(a)));
    EXPECT_NE(uec->GetSelectedIdent()->GetPort(), 0);
    EXPECT_EQ(uec->GetSelectedIdent()->GetDevice(), quint8(device->GetID()));
}

TEST_F(UnitEditControllerTest, ItemStatusPassesByTheStatusModulo32)
{
    struct Case
    {
        quint32 status;
        quint32 mask;
        bool passes;
    };
    // The remainder of the status by 32 chooses the bit of the mask that must be set: status 33
    // leaves 1 and passes with mask 2, while 32 leaves 0 and does not. Status 69 leaves 5. The
    // value 0x7FFFFFFF passes even with an empty mask.
    const Case cases[] = {
        {0x7FFFFFFF, 0, true}, {0, 1, true}, {1, 1, false}, {1, 2, true}, {31, 0x80000000u, true},
        {32, 1, true},         {33, 2, true}, {32, 2, false}, {64 + 5, 1u << 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemStatusPasses(c.status, c.mask), c.passes) << c.status << " " << c.mask;
}

// A new selection first gives the browser an empty list, so that it does not keep showing parts
// that fitted the previous unit, and then a second list with the result. The work is done by a run
// on the async service.
TEST_F(UnitEditControllerTest, TheFilterRestartsPerSelectionEmptyingTheBrowserFirst)
{
    CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
    TQuorAsynchServiceBase service;
    uec->SetAsyncManager(&service);
    RecordingBrowser browser;
    const quint32 box = PartType("PT_SEED_IO_BOX");
    // Two equal candidates and one unknown part: three entries of which one should remain.
    browser.candidates = {TPartIDModeID{box, BoxMode(), boxPart}, TPartIDModeID{box, BoxMode(), boxPart},
                          TPartIDModeID{0x7654, 1, nullptr}};
    // With all bits set no candidate is held back because of its status.
    uec->SetItemStatusFilter(0xFFFFFFFF);
    uec->SetPartsBrowser(&browser);
    // Attaching the browser may already have given it a list, and the test counts from the
    // selection on.
    browser.given.clear();
    uec->SetSelectedIdent(Ident(2, 4));
    // This waits for the run itself; its result reaches the browser only afterwards.
    ASSERT_TRUE(uec->GetCompatFilter()->WaitFor(5000));
    QElapsedTimer timer;
    timer.start();
    // The result is delivered through the main thread's event loop, so events have to be processed
    // until it is there. The time limit keeps a lost result from hanging the test.
    while (browser.given.size() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    ASSERT_GE(browser.given.size(), 2u);
    EXPECT_TRUE(browser.given[0].empty());
    // The duplicate candidate counts once, the unknown part is not connectable.
    EXPECT_EQ(browser.given.back(), (TPartIDModeIDList{TPartIDModeID{box, BoxMode(), nullptr}}));
    // The count in the log line is that of the parts which passed, one of the three candidates.
    EXPECT_TRUE(log.has(QStringLiteral("UECFltrCmpt::Loop device(%1) unit(2) part/mode-filter count(1)")
                            .arg(device->GetID())))
        << log.dump();
}

// A run looks at the selected unit, so it must have ended before that unit is deleted. The test
// counts the run's closing log lines when the deletion begins and again some time later; a run
// that went on meanwhile would add a line.
TEST_F(UnitEditControllerTest, DeletingTheSelectedUnitWaitsForTheFilter)
{
    CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
    TQuorAsynchServiceBase service;
    uec->SetAsyncManager(&service);
    RecordingBrowser browser;
    const quint32 box = PartType("PT_SEED_IO_BOX");
    // Every candidate has a different mode, so none is dropped as a duplicate and the run is long
    // enough to be still busy when the deletion starts.
    for (int i = 0; i < 5000; ++i)
        browser.candidates.push_back(TPartIDModeID{box, quint32(i + 1), boxPart});
    uec->SetItemStatusFilter(0xFFFFFFFF);
    uec->SetPartsBrowser(&browser);
    // The run's last line, whichever way it ended, is written before the unit starts to go.
    int endedRuns = -1;
    RecordingView view;
    uec->RegisterView(&view);
    uec->OnEditStop = [&](void*) {};
    uec->SetSelectedIdent(Ident(3, 0));
    struct EndCheck : RecordingView
    {
        CapturedEngineLog* log = nullptr;
        int* ended = nullptr;
        // Takes the count at the start of the bracket, that is, before the unit goes.
        void BeginDeleteUnit() override { *ended = log->count(QStringLiteral("UECFltrCmpt::Loop")); }
    } check;
    check.log = &log;
    check.ended = &endedRuns;
    uec->RegisterView(&check);
    EXPECT_EQ(uec->DeleteUnit(b), uer_Success);
    // A loop still running during the deletion would write its last line afterwards.
    QElapsedTimer timer;
    timer.start();
    // A run that was not waited for gets 300 ms to write its line, and its events are processed
    // meanwhile.
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("UECFltrCmpt::Loop")), endedRuns) << log.dump();
    // The views and the browser are local to the test and end before the controller does, so it
    // has to let go of them here.
    uec->Shutdown();
}


// ---- the IO unit editor as the owner ----------------------------------------------------------------

// The IO unit editor on unit A, made with the async manager in its init record, its parts browser
// attached: the unit edit controller it makes runs the compatible-parts filter there.
class IOUnitEditorFilterTest : public UnitEditControllerTest
{
protected:
    void TearDown() override
    {
        // The editor's unit edit controller holds an executor of the manager.
        controller.reset();
        UnitEditControllerTest::TearDown();
    }
    TEditControllerKRIOUnit* OpenEditor(IQuorAsyncService* manager)
    {
        TQuorEditCtrlInitIOUnit init;
        init.AsyncManager = manager;
        init.IdentKinds = TEditControllerKRIOUnit::ikKeys;
        // The fixture keeps the opened editor in its controller member; the pointer returned here
        // is for use only.
        auto* ctrl = OpenWithInit<TEditControllerKRIOUnit>(a->AsBO(), init);
        ctrl->SetPartsBrowseView(&browser);
        return ctrl;
    }
    // The painter's selection of the unit and port, as it reports it to its controller.
    void SelectInPainter(Krd_ns::TQuorUnitEditController* own, quint16 unit, quint16 port)
    {
        RecordingView painter;
        painter.selected = TUnitItemIdent(quint8(device->GetID()), unit, port);
        own->OnViewSelectionChanged(&painter);
    }
    // Main-thread events until the browser holds the lists or the time is up.
    void WaitForLists(std::size_t count)
    {
        QElapsedTimer timer;
        timer.start();
        // Running out of time is no failure here, so the caller has to check the number of lists
        // itself.
        while (browser.given.size() < count && timer.elapsed() < 5000)
            QCoreApplication::processEvents();
    }

    RecordingBrowser browser;
    TQuorAsynchServiceBase service;
};

// The whole path is covered: the manager from the init record reaches the editor's own unit edit
// controller, the painter's report changes the selection there, and the run's result arrives at
// the browser attached to the editor.
TEST_F(IOUnitEditorFilterTest, ASelectionChangeRunsTheFilterOnTheOwnersAsyncManager)
{
    CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
    const quint32 box = PartType("PT_SEED_IO_BOX");
    browser.candidates = {TPartIDModeID{box, BoxMode(), boxPart}, TPartIDModeID{0x7654, 1, nullptr}};
    TEditControllerKRIOUnit* ctrl = OpenEditor(&service);
    Krd_ns::TQuorUnitEditController* own = ctrl->GetUnitEditController(true);
    ASSERT_NE(own, nullptr);
    // The manager was given only to the editor, so finding it here shows that it was passed on.
    EXPECT_EQ(own->GetAsyncManager(), &service);
    EXPECT_EQ(browser.callback, static_cast<TQuorPartsBrowseViewCBInterf*>(own));
    browser.given.clear();
    // The painter reports port 4 of unit A selected.
    SelectInPainter(own, 2, 4);
    ASSERT_TRUE(own->GetCompatFilter()->WaitFor(5000));
    WaitForLists(2);
    // Exactly two lists: the emptying at the start and the result at the end.
    ASSERT_EQ(browser.given.size(), 2u);
    EXPECT_TRUE(browser.given[0].empty());
    EXPECT_EQ(browser.given[1], (TPartIDModeIDList{TPartIDModeID{box, BoxMode(), nullptr}}));
    EXPECT_TRUE(log.has(QStringLiteral("UECFltrCmpt::Loop device(%1) unit(2) part/mode-filter count(1)")
                            .arg(device->GetID())))
        << log.dump();
}

// Without a manager no run can follow, so the browser is not emptied either; it would otherwise
// stay empty.
TEST_F(IOUnitEditorFilterTest, WithoutAnAsyncManagerTheBrowserIsLeftAsItIs)
{
    browser.candidates = {TPartIDModeID{PartType("PT_SEED_IO_BOX"), BoxMode(), boxPart}};
    TEditControllerKRIOUnit* ctrl = OpenEditor(nullptr);
    browser.given.clear();
    SelectInPainter(ctrl->GetUnitEditController(true), 2, 4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(browser.given.empty());
}

// Both ways of taking the unit from a running filter must wait for the run to end. The number of
// closing log lines is taken right after each of them and must not grow afterwards.
TEST_F(IOUnitEditorFilterTest, DeletingTheUnitOrSleepingWaitsForTheRun)
{
    struct Case
    {
        const char* name;
        std::function<void(TEditControllerKRIOUnit*)> end;
    };
    const Case cases[] = {
        {"the unit is deleted",
         [this](TEditControllerKRIOUnit* ctrl) {
             EXPECT_EQ(ctrl->GetUnitEditController(false)->DeleteUnit(a), uer_Success);
         }},
        {"the editor goes to sleep", [](TEditControllerKRIOUnit* ctrl) { ctrl->SetEditMode(cmSleep); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedEngineLog log(&EditControllerTrace::SetEngine, 0x3FFFFF0F);
        // The first case deletes unit A, so the second has to add it again and renew the pointer
        // that the editor is opened on.
        if (!device->GetUnit(2))
            a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
        // A new browser drops the candidates and lists of the previous case, whose editor is
        // already gone.
        browser = RecordingBrowser();
        // As many candidates with different modes keep the run busy until the case ends it.
        for (int i = 0; i < 5000; ++i)
            browser.candidates.push_back(TPartIDModeID{PartType("PT_SEED_IO_BOX"), quint32(i + 1), boxPart});
        TEditControllerKRIOUnit* ctrl = OpenEditor(&service);
        ctrl->SetItemFilter(0xFFFFFFFF);
        browser.given.clear();
        // Selecting the port starts the run. No events are processed here, so only the emptying is
        // expected in the browser at this point.
        SelectInPainter(ctrl->GetUnitEditController(true), 2, 4);
        // The run has begun: the browser was emptied.
        ASSERT_EQ(browser.given.size(), 1u);
        c.end(ctrl);
        // Whichever way the run ended, its last line is written by now; none may follow.
        const int ended = log.count(QStringLiteral("UECFltrCmpt::Loop"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents();
        EXPECT_EQ(log.count(QStringLiteral("UECFltrCmpt::Loop")), ended) << log.dump();
        // The editor goes before the log and before the next round replaces the browser it is
        // attached to.
        controller.reset();
    }
}

} // namespace
