// The painter's linked data nodes and its visualizer: seed fader modules of a project shown by an
// IO unit controller through its visualizer in a real painter. Its keys become nodes bound to the
// controller's list objects, the selection goes both ways, drags and drops reach the controller,
// and each unit comes back with the zoom and origin it had. Also a person's look at it.
#include "TQuorUnitPainter.h"
#include "TUPVisualizer.h"

#include "CapturedEngineLog.h"
#include "ControllerViewFixture.h"
#include "PainterTestSupport.h"
#include "TestSupport.h"

#include "TCtrlHWPartData.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TEditControllerKRIOUnit.h"
#include "TQuorEditCtrlInitIOUnit.h"
#include "TUPCellAction.h"
#include "VisualizerFactory.h"

#include "TBAutoLock.h"
#include "TQuorDragMimeData.h"
#include "ThreadTrace.h"

#include "BUnitItemIdent.h"
#include "IOUnit.h"
#include "NetDevice.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// An IO unit controller that notes the drags and drops that reach it; a drop may be made to fail.
class TWatchedIOUnit : public TEditControllerKRIOUnit
{
public:
    using TEditControllerKRIOUnit::TEditControllerKRIOUnit;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override
    {
        ++dragOvers;
        lastTargets = params ? params->Targets().Size() : -1;
        return TEditControllerKRIOUnit::OnDragOver(params);
    }
    void OnDragDrop(TQuorEditCtrlDragObject* params) override
    {
        ++drops;
        droppedLocked = IsGUILocked();
        if (failDrop)
            throw std::runtime_error("drop failed");
        TEditControllerKRIOUnit::OnDragDrop(params);
    }
    int dragOvers = 0;
    int lastTargets = -1;
    int drops = 0;
    bool droppedLocked = false;
    bool failDrop = false;
};

// A host that watches the marks itself, as an editor form may: showing the unit in a painter
// must not take that away.
class TMarkWatchingIOUnit : public TWatchedIOUnit
{
public:
    TMarkWatchingIOUnit(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
        : TWatchedIOUnit(container, init)
    {
        OnMarksChanged = [this](TEditControllerKRIOUnit*) { ++hostNotices; };
    }
    int hostNotices = 0;
};

class UPVisualizerTest : public ControllerViewFixture<TQuorUnitPainter>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        SetVisualizerFactory([](TQuorEditControllerBase* controller, QObject* control) -> IVisualizer* {
            auto* painter = qobject_cast<TQuorUnitPainter*>(control);
            return painter ? new TUPVisualizer(controller, painter) : nullptr;
        });
        view.SetDataBase(db.get());
        view.SetScreenScale(1.0f);
        // Centring would move every origin the test sets.
        view.SetCenterViewOn(false);
        view.resize(640, 400);
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        desk = AddSeedUnit(device, 2, "PT_SEED_FADER_MODULE", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        other = AddSeedUnit(device, 10, "PT_SEED_FADER_MODULE", QStringLiteral("Other"));
        ASSERT_NE(other, nullptr);
    }

    template <class TController = TWatchedIOUnit> TController* OpenEditor(TIOUnit* unit)
    {
        TQuorEditCtrlInitIOUnit init;
        init.IdentKinds = TEditControllerKRIOUnit::ikKeys;
        init.Reference = &view;
        return OpenWithInit<TController>(unit->AsBO(), init);
    }
    TUPVisualizer* Visualizer()
    {
        return controller ? dynamic_cast<TUPVisualizer*>(controller->GetVisualizer()) : nullptr;
    }

    // The stored key command of the port item on the unit.
    TPaintCmd* KeyCmd(quint16 unit, quint16 item)
    {
        for (TPaintCmd& command : view.MainStorage().Cmds)
            if (command.Type == TPaintCmd::pcKey && command.PortIdent.Unit == unit &&
                command.PortIdent.Item == item)
                return &command;
        return nullptr;
    }
    static const TUPVisualizer::TNodeBinding* Binding(const TQuorUPDataNode* node)
    {
        return node ? static_cast<const TUPVisualizer::TNodeBinding*>(node->Data) : nullptr;
    }
    // The ports (unit, item) of the commands the painter has selected.
    std::set<std::pair<quint16, quint16>> PainterSelection()
    {
        std::set<std::pair<quint16, quint16>> out;
        for (TPaintCmd* command : view.SelectionSet())
            out.insert({command->PortIdent.Unit, command->PortIdent.Item});
        return out;
    }
    // The keys (unit, number) the controller has selected.
    std::set<std::pair<quint16, quint16>> ControllerSelection()
    {
        std::set<std::pair<quint16, quint16>> out;
        for (const Bo_ns::TListObject& entry : *controller->GetSelectedList())
            if (auto* ident = dynamic_cast<TBUnitItemIdent*>(entry.GetEditObject()))
                out.insert({ident->GetUnit(), ident->GetPort()});
        return out;
    }
    quint16 DeskNumber() const { return quint16(desk->GetID()); }

    TNetDevice* device = nullptr;
    TIOUnit* desk = nullptr;
    TIOUnit* other = nullptr;
};

// ---- nodes ----------------------------------------------------------------------------------------

