/*
 * Shows a device's mixer snapshots and assigns two of their properties. GetDefaultContext finds
 * the device, directly or through a snapshot, and makes its snapshot list the context, which
 * InitContext then keeps as FSnapshots. The two assignment actions write the same properties that
 * GetCellText shows in columns 2 and 3.
 */
#include "TEditControllerMxSnap.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "MixerSnapshot.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IQuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{52, TEditControllerKRBOBase::kActionSetAuthGroup,
                                          TEditControllerKRBOBase::kActionSetLoadable};
    return actions;
}

} // namespace

TEditControllerMxSnap::TEditControllerMxSnap(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
    // The two assignments are the actions added here for undo; 52 is supported but not among them.
    FUndoActions |= TQuorECActionSet{kActionSetAuthGroup, kActionSetLoadable};
}

bool TEditControllerMxSnap::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    auto* device = dynamic_cast<IBaseDevice*>(found);
    // A single snapshot as context is enough: the way leads from it to its device and on to the
    // device's whole list.
    if (!device)
        if (auto* snapshot = dynamic_cast<IMixerSnapshot*>(found))
            device = snapshot->AsKRO()->GetDevice();
    IBOBaseVector* snapshots = device ? device->GetMixerSnapshotList() : nullptr;
    if (!snapshots)
        return false;
    // Written only once the list is found, so a failure leaves the caller's context alone.
    context = snapshots->GetBlockObject();
    return true;
}

bool TEditControllerMxSnap::InitContext(TQuorEditControllerBase*)
{
    auto* snapshots = dynamic_cast<IBOBaseVector*>(GetContext());
    // Compares the lists themselves, not their content; a context that is no list becomes null.
    const bool changed = snapshots != FSnapshots;
    FSnapshots = snapshots;
    return changed;
}

bool TEditControllerMxSnap::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                       bool& handled, bool& updateView)
{
    switch (action) {
    case kActionSetAuthGroup:
        // Set before the assignment, so the action counts as handled even if nothing could be
        // assigned.
        handled = true;
        return AssignProperty(params, action, QStringLiteral("AuthGroup"));
    case kActionSetLoadable:
        handled = true;
        return AssignProperty(params, action, QStringLiteral("LoadableTo"));
    default: return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

QString TEditControllerMxSnap::GetCellText(IQuorEditObject* object, int column)
{
    auto* manager = dynamic_cast<IQuorPropertyManager*>(object);
    switch (column) {
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: return object ? object->GetName() : QString();
    case 2:
        return manager ? manager->GetPropertyText(QStringLiteral("AuthGroup"), nullptr, QString()) : QString();
    case 3:
        return manager ? manager->GetPropertyText(QStringLiteral("LoadableTo"), nullptr, QString()) : QString();
    default: return QString();
    }
}
