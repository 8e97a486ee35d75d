/*
 * Carries the settings made on a device's wizard pages into that device's wizard data and, for
 * status elements, straight into the TFT controls of its main views. InitContext fixes the device,
 * and WizardData fetches its data anew for each call. DoOnAction hands the codes from
 * kActionStatusLabel to kActionSourceList to four setters, which read their values by name from
 * the drag object and save an undo state before they write. DoHandleECMsg serves a separate
 * request, finding the hardware unit that belongs to an element code.
 */
#include "TEditControllerWizard.h"

#include "AudioID.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ISumBus.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "WizardData.h"

#include "IHWInfoDB.h"

#include "BVarString2.h"
#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "UID.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// A cast across interfaces: a unit that is null or no block object gives null, so
// FindWizardElement can pass on members that are not set.
IBlockObject* UnitObject(IIOUnit* unit)
{
    return dynamic_cast<IBlockObject*>(unit);
}

} // namespace

TEditControllerWizard::TEditControllerWizard(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // These are marked as supported but, unlike the wizard's own actions below, not entered in
    // FUndoActions here.
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52})
        FSupportedActions.set(action);
    // Every change a page makes is an undo step of its own.
    for (TQuorEditControllerAction action = kActionStatusLabel; action <= kActionSourceList; ++action) {
        // The loop and the range test in DoOnAction use the same two ends. A new wizard action has
        // to get a code between them, or it is neither supported here nor sent to the setters.
        FSupportedActions.set(action);
        FUndoActions.set(action);
    }
}

TEditControllerWizard::~TEditControllerWizard() = default;

bool TEditControllerWizard::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    // With nothing navigated, the caller's context keeps the value it came with.
    if (IBlockObject* navigated = GetNavigatedObject(false, false))
        context = navigated;
    // Never reported as resolved: the framework's resolved event is not for this controller.
    return false;
}

// A context that is no device sets FDevice to null, after which the wizard's actions, the list and
// the element lookup all come back empty or false.
bool TEditControllerWizard::InitContext(TQuorEditControllerBase*)
{
    auto* device = dynamic_cast<IBaseDevice*>(FContext);
    const bool changed = device != FDevice;
    FDevice = device;
    return changed;
}

// A result other than null also proves FDevice is set. The setters rely on this: they test the
// data and then use FDevice without a test of its own.
TWizardData* TEditControllerWizard::WizardData() const
{
    return FDevice ? dynamic_cast<TWizardData*>(FDevice->GetWizardData()) : nullptr;
}

void TEditControllerWizard::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level)
{
    TWizardData* data = WizardData();
    if (!list || level != 0 || !data)
        return;
    // The wizard data itself is the one row, with its ID as the entry's value.
    list->Add(TListObject(static_cast<IQuorEditObject*>(data->AsEditObject()), qint32(data->AsBO()->GetID()),
                          QString()));
}

// Has to be called before the change, as it records the object's present state. Without an undo
// manager or an object it does nothing, and the caller's change still goes ahead.
void TEditControllerWizard::SaveForUndo(IBlockObject* object, TQuorEditControllerAction action)
{
    if (IUndoManager* undo = GetUndoManager(); undo && object)
        undo->SaveObject(object, GetActionName(action), QString(), QString());
}

