/*
 * Presents one device as a list with a single row, which can be renamed and whose logic property
 * can be opened in a logic frame. The init object supplies the frame, its number and the property
 * name; InitContext supplies the device. SelectDeviceLogic needs both, whereas SetObjectName works
 * on the object it is given, not on the cached device.
 */
#include "TEditControllerDevice.h"

#include "TQuorEditCtrlInitTypeSingleLogic.h"

#include "TQuorLogicFrame.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "LogicID.h"

#include "CharFilter.h"
#include "IBlockObject.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorMProperty.h"
#include "QuorPropertyManager.h"
#include "TECLabelEditGUIProvider.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerDevice::TEditControllerDevice(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // With an init object of another type the frame stays null and the property name empty;
    // SelectDeviceLogic then returns without doing anything.
    if (auto* logicInit = dynamic_cast<TQuorEditCtrlInitTypeSingleLogic*>(init)) {
        FLogicFrame = logicInit->LogicFrame;
        FFrameNumber = logicInit->Number;
        FPropertyName = logicInit->Text;
    }
    FSupportedActions.set(kActionSelectLogic);
    // The device name is its name on the network.
    if (TECLabelEditGUIProvider* provider = GetLabelEditProvider())
        provider->SetCharFilter(CharsHostName);
}

TEditControllerDevice::~TEditControllerDevice() = default;

bool TEditControllerDevice::InitContext(TQuorEditControllerBase*)
{
    auto* device = dynamic_cast<IKRObject*>(FContext);
    if (device == FDevice)
        return false;
    FDevice = device;
    return true;
}

// Only the top level gets a row; answering deeper levels too would list the device below itself.
// Without a device nothing is added.
void TEditControllerDevice::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level)
{
    if (!list || level != 0 || !FDevice)
        return;
    list->Add(TListObject(FDevice->AsEditObject(), qint32(FDevice->AsBO()->GetID()), QString()));
}

bool TEditControllerDevice::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Offered without a frame or device as well, since SelectDeviceLogic tests for both.
    if (action == kActionSelectLogic)
        return true;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

void TEditControllerDevice::RegisterActions()
{
    RegisterAction(
        kActionSelectLogic, FPropertyName, QStringLiteral("Select..."),
        [this](QObject* sender) { SelectDeviceLogic(sender); }, QKeySequence(), QString());
}

bool TEditControllerDevice::SetObjectName(IQuorEditObject* object, const QString& name,
                                          TQuorEditCtrlDragObject*)
{
    auto* device = dynamic_cast<IBaseDevice*>(object);
    if (!device || !CharsHostName->IsValidText(name, cfuTyping))
        return false;
    IKRObject* kro = device->AsKRO();
    TQuorPropertyManager* properties = kro->AsPropertyManager();
    if (!properties)
        return false;
    // The property write records nothing for undo: the device is saved first, so that the
    // rename is the action's undo step, and dropped again when the device kept its name (one
    // another device has), so that no empty step is left.
    IUndoManager* undo = GetUndoManager();
    // The count tells whether the save really added a step: 3 before and 4 after means the failed
    // rename's step is discarded, 3 and 3 means nothing was saved and an older step must stay.
    const int before = undo ? undo->GetObjectCount(false) : 0;
    if (undo && kro->AsEditObject()->GetName() != name)
        undo->SaveObject(kro->AsBO(), QStringLiteral("Set"), QStringLiteral("Name"), name);
    const bool renamed = properties->SetPropText(QStringLiteral("Name"), name) == TQuorMProperty::pwChanged;
    if (!renamed && undo && undo->GetObjectCount(false) > before)
        undo->DiscardLastSaved();
    return renamed;
}

void TEditControllerDevice::SelectDeviceLogic(QObject*)
{
    // Without a frame there is nothing to aim.
    if (!FLogicFrame || !FDevice)
        return;
    // May be null, when the property is missing or no logic reference; the frame is still aimed at
    // the device and shown.
    TLogicID* logic = GetPropertyLogicID(FDevice->AsPropertyManager(), FPropertyName);
    // A numbered frame is aimed anew whatever it showed before.
    FLogicFrame->AssignTarget(FDevice->AsBO()->GetID(), nullptr, FFrameNumber != 0, logic);
    FLogicFrame->ShowHostForm();
}

TLogicID* TEditControllerDevice::GetPropertyLogicID(TQuorPropertyManager* properties, const QString& name)
{
    if (!properties || name.isEmpty())
        return nullptr;
    return dynamic_cast<TLogicID*>(properties->GetPropObject(name));
}
