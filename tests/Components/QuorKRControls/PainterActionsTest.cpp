// The unit painter's cell actions, selection, highlight and drag: which of overlapping actions
// run, disabled actions, toggling the selection with Ctrl+Shift, a highlight over one port and
// type, the connector hit on its unrotated band, and the drag-over actions of a dragged element
// and of everything embedded in it.
#include "TQuorUnitPainter.h"
#include "TUPCellAction.h"

#include "PainterTestSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace Krd_ns;

namespace {

// The tests fill the painter's storage and its action list by hand, without a render, so they
// decide which areas exist and in what order. The painter's search and run methods then work on
// that list. Tests and actions keep the raw command pointers while further commands are added.
class PainterActions : public ::testing::Test
{
protected:
    // A command of the storage under the given key (the unit it belongs to).
    TPaintCmd* Add(quint32 key, TUnitItemIdent port, quint32 mask, quint32 kind = TPaintCmd::pcRect)
    {
        // The key and the port ident are separate: the key says under which unit the command is
        // stored, and becomes its parent ident.
        TPaintCmd command(mask);
        command.SetType(kind);
        // SetType may have replaced the mask by that of the kind, so the wanted mask is written
        // once more. A test can then combine a kind with another mask.
        command.TypeMask = mask;
        command.PortIdent = port;
        command.ParentIdent = TUnitItemIdent(key);
        // The running count gives every added command a later order than the one before it,
        // replacing any order from the kind.
        command.Order = int(painter.MainStorage().Cmds.size());
        return painter.MainStorage().AddCmd(key, command, true);
    }
    // An action over the rectangle (client pixels) that records its runs.
    TUPCellAction& Action(TPaintCmd* command, QRect rect, quint32 kind, QString name = QString())
    {
        TUPCellAction action;
        action.Rect = rect;
        action.ActionType = kind;
        action.Cmd = command;
        action.CellID = TUPCellAction::kPainterCellID;
        // The index is the position the action is about to take in the list, so it is read before
        // the push.
        action.Index = quint32(painter.CellActions().size());
        // The callback notes its name and returns true, so the test can compare both which actions
        // ran and what the painter answered.
        action.UPAction = [this, name](TQuorUnitPainter*, TPaintCmd*, quint32, bool) {
            runs << name;
            return true;
        };
        painter.CellActions().push_back(action);
        // The list holds a copy of the local action. Returning that entry lets a test switch it
        // off or give it another callback after it was added.
        return painter.CellActions().back();
    }
    // Sends the event synchronously through the widget's own handlers, so its effects can be
    // checked as soon as the call returns.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys)
    {
        QMouseEvent event(type, QPointF(at), painter.mapToGlobal(QPointF(at)), Qt::LeftButton, held, keys);
        QCoreApplication::sendEvent(&painter, &event);
    }
    // Which actions of a kind are on, by their commands' port words.
    std::map<quint32, bool> Enabled(quint32 kind)
    {
        // Keyed by the port word, unit in the high half and item in the low: unit 2, port 1 is
        // 0x00020001. If two actions of the kind share a port, the later one's state is what
        // remains.
        std::map<quint32, bool> out;
        for (const TUPCellAction& action : painter.CellActions())
            if (action.ActionType == kind)
                out[action.Cmd->PortIdent.GetUnitItem()] = action.IsEnabled;
        return out;
    }

