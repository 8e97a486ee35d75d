/*
 * Lists the level detects of a device and decides which actions on them are possible. Most of the
 * list work is left to FList and TKRListShape; this code adds the device's DSP limits. InitContext
 * must run first, because it sets FDevice and loads the function data that IsActionEnabled
 * compares with the current use count.
 */
#include "TEditControllerLevelDetect.h"

#include "TKRListShape.h"

#include "DSPFunctionsInfo.h"
#include "IBaseDevice.h"
#include "IFittingProcessor.h"
#include "ILogic.h"
#include "LevelDetect.h"

#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

// The function record is created here, so InitContext and IsActionEnabled can use it without a
// null check.
TEditControllerLevelDetect::TEditControllerLevelDetect(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init), FDSPFunction(std::make_unique<Dspfunctions_ns::TDSPFunction>())
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54, 100, 101})
        FSupportedActions.set(action);
}

TEditControllerLevelDetect::~TEditControllerLevelDetect() = default;

QString TEditControllerLevelDetect::GetContextCaption()
{
    return FList.Caption(QStringLiteral(", Level Detects"));
}

bool TEditControllerLevelDetect::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    bool answered = false;
    // The shared list logic is asked first, and its result counts only when it sets answered;
    // otherwise the rules below apply.
    const bool enabled = FList.ActionEnabled(this, action, true, answered);
    if (answered)
        return enabled;
    if (action == 101)
        return FList.GetContainer() && GetSelectedCount() != 0;
    if (action != 100)
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    if (GetSelectedCount() != 1 || !FDevice)
        return false;
    auto* detect = dynamic_cast<ILevelDetect*>(GetSelectedObject());
    if (!detect)
        return false;
    const uint32_t most = FDSPFunction->MaxPerDevice;
    const int used = CountFunctionUses(FDevice, kMeterFunctionID);
    // Both the object's ID and the free capacity are checked. With a maximum of 8, ID 8 and 7 uses
    // enable the action, while ID 9 or 8 uses disable it. A negative count disables it too.
    return detect->AsKRO()->AsBO()->GetID() <= most && used >= 0 && uint32_t(used) < most;
}

QString TEditControllerLevelDetect::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerLevelDetect::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TLevelDetect::ClassID);
}

void TEditControllerLevelDetect::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
}

void TEditControllerLevelDetect::OnAdd(QObject*)
{
    // Each level detect takes a level and a correlation source: a block of consecutive addresses.
    IKRObject* owner = FList.GetOwnerObject();
    // Without an owner the address count is 0.
    const uint32_t addresses =
        owner ? owner->GetConst(QStringLiteral("RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT"), nullptr, 0) : 0;
    FList.Add(this, addresses, kLimitMessage);
}

bool TEditControllerLevelDetect::InitContext(TQuorEditControllerBase*)
{
    bool changed = FList.Init(FContext, QStringLiteral("RESOURCE.MAX_LEVEL_DETECTS"));
    IKRObject* owner = FList.GetOwnerObject();
    IBaseDevice* device = owner ? owner->GetDevice() : nullptr;
    // Another device counts as a change even if the list itself reports none.
    changed = changed || device != FDevice;
    FDevice = device;
    uint32_t mask = 0;
    if (device && GetDSPMask(device, mask))
        Dspfunctions_ns::GetDSPFunctionsInfo().GetFunction(kMeterFunctionID, mask, *FDSPFunction);
    return changed;
}

// Returns false and leaves the mask untouched when there is no fitting processor, so the caller
// must test the result before using the mask.
bool TEditControllerLevelDetect::GetDSPMask(IBaseDevice* device, uint32_t& mask)
{
    IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr;
    if (!fitting)
        return false;
    mask = fitting->GetDSPPluginMask();
    return true;
}

// A missing device or fitting processor counts as no uses.
int TEditControllerLevelDetect::CountFunctionUses(IBaseDevice* device, uint32_t functionID)
{
    IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr;
    return fitting ? fitting->CountFunctionUses(functionID) : 0;
}
