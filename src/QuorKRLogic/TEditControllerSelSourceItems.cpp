/*
 * Edits a list of items that each hold a left and a right audio source. Items are added at the end
 * and then selected, because the later steps, moving the item or picking its source, work on the
 * selection. A source arrives by a pick, which passes the present one to the application window,
 * or by a drop, which OnDragOver tests and OnDragDrop assigns. The "DropProperty" parameter
 * carries the side between these steps. InitContext finds the audio object above the list, and its
 * overall limit governs each way of adding.
 */
#include "TEditControllerSelSourceItems.h"

#include "TKRListShape.h"
#include "TKRSourceCells.h"
#include "TLinkCtrlNotify.h"
#include "TUndoEditScope.h"

#include "TQuorEditCtrlDragObject.h"

#include "Audio.h"
#include "AudioID.h"
#include "IKRObject.h"
#include "SelSource.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

#include <QPainter>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 2, 3, 4, 5, 7, 50, 52, 53, 54, 101, 102, 103, 104, 105, 106};
    return actions;
}

TSelSource* AsItem(IQuorEditObject* object)
{
    return object ? dynamic_cast<TSelSource*>(object) : nullptr;
}

// Accepts null so that calls can be nested: a gap anywhere in the chain gives null at the end.
IBlockObject* ParentOf(IBlockObject* object)
{
    return object ? object->GetParent() : nullptr;
}

} // namespace

TEditControllerSelSourceItems::TEditControllerSelSourceItems(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
    // The view asks the controller for its cells' drawing and its rows' heights.
    FOptions.set(6);
}

TEditControllerSelSourceItems::~TEditControllerSelSourceItems()
{
    // The audio-source window forgets this list as its target.
    TLinkCtrlNotify notify;
    // The notification is a local, so the pointer sent must not be kept after this destructor.
    notify.Controller = this;
    SendToApp(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&notify), TLinkCtrlNotify::kLinkAudio);
}

void TEditControllerSelSourceItems::InitOptions()
{
    FOptions.set(1);
    FOptions.set(15);
}

// Reports a change on each call, even for the same context. A context that is no item vector
// leaves both the items and the audio object null, and the free capacity is then 0.
bool TEditControllerSelSourceItems::InitContext(TQuorEditControllerBase*)
{
    FItems = dynamic_cast<IBOBaseVector*>(GetContext());
    // Item vector, source list, list vector, audio object.
    IBlockObject* vector = FItems ? FItems->GetBlockObject() : nullptr;
    IBlockObject* audio = ParentOf(ParentOf(ParentOf(vector)));
    FAudio = audio ? dynamic_cast<IAudio*>(audio) : nullptr;
    FLimit = TKRListShape::ReadLimit(FAudio ? dynamic_cast<IKRObject*>(FAudio) : nullptr,
                                     QStringLiteral("RESOURCE.MAX_SEL_SOURCES_OVERALL"));
    return true;
}

// The use is counted over the audio object, not over this list alone. With a limit of 64 and 60
// used, 4 remain; with 70 used the comparison gives 0 where the unsigned subtraction would wrap to
// a huge number.
uint32_t TEditControllerSelSourceItems::GetFreeCapacity()
{
    auto* audio = dynamic_cast<TAudio*>(FAudio);
    if (!audio)
        return 0;
    const quint32 used = audio->CountSelectorSources();
    return used < FLimit ? FLimit - used : 0;
}

TSelSource* TEditControllerSelSourceItems::SelectedItem()
{
    return AsItem(GetSelectedObject());
}

bool TEditControllerSelSourceItems::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1:
    case 54: return GetFreeCapacity() > 0;
    // Needs exactly one selected row, since the new item is to stand before it.
    case 2: return GetFreeCapacity() > 0 && GetSelectedCount() == 1;
    case 50:
    case 52:
    case 53: return true;
    case 3:
    case 5:
    case 7:
    case 103:
    case 104:
    case 105:
    case 106: return GetSelectedCount() > 0;
    case 4: return CanPasteHere() && GetFreeCapacity() > 0;
    // DoOnAction works on one selected item, so a pick is not offered for several.
    case kActionPickLeft:
    case kActionPickRight: return GetSelectedCount() == 1;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

QString TEditControllerSelSourceItems::GetCellText(IQuorEditObject* object, int column)
{
    // A placeholder is a row without an item behind it: only its name is shown, in column 1.
    if (IsPlaceholder(object))
        return column == 1 && object ? object->GetName() : QString();
    TSelSource* item = AsItem(object);
    if (!item)
        return QString();
    switch (column) {
    // The index counts from zero, so the first row shows "1".
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: return item->AsEditObject()->GetName();
    case 2: return item->GetSourceLeft().GetDisplayName(true, true, false, false);
    case 3: return item->GetSourceRight().GetDisplayName(true, true, false, false);
    default: return QString();
    }
}