    // The test framework builds a new fixture for each test, so no selection, highlight or action
    // carries over.
    TQuorUnitPainter painter;
    QStringList runs;
};

// The order in the list decides: the first action that is hit wins in RunFirstAction, while
// RunActions goes on through the rest in the same order.
TEST_F(PainterActions, OfTwoOverlappingActionsTheFirstRunsAloneAndAllRunTogether)
{
    TPaintCmd* a = Add(0, {0, 1}, 1);
    TPaintCmd* b = Add(0, {0, 2}, 1);
    Action(a, QRect(0, 0, 100, 100), Basecontrol::caClick, QStringLiteral("a"));
    Action(b, QRect(50, 50, 100, 100), Basecontrol::caClick, QStringLiteral("b"));
    // Covers both other areas but belongs to another kind. If the kind were ignored, "drag" would
    // turn up in the recorded names.
    Action(b, QRect(0, 0, 200, 200), Basecontrol::caDragOver, QStringLiteral("drag"));
    const struct
    {
        QPoint at;
        const char* first;
        const char* all;
    } rows[] = {
        {{60, 60}, "a", "a,b"}, {{100, 100}, "a", "a,b"}, // both edges belong to an area
        {{10, 10}, "a", "a"},   {{140, 140}, "b", "b"},   {{151, 151}, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at.x());
        runs.clear();
        // An empty expected name means nothing ran, and then the painter has to answer false.
        EXPECT_EQ(painter.RunFirstAction(row.at.x(), row.at.y(), Basecontrol::caClick), *row.first != 0);
        EXPECT_EQ(runs.join(u','), QString::fromLatin1(row.first));
        runs.clear();
        EXPECT_EQ(painter.RunActions(row.at.x(), row.at.y(), Basecontrol::caClick), *row.all != 0);
        EXPECT_EQ(runs.join(u','), QString::fromLatin1(row.all));
    }
}

// Hitting and finding are two separate questions. HitTest looks at the geometry alone, and the run
// and find methods then also ask whether the action is enabled and its command's type selectable.
TEST_F(PainterActions, DisabledActionsAndUnselectableTypesAreNotFound)
{
    TPaintCmd* a = Add(0, {0, 1}, 1);
    TPaintCmd* key = Add(0, {0, 2}, 2);
    Action(a, QRect(0, 0, 100, 100), Basecontrol::caClick, QStringLiteral("a")).IsEnabled = false;
    Action(key, QRect(0, 0, 100, 100), Basecontrol::caClick, QStringLiteral("key"));
    // The disabled action is still hit, because the enabled flag plays no part in the geometry.
    EXPECT_TRUE(painter.HitTest(painter.CellActions()[0], 10, 10));
    EXPECT_TRUE(painter.RunActions(10, 10, Basecontrol::caClick));
    EXPECT_EQ(runs, QStringList{QStringLiteral("key")});
    painter.SetSelectableTypes(1);
    // Selectable is now mask 1. That rules out the key with its mask 2, and the other action is
    // still disabled, so nothing is left to find.
    EXPECT_EQ(painter.FindBestAction(10, 10, Basecontrol::caClick), nullptr);
    EXPECT_FALSE(painter.RunBestAction(10, 10, Basecontrol::caClick));
}

// An exception from a callback leaves RunFirstAction with its type kept, so the caller can still
// handle it.
TEST_F(PainterActions, AnActionThatRaisesIsReportedAndPassedOn)
{
    TPaintCmd* a = Add(0, {0, 1}, 1);
    Action(a, QRect(0, 0, 10, 10), Basecontrol::caClick).UPAction = [](TQuorUnitPainter*, TPaintCmd*, quint32,
                                                                       bool) -> bool {
        throw std::runtime_error("broken action");
    };
    EXPECT_THROW(painter.RunFirstAction(5, 5, Basecontrol::caClick), std::runtime_error);
}

// The area of a connector is stored as if it were not turned. HitTest therefore turns the mouse
// point back instead of turning the rectangle, and keeps the result in HitPoint.
TEST_F(PainterActions, AConnectorIsHitOnItsUnrotatedBand)
{
    // The point at (100, 100) with the negated angle −90: a mouse point is turned by +90° about
    // it before it meets the band (100, 90)–(200, 110). Worked out by hand.
    TPaintCmd* connector = Add(0, {0, 1}, 64, TPaintCmd::pcConnector);
    // Exactly one point, with index 0; the last check of the test relies on there being no second.
    connector->ConnectionPoints.assign(1, TUPConnectionPoint());
    connector->ConnectionPoints[0].ScreenPos = QPointF(100, 100);
    connector->ConnectionPoints[0].Angle = -90;
    TUPCellAction& action = Action(connector, QRect(100, 90, 100, 20), Basecontrol::caClick);
    // With y pointing down, a turn by +90° takes an offset (x, y) to (−y, x). The mouse at (100,
    // 50) is (0, −50) from the point, becomes (50, 0) and lands on (150, 100), inside the band.
    // The mouse at (150, 100) becomes (0, 50) and lands on (100, 150), below it.
    const struct
    {
        QPoint at;
        bool hit;
        QPointF turned;
    } rows[] = {
        {{100, 50}, true, {150, 100}},
        {{95, 180}, false, {}},  // (20, 95) is left of the band
        {{150, 100}, false, {}}, // inside the unrotated band, outside the turned one
        {{105, 10}, true, {190, 105}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at.y());
        // Cleared per row so that a point left from the previous hit cannot pass for this one.
        action.HitPoint = QPointF();
        EXPECT_EQ(painter.HitTest(action, row.at.x(), row.at.y()), row.hit);
        if (row.hit) {
            // The turn goes through sine and cosine, so the result is compared with a small
            // tolerance.
            EXPECT_NEAR(action.HitPoint.x(), row.turned.x(), 1e-4);
            EXPECT_NEAR(action.HitPoint.y(), row.turned.y(), 1e-4);
        }
    }
    // A connection point the command does not have is never hit.
    action.Param1 = 1;
    // Param1 picks the connection point. The same mouse position was a hit with index 0, so the
    // index alone makes the difference.
    EXPECT_FALSE(painter.HitTest(action, 100, 50));
}

// The set goes from {b} to {a, b}, back to {b} and then to {a}: with both modifiers a press adds
// an absent command and removes a present one, without them it replaces the whole set.
TEST_F(PainterActions, SelectingReplacesTheSetAndCtrlShiftTogglesIt)
{
    TPaintCmd* a = Add(0, {0, 1}, 1);
    TPaintCmd* b = Add(0, {0, 2}, 1);
    painter.SetSelectedCmd(a);
    painter.SetSelectedCmd(b);
    EXPECT_EQ(painter.SelectionSet(), std::set<TPaintCmd*>{b});
    // Clicks through the real handlers: the areas select their commands.
    painter.SetRegisterAction(true);
    Action(a, QRect(0, 0, 10, 10), Basecontrol::caClick).UPAction =
        [](TQuorUnitPainter* p, TPaintCmd* c, quint32, bool) { return p->DoSelect(c, true); };
    int selects = 0;
    // Attached after the two direct selections above, so the count of three covers just the
    // presses.
    painter.OnSelect = [&](TQuorUnitPainter*) { ++selects; };
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, both);
    EXPECT_EQ(painter.SelectionSet(), (std::set<TPaintCmd*>{a, b}));
    // The add-to-selection mode lasts only while the button goes down.
    EXPECT_FALSE(painter.GetActivePainterModes() & TQuorUnitPainter::kAddToSelection);
    Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, both);
    EXPECT_EQ(painter.SelectionSet(), std::set<TPaintCmd*>{b});
    Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(painter.SelectionSet(), std::set<TPaintCmd*>{a});
    EXPECT_EQ(selects, 3);
}