TEST_F(UPVisualizerTest, EveryListedKeyOfTheShownUnitIsANodeBoundToItsListObject)
{
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    ASSERT_NE(Visualizer(), nullptr);
    EXPECT_EQ(view.GetViewSource(), int(TQuorUnitPainter::vsIOUnit));
    EXPECT_EQ(view.GetViewTypeID(), quint32(ctrl->GetPaintMode()));
    const Bo_ns::TObjectsList& list = *ctrl->GetRootObjectList();
    ASSERT_GT(list.Size(), 0);
    int keyCommands = 0;
    for (TPaintCmd& command : view.MainStorage().Cmds) {
        if (command.Type != TPaintCmd::pcKey) {
            // Frames, texts and the like stand for nothing of the controller.
            EXPECT_EQ(command.LinkedNodeIndex, -1) << qPrintable(TPaintCmd::KindName(command.Type));
            continue;
        }
        ++keyCommands;
        TQuorUPDataNode* node = view.LinkedNode(command.LinkedNodeIndex);
        ASSERT_NE(node, nullptr) << command.PortIdent.Unit << "." << command.PortIdent.Item;
        EXPECT_EQ(node->LinkedCmd, &command);
        EXPECT_EQ(node->Index, command.LinkedNodeIndex);
        EXPECT_EQ(node->Flags & (TQuorUPDataNode::nfLinked | TQuorUPDataNode::nfNew),
                  quint32(TQuorUPDataNode::nfLinked));
        const TUPVisualizer::TNodeBinding* binding = Binding(node);
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->NodeIndex, node->Index);
        // The binding names the list object of the key's own number, at its flat index.
        auto* ident = dynamic_cast<TBUnitItemIdent*>(binding->Object);
        ASSERT_NE(ident, nullptr);
        EXPECT_EQ(ident->GetUnit(), command.PortIdent.Unit);
        EXPECT_EQ(ident->GetPort(), command.PortIdent.Item);
        EXPECT_EQ(ident->GetType(), quint16(TBUnitItemIdent::itKeyInterface));
        ASSERT_GE(binding->ListIndex, 0);
        EXPECT_EQ(ctrl->GetObject(nullptr, uint32_t(binding->ListIndex)), binding->Object);
    }
    EXPECT_GT(keyCommands, 0);
    EXPECT_EQ(int(view.LinkedNodes().size()), keyCommands);
}

TEST_F(UPVisualizerTest, ARebuiltViewFreesTheOldBindingsAndMakesNewNodes)
{
    OpenEditor(desk);
    const size_t nodes = view.LinkedNodes().size();
    ASSERT_GT(nodes, 0u);
    Visualizer()->UpdateView(controller.get());
    // The queue starts again from the rebuilt view, not behind the old one.
    EXPECT_EQ(view.LinkedNodes().size(), nodes);
    for (const TQuorUPDataNode& node : view.LinkedNodes())
        EXPECT_NE(node.Data, nullptr);
    // An empty view unlinks every node.
    view.SetPartView(nullptr, nullptr, true, QPoint(), 1.0f, 0);
    EXPECT_TRUE(view.LinkedNodes().empty());
    EXPECT_TRUE(view.MainStorage().Cmds.empty());
}

TEST_F(UPVisualizerTest, ANodeFreedWithoutABindingOnlyWarns)
{
    OpenEditor(desk);
    TPaintCmd* key = KeyCmd(DeskNumber(), 5);
    ASSERT_NE(key, nullptr);
    TQuorUPDataNode unbound(key, 40);
    CapturedEngineLog log(&ControlsTrace::SetEngine, 0xFFFFFFFF);
    EXPECT_FALSE(Visualizer()->Handle_OnLinkedNodeFree(&view, &unbound));
    const QStringList warned = log.matching(
        QStringLiteral("TUPVisualizer::Handle_OnLinkedNodeFree - Got data node without data, linked to "
                       "UPPaintCmd(Key/0x0000000b) Ident("));
    EXPECT_EQ(warned.size(), 1) << qPrintable(log.lines().join(u'\n'));
    // A bound node is freed and says so.
    TQuorUPDataNode bound(key, 41);
    bound.Data = new TUPVisualizer::TNodeBinding{41, 0, nullptr};
    EXPECT_TRUE(Visualizer()->Handle_OnLinkedNodeFree(&view, &bound));
    EXPECT_EQ(bound.Data, nullptr);
}

// ---- the update cycle -----------------------------------------------------------------------------

