/*
 * Turns designer drags, drops, arrow keys and list actions into changes to the rectangles and
 * order of one view's controls. InitContext caches the view, its control vector and the element
 * limit that the other methods rely on. Proposed rectangles pass through TestAction or
 * CheckElementRect, and SetElementRect writes the accepted ones inside an undo scope. A mouse drag
 * takes two steps: OnDragOverTFT leaves its result in the drag object or on the dragged controls,
 * and OnDragDropTFT reads it back and commits it. Pasting, removing and reordering also rebuild
 * the view's grid map.
 */
#include "TEditControllerTFTViewElems.h"
#include "ITFTConfigCtrl.h"
#include "TQuorTFTCtrlDragObject.h"
#include "TUndoEditScope.h"

#include "IQuorEditClipboard.h"
#include "IVisualizer.h"

#include "BUnitItemIdent.h"
#include "IAllocProvider.h"
#include "IKRObject.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "KRObjectVec.h"
#include "TFTControl.h"
#include "TFTListEntry.h"

#include "BOBaseVector.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorPropertyManager.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const QString kElemTypeDef = QStringLiteral("KR5_TFT_CONTROLTYPE");
// SetDropRect writes these four and DropValue reads them back by name. The designer's own drag is
// filled through setters but read by name too, so the names must match its fixed parameters.
const QString kDropX = QStringLiteral("DROPRECT_X");
const QString kDropY = QStringLiteral("DROPRECT_Y");
const QString kDropW = QStringLiteral("DROPRECT_W");
const QString kDropH = QStringLiteral("DROPRECT_H");
// OnDragDropTFT passes these to DoAddElement when a dropped key function needs a new button; the
// four edges are absolute cells, not sizes.
const QString kElemType = QStringLiteral("ElemType");
const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kRight = QStringLiteral("Right");
const QString kBottom = QStringLiteral("Bottom");

// Built on the first call and shared by all instances. The constructor adds it to the supported
// actions; 52 has no case of its own in IsActionEnabled, so the base class answers for it.
const TQuorECActionSet& ElementActions()
{
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52, 54, 100, 101, 102, 103};
    return actions;
}

// Gives null for an entry without an object as well as for one that is no control, so callers need
// just one test before they skip it.
ITFTControl* ControlOf(const TListObject& entry)
{
    return dynamic_cast<ITFTControl*>(entry.GetEditObject());
}

// The step of an arrow key; none for any other key.
QPoint KeyStep(int key)
{
    switch (key) {
    case TEditControllerTFTViewElems::kKeyLeft: return {-1, 0};
    case TEditControllerTFTViewElems::kKeyRight: return {1, 0};
    case TEditControllerTFTViewElems::kKeyUp: return {0, -1};
    case TEditControllerTFTViewElems::kKeyDown: return {0, 1};
    default: return {0, 0};
    }
}

// Works on its own copy, so the caller's rectangle stays as it was. All four edges shift together
// and the size is kept: {2, 3, 5, 4} moved by (1, -1) gives {3, 2, 6, 3}.
TTFTRect Offset(TTFTRect rect, qint32 dx, qint32 dy)
{
    rect.Left += dx;
    rect.Right += dx;
    rect.Top += dy;
    rect.Bottom += dy;
    return rect;
}

// The drop rectangle's parameters: the designer's own drag keeps them as its fixed parameters.
void SetDropRect(TQuorEditCtrlDragObject* drag, qint32 x, qint32 y, qint32 w, qint32 h)
{
    // The setters take unsigned sizes, so a negative delta wraps here and DropValue turns it back.
    if (auto* own = dynamic_cast<TQuorTFTCtrlDragObject*>(drag)) {
        own->SetDropX(x);
        own->SetDropY(y);
        own->SetDropW(uint32_t(w));
        own->SetDropH(uint32_t(h));
        return;
    }
    SetActionParam<int32_t>(drag, kDropX, x);
    SetActionParam<int32_t>(drag, kDropY, y);
    SetActionParam<int32_t>(drag, kDropW, w);
    SetActionParam<int32_t>(drag, kDropH, h);
}

// Width and height may carry a resize delta, negative ones too.
qint32 DropValue(TQuorEditCtrlDragObject* drag, const QString& name)
{
    // Undoes the unsigned storage: a shrink by 2 is held as 4294967294 and comes back as -2.
    return qint32(GetActionParam<uint32_t>(drag, name));
}