// Clearing uses the null command, and the answer says whether something was deselected: false on
// an empty set, true when a was in it.
TEST_F(PainterActions, SelectingNothingAnswersWhetherTheSetWasEmpty)
{
    TPaintCmd* a = Add(0, {0, 1}, 1);
    EXPECT_FALSE(painter.SetSelectedCmd(TPaintCmd::NullCmd()));
    painter.SetSelectedCmd(a);
    EXPECT_TRUE(painter.SetSelectedCmd(TPaintCmd::NullCmd()));
    EXPECT_TRUE(painter.SelectionSet().empty());
    // A type the painter does not select is not selected at all.
    painter.SetSelectableTypes(2);
    // DoSelect respects the selectable types: with mask 2 allowed, a command of mask 1 is refused
    // and the selection stays empty.
    EXPECT_FALSE(painter.DoSelect(a, true));
    EXPECT_EQ(painter.SelectedCmd(), TPaintCmd::NullCmd());
}

// The two getters differ by type. GetSelectedIdent gives the port as it stands, (3, 7), while
// GetSelectedID reduces a command of mask 1 to its unit, (3, 0), and keeps the item for one of
// mask 2, (3, 9).
TEST_F(PainterActions, SelectedIdentsAndAPortChosenByTheController)
{
    TPaintCmd* rect = Add(0x00030000, {3, 7}, 1);
    TPaintCmd* key = Add(0x00030000, {3, 9}, 2);
    painter.SetSelectedCmd(rect);
    EXPECT_EQ(painter.GetSelectedIdent(), TUnitItemIdent(3, 7));
    EXPECT_EQ(painter.GetSelectedID(), TUnitItemIdent(3, 0));
    painter.SetSelectedCmd(key);
    EXPECT_EQ(painter.GetSelectedID(), TUnitItemIdent(3, 9));
    // The way back from an ident to a command: the painter looks up the command with this port and
    // selects it, replacing the key.
    painter.OnSelectedUnitPortChanged(TUnitItemIdent(3, 7));
    EXPECT_EQ(painter.SelectedCmd(), rect);
    // An empty ident clears the selection, and true tells that there was one.
    EXPECT_TRUE(painter.SetSelectedUnitPort(TUnitItemIdent()));
    EXPECT_EQ(painter.SelectedCmd(), TPaintCmd::NullCmd());
}