// Applies one change to the matching status control in each main view. An entry's value is a view
// ID; for view 3 the hardware database is asked for the terms of "Wizard_MainView3_Status", and
// the term at ElemIndex holds the ID of the control in that view.
bool TEditControllerWizard::SetMainViewStatus(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    TWizardData* data = WizardData();
    Hwinfo_ns::IHWInfoDB* db = data ? data->GetWizardHWInfoDB() : nullptr;
    if (!data || !db || !params)
        return false;
    const int index = GetActionParam<int>(params, QStringLiteral("ElemIndex"));
    // Takes the outcome of the last view written. Views passed over by a continue leave it as it
    // was, and it stays false if none is reached.
    bool result = false;
    for (const TListObject& entry : data->GetMainViews()) {
        const quint32 viewID = quint32(entry.GetValue());
        ITFTView* view = nullptr;
        // Searched by ID, because the view's position in the device is not known from the entry.
        // The loop ends at the first match that really is a TFT view.
        for (quint32 i = 0; i < FDevice->GetTFTViewCount() && !view; ++i) {
            IBlockObject* object = FDevice->GetTFTView(i);
            if (object && object->GetID() == viewID)
                view = dynamic_cast<ITFTView*>(object);
        }
        if (!view)
            continue;
        TObjectsList terms;
        db->ListKeyTerms(QStringLiteral("Wizard_MainView%1_Status").arg(viewID), &terms, nullptr);
        // Views may offer different numbers of terms: index 2 is skipped in a view with two terms
        // and still applied in one with three.
        if (index < 0 || index >= terms.Size())
            continue;
        TKRObjectVec* controls = view->GetControls();
        auto* control = controls ? dynamic_cast<ITFTControl*>(controls->GetByID(quint32(terms[index].GetValue())))
                                 : nullptr;
        // The ID alone is not enough: a control of another type under that number is left
        // unchanged.
        if (!control || control->GetElemType() != kStatusControlType)
            continue;
        IKRObject* element = control->AsKRO();
        // Comes after all the checks on the view, so a view that is passed over adds no undo
        // state. The control is saved, not the whole device.
        SaveForUndo(element->AsBO(), action);
        IQuorPropertyManager* properties = element->AsPropertyManager();
        switch (action) {
        case kActionStatusLabel:
            result = element->GetLabelValue()->SetText(GetActionParam<QString>(params, QStringLiteral("Value")));
            break;
        case kActionStatusColor:
            // The setter answers with a number, and anything from 0 up counts as success.
            result = properties->SetPropUInt8(QStringLiteral("BACKCOLOR.__color_idx"),
                                              quint8(GetActionParam<int>(params, QStringLiteral("Value")))) >= 0;
            break;
        default: {
            auto* logic = dynamic_cast<TLogicID*>(GetActionParam<IQuorClass*>(params, QStringLiteral("Value")));
            // The value is written into the logic ID object the control already has; the object
            // from the parameters is just read. If either is missing or of another class, the
            // result is false.
            auto* target = dynamic_cast<TLogicID*>(properties->GetPropObject(QStringLiteral("logic1"), true));
            result = logic && target && target->SetValue(logic->GetValue());
            break;
        }
        }
    }
    return result;
}

// ElementID is the key under which the wizard data finds the setting. Undo is taken on the device
// object, since the data that changes belongs to the device.
bool TEditControllerWizard::SetWizardElement(TQuorEditCtrlDragObject* params)
{
    TWizardData* data = WizardData();
    if (!data || !params)
        return false;
    const TQuorEditControllerAction action = params->ActionInfo().ActionID;
    const QString element = GetActionParam<QString>(params, QStringLiteral("ElementID"));
    SaveForUndo(FDevice->AsKRO()->AsBO(), action);
    switch (action) {
    case kActionFlag: return data->BindKey(element, GetActionParam<bool>(params, QStringLiteral("Value")));
    case kActionAudio: {
        auto* id = dynamic_cast<TAudioID*>(GetActionParam<IQuorClass*>(params, QStringLiteral("Value")));
        // A missing parameter or an object of another class ends as a null id and returns false
        // before the data is touched.
        return id && data->SetAudioIDByKey(element, *id);
    }
    case kActionLogic: {
        auto* id = dynamic_cast<TLogicID*>(GetActionParam<IQuorClass*>(params, QStringLiteral("Value")));
        return id && data->SetLogicIDByKey(element, *id);
    }
    default: return false;
    }
}

