/*
 * Shows a layer's DSP plug-in chain as rows and turns clicks and drops into assign, unassign and
 * reorder actions on that layer. InitContext finds the layer above the context value and caches it
 * with the device's DSP mask, on which the catalogue lookups for cell texts, icons and the assign
 * check depend. The handlers and OnDragDrop only pack positions and a plug-in type into action
 * parameters. DoOnAction reads them back, changes the layer and refills the list, so the rows
 * follow the layer and not the gesture.
 */
#include "TEditControllerDSPPluginsLayer.h"

#include "TDSPFunctionDragItem.h"
#include "TEditControllerKRBOBase.h"

#include "DSPFunctionsInfo.h"
#include "IBaseDevice.h"
#include "IFittingProcessor.h"
#include "IKRObject.h"
#include "ILayer.h"

#include "DSPPluginID.h"

#include "BVBaseVector.h"
#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;
using Dspfunctions_ns::TDSPFunction;

TEditControllerDSPPluginsLayer::TEditControllerDSPPluginsLayer(IQuorEC_Container* container,
                                                               TQuorEditCtrlBaseInit* init)
    : TQuorEditControllerBlockValue(container, init)
{
    FSupportedActions |= TQuorECActionSet{53, 54, kActionAssign, kActionUnassign, kActionReorder};
    FUndoActions |= TQuorECActionSet{kActionAssign, kActionUnassign, kActionReorder};
}

TEditControllerDSPPluginsLayer::~TEditControllerDSPPluginsLayer() = default;

// Walks from the layer to its device's fitting processor; a missing link at any step gives mask 0,
// and the lookups then run with that.
quint32 TEditControllerDSPPluginsLayer::ReadDSPMask(ILayer* layer)
{
    IKRObject* object = layer ? layer->AsKRO() : nullptr;
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr;
    return fitting ? fitting->GetDSPPluginMask() : 0;
}

// The context is the value list, so the layer is its parent, or null when the parent is of another
// type. The mask is compared too: the same layer with a changed device mask returns true, because
// catalogue records found under the old mask no longer hold.
bool TEditControllerDSPPluginsLayer::InitContext(TQuorEditControllerBase*)
{
    IBlockObject* parent = GetContext() ? GetContext()->GetParent() : nullptr;
    auto* layer = dynamic_cast<ILayer*>(parent);
    const quint32 mask = ReadDSPMask(layer);
    const bool changed = layer != FLayer || mask != FDSPMask;
    FLayer = layer;
    FDSPMask = mask;
    return changed;
}

void TEditControllerDSPPluginsLayer::AttachUndoManager()
{
    if (GetContext())
        SetUndoManager(TEditControllerKRBOBase::FindUndoManager(GetContext()));
}

const TDSPFunction* TEditControllerDSPPluginsLayer::FindFunction(quint32 type) const
{
    return Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(type, FDSPMask);
}

const TDSPFunction* TEditControllerDSPPluginsLayer::FunctionOf(IQuorEditObject* object) const
{
    auto* plugin = dynamic_cast<Quordspinfo_ns::TDSPPluginID*>(object);
    return plugin ? FindFunction(plugin->GetValue()) : nullptr;
}

const TDSPFunction* TEditControllerDSPPluginsLayer::CarriedFunction(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() == 0)
        return nullptr;
    auto* item = dynamic_cast<TDSPFunctionDragItem*>(params->Objects()[0].GetEditObject());
    return item ? &item->GetFunction() : nullptr;
}

uint32_t TEditControllerDSPPluginsLayer::ChainSize() const
{
    auto* values = dynamic_cast<IBVBaseVector*>(FContext);
    return values ? values->Size() : 0;
}

bool TEditControllerDSPPluginsLayer::IsActionEnabled(TQuorEditControllerAction action,
                                                     TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 53:
        return true;
    case 54:
        return params && params->Objects().Size() != 0 &&
               IsObjectEnabled(params->Objects()[0].GetEditObject());
    case kActionAssign: {
        quint32 type = FAssignPluginID;
        // The parameters of a drop name the function dropped.
        if (params && params->HasParams() &&
            params->GetParams()->FindProperty(QStringLiteral("PluginID"), true))
            type = quint32(GetActionParam<int>(params, QStringLiteral("PluginID")));
        const TDSPFunction* function = FindFunction(type);
        // Only the host knows whether the function may join this chain.
        if (!function || !OnCheckAssign)
            return false;
        // Starts as true, so a host handler that leaves the flag alone permits the function; a
        // missing handler or an unknown type has already been refused above.
        bool enabled = true;
        OnCheckAssign(*function, enabled);
        return enabled;
    }
    case kActionUnassign: {
        IQuorEditObject* selected = GetSelectedObject();
        return selected && IsObjectEnabled(selected);
    }
    default:
        return TQuorEditControllerBlockValue::IsActionEnabled(action, params);
    }
}

