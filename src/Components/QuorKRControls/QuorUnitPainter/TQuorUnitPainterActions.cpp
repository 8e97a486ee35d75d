// The unit painter's cell actions and what they run: hit tests, the lookup of the actions under
// the mouse, switching drag-over actions during a drag, the selection, the highlight, the drag
// destination and the ident of a dragged element.
#include "TQuorUnitPainter.h"

#include "TQuorUnitsEditViewCBInterf.h"
#include "TUPCellAction.h"

#include "TQuorDragMimeData.h"

#include "TBAutoLock.h"
#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTransform>

#include <algorithm>

namespace Krd_ns {

namespace {

using Quorutil_ns::TBAutoLock;

// The embedding walk of SetCellActionEnabled stops this deep: views nest only a few levels.
constexpr int kMaxEnableDepth = 32;

QString ActionName(quint32 kind)
{
    const char16_t* name = Basecontrol::ClickActionName(int(kind));
    return name ? QString::fromUtf16(name) : QStringLiteral("UNKNOWN");
}

// The index into names is the mode value itself, so the order of the table matters: 1 gives
// SingleCmdMove, 5 gives UserGrpCmdMove, and 6 or more falls past the end and gives INVALID.
QString MoveModeName(quint32 mode)
{
    static const char16_t* const names[] = {u"Unknown",         u"SingleCmdMove",  u"ViewCmdMove",
                                            u"ViewEmbdCmdMove", u"BaseGrpCmdMove", u"UserGrpCmdMove"};
    return mode < std::size(names) ? QString::fromUtf16(names[mode]) : QStringLiteral("INVALID");
}

const char16_t* TrueFalse(bool on)
{
    return on ? u"true" : u"false";
}

} // namespace

// ---- cell actions ----

void TQuorUnitPainter::RegisterCellAction(TPaintCmdListContext& context, const QRectF& rect,
                                          TPaintCmd& command, quint16 cellID, quint32 kind, quint32 param1,
                                          TUPCellActionCallback callback)
{
    // A context without an action list registers nothing, and the callback is dropped.
    if (!context.CellActions)
        return;
    const float s = context.Scale;
    TUPCellAction action;
    // Each edge truncated toward zero; the width and height are right − left and bottom − top, and
    // both edges belong to the area (HitTest).
    const int left = int((float(rect.left()) + float(context.OffsetX)) * s);
    // With scale 1.5, offset 2 and a rect from 10.4 to 20.4, the edges become int(18.6) = 18 and
    // int(33.6) = 33. The stored width is then 15, and HitTest accepts 18 through 33.
    const int top = int((float(rect.top()) + float(context.OffsetY)) * s);
    const int right = int((float(rect.right()) + float(context.OffsetX)) * s);
    const int bottom = int((float(rect.bottom()) + float(context.OffsetY)) * s);
    action.Rect = QRect(left, top, right - left, bottom - top);
    action.UPAction = std::move(callback);
    // The action keeps a plain pointer to the command and does not own it, so the command has to
    // outlive its entry in the list.
    action.Cmd = &command;
    action.Param1 = param1;
    action.ActionType = kind;
    action.CellID = cellID;
    // The position the entry is about to take. RunActions uses it to find the same entry again
    // after a callback, so entries must not be reordered once registered.
    action.Index = quint32(context.CellActions->size());
    action.IsEnabled = true;
    context.CellActions->push_back(std::move(action));
}

// Tests a point against one action's area. Connectors and net connections are tested in the
// rotated frame of their connection point, everything else against the upright rectangle. The
// action is not const because a hit on a connection point stores HitPoint in it.
bool TQuorUnitPainter::HitTest(TUPCellAction& action, int x, int y)
{
    const TPaintCmd* command = action.Cmd;
    // The far edges are computed as x + width and y + height because QRect::right() and bottom()
    // return one less, which would lose the last column and row.
    const int left = action.Rect.x(), top = action.Rect.y();
    const int right = left + action.Rect.width(), bottom = top + action.Rect.height();
    if (!command || (command->Type != TPaintCmd::pcConnector && command->Type != TPaintCmd::pcNetConnection))
        return left <= x && x <= right && top <= y && y <= bottom;
    // A connection point the command does not have is never hit.
    if (action.Param1 >= command->ConnectionPoints.size())
        return false;
    const TUPConnectionPoint& point = command->ConnectionPoints[action.Param1];
    // QTransform applies the last call first: the mouse point is moved so that the connection
    // point is the origin, turned by -Angle and moved back. With the connection point at (100,100)
    // and an angle of 90, the mouse at (100,110) maps to (110,100), so the unrotated rectangle can
    // be compared with it.
    QTransform rotation;
    rotation.translate(point.ScreenPos.x(), point.ScreenPos.y());
    rotation.rotate(-point.Angle);
    rotation.translate(-point.ScreenPos.x(), -point.ScreenPos.y());
    const QPointF p = rotation.map(QPointF(x, y));
    // The band as floats against the 1 × 1 square at the rotated point.
    const bool hit =
        float(left) < p.x() + 1 && float(top) < p.y() + 1 && float(right) > p.x() && float(bottom) > p.y();
    // HitPoint is in the rotated frame, not the raw mouse position, and it is left as it was on a
    // miss or for plain rectangles.
    if (hit)
        action.HitPoint = p;
    return hit;
}

// Returns the first enabled match in registration order, not the closest one. The pointer leads
// into m_cellActions and holds only while that list is unchanged, so a caller keeps m_lock until
// it has copied the entry. That makes m_lock nest on one thread.
TUPCellAction* TQuorUnitPainter::FindBestAction(int x, int y, quint32 kind)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::FindBestAction");
    for (TUPCellAction& action : *m_cellActions)
        if (action.IsEnabled && action.ActionType == kind && action.Cmd &&
            (action.Cmd->TypeMask & m_selectableTypes) && HitTest(action, x, y))
            return &action;
    return nullptr;
}