bool TEditControllerWizard::SetBusParameter(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    TWizardData* data = WizardData();
    if (!data || !params)
        return false;
    TUID uid;
    IBlockObject* object = nullptr;
    IKRProject* project = FDevice->AsKRO()->GetProject();
    // The bus is searched from the project down, not just in this device. A string that is no UID,
    // or a device without a project, leaves the object null.
    if (uid.FromUIDString(GetActionParamStr(params, QStringLiteral("StrBusUID"))) && project)
        object = project->AsKRO()->AsBO()->GetByUID(&uid);
    // Anything but a bus goes on as none: the wizard data decides.
    auto* bus = dynamic_cast<ISumBus*>(object);
    // Two ways lead from a bus to its object: the bus is asked first, and a cast is tried if it
    // has no answer. Without a bus both give null.
    IKRObject* busObject = bus ? bus->AsSumBusKRO() : nullptr;
    if (!busObject)
        busObject = dynamic_cast<IKRObject*>(bus);
    const QString name = GetActionParam<QString>(params, QStringLiteral("PName"));
    SaveForUndo(FDevice->AsKRO()->AsBO(), action);
    switch (action) {
    case kActionBusSetting:
        return data->LinkSelectorSourcePair(bus, GetActionParam<int>(params, QStringLiteral("Value")));
    case kActionBusLogic: {
        // A missing LogicID is written as 0 and not refused, unlike in SetWizardElement.
        auto* id = dynamic_cast<TLogicID*>(GetActionParam<IQuorClass*>(params, QStringLiteral("LogicID")));
        // The wizard data writes the reference's 32-bit value, whichever kind it is.
        return data->SetPropertyToID(busObject, name, TAudioID(id ? id->GetValue() : 0u, 0u));
    }
    case kActionBusNumber:
        return data->SetPropertyInt(busObject, name, GetActionParam<int>(params, QStringLiteral("Value")));
    default: {
        IQuorClass* value = GetActionParam<IQuorClass*>(params, QStringLiteral("Value"));
        // Blocks and null go through the wizard data, so a missing Value arrives there as a null
        // object. What remains is a value that is no block, and that needs a bus object to be set
        // on.
        if (auto* block = dynamic_cast<IBlockObject*>(value); block || !value)
            return data->SetPropertyObject(busObject, name, block);
        // A choice of an item reference is a value object, not a block: the bus takes it as it is.
        if (!busObject)
            return false;
        busObject->AsPropertyManager()->SetPropObject(name, value);
        return true;
    }
    }
}

// Adds a source to the selector list numbered IdxSrcList or takes it out, as Add says. A missing
// AudioID is passed on as 0.
bool TEditControllerWizard::SetSourceList(TQuorEditCtrlDragObject* params)
{
    TWizardData* data = WizardData();
    if (!data || !params)
        return false;
    auto* id = dynamic_cast<TAudioID*>(GetActionParam<IQuorClass*>(params, QStringLiteral("AudioID")));
    SaveForUndo(FDevice->AsKRO()->AsBO(), kActionSourceList);
    return data->SetSelectorListSource(id ? id->GetValue() : 0u,
                                       quint32(GetActionParam<int>(params, QStringLiteral("IdxSrcList"))),
                                       GetActionParam<bool>(params, QStringLiteral("Add")));
}

bool TEditControllerWizard::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                       bool& handled, bool& updateView)
{
    if (action < kActionStatusLabel || action > kActionSourceList)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // Set before the device is tested, so a wizard action without a device is reported as handled
    // and failed and does not fall through to the base.
    handled = true;
    updateView = false;
    if (!FDevice)
        return false;
    switch (action) {
    case kActionStatusLabel:
    case kActionStatusColor:
    case kActionStatusLogic: return SetMainViewStatus(action, params);
    case kActionFlag:
    case kActionAudio:
    case kActionLogic: return SetWizardElement(params);
    case kActionSourceList: return SetSourceList(params);
    // The range test above leaves just the bus actions for this branch; SetBusParameter tells them
    // apart by the same code.
    default: return SetBusParameter(action, params);
    }
}

// Maps a page's element code to a unit of the wizard data. Codes 3 to 5 stand for the boxes 1 to
// 3, so code 4 asks for box 2, while code 15 takes the current wizard mode as the box number.
// Codes not listed give null.
IBlockObject* TEditControllerWizard::FindWizardElement(quintptr code)
{
    TWizardData* data = WizardData();
    if (!data)
        return nullptr;
    switch (code) {
    case 1: return UnitObject(data->m_madiModule);
    case 2: return UnitObject(data->m_gigabitModule);
    case 3:
    case 4:
    case 5: return UnitObject(data->GetMultiIOBox(quint32(code - 2)));
    case 14: return UnitObject(data->m_danteModule);
    case 15: return UnitObject(data->GetMultiIOBox(data->GetWizardMode()));
    case 17: return UnitObject(data->m_tftUnit);
    case 18: return UnitObject(data->m_usbModule);
    case 20: return UnitObject(data->m_aes67Module);
    default: return nullptr;
    }
}

intptr_t TEditControllerWizard::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg != kMsgWizardElement)
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    IBlockObject* object = FDevice ? FindWizardElement(wParam) : nullptr;
    // The callback, if set, may put another object in place of the one found, or null. It is not
    // called when nothing was found.
    if (object && FOnResolveObject)
        object = FOnResolveObject(object);
    // The object's address travels as the message result, so the receiver has to cast it back to
    // IBlockObject; 0 means no element.
    return intptr_t(object);
}