void TEditControllerSelSourceItems::MeasureRowHeight(IQuorEditObject* object, int& height)
{
    TSelSource* item = AsItem(object);
    height = item && item->HasPagebreak() ? kPagebreakRowHeight : kRowHeight;
}

void TEditControllerSelSourceItems::DrawCell(IQuorEditObject* object, uint32_t, QPainter& painter, int column,
                                             const QString& text, const QRect& rect, bool& defaultDraw)
{
    // Column 0 and rows without an item keep the default drawing, as defaultDraw is cleared only
    // after the text is drawn here.
    if (column <= 0 || !AsItem(object))
        return;
    // 17 pixels above the bottom edge: in a page-break row the text sits in the lower half.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The point given to drawText is the baseline, so the ascent is added to the text's top edge.
    // With a bottom of 40 and an ascent of 12 the top is at 23 and the baseline at 35.
    painter.drawText(QPoint(rect.left(), rect.bottom() - 17 + painter.fontMetrics().ascent()), text);
    painter.restore();
    defaultDraw = false;
}

bool TEditControllerSelSourceItems::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSelSource::ClassID);
}

void TEditControllerSelSourceItems::RegisterActions()
{
    TKRListShape::RegisterRows(this,
                               {{1, u"ECA_SRCADD", u"Add..."},
                                {2, u"ECA_SRCINSERT", u"Insert"},
                                {7, u"ECA_SRCDEL", u"Remove"},
                                {0, u"ECA_SRCDUMMMY", u"-"},
                                {5, u"ECA_SRCCUT", u"Cut"},
                                {3, u"ECA_SRCCOPY", u"Copy"},
                                {4, u"ECA_SRCPASTE", u"Paste"}},
                               [this](QObject* s) { OnAdd(s); }, [this](QObject* s) { OnInsert(s); });
}

// Every column but 3 means the left source, so a drop on the number or the name column goes there
// too.
QString TEditControllerSelSourceItems::PropertyOfColumn(int32_t column)
{
    return column == 3 ? QStringLiteral("SourceRight") : QStringLiteral("SourceLeft");
}

TAudioID* TEditControllerSelSourceItems::SourceOf(TSelSource* item, const QString& property)
{
    return item ? dynamic_cast<TAudioID*>(item->GetPropObject(property)) : nullptr;
}

TSelSource* TEditControllerSelSourceItems::LastItem()
{
    // The size is tested first, because an empty vector has no last index to ask for.
    IBlockObject* last = FItems && FItems->Size() ? FItems->GetByIndex(FItems->Size() - 1) : nullptr;
    return last ? dynamic_cast<TSelSource*>(last) : nullptr;
}

// The result tells whether the add action ran; on false the selection is untouched.
bool TEditControllerSelSourceItems::AddSelected()
{
    if (!ExecuteAction(1, nullptr))
        return false;
    // Add puts the new item at the end; it is the one the next steps work on.
    if (TSelSource* added = LastItem()) {
        // Clearing first leaves the new item as the only selected row, which the pick actions
        // require.
        ClearSelection(true);
        Select(added->AsEditObject(), true);
    }
    return true;
}

void TEditControllerSelSourceItems::OnAdd(QObject*)
{
    if (AddSelected())
        ExecuteAction(kActionPickLeft, nullptr);
}

void TEditControllerSelSourceItems::OnInsert(QObject*)
{
    TSelSource* selected = SelectedItem();
    // Read before the add, which moves the selection to the new item. Without a selected item the
    // row is -1 and the new item stays at the end.
    const int32_t row = selected ? IndexOfObject(selected) : -1;
    // Opened before the add so that the add and the move fall within one named edit.
    TUndoEditScope edit(GetUndoManager(), QStringLiteral("Insert Selector List Item"));
    if (!AddSelected())
        return;
    // The new item stands before the one that was selected.
    if (row >= 0)
        MoveSelection(row);
    ExecuteAction(kActionPickLeft, nullptr);
}

void TEditControllerSelSourceItems::OnObjectClick(int32_t, int32_t column)
{
    // Columns up to 2 pick the left source, those beyond it the right one.
    const TQuorEditControllerAction action = column <= 2 ? kActionPickLeft : kActionPickRight;
    TQuorEditCtrlDragObject* params = CreateActionParams(action, nullptr, true, true);
    if (!params)
        return;
    if (IsActionEnabled(action, params))
        ExecuteAction(action, params);
    else
        ReleaseParamObject(params);
}