// Appends the matches to the list without clearing it; the result tells only whether this call
// added one. The pointers have the same short life as the one from FindBestAction.
bool TQuorUnitPainter::ExistActions(int x, int y, std::vector<TUPCellAction*>& list, quint32 kind)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::ExistActions");
    const size_t before = list.size();
    for (TUPCellAction& action : *m_cellActions)
        if (action.IsEnabled && action.ActionType == kind && action.Cmd &&
            (action.Cmd->TypeMask & m_selectableTypes) && HitTest(action, x, y))
            list.push_back(&action);
    return list.size() > before;
}

// Takes no lock itself; its callers release their own guard first. An action without a callback
// counts as not run and gives false.
bool TQuorUnitPainter::RunAction(TUPCellAction& action, const char* operation)
{
    if (!action.UPAction)
        return false;
    return QuorGuardedCall(__FILE__, operation, __LINE__, "CA.UPAction(CA.Cmd, CA.Param1, true)",
                           [&] { return action.UPAction(this, action.Cmd, action.Param1, true); });
}

// Runs each action under the mouse in registration order. The answer tells whether an action was
// found, not what the callbacks returned.
bool TQuorUnitPainter::RunActions(int x, int y, quint32 kind)
{
    std::vector<TUPCellAction*> found;
    std::vector<TUPCellAction> actions;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::RunActions");
        if (!ExistActions(x, y, found, kind))
            return false;
        // Copies: an action may rebuild the view and with it the list.
        for (const TUPCellAction* action : found)
            actions.push_back(*action);
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        if (i > 0) {
            // An earlier action replaced or emptied the list: its commands may be gone.
            TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::RunActions");
            // Each copy is checked against the live list before it runs. If the first callback
            // rebuilds the list with 6 entries, a copy with Index 9 is out of range, and the loop
            // ends instead of passing on a command that may no longer exist. One mismatch drops
            // all the remaining copies.
            const auto& list = *m_cellActions;
            if (actions[i].Index >= list.size() || list[actions[i].Index].Cmd != actions[i].Cmd)
                break;
        }
        RunAction(actions[i], "TQuorUnitPainter::RunActions");
    }
    return true;
}