// The one carried key function of a drag from elsewhere; none for any other drag.
bool CarriesKeyFunction(TQuorEditCtrlDragObject* drag)
{
    // The size test has to come first, since entry 0 is read right after it.
    if (drag->Objects().Size() != 1)
        return false;
    IQuorEditObject* carried = drag->Objects()[0].GetEditObject();
    // The carried object may be an ID provider itself or merely hand one out; the second way is
    // tried only when the first cast fails.
    auto* item = dynamic_cast<IItemIDProvider*>(carried);
    if (auto* providing = item ? nullptr : dynamic_cast<IItemIDProviding*>(carried))
        item = providing->GetItemIDProvider();
    const TObjectIDSchema* schema = item ? item->GetSchema() : nullptr;
    return schema && schema->SchemaKey == TEditControllerTFTViewElems::kKeyFunctionSchema;
}

int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen 96 stands in, so the zoom computed from this never starts from
    // zero.
    return screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
}

} // namespace

TEditControllerTFTViewElems::TEditControllerTFTViewElems(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init,
                                                         int dpi)
    : TEditControllerKRBOBase(container, init), FDpi(dpi)
{
    // Adds to the actions the base class already supports instead of replacing them.
    SupportedActions() |= ElementActions();
}

TEditControllerTFTViewElems::~TEditControllerTFTViewElems() = default;

uint32_t TEditControllerTFTViewElems::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

bool TEditControllerTFTViewElems::InitContext(TQuorEditControllerBase*)
{
    // Returns true only when the view, its vector or the limit differs from the cached one. A
    // context that is no TFT view clears both pointers and sets the limit to 0.
    auto* view = dynamic_cast<ITFTView*>(GetContext());
    IBOBaseVector* elements = view ? view->GetControls() : nullptr;
    // Only a controller without a master reports to the application. Edit mode with a view sends
    // 1; edit mode without a view, or off, sends 2.
    if (!GetMaster() && (GetEditMode() == cmEdit || GetEditMode() == cmOff))
        SendToApp(kMsgKeyEditEvent, GetEditMode() == cmEdit && view ? 1 : 2, intptr_t(this));
    IKRObject* owner = view ? view->AsKRO() : nullptr;
    // A limit of 0 switches adding and pasting off, because both require the element count to be
    // below it.
    const uint32_t limit = owner ? owner->GetConst(QStringLiteral("RESOURCE.MAX_TFT_ELEMS"), nullptr, 0) : 0;
    // The comparison must come before the three assignments, or no change would ever be seen.
    const bool changed = view != FView || elements != FElements || limit != FLimit;
    FView = view;
    FElements = elements;
    FLimit = limit;
    // CanPaste compares the clipboard with the current view, so its answer can change along with
    // the view.
    if (changed && GetClipboard())
        GetClipboard()->Changed();
    SetSortMode(1, 0);
    return changed;
}

void TEditControllerTFTViewElems::InitOptions()
{
    // The pasted elements become the selection.
    GetOptions()->set(16);
}

void TEditControllerTFTViewElems::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level)
{
    // The list is flat: only level 0 is filled, and no element gets children.
    if (FElements && level == 0)
        FElements->FillList(list);
}

IBlockObject* TEditControllerTFTViewElems::GetElementContainer()
{
    // The vector is offered only if it really is a TKRObjectVec; with no view or another vector
    // class the answer is null.
    auto* vector = dynamic_cast<TKRObjectVec*>(FElements);
    return vector ? static_cast<IBlockObject*>(vector) : nullptr;
}

ISortableContainer* TEditControllerTFTViewElems::GetSortableContainerOf(int16_t)
{
    return FElements;
}

uint32_t TEditControllerTFTViewElems::ElementCount() const
{
    return FElements ? FElements->Size() : 0;
}

bool TEditControllerTFTViewElems::IsOwnElement(IBlockObject*& object)
{
    // Rewrites the caller's pointer to the control's own business object. When the answer is false
    // the pointer is null, so the object passed in can't be used by mistake afterwards.
    auto* control = dynamic_cast<ITFTControl*>(object);
    IKRObject* element = control ? control->AsKRO() : nullptr;
    object = element ? element->AsBO() : nullptr;
    return object != nullptr;
}

bool TEditControllerTFTViewElems::CanPaste(TQuorEditControllerBase*)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    if (!FView || !clipboard || clipboard->GetCount() == 0 || clipboard->GetContentClassID() != TTFTControl::ClassID)
        return false;
    TObjectsList* held = clipboard->GetList();
    // Only the first held element is asked for its view, and that view stands for the whole
    // clipboard content.
    auto* first = held && held->Size() ? ControlOf((*held)[0]) : nullptr;
    ITFTView* source = first ? first->GetView() : nullptr;
    if (!source)
        return false;
    // Element kinds differ between view types: only a view of the same type takes them.
    const QString type = QStringLiteral("viewtype");
    return source->AsKRO()->AsPropertyManager()->GetPropUInt8(type) ==
           FView->AsKRO()->AsPropertyManager()->GetPropUInt8(type);
}