TEST_F(UPVisualizerTest, AUnitsSecondUpdateRestoresItsZoomAndOriginWithoutFitting)
{
    view.SetFitToView(true);
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    TUPVisualizer* visualizer = Visualizer();
    ASSERT_NE(visualizer, nullptr);
    // The first update of a unit uses the painter's fitting.
    EXPECT_TRUE(view.GetFitToView());
    EXPECT_FALSE(visualizer->HasViewSetup());

    // The user zooms in and scrolls.
    view.SetFitToView(false);
    view.SetZoom(0.5f);
    view.SetViewPosition(QPoint(-300, -120));
    const float zoom = view.GetZoom();
    const QPoint origin = view.GetOrigin();
    ASSERT_FLOAT_EQ(zoom, 0.5f);

    // Another unit, first shown as the painter stands; the user zooms and scrolls there too.
    ctrl->SetContext(other->AsBO(), true, nullptr);
    EXPECT_EQ(view.GetDrawUnit(), other->AsBO());
    EXPECT_FALSE(visualizer->HasViewSetup());
    view.SetZoom(0.8f);
    view.SetViewPosition(QPoint(-20, -10));
    ASSERT_NE(view.GetOrigin(), origin);
    view.SetFitToView(true);

    // Back to the first: as the user left it, not fitted.
    ctrl->SetContext(desk->AsBO(), true, nullptr);
    EXPECT_EQ(view.GetDrawUnit(), desk->AsBO());
    EXPECT_TRUE(visualizer->HasViewSetup());
    EXPECT_FALSE(view.GetFitToView());
    EXPECT_FLOAT_EQ(view.GetZoom(), zoom);
    EXPECT_EQ(view.GetOrigin(), origin);
    EXPECT_EQ(visualizer->ViewSetups().size(), 2u);
}

TEST_F(UPVisualizerTest, ReleasingTheControllerEmptiesThePainterAndGivesBackItsEvents)
{
    view.SetFitToView(false);
    OpenEditor(desk);
    ASSERT_FALSE(view.MainStorage().Cmds.empty());
    ASSERT_TRUE(bool(view.OnLinkedNodeInit));
    Visualizer()->ReleaseController();
    EXPECT_EQ(view.GetViewSource(), int(TQuorUnitPainter::vsNone));
    EXPECT_TRUE(view.MainStorage().Cmds.empty());
    EXPECT_TRUE(view.LinkedNodes().empty());
    EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
    EXPECT_EQ(view.GetOrigin(), QPoint(0, 0));
    EXPECT_FALSE(Visualizer()->HasPainter());
    // The controller deletes its visualizer: the painter keeps no handler into it.
    controller.reset();
    EXPECT_FALSE(bool(view.OnLinkedNodeInit));
    EXPECT_FALSE(bool(view.OnLinkedNodeFree));
    EXPECT_FALSE(bool(view.OnSelect));
    EXPECT_FALSE(bool(view.OnDragOver));
    EXPECT_FALSE(bool(view.OnDragDrop));
    EXPECT_FALSE(bool(view.OnKeyDown));
}

TEST_F(UPVisualizerTest, TheControllersModeAndFittingReachThePainter)
{
    OpenEditor(desk);
    auto* painterView = dynamic_cast<IUnitPainterView*>(controller->GetVisualizer());
    ASSERT_NE(painterView, nullptr);
    ASSERT_TRUE(painterView->HasPainter());
    const quint32 before = view.GetActivePainterModes();
    auto* ctrl = dynamic_cast<TEditControllerKRIOUnit*>(controller.get());
    ctrl->SetKeyAuthorizationShown(true);
    EXPECT_EQ(view.GetActivePainterModes(), before | IUnitPainterView::kAuthorizedKeyMode);
    ctrl->SetKeyAuthorizationShown(false);
    EXPECT_EQ(view.GetActivePainterModes(), before & ~IUnitPainterView::kAuthorizedKeyMode);
}

// ---- selection ------------------------------------------------------------------------------------

TEST_F(UPVisualizerTest, ThePaintersSelectionBecomesTheControllersAndNothingClearsIt)
{
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    const quint16 d = DeskNumber();
    TPaintCmd* first = KeyCmd(d, 1);
    TPaintCmd* third = KeyCmd(d, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(view.DoSelect(first, true));
    EXPECT_EQ(ControllerSelection(), (std::set<std::pair<quint16, quint16>>{{d, 1}}));
    // Another key instead.
    ASSERT_TRUE(view.DoSelect(third, true));
    EXPECT_EQ(ControllerSelection(), (std::set<std::pair<quint16, quint16>>{{d, 3}}));
    // A click on nothing.
    ASSERT_TRUE(view.DoSelect(TPaintCmd::NullCmd(), true));
    EXPECT_EQ(ctrl->GetSelectedCount(), 0u);
}

TEST_F(UPVisualizerTest, TheControllersSelectionIsSelectedInEveryRebuiltView)
{
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    const quint16 d = DeskNumber();
    const Bo_ns::TObjectsList& list = *ctrl->GetRootObjectList();
    // The controller's row of key 4 (the controller selects one object at a time).
    int row = -1;
    for (int i = 0; i < list.Size() && row < 0; ++i)
        if (auto* ident = dynamic_cast<TBUnitItemIdent*>(list[i].GetEditObject()))
            if (ident->GetUnit() == d && ident->GetPort() == 4 &&
                ident->GetType() == TBUnitItemIdent::itKeyInterface)
                row = i;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(row)));
    Visualizer()->UpdateView(ctrl);
    EXPECT_EQ(PainterSelection(), (std::set<std::pair<quint16, quint16>>{{d, 4}}));
    // The re-selection tells nobody: the controller's selection stays as it was.
    EXPECT_EQ(ControllerSelection(), (std::set<std::pair<quint16, quint16>>{{d, 4}}));
    EXPECT_FALSE(view.GetActivePainterModes() & TQuorUnitPainter::kAddToSelection);
    // Another row later: the next view follows it.
    ASSERT_TRUE(ctrl->SelectByIndex(uint32_t(row == 0 ? 1 : 0)));
    Visualizer()->UpdateView(ctrl);
    EXPECT_EQ(PainterSelection(), ControllerSelection());
    EXPECT_NE(PainterSelection(), (std::set<std::pair<quint16, quint16>>{{d, 4}}));
}