// Finds and copies the action under the lock, then runs it after the guard's block has closed.
// True means that an action was found, even if it has no callback or its callback returned false;
// DoHandleDragOver relies on this.
bool TQuorUnitPainter::RunFoundAction(int x, int y, quint32 kind, const char* operation)
{
    TUPCellAction action;
    {
        TBAutoLock guard(&m_lock, false, operation);
        TUPCellAction* found = FindBestAction(x, y, kind);
        if (!found)
            return false;
        // A copy: the action may rebuild the view and with it the list.
        action = *found;
    }
    RunAction(action, operation);
    return true;
}

// Picks the same action as RunFirstAction; the two differ only in the operation text they pass on.
bool TQuorUnitPainter::RunBestAction(int x, int y, quint32 kind)
{
    return RunFoundAction(x, y, kind, "TQuorUnitPainter::RunBestAction");
}

bool TQuorUnitPainter::RunFirstAction(int x, int y, quint32 kind)
{
    return RunFoundAction(x, y, kind, "TQuorUnitPainter::RunFirstAction");
}

// Switches the actions of one kind whose command has exactly this port ident. It takes no lock, so
// the caller must hold m_lock. count is the running total of the whole walk, not of this call.
bool TQuorUnitPainter::SwitchCellActions(quint32 kind, bool enable, quint32 ident, bool sub, quint32& count)
{
    bool changed = false;
    for (TUPCellAction& action : *m_cellActions) {
        // Entries already in the wanted state are skipped, so visiting an ident twice neither
        // counts it twice nor reports a change.
        if (action.ActionType != kind || !action.Cmd || action.Cmd->PortIdent.GetUnitItem() != ident ||
            action.IsEnabled == enable)
            continue;
        action.IsEnabled = enable;
        changed = true;
        ++count;
        // Both texts take the same arguments in the same order. The ident carries the unit in its
        // upper 16 bits and the port in the lower ones: 0x00030007 is logged as 3,7.
        ControlsTrace::Print(
            0x406,
            sub ? u"Set CellAction::IsEnabled(%s) cnt(%u) actiontype(%s) sub - unit,port(%hu,%hu) "
                : u"Set CellAction::IsEnabled(%s) cnt(%u) actiontype(%s) unit,port(%hu,%hu) ",
            enable ? u"TRUE" : u"FALSE", count, ActionName(kind), quint16(ident >> 16), quint16(ident));
    }
    return changed;
}

// One step of the walk: the ident's own actions first, then, if recurse is set, its given ports
// and what is embedded in them, and last the elements grouped under the ident. seen and count are
// shared by all steps, and m_lock must be held throughout.
bool TQuorUnitPainter::SetCellActionEnabledIn(quint32 kind, bool recurse, bool enable, quint32 ident,
                                              std::set<quint32>& seen, int depth, quint32& count)
{
    // Every element once: embeddings that lead back to an element end the walk there.
    if (!seen.insert(ident).second)
        return false;
    // The starting ident has depth 0, so depth 32 is still handled and depth 33 is logged and left
    // out.
    if (depth > kMaxEnableDepth) {
        ControlsTrace::Print(0x403,
                             u"SetCellActionEnabled - embedding deeper than %i levels at unit,port(%hu,%hu)",
                             kMaxEnableDepth, quint16(ident >> 16), quint16(ident));
        return false;
    }
    bool changed = SwitchCellActions(kind, enable, ident, false, count);
    if (recurse) {
        auto given = m_storage.ByGiven.find(ident);
        if (given != m_storage.ByGiven.end()) {
            const std::set<quint32> ports = given->second.PortIdents;
            for (quint32 port : ports) {
                // The call stands left of the ||, here and in the recursive steps below. Written
                // the other way round, the first change would short-circuit the rest and leave
                // later ports and elements unswitched.
                changed = SwitchCellActions(kind, enable, port, true, count) || changed;
                if (TPaintCmdsGroup* elements = m_storage.FindElementGroup(port)) {
                    const std::vector<TPaintCmd*> commands = elements->Cmds;
                    for (TPaintCmd* command : commands)
                        changed =
                            SetCellActionEnabledIn(kind, recurse, enable, command->PortIdent.GetUnitItem(),
                                                   seen, depth + 1, count) ||
                            changed;
                }
            }
        }
    }
    // This part does not depend on recurse. It follows the commands by ElemIdent, while the port
    // loop above follows them by PortIdent.
    if (TPaintCmdsGroup* elements = m_storage.FindElementGroup(ident)) {
        const std::vector<TPaintCmd*> commands = elements->Cmds;
        for (TPaintCmd* command : commands)
            changed = SetCellActionEnabledIn(kind, recurse, enable, command->ElemIdent.GetUnitItem(), seen,
                                             depth + 1, count) ||
                      changed;
    }
    return changed;
}