void TEditControllerTFTViewElems::OnPasted(IQuorEditObject*)
{
    // The pasted data replaces the values the placeholder was added with, so the cells mapped at
    // that time may no longer fit.
    if (FView)
        FView->RebuildGridMap();
}

void TEditControllerTFTViewElems::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                        TQuorEditControllerBase* sender,
                                                        TQuorEditControllerAction action, int32_t state,
                                                        TQuorEditCtrlDragObject* params)
{
    // Action 7 is the removal. The map is rebuilt whatever the state, and before the base class
    // handles the notification.
    if (action == 7 && FView)
        FView->RebuildGridMap();
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

intptr_t TEditControllerTFTViewElems::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg != kMsgReorder)
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    // The message is turned into an ordinary action whose named parameters DoReorder reads. For
    // example wParam 0 and lParam 1 become Mode 0 and Index 1, which moves the selection to the
    // end.
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionReorder, nullptr, true, true);
    if (!params)
        return 0;
    SetActionParam<int32_t>(params, QStringLiteral("Mode"), int32_t(wParam));
    SetActionParam<int32_t>(params, QStringLiteral("Index"), int32_t(lParam));
    const bool done = ExecuteAction(kActionReorder, params);
    // The parameters are reset after success and failure alike, once the result has been taken.
    params->Reset();
    return done ? 1 : 0;
}

bool TEditControllerTFTViewElems::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                             bool& handled, bool& updateView)
{
    if (action != kActionReorder)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    const bool result = DoReorder(params);
    // A refused reorder counts as handled too; only the view update depends on success.
    handled = true;
    updateView = result;
    return result;
}

bool TEditControllerTFTViewElems::DoReorder(TQuorEditCtrlDragObject* params)
{
    // Tested before the undo scope opens, so a refused mode opens no undo step.
    if (!FView || GetActionParam<int32_t>(params, QStringLiteral("Mode")) != 0)
        return false;
    {
        TUndoEditScope edit(GetUndoManager(), QString::fromUtf16(kMoveCaption));
        // Any Index other than 0 becomes -1, the end of the list. The inner block closes the undo
        // scope before the grid map is rebuilt.
        MoveSelection(GetActionParam<int32_t>(params, QStringLiteral("Index")) != 0 ? -1 : 0);
    }
    FView->RebuildGridMap();
    return true;
}

IKRObject* TEditControllerTFTViewElems::FindElemType(quint32 value) const
{
    return FView ? FindTFTListEntry(FView->AsKRO(), kElemTypeDef, value) : nullptr;
}

bool TEditControllerTFTViewElems::IsRectFree(const TTFTRect& rect, ITFTControl* except) const
{
    // The view's own area test trims the rectangle by spanning elements; here any overlap counts.
    if (!FView || rect.IsEmpty())
        return false;
    // The excepted element is skipped because its new rectangle will often overlap its present
    // one. For a new element the exception is null, so every control counts.
    for (quint32 i = 0; i < ElementCount(); ++i)
        if (ITFTControl* other = FView->GetControl(i); other && other != except && other->Intersects(rect))
            return false;
    return true;
}

qint32 TEditControllerTFTViewElems::TypeSize(IKRObject* type, const QString& name)
{
    return TFTEntryAttribute(type, name, 0);
}

bool TEditControllerTFTViewElems::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                               void* source)
{
    // Cleared first, so that each failing path below leaves the caller with null.
    object = nullptr;
    if (!FView)
        return false;
    IKRObject* type = nullptr;
    TTFTRect rect;
    bool atStart = true;
    auto* own = dynamic_cast<TQuorTFTCtrlDragObject*>(params);
    // Three sources are tried in order: a drag from the designer with its type entry, named
    // parameters, then a paste. If none applies, the type stays null and nothing is added.
    if (params && own && own->ControlType) {
        type = own->ControlType;
        const qint32 x = DropValue(params, kDropX), y = DropValue(params, kDropY);
        // Right and Bottom lie one past the last cell: x 3, y 2, width 4 and height 1 give {3, 2,
        // 7, 3}.
        rect = {x, y, x + DropValue(params, kDropW), y + DropValue(params, kDropH)};
    } else if (params && params->HasParams() && params->GetParams()->HasProperty(kElemType, true)) {
        type = FindElemType(GetActionParam<uint32_t>(params, kElemType));
        rect = {GetActionParam<int32_t>(params, kLeft), GetActionParam<int32_t>(params, kTop),
                GetActionParam<int32_t>(params, kRight), GetActionParam<int32_t>(params, kBottom)};
    } else if (source || (params && params->GetActionID() == 4)) {
        // The pasted data replaces the placeholder's values; the placeholder takes the pasted
        // element's type and place at once, since a placeholder of another type would hold the
        // pasted size within that type's limits.
        auto* pasted = dynamic_cast<ITFTControl*>(static_cast<IQuorEditObject*>(source));
        type = pasted ? pasted->GetKindEntry() : nullptr;
        // If the source is no control, one cell at the origin and the type of value 0 serve until
        // the pasted data arrives.
        rect = pasted ? pasted->GetRect(2) : TTFTRect{0, 0, 1, 1};
        if (!type)
            type = FindElemType(0);
        // Keeps a pasted element at the place in the list AddControl gave it, so pasting doesn't
        // push it behind the others.
        atStart = false;
    }
    IBlockObject* typeObject = type ? type->AsBO() : nullptr;
    if (!typeObject)
        return false;
    // Neither a new element nor a paste may pass the view's element limit.
    if (ElementCount() >= FLimit)
        return false;
    ITFTControl* made = FView->AddControl(quint16(typeObject->GetID()), rect, nullptr);
    IKRObject* madeObject = made ? made->AsKRO() : nullptr;
    if (!madeObject)
        return false;
    // A new element is drawn first, behind those already there.
    if (atStart)
        if (const int index = FElements->GetIndexOf(madeObject->AsBO()); index > 0)
            FElements->Move(quint32(index), 0, 1);
    object = madeObject->AsEditObject();
    return true;
}