// ---- drag and drop --------------------------------------------------------------------------------

TEST_F(UPVisualizerTest, APartDraggedOverThePainterIsDecidedByTheController)
{
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    TCtrlHWPartData part;
    part.TypeID = PartType("PT_SEED_KEY_PANEL");
    part.PartInfo = db->GetPartInfo(part.TypeID);
    ASSERT_NE(part.PartInfo, nullptr);
    TQuorUnitDragCtrlObj drag(nullptr, ctrl);
    drag.AddObject(&part, false, nullptr);
    TQuorDragMimeData mime(&drag);

    // Entering where no node is: the controller still decides, and the painter takes its answer.
    drag.SetAccepted(true);
    bool accept = true;
    view.OnDragOver(&view, &mime, Basecontrol::dsDragEnter, {}, accept);
    EXPECT_EQ(ctrl->dragOvers, 1);
    EXPECT_EQ(ctrl->lastTargets, 0);
    EXPECT_FALSE(drag.GetAccepted());
    EXPECT_FALSE(accept);
    EXPECT_EQ(drag.FItemIndex, -1);

    // Moving onto a key: the key's list object becomes the destination.
    TPaintCmd* key = KeyCmd(DeskNumber(), 2);
    ASSERT_NE(key, nullptr);
    view.SetDestDragged(key);
    ASSERT_TRUE(view.GetDragDestCmdChanged());
    ASSERT_NE(view.GetDragOverHitNode(), nullptr);
    view.OnDragOver(&view, &mime, Basecontrol::dsDragMove, {}, accept);
    EXPECT_EQ(ctrl->dragOvers, 2);
    EXPECT_EQ(ctrl->lastTargets, 1);
    ASSERT_EQ(drag.Targets().Size(), 1);
    auto* target = dynamic_cast<TBUnitItemIdent*>(drag.Targets()[0].GetEditObject());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetPort(), 2);
    EXPECT_EQ(drag.GetSender(), &view);
    // The destination lies in the view the painter shows.
    ASSERT_NE(view.GetViewTypeID(), 0u);
    EXPECT_EQ(drag.FItemIndex, qint32(view.GetViewTypeID()));

    // Moving on over the same key asks nobody again.
    view.ResetDragDestCmdChanged();
    view.OnDragOver(&view, &mime, Basecontrol::dsDragMove, {}, accept);
    EXPECT_EQ(ctrl->dragOvers, 2);

    // Data from outside the program is refused untouched.
    QMimeData foreign;
    accept = true;
    view.OnDragOver(&view, &foreign, Basecontrol::dsDragEnter, {}, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(ctrl->dragOvers, 2);
}

TEST_F(UPVisualizerTest, ADropRunsUnderTheControllersGUILockWhichAFailedDropReleases)
{
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    TQuorUnitDragCtrlObj drag(nullptr, ctrl);
    TQuorDragMimeData mime(&drag);
    ASSERT_TRUE(bool(view.OnDragDrop));
    view.OnDragDrop(&view, &mime, 10, 10);
    EXPECT_EQ(ctrl->drops, 1);
    EXPECT_TRUE(ctrl->droppedLocked);
    EXPECT_FALSE(ctrl->IsGUILocked());

    ctrl->failDrop = true;
    EXPECT_THROW(view.OnDragDrop(&view, &mime, 10, 10), std::runtime_error);
    EXPECT_EQ(ctrl->drops, 2);
    EXPECT_FALSE(ctrl->IsGUILocked());

    // A drop of something else never reaches the controller.
    QMimeData foreign;
    view.OnDragDrop(&view, &foreign, 10, 10);
    EXPECT_EQ(ctrl->drops, 2);
}

TEST_F(UPVisualizerTest, TheEndOfADragReachesTheController)
{
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    TQuorEditCtrlDragObject* own = ctrl->GetDragObject(&view, 54, true, false);
    ASSERT_NE(own, nullptr);
    own->SetAccepted(true);
    view.DoStartDrag();
    view.DoEndDrag(true);
    // The controller's end of a drag puts its drag object back.
    EXPECT_FALSE(own->GetAccepted());
}

// ---- the controller's marks and identifier kinds ----------------------------------------------------