bool TQuorUnitPainter::SetCellActionEnabled(quint32 kind, bool recurse, bool enable,
                                            const TUnitItemIdent& ident)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::SetCellActionEnabled");
    std::set<quint32> seen;
    quint32 count = 0;
    return SetCellActionEnabledIn(kind, recurse, enable, ident.GetUnitItem(), seen, 0, count);
}

// Switches the drop targets that belong to the dragged element itself, including what is embedded
// in it, so it cannot be dropped onto itself. The ident is worked out from the current selection
// on each call, so disabling and enabling meet the same actions only while the selection stays the
// same.
bool TQuorUnitPainter::SetDragOverActions(bool enable)
{
    const TUnitItemIdent ident = GetSrcDraggedUnitID(true);
    if (ident.GetUnitItem() == 0)
        return false;
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::SetDragOverActions");
    return SetCellActionEnabled(Basecontrol::caDragOver, true, enable, ident);
}

// ---- selection ----

bool TQuorUnitPainter::SetSelectedCmd(TPaintCmd* command)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetSelectedCmd");
    ControlsTrace::Print(0x406, u"UP::SetSelectedCmd cmd-type(%s) unit(%hu) port(%hu)",
                         TPaintCmd::KindName(qint64(command->Type)), command->PortIdent.Unit,
                         command->PortIdent.Item);
    // Set before the toggle below, so m_selectedCmd names the command last handled even if the
    // toggle then removes it from m_selection. The command must not be null; DoSelect and
    // SetSelectedUnitPort pass NullCmd() for no selection.
    m_selectedCmd = command;
    const bool found = m_selection.count(command) != 0;
    if (found && m_scratchCmd)
        *m_scratchCmd = *command;
    // NullCmd() empties the set whatever the mode. Clearing an already empty selection gives
    // false, so DoSelect sends no notification for it.
    if (command == TPaintCmd::NullCmd()) {
        const bool wasEmpty = m_selection.empty();
        m_selection.clear();
        return found || !wasEmpty;
    }
    if (found) {
        // With kAddToSelection, picking A in {A, B} leaves {B}. Without it the set stays {A, B},
        // and the result is still true.
        if (m_activeModes & kAddToSelection)
            m_selection.erase(command);
    } else {
        // Picking C while {A, B} is selected gives {C} normally and {A, B, C} with
        // kAddToSelection.
        if (!(m_activeModes & kAddToSelection))
            m_selection.clear();
        m_selection.insert(command);
    }
    return true;
}