bool TEditControllerTFTViewElems::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 3:
    case 5:
    case 7:
    case kActionReorder: return GetSelectedCount() != 0;
    // The count must be strictly below the limit: with a limit of 10, nine elements still allow a
    // paste and ten do not. DoAddElement applies the same rule again, as one paste may add several
    // elements.
    case 4: return FView && ElementCount() < FLimit && CanPasteHere();
    case kActionZoomIn:
    case kActionZoomOut:
    case kActionZoomReset:
    case 50: return true;
    case 1: return FView && ElementCount() < FLimit;
    // Needs a drag that carries at least one object; without parameters it is off.
    case 54: return params && params->Objects().Size() != 0;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerTFTViewElems::RegisterActions()
{
    // Remove and the zoom actions are registered without a shortcut. Actions 1, 50, 52, 54 and 103
    // are supported but get no command here.
    const QKeySequence none;
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   none, QString());
    RegisterAction(5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), [this](QObject* s) { OnCut(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_X), QString());
    RegisterAction(3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), [this](QObject* s) { OnCopy(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_C), QString());
    RegisterAction(4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), [this](QObject* s) { OnPaste(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_V), QString());
    RegisterAction(kActionZoomIn, QStringLiteral("ECA_ZOOMIN"), QStringLiteral("Zoom in"),
                   [this](QObject* s) { OnZoomIn(s); }, none, QString());
    RegisterAction(kActionZoomOut, QStringLiteral("ECA_ZOOMOUT"), QStringLiteral("Zoom out"),
                   [this](QObject* s) { OnZoomOut(s); }, none, QString());
    RegisterAction(kActionZoomReset, QStringLiteral("ECA_ZOOMORG"), QStringLiteral("Original size"),
                   [this](QObject* s) { OnZoomReset(s); }, none, QString());
}

void TEditControllerTFTViewElems::HasSelection(QObject*, bool& allowed)
{
    allowed = GetSelectedCount() != 0;
}

// ---- the geometry rules ----------------------------------------------------------------------

bool TEditControllerTFTViewElems::CheckElementRect(ITFTControl* element, TTFTRect& rect, IKRObject* type, bool clamp)
{
    // Without clamp the rectangle is only judged; with clamp it is changed in place, and stays
    // changed even when the answer is false.
    if (!FView)
        return false;
    const qint32 width = FView->GetWidth(), height = FView->GetHeight();
    const qint32 minW = TypeSize(type, QStringLiteral("MinWidth")), minH = TypeSize(type, QStringLiteral("MinHeight"));
    const qint32 maxW = TypeSize(type, QStringLiteral("MaxWidth")), maxH = TypeSize(type, QStringLiteral("MaxHeight"));
    // Reads the rectangle by reference, so after clamping it judges the adjusted one. The far
    // edges are exclusive, which is why Right may equal the view's width. Left and Top are not
    // looked at here; the move codes in TestAction add that.
    const auto passes = [&] {
        bool answer = rect.Width() >= minW && rect.Height() >= minH && rect.Right <= width && rect.Bottom <= height;
        return answer && (!clamp || IsRectFree(rect, element));
    };
    if (!clamp)
        return passes();
    // The view's edge is applied first, then the minimum, then the maximum. Growing to the minimum
    // can cross the edge again, so the bounds are tested once more at the end: in a view 10 wide,
    // Left 8 and Right 12 with a minimum of 4 is cut to 10, grows back to 12 and is refused.
    rect.Right = std::min(rect.Right, width);
    rect.Bottom = std::min(rect.Bottom, height);
    if (rect.Width() < minW)
        rect.Right = rect.Left + minW;
    if (rect.Height() < minH)
        rect.Bottom = rect.Top + minH;
    if (rect.Width() > maxW)
        rect.Right = rect.Left + maxW;
    if (rect.Height() > maxH)
        rect.Bottom = rect.Top + maxH;
    return passes();
}