TEST_F(UPVisualizerTest, TheControllersMarksAndKindsReachThePainterUntilItIsReleased)
{
    ASSERT_TRUE(desk->ConnectPart(1, other, 1, false));
    auto* ctrl = OpenEditor<TMarkWatchingIOUnit>(desk);
    ASSERT_NE(Visualizer(), nullptr);
    const std::set<quint32>& compatible = view.ActiveContext().CompatibleIdents;
    view.SetCompatibleIdents({TUnitItemIdent(99, 1)});
    view.ActiveContext().Restyle &= ~quint32(TPaintCmdListContext::rsCompatibleChanged);

    // The connection of the module link is marked: its two ends become the painter's compatible
    // idents, and the host is still told.
    ctrl->MarkConnections(TUnitItemIdent(DeskNumber(), 1));
    ASSERT_EQ(ctrl->GetMarks().size(), 2u);
    std::set<quint32> marked;
    for (const TUnitItemIdent& ident : ctrl->GetMarks())
        marked.insert(ident.GetUnitItem());
    EXPECT_EQ(compatible, marked);
    EXPECT_TRUE(view.ActiveContext().Restyle & TPaintCmdListContext::rsCompatibleChanged);
    EXPECT_EQ(ctrl->hostNotices, 1);
    ctrl->ClearMarks();
    EXPECT_TRUE(compatible.empty());
    EXPECT_EQ(ctrl->hostNotices, 2);

    // New identifier kinds are what the painter lets the user select.
    EXPECT_TRUE(ctrl->SetIdentKinds(TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikEncoders));
    EXPECT_EQ(view.GetSelectableTypes(), quint32(TPaintCmd::tmKey | TPaintCmd::tmEncoder));

    // Released, the controller's changes no longer reach the painter; the host's handler stays.
    Visualizer()->ReleaseController();
    view.SetCompatibleIdents({TUnitItemIdent(99, 1)});
    ctrl->MarkConnections(TUnitItemIdent(DeskNumber(), 1));
    EXPECT_EQ(compatible, (std::set<quint32>{TUnitItemIdent(99, 1).GetUnitItem()}));
    EXPECT_EQ(ctrl->hostNotices, 3);
    EXPECT_FALSE(bool(ctrl->OnIdentKindsChanged));
    ctrl->SetIdentKinds(TEditControllerKRIOUnit::ikDisplays);
    EXPECT_EQ(view.GetSelectableTypes(), quint32(TPaintCmd::tmKey | TPaintCmd::tmEncoder));
}

// ---- the painter's own drag -----------------------------------------------------------------------

// The seed console with its two fader modules in Mounting mode, its keys and encoders offered for
// selection by the controller, hit areas drawn. The platform's drag loop is the test's: it notes
// what the drag carries and plays the user's drag over and drop onto another key.
class UPVisualizerMouseDrag : public UPVisualizerTest
{
protected:
    TWatchedIOUnit* OpenForDrag()
    {
        console = AddSeedUnit(device, 4, "PT_SEED_CONSOLE", QStringLiteral("Console"));
        EXPECT_NE(console, nullptr);
        TWatchedIOUnit* ctrl = OpenEditor(console);
        view.SetEnabledPainterModes(view.GetEnabledPainterModes() | upeMounting);
        view.SetEditMode(upeMounting);
        // Mounting selects the parts themselves; the controller offers its keys and encoders.
        ctrl->SetIdentKinds(TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikEncoders);
        Visualizer()->UpdateView(ctrl);
        view.SetRegisterAction(true);
        view.Render(&renderer);
        view.ExecDrag = [this](TQuorUnitPainter* sender, QMimeData* data) -> QObject* {
            ++loops;
            EXPECT_EQ(sender, &view);
            EXPECT_TRUE(view.IsDragging());
            auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(TQuorDragMimeData::DragObject(data));
            carried.clear();
            if (drag)
                for (const Bo_ns::TListObject& entry : drag->Objects())
                    if (auto* ident = dynamic_cast<TBUnitItemIdent*>(entry.GetEditObject()))
                        carried.push_back({ident->GetUnit(), ident->GetPort(), ident->GetType()});
            isUnitDrag = drag != nullptr;
            // What the dragged element itself offers as a drop area meanwhile.
            offOnTheWay.clear();
            for (const TUPCellAction& action : view.CellActions())
                if (action.ActionType == Basecontrol::caDragOver && !action.IsEnabled)
                    offOnTheWay.insert(action.Cmd->PortIdent.GetUnitItem());
            if (!dropAt)
                return nullptr;
            QDragEnterEvent enter(*dropAt, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &enter);
            QDragMoveEvent move(*dropAt, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &move);
            // The drop itself as the control's drop handler passes it on: Qt hands a drop only
            // to a drag it saw accepted, which the platform's loop decides, not this test.
            destinationAtDrop = view.GetDestDraggedID();
            view.DoHandleDragDrop(data, dropAt->x(), dropAt->y());
            view.OnDragDrop(&view, data, dropAt->x(), dropAt->y());
            return &view;
        };
        return ctrl;
    }
    // The middle of the command's hit area of the kind, in client pixels.
    QPoint Middle(const TPaintCmd* command, quint32 kind)
    {
        for (const TUPCellAction& action : view.CellActions())
            if (action.Cmd == command && action.ActionType == kind)
                return action.Rect.center();
        ADD_FAILURE() << "no hit area";
        return {};
    }

    struct TCarried
    {
        quint16 Unit, Item, Type;
        bool operator==(const TCarried&) const = default;
    };
    TIOUnit* console = nullptr;
    CanvasRenderer renderer;
    int loops = 0;
    bool isUnitDrag = false;
    std::vector<TCarried> carried;
    std::optional<QPoint> dropAt;
    TUnitItemIdent destinationAtDrop;
    std::set<quint32> offOnTheWay;
};