// Selects a command and reports the change. A command whose type is not selectable leaves the
// selection alone and gives false.
bool TQuorUnitPainter::DoSelect(TPaintCmd* command, bool notify)
{
    if (!command)
        command = TPaintCmd::NullCmd();
    bool changed = false;
    TQuorUnitsEditViewCBInterf* callback = nullptr;
    int viewSource = 0;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoSelect");
        if (m_selectableTypes & command->TypeMask)
            changed = SetSelectedCmd(command);
        ControlsTrace::Print(0x405,
                             u"UP::DoSelect this(0x%08X) - unit(%hu) port(%hu) pcmdtype(%s), changed(%s), "
                             u"editmode(%s), movingcmd-unit,port(%hu,%hu) cmd-type(%s) cmds-movemode(%s)",
                             quint64(quintptr(this)), m_selectedCmd->PortIdent.Unit,
                             m_selectedCmd->PortIdent.Item, TPaintCmd::KindName(qint64(m_selectedCmd->Type)),
                             TrueFalse(changed), EditModeName(m_editMode), m_movingCmd->PortIdent.Unit,
                             m_movingCmd->PortIdent.Item, TPaintCmd::KindName(qint64(m_movingCmd->Type)),
                             MoveModeName(m_moveMode));
        // Copied under the lock, so the repaint and the callbacks below run after this guard is
        // released and may call back into the painter.
        callback = m_editController;
        viewSource = m_viewSource;
    }
    if (changed && notify) {
        Invalidate();
        if (callback && (viewSource == vsIOUnit || viewSource == 8))
            callback->OnViewSelectionChanged(this);
        if (OnSelect)
            OnSelect(this);
    }
    return changed;
}

// Unlike DoSelect, a null command is refused here rather than taken as a request to clear the
// selection.
bool TQuorUnitPainter::DoReSelect(TPaintCmd* command, bool notify)
{
    if (!command)
        return false;
    ControlsTrace::Print(0x405, u"UP::DoReSelect ... cmd-type(%s) unit,port(%hu,%hu) ",
                         TPaintCmd::KindName(qint64(command->Type)), command->PortIdent.Unit,
                         command->PortIdent.Item);
    return DoSelect(command, notify);
}

bool TQuorUnitPainter::SetSelectedUnitPort(const TUnitItemIdent& ident)
{
    // The ident of the dragged element is derived from the selection, so the selection may not be
    // changed from here during a drag.
    if (m_dragging)
        return false;
    bool answer = false;
    if (ident.GetUnitItem() == 0) {
        // Goes past DoSelect, so clearing by a zero ident raises neither OnSelect nor the
        // controller's callback. The answer is true even if nothing was selected.
        SetSelectedCmd(TPaintCmd::NullCmd());
        answer = true;
    } else {
        TPaintCmd* found = nullptr;
        {
            TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetSelectedUnitPort");
            if (TPaintCmdsGroup* group = m_storage.FindPortGroup(ident.GetUnitItem())) {
                // A copy is sorted, so the group keeps its own order. The lowest Order wins, and
                // among equals the one that comes first in the group: with orders 5, 2, 2 it is
                // the first 2.
                std::vector<TPaintCmd*> commands = group->Cmds;
                std::stable_sort(commands.begin(), commands.end(),
                                 [](const TPaintCmd* a, const TPaintCmd* b) { return a->Order < b->Order; });
                for (TPaintCmd* command : commands)
                    if ((command->TypeMask & m_selectableTypes) && command->PortIdent == ident) {
                        found = command;
                        break;
                    }
            }
        }
        // Called after the guard's block has ended, because DoSelect runs callbacks.
        if (found)
            answer = DoSelect(found, true);
    }
    // Needed for the zero ident, where SetSelectedCmd does not repaint by itself.
    if (answer)
        Invalidate();
    return answer;
}

TPaintCmd TQuorUnitPainter::GetSelectedCmd()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetSelectedCmd");
    // Returned by value, so the caller can read it without holding the lock.
    return *m_selectedCmd;
}

TUnitItemIdent TQuorUnitPainter::GetSelectedID()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetSelectedID");
    const TPaintCmd& command = *m_selectedCmd;
    // Only embedded commands, keys, displays and encoders are reported with their item; others
    // stand for the whole unit. Port 3,7 gives (3,7) for a key and (3,0) for a type outside this
    // set.
    const bool withItem =
        (command.Options & TPaintCmd::kEmbedOption) ||
        (command.TypeMask & (TPaintCmd::tmKey | TPaintCmd::tmDisplay | TPaintCmd::tmEncoder));
    return TUnitItemIdent(command.PortIdent.Unit, withItem ? command.PortIdent.Item : quint16(0));
}