// "Type" here is the mask and not the kind. A sens and a rectangle share port 4 and mask 1, so
// they light up together, while the key on the same port has mask 2 and stays dark.
TEST_F(PainterActions, AHighlightCoversThePortsCommandsOfOneType)
{
    TPaintCmd* sens = Add(0, {0, 4}, 1, TPaintCmd::pcSens);
    TPaintCmd* rect = Add(0, {0, 4}, 1);
    TPaintCmd* key = Add(0, {0, 4}, 2, TPaintCmd::pcKey);
    TPaintCmd* other = Add(0, {0, 5}, 1);
    int highlights = 0;
    painter.OnHighlight = [&](TQuorUnitPainter*) { ++highlights; };
    EXPECT_TRUE(painter.DoHighlight(sens));
    EXPECT_TRUE(sens->State & TPaintCmd::stHighlighted);
    EXPECT_TRUE(rect->State & TPaintCmd::stHighlighted);
    EXPECT_FALSE(key->State & TPaintCmd::stHighlighted);
    EXPECT_FALSE(other->State & TPaintCmd::stHighlighted);
    // The same port and type again: nothing changes, no event.
    EXPECT_FALSE(painter.DoHighlight(rect));
    EXPECT_EQ(highlights, 1);
    // Moving on switches off both commands of the old port and switches on the new one, yet it
    // counts as a single event.
    EXPECT_TRUE(painter.DoHighlight(other));
    EXPECT_FALSE(sens->State & TPaintCmd::stHighlighted);
    EXPECT_FALSE(rect->State & TPaintCmd::stHighlighted);
    EXPECT_TRUE(other->State & TPaintCmd::stHighlighted);
    EXPECT_EQ(highlights, 2);
}

// A unit (1) with two ports, a unit (2) embedded at its port 2 that embeds unit 1 again at its
// own port 2, and an unrelated unit (3).
class PainterDrag : public PainterActions
{
protected:
    // Builds five commands, each with a drag-over area, in an arrangement where following the
    // embedded units from unit 1 leads back to unit 1.
    void SetUp() override
    {
        painter.SetEnabledPainterModes(0x30 | upeMounting);
        port = Add(0x00010000, {1, 1}, 1);
        TPaintCmd* embedding = Add(0x00010000, {1, 2}, 1);
        // The element ident says which unit sits at this port; here unit 2 sits at port 2 of unit
        // 1.
        embedding->ElemIdent = TUnitItemIdent(2, 0);
        // The link is entered by hand under the port word of the embedding port: unit 1, port 2 is
        // 0x00010002.
        painter.MainStorage().ByElement[0x00010002].Cmds.push_back(embedding);
        Add(0x00020000, {2, 1}, 1);
        TPaintCmd* back = Add(0x00020000, {2, 2}, 1);
        // Closes the circle from unit 2 back to unit 1. A walk over embedded units that did not
        // remember where it had been would not end.
        back->ElemIdent = TUnitItemIdent(1, 0);
        painter.MainStorage().ByElement[0x00020002].Cmds.push_back(back);
        Add(0x00030000, {3, 1}, 1);
        for (const TPaintCmd& command : painter.MainStorage().Cmds) {
            TPaintCmd* c = const_cast<TPaintCmd*>(&command);
            // All drag-over areas share one small rectangle far from the click area, since these
            // tests ask whether they are enabled and not where they lie.
            Action(c, QRect(0, 0, 10, 10), Basecontrol::caDragOver);
        }
        // The port's click area selects it.
        Action(port, QRect(100, 100, 10, 10), Basecontrol::caClick).UPAction =
            [](TQuorUnitPainter* p, TPaintCmd* c, quint32, bool) { return p->DoSelect(c, true); };
    }
    TPaintCmd* port = nullptr;
    // The drag-over actions by port while unit 1 is dragged: its own, unit 2's (embedded in it)
    // off, unit 3's on.
    const std::map<quint32, bool> kDuringDrag{{0x00010001, false},
                                              {0x00010002, false},
                                              {0x00020001, false},
                                              {0x00020002, false},
                                              {0x00030001, true}};
};