TEST_F(UPVisualizerMouseDrag, ACtrlDragBeyondFivePixelsCarriesTheKeyUnderTheMouseAndItsDropReachesTheController)
{
    TWatchedIOUnit* ctrl = OpenForDrag();
    const quint16 d = quint16(console->GetID());
    // The last key of the right module onto the first of the left.
    TPaintCmd* source = KeyCmd(d, 10);
    TPaintCmd* destination = KeyCmd(d, 1);
    ASSERT_TRUE(source && destination);
    const QPoint press = Middle(source, Basecontrol::caClick);
    dropAt = Middle(destination, Basecontrol::caDragOver);

    QTest::mousePress(&view, Qt::LeftButton, Qt::ControlModifier, press);
    EXPECT_EQ(view.SelectedCmd(), source);
    QTest::mouseMove(&view, press + QPoint(6, 0));
    EXPECT_EQ(loops, 1);
    // The console's keys are no list objects of this controller: the key itself is carried.
    EXPECT_TRUE(isUnitDrag);
    EXPECT_EQ(carried, (std::vector<TCarried>{{d, 10, quint16(TBUnitItemIdent::itKeyInterface)}}));
    EXPECT_EQ(offOnTheWay, (std::set<quint32>{TUnitItemIdent(d, 10).GetUnitItem()}));
    // The drag went over the other key, the painter's destination, to its drop, which the
    // controller ran under its GUI lock.
    EXPECT_GE(ctrl->dragOvers, 1);
    EXPECT_EQ(destinationAtDrop.GetUnitItem(), TUnitItemIdent(d, 1).GetUnitItem());
    EXPECT_EQ(ctrl->drops, 1);
    EXPECT_TRUE(ctrl->droppedLocked);
    // Over: the drag ended, the forced mount is off and the key's drop areas are on again.
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.GetActivePainterModes() & TQuorUnitPainter::kDragMode);
    EXPECT_EQ(view.GetEditMode(), quint32(upeMounting));
    EXPECT_FALSE(ctrl->IsGUILocked());
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, press + QPoint(6, 0));
    EXPECT_EQ(loops, 1);
    for (const TUPCellAction& action : view.CellActions())
        if (action.ActionType == Basecontrol::caDragOver) {
            EXPECT_TRUE(action.IsEnabled);
        }
}

TEST_F(UPVisualizerMouseDrag, NoDragStartsWithinFivePixelsWithoutCtrlOrOffAKey)
{
    OpenForDrag();
    const QPoint key = Middle(KeyCmd(quint16(console->GetID()), 1), Basecontrol::caClick);
    struct
    {
        const char* name;
        QPoint press;
        Qt::KeyboardModifiers keys;
        QPoint move;
        int loops;
    } cases[] = {
        {"five pixels across", key, Qt::ControlModifier, QPoint(5, 0), 0},
        {"five pixels down and across", key, Qt::ControlModifier, QPoint(5, -5), 0},
        {"without Ctrl", key, Qt::NoModifier, QPoint(20, 0), 0},
        {"with Ctrl and Shift", key, Qt::ControlModifier | Qt::ShiftModifier, QPoint(20, 0), 0},
        {"on nothing", QPoint(2, 2), Qt::ControlModifier, QPoint(20, 0), 0},
        {"six pixels down", key, Qt::ControlModifier, QPoint(0, 6), 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        loops = 0;
        QTest::mousePress(&view, Qt::LeftButton, tc.keys, tc.press);
        QTest::mouseMove(&view, tc.press + tc.move);
        EXPECT_EQ(loops, tc.loops);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, tc.press + tc.move);
        EXPECT_FALSE(view.IsDragging());
    }
}

TEST_F(UPVisualizerMouseDrag, ACancelledDragEndsAndLeavesTheForcedMount)
{
    TWatchedIOUnit* ctrl = OpenForDrag();
    view.SetEditMode(upeOff);
    view.SetSelectableTypes(TPaintCmd::tmKey);
    const QPoint press = Middle(KeyCmd(quint16(console->GetID()), 2), Basecontrol::caClick);
    // The drag loop ends without a drop, and the platform keeps the button's release.
    QTest::mousePress(&view, Qt::LeftButton, Qt::ControlModifier, press);
    ASSERT_EQ(view.GetEditMode(), quint32(upeMounting));
    QTest::mouseMove(&view, press + QPoint(10, 10));
    ASSERT_EQ(loops, 1);
    EXPECT_EQ(ctrl->drops, 0);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.GetActivePainterModes() & TQuorUnitPainter::kDragMode);
    EXPECT_EQ(view.GetEditMode(), quint32(upeOff));
}