// ---- highlight ----

bool TQuorUnitPainter::SetHighlightedCmd(TPaintCmd* command)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetHighlightedCmd");
    if (!(m_selectableTypes & command->TypeMask))
        return false;
    // The same port and type is no change, even if it is another command object; m_highlightedCmd
    // then keeps the earlier one.
    if (m_highlightedCmd->PortIdent.GetUnitItem() == command->PortIdent.GetUnitItem() &&
        m_highlightedCmd->TypeMask == command->TypeMask)
        return false;
    // The old group is cleared without regard to type, and before m_highlightedCmd is replaced,
    // since its ident is needed to find the group.
    if (m_highlightedCmd != TPaintCmd::NullCmd())
        if (TPaintCmdsGroup* group = m_storage.FindPortGroup(m_highlightedCmd->PortIdent.GetUnitItem()))
            for (TPaintCmd* other : group->Cmds)
                other->SetHighlighted(false);
    m_highlightedCmd = command;
    if (command != TPaintCmd::NullCmd())
        if (TPaintCmdsGroup* group = m_storage.FindPortGroup(command->PortIdent.GetUnitItem()))
            for (TPaintCmd* other : group->Cmds)
                if ((other->TypeMask & m_selectableTypes) && other->TypeMask == command->TypeMask)
                    other->SetHighlighted(true);
    return true;
}

bool TQuorUnitPainter::DoHighlight(TPaintCmd* command)
{
    if (!command)
        command = TPaintCmd::NullCmd();
    bool changed = false;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoHighlight");
        changed = SetHighlightedCmd(command);
    }
    if (changed) {
        Invalidate();
        if (OnHighlight)
            OnHighlight(this);
    }
    return changed;
}

void TQuorUnitPainter::SetCompatibleIdents(const std::vector<TUnitItemIdent>& idents)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetCompatibleIdents");
        // The new idents replace the old ones; an empty list leaves none compatible.
        m_mainContext->CompatibleIdents.clear();
        for (const TUnitItemIdent& ident : idents)
            m_mainContext->CompatibleIdents.insert(ident.GetUnitItem());
        m_mainContext->Restyle |= TPaintCmdListContext::rsCompatibleChanged;
    }
    Invalidate();
}

bool TQuorUnitPainter::DblClickAction(TPaintCmd*)
{
    if (OnDblClick) {
        // The platform's click sequence ends with a button-up at the mouse-down point.
        QPoint down;
        {
            TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DblClickAction");
            down = m_mouseDown;
        }
        // The event is only queued here, and Qt owns and deletes it. Posting it before OnDblClick
        // lets the release arrive even while the handler runs an event loop of its own, such as a
        // modal dialog's.
        QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(down),
                                                          mapToGlobal(QPointF(down)), Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
        OnDblClick(this);
    }
    return true;
}

bool TQuorUnitPainter::RClickAction(TPaintCmd* command)
{
    // Selects before the menu opens, so its entries act on the clicked command. popup() returns
    // without waiting for a choice.
    DoSelect(command, true);
    if (PopupMenu)
        PopupMenu->popup(QCursor::pos());
    return true;
}

// ---- drag ----

bool TQuorUnitPainter::SetDestDragged(TPaintCmd* command)
{
    if (!command)
        command = TPaintCmd::NullCmd();
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetDestDragged");
    // The flag describes the latest call only: setting the same destination again clears it.
    m_dragDestCmdChanged = false;
    if (command == m_dragDestCmd)
        return false;
    m_dragDestCmd = command;
    m_dragDestCmdChanged = true;
    ControlsTrace::Print(0x406, u"Set UP::SetDestDragged unit(%hu) port(%hu) cmd-type(%s)) ",
                         command->PortIdent.Unit, command->PortIdent.Item,
                         TPaintCmd::KindName(qint64(command->Type)));
    return true;
}

bool TQuorUnitPainter::DoUnitDragOver(TPaintCmd* command)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoUnitDragOver");
    return SetDestDragged(command);
}