// Reorder is supported and recorded for undo but gets no entry here; within this class only a drop
// in the own list starts it.
void TEditControllerDSPPluginsLayer::RegisterActions()
{
    RegisterAction(
        kActionAssign, QStringLiteral("ECA_LAYER_PLUGIN_ASSIGN"), QStringLiteral("ECA_LAYER_PLUGIN_ASSIGN"),
        [this](QObject* sender) { OnAssign(sender); }, QKeySequence(), QString());
    RegisterAction(
        kActionUnassign, QStringLiteral("ECA_LAYER_PLUGIN_UNASSIGN"),
        QStringLiteral("ECA_LAYER_PLUGIN_UNASSIGN"), [this](QObject* sender) { OnUnassign(sender); },
        QKeySequence(), QString());
}

QString TEditControllerDSPPluginsLayer::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case kActionAssign:
        return QStringLiteral("Add Ch Processing");
    case kActionUnassign:
        return QStringLiteral("Remove Ch Processing");
    case kActionReorder:
        return QStringLiteral("Change Ch Processing Order");
    default:
        return TQuorEditControllerBlockValue::GetActionName(action);
    }
}

bool TEditControllerDSPPluginsLayer::DoOnAction(TQuorEditControllerAction action,
                                                TQuorEditCtrlDragObject* params, bool& handled,
                                                bool& updateView)
{
    if (action != kActionAssign && action != kActionUnassign && action != kActionReorder)
        return TQuorEditControllerBlockValue::DoOnAction(action, params, handled, updateView);
    // Set before the checks, so a call without a layer or parameters counts as handled too and
    // reports failure through the result.
    handled = true;
    if (!FLayer || !params)
        return false;
    bool result = false;
    // The list objects point at values that move: the list is refilled from the layer after each.
    switch (action) {
    case kActionAssign: {
        const qint32 index = GetActionParam<int>(params, QStringLiteral("Index"));
        const quint32 type = quint32(GetActionParam<int>(params, QStringLiteral("PluginID")));
        // Any negative index means append: -1 becomes BO_END_POS, while 2 inserts at position 2.
        // The type is narrowed to one byte for the plug-in ID, so only values 0 to 255 arrive
        // unchanged.
        result = FLayer->InsertDSPPlugin(index < 0 ? BO_END_POS : quint32(index),
                                         Quordspinfo_ns::TDSPPluginID((unsigned char)(type)));
        UpdateObjectsList();
        break;
    }
    case kActionUnassign: {
        const qint32 index = GetActionParam<int>(params, QStringLiteral("Index"));
        // The index is read first; then the selection, the lists and the parameters let go of
        // their objects, because the delete below removes the value they may point at.
        ClearSelection(true);
        ClearObjectLists();
        params->ClearObjects();
        {
            TECGUILockScope lock(this);
            // The sign test has to come first: -1 cast to quint32 would be 4294967295.
            result = index >= 0 && FLayer->DeleteDSPPlugin(quint32(index));
        }
        UpdateObjectsList();
        break;
    }
    case kActionReorder: {
        const qint32 from = GetActionParam<int>(params, QStringLiteral("IndexFrom"));
        const qint32 to = GetActionParam<int>(params, QStringLiteral("IndexTo"));
        ClearSelection(true);
        ClearObjectLists();
        params->ClearObjects();
        // The parameters can be the drag object itself, passed on by OnDragDrop, so its targets
        // are dropped along with its objects.
        params->ClearTargets();
        // A position outside the chain changes nothing.
        result = from >= 0 && to >= 0 && FLayer->MoveDSPPlugin(quint32(from), quint32(to));
        UpdateObjectsList();
        break;
    }
    default:
        break;
    }
    return result;
}