// Runs a whole drag by mouse: the press selects and enters mounting, a far enough move starts the
// drag and switches targets off, and the release undoes it.
TEST_F(PainterDrag, ADraggedUnitAndEverythingEmbeddedInItAreNoDropTarget)
{
    CapturedLog log;
    // Ctrl forces mounting; the drag starts once the mouse has moved beyond 5 pixels.
    Mouse(QEvent::MouseButtonPress, QPoint(105, 105), Qt::LeftButton, Qt::ControlModifier);
    // The press at (105, 105) falls into the port's click area, so the selection that the drag
    // needs is made by the same press.
    EXPECT_EQ(painter.SelectedCmd(), port);
    EXPECT_EQ(painter.GetEditMode(), quint32(upeMounting));
    // Three pixels each way is still within the threshold; the next move is 15 pixels to the right
    // and passes it.
    Mouse(QEvent::MouseMove, QPoint(108, 108), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(painter.IsDragging());
    Mouse(QEvent::MouseMove, QPoint(120, 105), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(painter.IsDragging());
    EXPECT_EQ(Enabled(Basecontrol::caDragOver), kDuringDrag);
    // Every element once, though unit 2 embeds unit 1 again; each switch is traced.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Set CellAction::IsEnabled(FALSE)")).size(), 4);
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral(
        "Set CellAction::IsEnabled(FALSE) cnt(1) actiontype(caDragOver) sub - unit,port(1,1) ")));

    Mouse(QEvent::MouseButtonRelease, QPoint(120, 105), Qt::NoButton, Qt::NoModifier);
    // The release ends the drag and the edit mode, and the areas switched off for the drag are on
    // again.
    EXPECT_FALSE(painter.IsDragging());
    EXPECT_EQ(painter.GetEditMode(), 0u);
    for (const auto& [ident, on] : Enabled(Basecontrol::caDragOver))
        EXPECT_TRUE(on) << ident;
}

// The switched-off state lives in the action list, and a render builds that list anew. It has to
// be applied again, or the dragged unit would become a drop target in mid-drag.
TEST_F(PainterDrag, ARenderDuringADragPatchesItsNewList)
{
    // The drag takes its source from the selection, so the port is selected before the drag
    // starts.
    painter.SetSelectedCmd(port);
    painter.DoStartDrag();
    // Emptied so that the later comparison sees the actions of the render and none of the
    // set-up's.
    painter.CellActions().clear();
    for (quint32 unit : {0x00010000u, 0x00020000u, 0x00030000u})
        painter.MainStorage().AddUnitGroup(unit, nullptr);
    // Lets the render register the areas of what it draws; the expectations below need them.
    painter.SetRegisterAction(true);
    CanvasRenderer renderer;
    painter.Render(&renderer);
    EXPECT_EQ(Enabled(Basecontrol::caDragOver), kDuringDrag);
    // The click areas stay on.
    for (const TUPCellAction& action : painter.CellActions())
        EXPECT_TRUE(action.ActionType != Basecontrol::caClick || action.IsEnabled);
    // Ending the drag also has to switch on the actions that the render added meanwhile.
    painter.DoEndDrag(false);
    for (const auto& [ident, on] : Enabled(Basecontrol::caDragOver))
        EXPECT_TRUE(on) << ident;
}