bool TEditControllerSelSourceItems::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                               bool& handled, bool& updateView)
{
    if (action != kActionPickLeft && action != kActionPickRight)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // Set even when no item is selected: the pick belongs to this class, and the false result
    // alone reports that nothing was done.
    handled = true;
    TSelSource* item = SelectedItem();
    if (!item)
        return false;
    const QString property = action == kActionPickLeft ? QStringLiteral("SourceLeft") : QStringLiteral("SourceRight");
    // Names the side in the parameters, the same entry that OnDragDrop reads to know which source
    // to set.
    SetActionParam<QString>(params, QStringLiteral("DropProperty"), property);
    // The source may be null when the item has no TAudioID under that property; the message is
    // sent nevertheless.
    SendToApp(kMsgShowAudioSource, quintptr(params), intptr_t(SourceOf(item, property)));
    return true;
}

bool TEditControllerSelSourceItems::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return false;
    TAudioID* carried = TKRSourceCells::CarriedAudio(object);
    const bool oneHit = object->Targets().Size() == 1;
    IQuorEditObject* hit = oneHit ? object->Targets()[0].GetEditObject() : nullptr;
    TSelSource* target = AsItem(hit);
    // The selected item steps in only when the drag does not have exactly one target. A single hit
    // on something other than an item, such as a placeholder, is not redirected to it.
    if (!target && !oneHit)
        target = SelectedItem();
    TAudioID* reference = nullptr;
    if (target) {
        // Without "AssignDirect" the column under the drag chooses the side and is stored for the
        // drop. With it, the property already named by the drag is kept.
        if (!GetActionParam<bool>(object, QStringLiteral("AssignDirect"))) {
            const QString property = PropertyOfColumn(object->GetHitColumn());
            SetActionParam<QString>(object, QStringLiteral("DropProperty"), property);
            reference = SourceOf(target, property);
        } else if (carried) {
            reference = SourceOf(target, GetActionParamStr(object, QStringLiteral("DropProperty")));
        }
    }
    const bool own = object == GetOwnDragObject();
    // Three ways lead to acceptance: the list's own rows being moved, a carried audio source that
    // the target's reference accepts, or a placeholder under the drag while an item can be added.
    object->SetAccepted((IsActionSupported(53) && own) || (carried && reference && reference->IsAccepted(*carried)) ||
                        (hit && IsPlaceholder(hit) && IsActionEnabled(1, nullptr)));
    return true;
}

void TEditControllerSelSourceItems::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return;
    TAudioID* carried = TKRSourceCells::CarriedAudio(object);
    // Copied before the list or the selection changes, so the later assignment does not depend on
    // the drag's own object.
    std::unique_ptr<TAudioID> copy = carried ? std::make_unique<TAudioID>(*carried) : nullptr;
    QString property;
    {
        TECGUILockScope lock(this);
        // A drag of this list's own rows is a move: it ends here and assigns no source.
        if (object == GetOwnDragObject()) {
            MoveSelectionTo(object->GetHitIndex(), object->StartPos().Index);
            return;
        }
        TSelSource* target = object->Targets().Size() == 1 ? AsItem(object->Targets()[0].GetEditObject()) : nullptr;
        if (!target && GetActionParam<bool>(object, QStringLiteral("AssignDirect")))
            target = SelectedItem();
        // Only a drop outside the rows, with a negative hit index and no target yet, adds an item.
        // The add runs last in the condition, so a drop on an existing row never triggers it.
        if (!target && object->GetHitIndex() < 0 && ExecuteAction(1, nullptr)) {
            target = LastItem();
            // The new item has no side chosen yet, so the column decides: 3 gives "SourceRight",
            // any other "SourceLeft".
            SetActionParam<QString>(object, QStringLiteral("DropProperty"), PropertyOfColumn(object->GetHitColumn()));
        }
        if (!target)
            return;
        // Read after the branch above, which may just have set it.
        property = GetActionParamStr(object, QStringLiteral("DropProperty"));
        // With two or more rows selected the selection stays as it is, and the change applies to
        // it; otherwise the target becomes the only selected row.
        if (GetSelectedCount() <= 1) {
            ClearSelection(true);
            Select(target->AsEditObject(), true);
        }
    }
    // After the lock: the change works on the selection as it now is, as one property step.
    if (copy && !property.isEmpty())
        SetProperty<IQuorClass*>(static_cast<IQuorClass*>(copy.get()), property, nullptr,
                                 copy->GetDisplayName(true, true, false, false));
}

// The base class creates the item first; if that fails, nothing is assigned. When the parameters
// carry an audio source, the new item receives it at once, on the side given by the hit column.
bool TEditControllerSelSourceItems::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                                 void* source)
{
    if (!TEditControllerKRBOBase::DoAddElement(object, params, source))
        return false;
    TAudioID* carried = TKRSourceCells::CarriedAudio(params);
    TSelSource* item = AsItem(object);
    if (carried && item) {
        // A local copy is handed over, so the carried source stays unchanged and the item must not
        // keep this pointer.
        TAudioID copy(*carried);
        item->SetPropObject(PropertyOfColumn(params->GetHitColumn()), &copy);
    }
    return true;
}
