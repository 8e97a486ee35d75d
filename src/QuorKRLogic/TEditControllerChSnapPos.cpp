/*
 * Shows one row per storage position of the context device and edits the permission set with
 * FPermissionID through check boxes. InitContext sizes a vector of placeholders to the device's
 * limit, and OnFillObjectsList lists each placeholder, or the device's own position of the same ID
 * where there is one. GetCheckState reads the permission set; SetCheckState writes it inside an
 * undo scope. The lists borrow the placeholders, so selection and lists are cleared before the
 * placeholders change or go.
 */
#include "TEditControllerChSnapPos.h"
#include "TKRListShape.h"
#include "TUndoEditScope.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "SnapshotPosition.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "ListObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{52};
    return actions;
}

} // namespace

TEditControllerChSnapPos::TEditControllerChSnapPos(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init),
      FPlaceholders(std::make_unique<TKRObjectVec>(&TSnapshotPosition::ClassID, nullptr, 0, u"SnapshotChannelPos", 0))
{
    FSupportedActions |= UnitActions();
}

TEditControllerChSnapPos::~TEditControllerChSnapPos()
{
    // The lists may still name placeholders: they go first.
    ClearSelection(false);
    ClearObjectLists();
    FPlaceholders.reset();
}

TNetDevice* TEditControllerChSnapPos::NetDevice() const
{
    return dynamic_cast<TNetDevice*>(FDevice);
}

bool TEditControllerChSnapPos::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    // The base's answer goes into a local first, so the caller's context stays untouched when the
    // object found is no device.
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !dynamic_cast<IBaseDevice*>(found))
        return false;
    context = found;
    return true;
}

bool TEditControllerChSnapPos::InitContext(TQuorEditControllerBase*)
{
    auto* device = dynamic_cast<IBaseDevice*>(GetContext());
    const uint32_t limit =
        TKRListShape::ReadLimit(device ? device->AsKRO() : nullptr, QStringLiteral("RESOURCE.MAX_CHANNEL_SETUPS"));
    // With device and limit both unchanged, rows and selection stay. If either differs, the lists
    // are emptied before Resize, since they may point at placeholders that a smaller limit drops.
    if (device == FDevice && limit == FLimit)
        return false;
    ClearSelection(false);
    ClearObjectLists();
    FDevice = device;
    FLimit = limit;
    FPlaceholders->Resize(limit);
    FPlaceholders->RecalcIDs(0);
    return true;
}

void TEditControllerChSnapPos::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !FDevice)
        return;
    IBOBaseVector* positions = NetDevice() ? NetDevice()->GetSnapshotPositionList() : nullptr;
    for (quint32 i = 0; i < FPlaceholders->Size(); ++i) {
        IBlockObject* placeholder = FPlaceholders->GetByIndex(i);
        // The placeholders set the number and order of rows. With four placeholders and one own
        // position matched by ID, one row carries the device's object and three carry
        // placeholders.
        IBlockObject* own = positions ? positions->GetByID(placeholder->GetID()) : nullptr;
        IBlockObject* row = own ? own : placeholder;
        if (auto* object = dynamic_cast<IQuorEditObject*>(row))
            list->Add(TListObject(object, qint32(row->GetID()), QString()));
    }
}

bool TEditControllerChSnapPos::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    return action == 52 || TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerChSnapPos::GetCellText(IQuorEditObject* object, int column)
{
    const int32_t row = IndexOfObject(object);
    switch (column) {
    case 0: return QString::number(row + 1);
    case 2: return NetDevice() && row >= 0 ? NetDevice()->GetSnapshotListText(quint32(row)) : QString();
    default: return QString();
    }
}

int TEditControllerChSnapPos::GetCheckType(IQuorEditObject*, int)
{
    return 2;
}

int TEditControllerChSnapPos::GetCheckState(IQuorEditObject* object, int)
{
    IBOBaseVector* positions = NetDevice() ? NetDevice()->GetSnapshotPositionList() : nullptr;
    auto* permissions = positions ? dynamic_cast<ISnapshotPosition*>(positions->GetByID(FPermissionID)) : nullptr;
    const int32_t row = IndexOfObject(object);
    // The bound comes before the cast because quint8 would turn row 256 into 0. The result is 2
    // for ticked and 0 for unticked; a missing set reads as unticked and is not made by asking.
    return permissions && row >= 0 && row < 256 && permissions->IsAllowed(quint8(row)) ? 2 : 0;
}

void TEditControllerChSnapPos::SetCheckState(uint32_t state)
{
    TNetDevice* device = NetDevice();
    if (IsReadOnly() || !device)
        return;
    bool changed = false;
    TQuorECIndexSet selected;
    // Taken by index and before the edit, because the selection is cleared below and a row may
    // show another object afterwards.
    GetSelectionIndices(selected);
    {
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Modify Ch Snapshot Storage Position"));
        auto* permissions = dynamic_cast<ISnapshotPosition*>(device->GetOrCreateSnapshotPosition(FPermissionID));
        if (!permissions)
            return;
        // State 2 allows a position, any other value forbids it. The |= calls SetAllowed for each
        // entry in range, where || would stop calling it after the first change.
        for (const TListObject& entry : *GetSelectedList())
            if (entry.GetValue() >= 0 && entry.GetValue() < 256)
                changed |= permissions->SetAllowed(quint8(entry.GetValue()), state == 2);
        // The set may be made or dropped here: the rows give up what they held before.
        ClearSelection(false);
        device->RemoveSnapshotPositionIfUnused(FPermissionID);
    }
    if (changed)
        UpdateObjectsList();
    SelectByIndices(selected, false, false);
}