void TQuorUnitPainter::ResetDragDestCmdChanged()
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::ResetDragDestCmdChanged");
    m_dragDestCmdChanged = false;
}

// Works out which ident a drag carries from a copy of the selected command. useStart matters only
// for the branch that handles non-embedded commands and those with item 0.
TUnitItemIdent TQuorUnitPainter::GetSrcDraggedUnitID(bool useStart)
{
    const TPaintCmd c = GetSelectedCmd();
    TUnitItemIdent ident = c.PortIdent;
    // note reads ident by reference, so it logs the new value only when called after the
    // assignment. withItem adds the third argument that one of the texts needs.
    const auto note = [&](const char16_t* text, bool withItem = false) {
        if (withItem)
            ControlsTrace::Print(0x406, text, ident.Unit, ident.Item, c.PortIdent.Item);
        else
            ControlsTrace::Print(0x406, text, ident.Unit, ident.Item);
    };
    if ((c.Options & TPaintCmd::kEmbedOption) && ident.Item != 0) {
        // Four cases: neither ident set gives ParentIdent, both give ElemIdent, an owner alone
        // replaces the item, and an element alone keeps PortIdent.
        const bool elem = c.ElemIdent.GetUnitItem() != 0;
        const bool owner = c.OwnerIdent.GetUnitItem() != 0;
        if (!elem && !owner) {
            ident = c.ParentIdent;
            note(u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use startident of current selected "
                 u"embed-port-paintcommand.");
        } else if (elem && owner) {
            ident = c.ElemIdent;
            note(u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ident from embed-child of current "
                 u"selected "
                 u"embed-port-paintcommand.");
        } else if (!elem && owner) {
            // The unit stays and only the item changes: 3,7 with OwnerItem 2 becomes 3,2.
            ident.Item = c.OwnerItem;
            note(u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ParentPort of current selected "
                 u"embed-port-paintcommand insteadof ElemID.ItemID(%hu).",
                 true);
        }
    } else {
        if (ident.Item == 0)
            note(u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ident from current selected "
                 u"paintcommand.");
        if (c.OwnerIdent.GetUnitItem() == 0 && useStart) {
            ident = c.ParentIdent;
            note(u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use startident of current selected "
                 u"none-embed-port-paintcommand.");
        }
    }
    return ident;
}

// Marks the drag as running and lets OnStartDrag supply the drag object. The result is null if no
// handler supplies one, or if a drag is already running, in which case OnStartDrag is not raised
// again.
TQuorEditCtrlDragObject* TQuorUnitPainter::DoStartDrag()
{
    TQuorEditCtrlDragObject* object = nullptr;
    if (!m_dragging) {
        m_dragging = true;
        SetDragOverActions(false);
        if (OnStartDrag)
            OnStartDrag(this, object);
    }
    Invalidate();
    return object;
}

void TQuorUnitPainter::RunPlatformDrag()
{
    TQuorEditCtrlDragObject* object = DoStartDrag();
    // Without a drag object nothing can be dropped anywhere: the drag runs until the mouse-up.
    if (!object)
        return;
    auto data = std::make_unique<TQuorDragMimeData>(object);
    QObject* target = nullptr;
    if (ExecDrag) {
        target = ExecDrag(this, data.get());
    } else {
        // setMimeData takes ownership, hence the release(). In the ExecDrag branch data stays with
        // this function and is freed when it returns, after DoEndDrag.
        QPointer<QDrag> drag = new QDrag(this);
        drag->setMimeData(data.release());
        // The last widget the drag pointed at. QPointer turns null if that widget is destroyed
        // during the drag loop, so no dangling target reaches DoEndDrag.
        QPointer<QObject> last;
        connect(drag, &QDrag::targetChanged, drag, [&last](QObject* now) { last = now; });
        if (drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction) != Qt::IgnoreAction)
            target = last;
    }
    // Checked again because handlers run inside the drag loop may already have ended the drag.
    if (m_dragging)
        DoEndDrag(target);
    // The drag loop took the button's release, so the mouse-up that ends a forced mount never
    // comes: the painter would stay in the mounting mode.
    if (GetActivePainterModes() & kDragMode)
        SetActivePainterMode(kDragMode, false, true);
}