QString TEditControllerDSPPluginsLayer::GetCellText(IQuorEditObject* object, int column)
{
    const TDSPFunction* function = column == 1 || column == 2 ? FunctionOf(object) : nullptr;
    switch (column) {
    case 0:
        return QString::number(IndexOfObject(object) + 1);
    case 1:
        if (!function)
            return QStringLiteral("(unknown)");
        // The flag is one bit of GroupID: 0x06 & 0x04 gives 0x04 and adds the mark, 0x03 & 0x04
        // gives 0 and leaves the plain name.
        return (function->GroupID & kMarkedFlag) != 0 ? function->Name + QStringLiteral("(*)")
                                                      : function->Name;
    case 2:
        return QString::number(function ? function->Resource.Get(Dspfunctions_ns::TDSPResource::Ticks) : 0);
    default:
        return QString();
    }
}

int TEditControllerDSPPluginsLayer::GetImageIndex(IQuorEditObject* object, int column)
{
    if (column != 0)
        return -1;
    const TDSPFunction* function = FunctionOf(object);
    return function ? function->Icon : -1;
}

// Removes the selected row; the clicked index and column are ignored, and without a selection
// nothing happens.
void TEditControllerDSPPluginsLayer::OnObjectClick(int32_t, int32_t)
{
    OnUnassign(nullptr);
}

void TEditControllerDSPPluginsLayer::OnAssign(QObject*)
{
    if (!FLayer)
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionAssign, nullptr, false, false);
    if (!params)
        return;
    SetActionParam<int>(params, QStringLiteral("Index"), GetSelectedIndex());
    SetActionParam<int>(params, QStringLiteral("PluginID"), int(FAssignPluginID));
    ExecuteAction(kActionAssign, params);
    params->Reset();
}

void TEditControllerDSPPluginsLayer::OnUnassign(QObject*)
{
    const int32_t selected = GetSelectedIndex();
    if (!FLayer || selected < 0)
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionUnassign, nullptr, false, false);
    if (!params)
        return;
    SetActionParam<int>(params, QStringLiteral("Index"), selected);
    ExecuteAction(kActionUnassign, params);
    params->Reset();
}

bool TEditControllerDSPPluginsLayer::OnDragOver(TQuorEditCtrlDragObject* params)
{
    // Rows of this list are accepted for reordering, other drags only when their first object is a
    // DSP function. The host's check is not asked at this point.
    if (params)
        params->SetAccepted(params->GetSourceController() == this || CarriedFunction(params) != nullptr);
    return true;
}

void TEditControllerDSPPluginsLayer::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    TECGUILockScope lock(this);
    const int32_t size = int32_t(ChainSize());
    const int32_t hit = params->GetHitIndex();
    if (FLayer && params->GetSourceController() == this) {
        const int32_t selected = GetSelectedIndex();
        // The target must be an existing row: in a chain of 4, hit 2 gives 2, while hit 4 or -1
        // gives 3.
        if (selected < 0)
            return;
        // Dropped below the last row: the plug-in goes to the end of the chain.
        const int32_t to = hit >= 0 && hit < size ? hit : size - 1;
        // The drag object doubles as the action's parameters here, so it needs the action ID; an
        // assign gets parameters of its own below.
        params->SetActionID(kActionReorder);
        SetActionParam<int>(params, QStringLiteral("IndexFrom"), selected);
        SetActionParam<int>(params, QStringLiteral("IndexTo"), to);
        ExecuteAction(kActionReorder, params);
        return;
    }
    const TDSPFunction* function = CarriedFunction(params);
    if (!FLayer || !function)
        return;
    const quint32 type = function->FunctionID;
    TQuorEditCtrlDragObject* action = CreateActionParams(kActionAssign, nullptr, false, false);
    if (!action)
        return;
    // An insert may also go right behind the last row, hence <= where the reorder uses <: in a
    // chain of 4, hit 4 stays 4, while 5 or a negative hit becomes -1 and appends.
    SetActionParam<int>(action, QStringLiteral("Index"), hit >= 0 && hit <= size ? hit : -1);
    SetActionParam<int>(action, QStringLiteral("PluginID"), int(type));
    ExecuteAction(kActionAssign, action);
    action->Reset();
}

void TEditControllerDSPPluginsLayer::OnElementActionDone(TQuorEditControllerAction,
                                                         TQuorEditCtrlDragObject* params)
{
    // The cast to the base class comes before the conversion to an integer, so the number is the
    // address of the TQuorEditControllerBase part and a receiver can turn it back into exactly
    // that type.
    SendToApp(TEditControllerKRBOBase::kMsgElementActionDone,
              quintptr(static_cast<TQuorEditControllerBase*>(this)), intptr_t(params));
}