// One drag-over step finds the area under the mouse, lets its action set the destination, and then
// asks OnDragOver. The "changed" flag is meant for that handler and is gone afterwards.
TEST_F(PainterDrag, TheDragDestinationFollowsTheMouseAndResetsWhenCancelled)
{
    TPaintCmd* target = Add(0x00030000, {3, 4}, 1);
    Action(target, QRect(200, 200, 20, 20), Basecontrol::caDragOver).UPAction =
        [](TQuorUnitPainter* p, TPaintCmd* c, quint32, bool) { return p->DoUnitDragOver(c); };
    QMimeData source;
    bool accept = true;
    bool changedSeen = false;
    painter.OnDragOver = [&](TQuorUnitPainter* p, const QMimeData*, Basecontrol::TDragState,
                             Basecontrol::TShiftState, bool& ok) {
        // Read inside the handler, because after the call the flag is already reset.
        changedSeen = p->GetDragDestCmdChanged();
        ok = true;
    };
    painter.DoHandleDragOver(&source, 210, 210, Basecontrol::dsDragMove, accept);
    EXPECT_TRUE(accept);
    EXPECT_TRUE(changedSeen);
    EXPECT_FALSE(painter.GetDragDestCmdChanged());
    EXPECT_EQ(painter.GetDestDraggedID(), TUnitItemIdent(3, 4));
    // The same position gives the same destination, so this time the handler sees no change.
    painter.DoHandleDragOver(&source, 210, 210, Basecontrol::dsDragMove, accept);
    EXPECT_FALSE(changedSeen);
    // Without a drag source the answer is no, although the handler would have said yes.
    painter.DoHandleDragOver(nullptr, 210, 210, Basecontrol::dsDragMove, accept);
    EXPECT_FALSE(accept);
    painter.DoHandleDragCanceled();
    EXPECT_EQ(painter.DragDestCmd(), TPaintCmd::NullCmd());
}

// Which ident is dragged depends on the top option bit, which marks an embedding port. For such a
// port the element comes first, then the owner, then the parent. A plain port gives its parent
// when the start ident is asked for and no owner is set, otherwise itself.
TEST_F(PainterActions, TheDraggedIdentComesFromTheSelectedCommand)
{
    const struct
    {
        const char* name;
        quint32 options;
        TUnitItemIdent port, parent, elem, owner;
        // Completes the owner: with owner (1, 0) and item 5 the third row drags (1, 5). In the
        // second row the element (2, 0) wins although an owner is set.
        quint16 ownerItem;
        bool useStart;
        TUnitItemIdent dragged;
    } rows[] = {
        {"embedding, no element, no owner", 0x80000000, {1, 2}, {1, 0}, {}, {}, 0, true, {1, 0}},
        {"embedding of a child", 0x80000000, {1, 2}, {1, 0}, {2, 0}, {1, 0}, 0, true, {2, 0}},
        {"embedding with an owner", 0x80000000, {1, 2}, {1, 0}, {}, {1, 0}, 5, true, {1, 5}},
        {"plain port, start ident", 0, {1, 3}, {1, 0}, {}, {}, 0, true, {1, 0}},
        {"plain port, own ident", 0, {1, 3}, {1, 0}, {}, {}, 0, false, {1, 3}},
        {"plain port with an owner", 0, {1, 3}, {1, 0}, {}, {4, 0}, 0, true, {1, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TPaintCmd* command = Add(row.parent.GetUnitItem(), row.port, 1);
        command->Options = row.options;
        command->ElemIdent = row.elem;
        command->OwnerIdent = row.owner;
        command->OwnerItem = row.ownerItem;
        // Ports repeat between the rows, but the selection goes by command, so each row is asked
        // about its own.
        painter.SetSelectedCmd(command);
        EXPECT_EQ(painter.GetSrcDraggedUnitID(row.useStart), row.dragged);
    }
}

} // namespace