// A port stands for no list object of the controller: the drag carries the port itself.
TEST_F(UPVisualizerTest, ADraggedPortWithoutAListObjectIsWhatTheDragCarries)
{
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    TPaintCmd port = MakeCmd(TPaintCmd::pcRect, TUnitItemIdent(DeskNumber(), 2), 10, 10, 40, 40);
    port.TypeMask = TPaintCmd::tmPort;
    TPaintCmd* stored = view.MainStorage().AddCmd(TUnitItemIdent(DeskNumber(), 0).GetUnitItem(), port, true);
    ASSERT_EQ(stored->LinkedNodeIndex, -1);
    ASSERT_TRUE(view.SetSelectedCmd(stored));
    TQuorEditCtrlDragObject* object = nullptr;
    Visualizer()->Handle_OnStartDrag(&view, object);
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(object);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(ctrl->GetSelectedCount(), 0u);
    ASSERT_EQ(drag->Objects().Size(), 1);
    auto* carried = dynamic_cast<TBUnitItemIdent*>(drag->Objects()[0].GetEditObject());
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetUnit(), DeskNumber());
    EXPECT_EQ(carried->GetPort(), 2);
    EXPECT_EQ(carried->GetType(), quint16(TPaintCmd::tmPort));

    // A selected key comes as the controller's list object, once.
    ctrl->EndDrag(nullptr);
    ASSERT_TRUE(view.DoSelect(KeyCmd(DeskNumber(), 3), true));
    object = nullptr;
    Visualizer()->Handle_OnStartDrag(&view, object);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->Objects().Size(), 1);
    auto* key = dynamic_cast<TBUnitItemIdent*>(object->Objects()[0].GetEditObject());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetPort(), 3);
    EXPECT_EQ(key->GetType(), quint16(TBUnitItemIdent::itKeyInterface));
}

// ---- without an IO unit controller ----------------------------------------------------------------

TEST(UPVisualizerAlone, WithoutAnIOUnitControllerThePainterStaysUnbound)
{
    TQuorUnitPainter painter;
    TUPVisualizer visualizer(nullptr, &painter);
    EXPECT_EQ(visualizer.GetIOUnitController(), nullptr);
    painter.BeginLinkNodes(&painter);
    TPaintCmd key = MakeCmd(TPaintCmd::pcKey, TUnitItemIdent(1, 2, 3), 0, 0, 10, 10);
    key.TypeMask = TPaintCmd::tmKey;
    TPaintCmd* stored = painter.MainStorage().AddCmd(0, key, true);
    painter.EndLinkNodes(&painter);
    EXPECT_EQ(stored->LinkedNodeIndex, -1);
    EXPECT_TRUE(painter.LinkedNodes().empty());
    TQuorUPDataNode node(stored, 0);
    EXPECT_FALSE(visualizer.Handle_OnLinkedNodeFree(&painter, &node));
    EXPECT_FALSE(visualizer.Handle_OnEndDrag(nullptr));
}

// ---- the painter's node queue ---------------------------------------------------------------------

class PainterNodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        painter.OnLinkedNodeInit = [this](TQuorUnitPainter*, TQuorUPDataNode* node) {
            offered.push_back(node->PortIdent.Item);
            if (!take(*node))
                return false;
            node->Data = &binding;
            return true;
        };
        painter.OnLinkedNodeFree = [this](TQuorUnitPainter*, TQuorUPDataNode* node) {
            freed.push_back(node->PortIdent.Item);
            return true;
        };
    }
    TPaintCmd* Add(quint32 typeMask, quint16 item)
    {
        TPaintCmd command = MakeCmd(TPaintCmd::pcKey, TUnitItemIdent(1, 2, item), 0, 0, 10, 10);
        command.TypeMask = typeMask;
        return painter.MainStorage().AddCmd(0, command, true);
    }

    std::function<bool(const TQuorUPDataNode&)> take = [](const TQuorUPDataNode&) { return true; };
    std::vector<quint16> offered, freed;
    int binding = 0;
    // Last, so that its handlers find the members above while it goes.
    TQuorUnitPainter painter;
};

TEST_F(PainterNodesTest, OnlySelectableCommandsTakenByTheHandlerBecomeNodesWhileLinking)
{
    painter.SetSelectableTypes(TPaintCmd::tmKey | TPaintCmd::tmPort);
    take = [](const TQuorUPDataNode& node) { return node.PortIdent.Item != 3; };
    painter.BeginLinkNodes(&painter);
    TPaintCmd* key = Add(TPaintCmd::tmKey, 1);
    TPaintCmd* display = Add(TPaintCmd::tmDisplay, 2);
    TPaintCmd* refused = Add(TPaintCmd::tmKey, 3);
    TPaintCmd* port = Add(TPaintCmd::tmPort, 4);
    EXPECT_EQ(key->LinkedNodeIndex, 0);
    EXPECT_EQ(display->LinkedNodeIndex, -1);
    EXPECT_EQ(refused->LinkedNodeIndex, -1);
    EXPECT_EQ(port->LinkedNodeIndex, 1);
    // The display's type is not selectable: it was never offered.
    EXPECT_EQ(offered, (std::vector<quint16>{1, 3, 4}));
    ASSERT_EQ(painter.LinkedNodes().size(), 2u);
    EXPECT_EQ(painter.LinkedNodes()[1].LinkedCmd, port);
    EXPECT_EQ(painter.LinkedNodes()[1].LinkedNodeIndex, 1);
    EXPECT_TRUE(painter.LinkedNodes()[1].Flags & TQuorUPDataNode::nfNew);
    painter.EndLinkNodes(&painter);
    for (const TQuorUPDataNode& node : painter.LinkedNodes())
        EXPECT_EQ(node.Flags, quint32(TQuorUPDataNode::nfLinked));
}