bool TEditControllerTFTViewElems::TestAction(ITFTControl* element, IKRObject* elemType, int code, TTFTRect& rect,
                                             bool clamp)
{
    if (!FView)
        return false;
    // An existing element brings its own type entry, and the type passed in counts only without an
    // element.
    IKRObject* type = element ? element->GetKindEntry() : elemType;
    // A missing type becomes the highest unsigned value, which can't be mistaken for the button
    // type.
    const quint32 typeValue = element ? element->GetElemType()
                                      : (type && type->AsBO() ? type->AsBO()->GetID() : quint32(-1));
    switch (code) {
    case tcNewElement: {
        if (!CheckElementRect(element, rect, type, clamp))
            return false;
        // For other types a fitting rectangle is enough.
        if (typeValue != kButtonType)
            return true;
        // A button takes a logic address of the device.
        IAllocProvider* allocation = FView->AsKRO()->GetAllocProvider();
        return allocation && allocation->CanAllocateLogicRanges(1, 1);
    }
    case tcMouseMove: return rect.Left >= 0 && rect.Top >= 0 && CheckElementRect(element, rect, type, clamp);
    case tcMouseResize: return CheckElementRect(element, rect, type, clamp);
    case tcKeyFunction: {
        if (typeValue != kButtonType)
            return false;
        ITFTControl* there = FView->GetControlAt(rect.Left, rect.Top);
        // A button under the cell takes the function whatever the rectangle is, since no new
        // element is needed.
        bool answer = (there && there->GetElemType() == kButtonType) || CheckElementRect(element, rect, type, clamp);
        // Over an empty cell a new button would have to be made, so the new-element test with its
        // address check must pass as well.
        if (answer && !there)
            answer = TestAction(nullptr, type, tcNewElement, rect, clamp);
        return answer;
    }
    case tcKeyMove:
    case tcKeyResize: {
        // Keys are held to the view's bounds only: overlap is not tested and clamp has no effect.
        // ChangeSelectionByKey checks the minimum size itself before it asks here.
        const qint32 width = FView->GetWidth(), height = FView->GetHeight();
        return rect.Left >= 0 && rect.Top >= 0 && rect.Left < width && rect.Top < height && rect.Right <= width &&
               rect.Bottom <= height;
    }
    default: return false;
    }
}

// ---- drags -------------------------------------------------------------------------------------