void TQuorUnitPainter::DoEndDrag(QObject* target)
{
    // Cleared first, so an OnEndDrag handler can already change the selection through
    // SetSelectedUnitPort. The handler runs before EndPartDrag and so still finds the drag
    // destination set.
    m_dragging = false;
    if (OnEndDrag)
        OnEndDrag(this, target);
    EndPartDrag();
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoEndDrag");
    m_moveMode = m_defaultMoveMode;
}

void TQuorUnitPainter::EndPartDrag()
{
    quint32 requested = 0;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::EndPartDrag");
        // Read under the lock but applied after its release, through SetEnabledPainterModes.
        requested = m_requestedEnabledModes;
    }
    SetEnabledPainterModes(requested);
    SetDragOverActions(true);
    // This order matters: SetDestDragged raises the changed flag when it drops a real destination,
    // and the reset then lowers it. Swapped, the flag would stay set after the drag.
    SetDestDragged(TPaintCmd::NullCmd());
    ResetDragDestCmdChanged();
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::EndPartDrag");
    m_mainContext->CompatibleIdents.clear();
    m_mainContext->Restyle |= TPaintCmdListContext::rsCompatibleChanged;
}

void TQuorUnitPainter::DoHandleDragDrop(const QMimeData*, int, int)
{
    if (GetActivePainterModes() & kDragMode)
        SetActivePainterMode(kDragMode, false, true);
}

void TQuorUnitPainter::DoHandleDragCanceled()
{
    // Drops the destination and restores the modes, but leaves m_dragging and the drag-over
    // actions as they are; DoEndDrag and EndPartDrag deal with those.
    SetDestDragged(TPaintCmd::NullCmd());
    ResetDragDestCmdChanged();
    quint32 requested = 0;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoHandleDragCanceled");
        requested = m_requestedEnabledModes;
    }
    SetEnabledPainterModes(requested);
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoHandleDragCanceled");
    m_moveMode = m_defaultMoveMode;
}

void TQuorUnitPainter::DoHandleDragOver(const QMimeData* source, int x, int y, Basecontrol::TDragState state,
                                        bool& accept)
{
    // Refused unless an OnDragOver handler sets it; hitting a drag-over action alone does not
    // accept the drop.
    accept = false;
    if (!source)
        return;
    const Basecontrol::TShiftState shift{
        KeyboardModifiers ? KeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier) : Qt::NoModifier,
        Qt::NoButton, false};
    // Runs before OnDragOver, so the handler sees the destination and the changed flag for this
    // position. Where no action is hit, the destination falls back to NullCmd(). The flag is reset
    // after the handler has had its chance to read it.
    if (!RunBestAction(x, y, Basecontrol::caDragOver))
        DoUnitDragOver(TPaintCmd::NullCmd());
    if (OnDragOver)
        OnDragOver(this, source, state, shift, accept);
    if (GetDragDestCmdChanged())
        ResetDragDestCmdChanged();
}

// ---- moving commands ----

bool TQuorUnitPainter::SetMovingCmd(TPaintCmd* command)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetMovingCmd");
    // Net connect mode alone is not enough: its bit must also be set in m_enabledModes. When
    // refused, the moving command and the move mode keep their values.
    if (!(m_editMode == upeMoveCmds || (m_enabledModes & upeMoveCmdsInten) ||
          (m_editMode == upeNetConnect && (m_enabledModes & upeNetConnect))))
        return false;
    m_movingCmd = command;
    // A net connection moves alone.
    m_moveMode = command->Type == TPaintCmd::pcNetConnection ? 1 : m_defaultMoveMode;
    return true;
}

bool TQuorUnitPainter::DoCommandMove()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoCommandMove");
    return false;
}

} // namespace Krd_ns