TEST_F(PainterNodesTest, UnlinkingFreesTheBindingKeepsTheNodeAndDropsTheCommandFromBothSelections)
{
    painter.BeginLinkNodes(&painter);
    TPaintCmd* key = Add(TPaintCmd::tmKey, 1);
    TPaintCmd* loose = Add(TPaintCmd::tmKey, 2);
    ASSERT_EQ(key->LinkedNodeIndex, 0);
    painter.SelectionSet() = {key, loose};
    painter.ActiveContext().KeptCmds = {key, loose};
    EXPECT_EQ(painter.GetSelectedNodes(nullptr), 2);

    painter.UnlinkNode(key->LinkedNodeIndex, key);
    EXPECT_EQ(freed, (std::vector<quint16>{1}));
    ASSERT_EQ(painter.LinkedNodes().size(), 2u);
    EXPECT_EQ(painter.LinkedNodes()[0].Data, nullptr);
    EXPECT_FALSE(painter.LinkedNodes()[0].Flags & TQuorUPDataNode::nfLinked);
    // An index outside the queue frees nothing but still drops the command.
    painter.UnlinkNode(-1, loose);
    painter.UnlinkNode(7, loose);
    EXPECT_EQ(freed, (std::vector<quint16>{1}));
    EXPECT_TRUE(painter.SelectionSet().empty());
    EXPECT_TRUE(painter.ActiveContext().KeptCmds.empty());
    painter.EndLinkNodes(&painter);
}

TEST_F(PainterNodesTest, TheSelectedNodesAndTheDragHitNodeComeFromTheQueue)
{
    painter.BeginLinkNodes(&painter);
    TPaintCmd* key = Add(TPaintCmd::tmKey, 1);
    TPaintCmd* plain = Add(TPaintCmd::tmNone, 2);
    painter.EndLinkNodes(&painter);
    ASSERT_EQ(plain->LinkedNodeIndex, -1);
    painter.SelectionSet() = {key, plain};
    std::vector<TQuorUPDataNode*> nodes;
    EXPECT_EQ(painter.GetSelectedNodes(&nodes), 1);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->LinkedCmd, key);

    EXPECT_EQ(painter.GetDragOverHitNode(), nullptr);
    painter.SetDestDragged(key);
    EXPECT_EQ(painter.GetDragOverHitNode(), nodes[0]);
    painter.SetDestDragged(plain);
    EXPECT_EQ(painter.GetDragOverHitNode(), nullptr);
}

// ---- a person's look ------------------------------------------------------------------------------

class UPVisualizerScreenshot : public UPVisualizerTest
{
};

TEST_F(UPVisualizerScreenshot, TheSeedFaderModuleThroughTheVisualizerWithOneKeySelected)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    view.setObjectName(QStringLiteral("upVisualizer"));
    view.SetBackgroundColor(0x00E0E0E0);
    view.SetCenterViewOn(true);
    view.SetFitToView(true);
    view.resize(800, 460);
    TWatchedIOUnit* ctrl = OpenEditor(desk);
    view.AfterConstruction();
    view.show();
    pumpFor(200);
    // The user clicks a key: the controller follows.
    TPaintCmd* key = KeyCmd(DeskNumber(), 3);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(view.DoSelect(key, true));
    ASSERT_EQ(ctrl->GetSelectedCount(), 1u);
    // The controller's next update brings the selection back into the rebuilt view.
    Visualizer()->UpdateView(ctrl);
    ASSERT_EQ(PainterSelection().size(), 1u);
    pumpFor(300);
    const QImage shot = view.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("upvisualizer-seed-module.png")));
}

TEST_F(UPVisualizerScreenshot, TheSeedConsoleWithTheMountPositionsOfAFaderModuleMarked)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    TIOUnit* console = AddSeedUnit(device, 4, "PT_SEED_CONSOLE", QStringLiteral("Console"));
    ASSERT_NE(console, nullptr);
    view.setObjectName(QStringLiteral("upVisualizerMarks"));
    view.SetBackgroundColor(0x00E0E0E0);
    view.SetCenterViewOn(true);
    view.SetFitToView(true);
    view.resize(800, 460);
    TWatchedIOUnit* ctrl = OpenEditor(console);
    view.AfterConstruction();
    view.show();
    pumpFor(200);
    const QImage before = view.grab().toImage();
    // A fader module is dragged over the console: the controller marks where it can be mounted,
    // and the painter shows the marks as its compatible idents.
    ctrl->MarkMountPositions(PartType("PT_SEED_FADER_MODULE"), 0, QStringLiteral("MOUNT"));
    ASSERT_FALSE(ctrl->GetMarks().empty());
    ASSERT_FALSE(view.ActiveContext().CompatibleIdents.empty());
    pumpFor(300);
    const QImage shot = view.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(before.save(QStringLiteral("upvisualizer-console-unmarked.png")));
    EXPECT_TRUE(shot.save(QStringLiteral("upvisualizer-console-marked.png")));
}

} // namespace