void TEditControllerTFTViewElems::OnDragOverTFT(TQuorEditCtrlDragObject* drag)
{
    if (!drag)
        return;
    // Refused until proven otherwise, so each early return below leaves the drag refused.
    drag->SetAccepted(false);
    if (!FView)
        return;
    auto* own = dynamic_cast<TQuorTFTCtrlDragObject*>(drag);
    if (own)
        own->EnsureDropRect();
    const qint32 x = drag->GetHitIndex(), y = drag->GetHitColumn();
    // Holding Shift makes the tests fit the rectangle into the view and insist on free space.
    const bool clamp = drag->GetShiftState() & Qt::ShiftModifier;
    // A drag of another class has no mode and so falls through to the key-function part at the
    // end.
    const int32_t mode = own ? own->Mode : TQuorTFTCtrlDragObject::dmNone;
    if (mode == TQuorTFTCtrlDragObject::dmMove && own->StartControl) {
        const QPoint at = own->StartControl->GetPosition();
        // The offset of the grabbed element, which the whole selection then follows. With the
        // element at (4, 2), grabbed at offset (1, 0) and the pointer on cell (7, 3), dx is 2 and
        // dy is 1.
        const qint32 dx = x - own->GrabOffset.x() - at.x(), dy = y - own->GrabOffset.y() - at.y();
        std::vector<std::pair<ITFTControl*, TTFTRect>> moved;
        for (const TListObject& entry : drag->Objects()) {
            ITFTControl* control = ControlOf(entry);
            if (!control)
                continue;
            TTFTRect rect = Offset(control->GetRect(2), dx, dy);
            // One refused element stops the whole move. The rectangles are collected first, so no
            // control gets a new drag rectangle before all have passed.
            if (!TestAction(control, nullptr, tcMouseMove, rect, clamp))
                return;
            moved.emplace_back(control, rect);
        }
        drag->SetAccepted(true);
        own->SetDropX(dx);
        own->SetDropY(dy);
        // The drop takes each control's GetRect(1) and then clears its drag rectangle; it doesn't
        // use the offset stored above.
        for (const auto& [control, rect] : moved)
            control->SetDragRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
        return;
    }
    if (mode == TQuorTFTCtrlDragObject::dmResize && own->StartControl) {
        const TTFTRect grabbed = own->StartControl->GetRect(0);
        // The cell under the pointer becomes the last one covered, and the far edge lies one past
        // it. With Right at 6 and the pointer on column 7, dx is 2 and Right becomes 8.
        qint32 dx = x + 1 - grabbed.Right, dy = y + 1 - grabbed.Bottom;
        for (const TListObject& entry : drag->Objects()) {
            ITFTControl* control = ControlOf(entry);
            if (!control)
                continue;
            const TTFTRect before = control->GetRect(0);
            TTFTRect rect = before;
            rect.Right += dx;
            rect.Bottom += dy;
            if (!TestAction(control, nullptr, tcMouseResize, rect, clamp))
                return;
            // The next element grows as much as this one could.
            dx = rect.Right - before.Right;
            dy = rect.Bottom - before.Bottom;
        }
        drag->SetAccepted(true);
        // One delta is stored for the whole selection, the one left after the last element; a
        // negative one wraps here and is turned back by DropValue.
        own->SetDropW(uint32_t(dx));
        own->SetDropH(uint32_t(dy));
        return;
    }
    if (mode == TQuorTFTCtrlDragObject::dmNewControl) {
        // The same limit DoAddElement enforces, tested early so the pointer already shows the
        // refusal. This mode comes only from the designer's own drag, so own is not null.
        if (FLimit < ElementCount() + 1 || !own->ControlType)
            return;
        IKRObject* type = own->ControlType;
        TTFTRect rect{x, y, x + TypeSize(type, QStringLiteral("DefaultWidth")),
                      y + TypeSize(type, QStringLiteral("DefaultHeight"))};
        // The test runs before the rectangle is stored because clamping may change it, and the
        // drop must use the changed one.
        drag->SetAccepted(TestAction(nullptr, type, tcNewElement, rect, clamp));
        SetDropRect(drag, rect.Left, rect.Top, rect.Width(), rect.Height());
        return;
    }
    if (!CarriesKeyFunction(drag))
        return;
    IKRObject* button = FindElemType(kButtonType);
    const qint32 w = TypeSize(button, QStringLiteral("DefaultWidth")), h = TypeSize(button, QStringLiteral("DefaultHeight"));
    TTFTRect rect{x, y, x + w, y + h};
    SetDropRect(drag, x, y, w, h);
    // Clamp is fixed to false, so Shift makes no difference for key functions. Without a button
    // entry in the project's list the drag is refused.
    drag->SetAccepted(button && TestAction(nullptr, button, tcKeyFunction, rect, false));
    SetDropRect(drag, rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TEditControllerTFTViewElems::OnDragDropTFT(TQuorEditCtrlDragObject* drag)
{
    if (!drag)
        return;
    drag->SetAccepted(false);
    if (!FView)
        return;
    auto* own = dynamic_cast<TQuorTFTCtrlDragObject*>(drag);
    const int32_t mode = own ? own->Mode : TQuorTFTCtrlDragObject::dmNone;
    // Runs only for moves and resizes, whose modes imply the designer's own drag. If nothing
    // changed, the drag object keeps its objects and mode.
    const auto finish = [this, own](bool changed) {
        if (!changed)
            return;
        own->ClearObjects();
        own->Mode = TQuorTFTCtrlDragObject::dmNone;
        UpdateGUI(true);
    };
    if (mode == TQuorTFTCtrlDragObject::dmMove) {
        if (IsReadOnly())
            return;
        bool changed = false;
        {
            TUndoEditScope edit(GetUndoManager(), QString::fromUtf16(kMoveCaption));
            for (const TListObject& entry : drag->Objects())
                if (ITFTControl* control = ControlOf(entry)) {
                    // The call stands left of the || on purpose: the other way round, the first
                    // changed element would keep the rest from being moved.
                    changed = SetElementRect(control, control->GetRect(1)) || changed;
                    control->ClearDragRect();
                }
        }
        // Called after the inner block, so the undo scope is closed before the display is
        // refreshed.
        finish(changed);
        return;
    }
    if (mode == TQuorTFTCtrlDragObject::dmResize) {
        if (IsReadOnly())
            return;
        const qint32 dx = DropValue(drag, kDropW), dy = DropValue(drag, kDropH);
        // The sizes are 8-bit values: a delta no drag-over accepted must not wrap them.
        std::vector<std::pair<ITFTControl*, TTFTRect>> resized;
        for (const TListObject& entry : drag->Objects())
            if (ITFTControl* control = ControlOf(entry)) {
                TTFTRect rect = control->GetRect(0);
                rect.Right += dx;
                rect.Bottom += dy;
                // All elements are checked before the first is written, so a refusal leaves none
                // resized. A width of 3 with a delta of -4 gives -1, below any minimum, and ends
                // the drop here.
                if (!CheckElementRect(control, rect, control->GetKindEntry(), false))
                    return;
                resized.emplace_back(control, rect);
            }
        bool changed = false;
        {
            TUndoEditScope edit(GetUndoManager(), QString::fromUtf16(kResizeCaption));
            for (const auto& [control, rect] : resized)
                changed = SetElementRect(control, rect) || changed;
        }
        finish(changed);
        return;
    }
    if (mode == TQuorTFTCtrlDragObject::dmNewControl) {
        // The drag itself serves as the parameters: DoAddElement takes the type entry and the drop
        // rectangle from it.
        ExecuteAction(1, drag);
        return;
    }
    if (!CarriesKeyFunction(drag))
        return;
    TECGUILockScope lock(this);
    const qint32 x = drag->GetHitIndex(), y = drag->GetHitColumn();
    ITFTControl* target = FView->GetControlAt(x, y);
    if (!target) {
        IKRObject* button = FindElemType(kButtonType);
        // The corner comes from the rectangle the last drag-over stored, while the size is taken
        // afresh from the type's defaults.
        const qint32 left = DropValue(drag, kDropX), top = DropValue(drag, kDropY);
        TTFTRect rect{left, top, left + TypeSize(button, QStringLiteral("DefaultWidth")),
                      top + TypeSize(button, QStringLiteral("DefaultHeight"))};
        if (!button || !TestAction(nullptr, button, tcNewElement, rect, false))
            return;
        TQuorEditCtrlDragObject* params = CreateActionParams(1, nullptr, false, true);
        if (!params)
            return;
        // These parameters carry no type entry of their own, so the type value is what leads
        // DoAddElement to its branch for named edges.
        SetActionParam<uint32_t>(params, kElemType, kButtonType);
        SetActionParam<int32_t>(params, kTop, rect.Top);
        SetActionParam<int32_t>(params, kLeft, rect.Left);
        SetActionParam<int32_t>(params, kRight, rect.Right);
        SetActionParam<int32_t>(params, kBottom, rect.Bottom);
        ExecuteAction(1, params);
        params->Reset();
        // Looked up again rather than taken from the action's result; if no element was added, the
        // target stays null and the drop ends below.
        target = FView->GetControlAt(x, y);
    }
    IKRObject* element = target ? target->AsKRO() : nullptr;
    if (!element)
        return;
    drag->ClearTargets();
    drag->SetFlags(TQuorEditCtrlDragObject::dofTargetsOwned, true);
    // The drag object holds a clone of its own.
    TBUnitItemIdent ident(0, quint16(element->AsBO()->GetID()), 2);
    drag->AddTarget(&ident, true, -1, nullptr);
    // The linked controller that edits the button's key takes the function.
    ExecuteAction(kActionZoomIn, drag);
    // The list is refreshed before the selection is set, as the button may have been added only
    // just now.
    UpdateObjectsList();
    ClearSelection(false);
    Select(element->AsEditObject(), true);
}

bool TEditControllerTFTViewElems::SetElementRect(ITFTControl* control, const TTFTRect& rect)
{
    // An unchanged rectangle is neither saved nor written, so dropping an element where it was
    // reports no change.
    if (control->GetRect(2) == rect)
        return false;
    // The element's properties record nothing themselves: the element is saved before.
    if (Bo_ns::IUndoManager* undo = GetUndoManager())
        undo->SaveObject(control->AsKRO()->AsBO(), QStringLiteral("Set"), QStringLiteral("Rect"), QString());
    return control->SetRect(rect);
}

// ---- keys --------------------------------------------------------------------------------------

bool TEditControllerTFTViewElems::ChangeSelectionByKey(int key, int code)
{
    TObjectsList* selection = GetSelectedList();
    if (!FView || !selection)
        return false;
    // A key that is no arrow gives a zero step: the rectangles stay equal, SetElementRect reports
    // no change and the result is false.
    const QPoint step = KeyStep(key);
    std::vector<std::pair<ITFTControl*, TTFTRect>> changes;
    for (const TListObject& entry : *selection) {
        ITFTControl* control = ControlOf(entry);
        if (!control)
            continue;
        TTFTRect rect = control->GetRect(0);
        if (code == tcKeyMove) {
            rect = Offset(rect, step.x(), step.y());
        } else {
            // Only the far edges move, so Right and Down enlarge while Left and Up shrink.
            rect.Right += step.x();
            rect.Bottom += step.y();
            // Sizes are 8-bit values: never below the type's minimum, never below one cell.
            IKRObject* type = control->GetKindEntry();
            // With a minimum of 0 or 1, shrinking a one-cell width gives 0, which is below 1. The
            // key then does nothing for the whole selection, not just for this element.
            if (rect.Width() < std::max(1, TypeSize(type, QStringLiteral("MinWidth"))) ||
                rect.Height() < std::max(1, TypeSize(type, QStringLiteral("MinHeight"))))
                return false;
        }
        if (!TestAction(control, nullptr, code, rect, false))
            return false;
        changes.emplace_back(control, rect);
    }
    if (changes.empty() || IsReadOnly())
        return false;
    bool changed = false;
    {
        TUndoEditScope edit(GetUndoManager(),
                            QString::fromUtf16(code == tcKeyMove ? kMoveCaption : kResizeCaption));
        for (const auto& [control, rect] : changes)
            changed = SetElementRect(control, rect) || changed;
    }
    if (changed)
        UpdateGUI(true);
    return changed;
}

bool TEditControllerTFTViewElems::MoveSelectionByKey(int key)
{
    return ChangeSelectionByKey(key, tcKeyMove);
}

bool TEditControllerTFTViewElems::ResizeSelectionByKey(int key)
{
    return ChangeSelectionByKey(key, tcKeyResize);
}

void TEditControllerTFTViewElems::SelectNeighbourByKey(int key)
{
    TListObject* first = GetFirstSelectedEntry();
    ITFTControl* current = first ? ControlOf(*first) : nullptr;
    if (!FView || !current)
        return;
    const QPoint step = KeyStep(key);
    // With a zero step the search would look at the same cells again and again.
    if (step.isNull())
        return;
    const bool vertical = key == kKeyUp || key == kKeyDown;
    const TTFTRect rect = current->GetRect(0);
    // The search starts from the middle cell, rounded down: Left 4 and width 2 give column 5. It
    // may therefore cross the element's own cells first, which is why the current control is
    // passed over below.
    const qint32 cx = rect.Left + rect.Width() / 2, cy = rect.Top + rect.Height() / 2;
    const qint32 across = vertical ? FView->GetWidth() : FView->GetHeight();
    const qint32 along = vertical ? FView->GetHeight() : FView->GetWidth();
    ITFTControl* found = nullptr;
    // Looks in a band that widens to both sides of the middle line. For the Right key from row 3,
    // span 1 scans rows 2, 3 and 4 in that order, each outwards to its end, before span 2 takes
    // rows 1 to 5. The first other control met wins, so within a band the scan order decides
    // rather than pure distance.
    for (qint32 span = 1; span < across && !found; ++span)
        for (qint32 off = -span; off <= span && !found; ++off)
            for (qint32 k = 1; k < along && !found; ++k) {
                ITFTControl* there = FView->GetControlAt(cx + k * step.x() + (vertical ? off : 0),
                                                         cy + k * step.y() + (vertical ? 0 : off));
                if (there && there != current)
                    found = there;
            }
    IKRObject* object = found ? found->AsKRO() : nullptr;
    if (!object)
        return;
    // Held while the old selection is cleared and the new one set.
    TECGUILockScope lock(this);
    ClearSelection(false);
    Select(object->AsEditObject(), true);
}

// ---- zoom --------------------------------------------------------------------------------------

ITFTConfigCtrl* TEditControllerTFTViewElems::Designer() const
{
    // Looked up at each call; without a visualizer, or with a control that is no designer, the
    // zoom actions do nothing.
    IVisualizer* visualizer = GetVisualizer();
    QObject* control = visualizer ? visualizer->GetControl() : nullptr;
    return control ? dynamic_cast<ITFTConfigCtrl*>(control) : nullptr;
}

void TEditControllerTFTViewElems::OnZoomIn(QObject*)
{
    if (ITFTConfigCtrl* designer = Designer())
        designer->SetZoom(designer->GetZoom() * 1.1);
}

void TEditControllerTFTViewElems::OnZoomOut(QObject*)
{
    // Zooming in and then out doesn't restore the exact size: 1.1 times 0.9 leaves 0.99 of it.
    if (ITFTConfigCtrl* designer = Designer())
        designer->SetZoom(designer->GetZoom() * 0.9);
}

void TEditControllerTFTViewElems::OnZoomReset(QObject*)
{
    // A positive value from the constructor takes precedence over the screen's. The original size
    // counts as 90 pixels per inch, so 96 gives a zoom of about 1.067.
    if (ITFTConfigCtrl* designer = Designer())
        designer->SetZoom(double(float((FDpi > 0 ? FDpi : ScreenDpi()) / 90.0)));
}
