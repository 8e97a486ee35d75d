/*
 * Keeps a list of key numbers together with the carrier that holds the keys, and turns user
 * actions into calls on those keys. InitContext takes carrier and numbers from a remote
 * controller's selection or from the context, OnFillObjectsList turns the numbers into rows, and
 * DoAfterContextChanged then clears up behind the earlier selection. That order matters: the
 * clean-up compares the previous carrier and numbers with the rows already filled. Actions enter
 * through DoOnAction, which spreads them over helpers that work on the objects and targets in the
 * parameters. Deleting code drops its references to a key before the carrier may destroy it.
 */
#include "TEditControllerKeys.h"

#include "KeyCarrierRequest.h"

#include "BUnitItemIdent.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "GlobalData.h"
#include "KRObjectVec.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "ILogicID.h"
#include "ITFTControl.h"
#include "KeyFunctionsConfig.h"
#include "KeyFunctionsConfigTypes.h"
#include "VirtualKeysCarrier.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ObjectIDSchema.h"
#include "QuorClass.h"
#include "QuorEditObject.h"

#include "EditControllerTrace.h"
#include "IQuorApp.h"
#include "MsgTarget.h"
#include "TQuorExceptionStruct.h"

#include <QKeySequence>
#include <QStringList>

#include <stdexcept>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The numbers run from kActionSetKeyFunction to kActionMakeDefault. The constructor marks this set
// as undoable and IsActionEnabled ties it to a carrier, so a new key action has to be added here
// as well as to the constants.
const TQuorECActionSet& KeyActions()
{
    static const TQuorECActionSet actions{100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    return actions;
}

const TQuorECActionSet& UnitActions()
{
    // Built once on the first call, because the union with KeyActions needs a set that can still
    // be modified before it becomes const.
    static const TQuorECActionSet actions = [] {
        TQuorECActionSet set{7, 52, 54};
        set |= KeyActions();
        return set;
    }();
    return actions;
}

// The object of a list entry as T, whichever of the common forms the entry stores it in.
template <class T>
T* EntryAs(const TListObject& entry)
{
    // An edit object settles the answer: when it is not a T the result is null and the other
    // storage forms are not tried. The casts are dynamic because T may be an interface beside the
    // stored one, such as IItemIDProvider.
    if (IQuorEditObject* object = entry.GetEditObject())
        return dynamic_cast<T*>(object);
    if (entry.IsType(typeid(IBlockObject)))
        return dynamic_cast<T*>(entry.GetObject<IBlockObject>());
    if (entry.IsType(typeid(IQuorClass)))
        return dynamic_cast<T*>(entry.GetObject<IQuorClass>());
    return nullptr;
}

// Null at either step gives null, so callers can pass on the result of a key lookup without
// checking it first.
IQuorEditObject* EditObjectOf(IKey* key)
{
    IKRObject* object = key ? key->AsKRO() : nullptr;
    return object ? object->AsEditObject() : nullptr;
}

// Returns 0 when there is no key or it has no project object, so 0 cannot be told apart from a key
// whose ID really is 0.
quint32 KeyIDOf(IKey* key)
{
    IKRObject* object = key ? key->AsKRO() : nullptr;
    return object ? object->AsBO()->GetID() : 0;
}

} // namespace

TEditControllerKeys::TEditControllerKeys(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // The unit actions are supported but only the key actions become undo actions here; 7, 52 and
    // 54 are left as the base class has them.
    SupportedActions() |= UnitActions();
    FUndoActions |= KeyActions();
    FOptions.set(13);
}

TEditControllerKeys::~TEditControllerKeys() = default;

uint32_t TEditControllerKeys::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

bool TEditControllerKeys::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    context = nullptr;
    return false;
}

void TEditControllerKeys::InitOptions()
{
    // The base goes first, so that its own settings cannot overwrite the two option changes that
    // follow.
    TEditControllerKRBOBase::InitOptions();
    FOptions.set(13);
    // The listed keys are selected by DoAfterContextChanged, not re-selected after an action.
    FOptions.reset(3);
}

// ---- context -----------------------------------------------------------------------------------

void TEditControllerKeys::ECKeys_FilterKeys(TQuorEditControllerBase* remote, TObjectsList& list)
{
    if (!remote)
        return;
    // Numbers are appended in selection order and duplicates stay in. A selection of a button with
    // ID 5, a control that is not a button and a key with value 8 gives the list 5, 8.
    for (const TListObject& entry : *remote->GetSelectedList()) {
        IBlockObject* object = remote->GetBlockObject(&entry);
        if (auto* control = dynamic_cast<ITFTControl*>(object)) {
            if (control->GetElemType() == TET_BUTTON && control->AsKRO())
                list.Add(TListObject(qint32(control->AsKRO()->AsBO()->GetID()), QString()));
            // Leaves the entry for buttons and other controls alike, so a control that is not a
            // button is dropped here and not tried as a key below.
            continue;
        }
        // The number comes from the entry's value, not from the key. In rows made by
        // OnFillObjectsList that value is the number that was asked for.
        if (dynamic_cast<IKey*>(object)) {
            list.Add(TListObject(entry.GetValue(), QString()));
            continue;
        }
        // Identifiers and virtual key carriers are no block objects of the project: they stand
        // for a key by their numbers.
        IQuorEditObject* edit = entry.GetEditObject();
        if (!edit)
            continue;
        if (auto* ident = dynamic_cast<TBUnitItemIdent*>(edit)) {
            if (ident->GetType() == TBUnitItemIdent::itKeyInterface)
                list.Add(TListObject(qint32(ident->GetInterface()), QString()));
        } else if (auto* carrier = dynamic_cast<IVirtualKeysCarrier*>(edit)) {
            IKRObject* kro = carrier->AsKeyCarrier() ? carrier->AsKeyCarrier()->AsKRO() : nullptr;
            if (kro)
                list.Add(TListObject(qint32(kro->AsBO()->GetID()), QString()));
        }
    }
}

bool TEditControllerKeys::InitContext(TQuorEditControllerBase* remote)
{
    EditControllerTrace::NamedProfile prof(u"TEditControllerKeys::InitContext", GetName());
    // Both are saved before anything is overwritten: DoAfterContextChanged needs the old carrier
    // and the old numbers to find keys that are no longer wanted.
    FPrevKeyCarrier = FKeyCarrier;
    FPrevKeyList = FKeyList;
    FKeyList.Clear();
    bool result = false;
    if (remote) {
        FKeyCarrier = GetKeyCarrierContextFromEC(remote, this);
        prof.Step(u"Updt(FKeyCarrier, ::GetKeyCarrierContextFromEC(RmtEC, this))");
        // With a remote controller the context counts as changed even for the same carrier, since
        // the selected numbers may differ.
        result = true;
        auto* remoteKeys = dynamic_cast<TEditControllerKeys*>(remote);
        // When this controller is its own master and the remote is a keys controller too, the
        // remote's whole number list is taken over, whatever is selected there.
        if (remoteKeys && AsController(FMaster) == this) {
            FKeyList = remoteKeys->FKeyList;
        } else {
            ECKeys_FilterKeys(remote, FKeyList);
            prof.Step(u"ECKeys_FilterKeys(RmtEC, FKeyList)");
        }
    } else {
        // Without a remote controller the context itself is the carrier, and all keys it returns
        // are listed. Here only another carrier counts as a change, not a different set of keys on
        // the same one.
        IKeyCarrier* carrier = dynamic_cast<IKeyCarrier*>(FContext);
        result = carrier != FKeyCarrier;
        FKeyCarrier = carrier;
        if (carrier)
            for (qint32 i = 0; i < carrier->GetKeyCount(); ++i)
                if (IKey* key = carrier->GetKeyAt(i))
                    FKeyList.Add(TListObject(qint32(KeyIDOf(key)), QString()));
    }
    // Only a controller without a master announces itself, and only in the edit and off modes.
    // Editing with a carrier sends the start event; edit mode without a carrier sends stop, as
    // does the off mode.
    if (!FMaster && (ControllerMode == cmEdit || ControllerMode == cmOff)) {
        SendKeyEditEvent(ControllerMode == cmEdit && FKeyCarrier ? eke_KeyEdit_Start : eke_KeyEdit_Stop);
        prof.Step(u"SendMessage(GetKR5App()->Handle, QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, ...)");
    }
    return result;
}

bool TEditControllerKeys::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    if (!remote)
        return false;
    // Answers whether the remote selection differs from what is listed, testing the cheapest
    // difference first: carrier, then count, then each number. The context is filled in before the
    // comparison, so it is set even when the answer is false.
    IKeyCarrier* carrier = GetKeyCarrierContextFromEC(remote, this);
    context = carrier && carrier->AsKRO() ? carrier->AsKRO()->AsBO() : nullptr;
    if (carrier != dynamic_cast<IKeyCarrier*>(FContext))
        return true;
    TObjectsList keys(nullptr, QStringLiteral("TmpRmtKeys"));
    ECKeys_FilterKeys(remote, keys);
    if (keys.Size() != FKeyList.Size())
        return true;
    // Position counts: with 3, 4 listed, a remote selection of 4, 3 is a change, because the rows
    // follow the order of the numbers.
    for (int i = 0; i < keys.Size(); ++i)
        if (keys[i].GetValue() != FKeyList[i].GetValue())
            return true;
    return false;
}

void TEditControllerKeys::DoAfterContextChanged(TQuorEditControllerBase*)
{
    // A previous carrier exists only after InitContext replaced one. Outside edit mode the old
    // numbers are just dropped and no key is removed.
    if (FPrevKeyCarrier) {
        if (ControllerMode != cmEdit) {
            FPrevKeyList.Clear();
        } else {
            // A key made only to be listed goes again when the new selection leaves it out and
            // it holds nothing worth keeping.
            while (FPrevKeyList.Size() > 0) {
                const qint32 number = FPrevKeyList[0].GetValue();
                // Erased before any of the continues below, so each pass shortens the list and the
                // loop ends.
                FPrevKeyList.Erase(FPrevKeyList.begin());
                IKey* key = FPrevKeyCarrier->GetKey(quint32(number));
                if (!key)
                    continue;
                // Two carriers can hand out the same key object under one number. Such a key
                // counts as still on the current carrier, so it is not removed while its row is
                // shown.
                const bool sameCarrier =
                    FPrevKeyCarrier == FKeyCarrier || (FKeyCarrier && FKeyCarrier->GetKey(quint32(number)) == key);
                // The rows are already those of the new selection. If 3 and 4 were listed and now
                // only 4 is, key 4 stays and key 3 goes on to the removal.
                if (sameCarrier && GetRootObjectList()->IndexOfValue(qint32(KeyIDOf(key))) >= 0)
                    continue;
                if (!FPrevKeyCarrier->CanEditKey(key))
                    continue;
                // Removal runs as action 7 and so reaches DoRemoveKeys. No Makedefault parameter
                // is set, which selects the plain DeleteKey, where the carrier decides whether the
                // key really goes.
                TQuorEditCtrlDragObject params(nullptr, this);
                params.SetOwner(this);
                params.AddObject(EditObjectOf(key), nullptr);
                ExecuteAction(7, &params);
            }
        }
        // Cleared so that another call without a new InitContext does not repeat the clean-up on
        // an old carrier.
        FPrevKeyCarrier = nullptr;
    }
    if (FContext && GetRootObjectList()->Size() > 0)
        SelectAll();
}

void TEditControllerKeys::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level)
{
    // The list is flat: only level 0 gets rows, and deeper levels stay empty.
    if (!FKeyCarrier || level != 0)
        return;
    for (const TListObject& wanted : FKeyList) {
        // Filling the list can change the carrier, because a number without a key gets one here.
        // DoAfterContextChanged is the counterpart that asks for unused ones to be deleted.
        IKey* key = FKeyCarrier->GetOrAddKey(quint32(wanted.GetValue()), 0);
        IQuorEditObject* object = EditObjectOf(key);
        if (!object)
            continue;
        TListObject entry(object);
        // The value keeps the number that was asked for, while the data holds the ID the key
        // reports itself. Later lookups such as those in MakeKeysDefault go by the value.
        entry.SetValue(wanted.GetValue());
        entry.SetCaption(object->GetName());
        entry.SetData(KeyIDOf(key));
        list->Add(entry);
    }
}

// ---- texts ---------------------------------------------------------------------------------------

QString TEditControllerKeys::GetCellText(IQuorEditObject* object, int column)
{
    auto* key = dynamic_cast<IKey*>(object);
    if (!key)
        return QString();
    switch (column) {
    case 0: return object->GetName();
    case 1:
        return Keyfunctions_ns::TKeyFunctionsConfig::Instance().GetKeyFunctionLabel(key->GetFunctionID(), true,
                                                                                    key->GetKeyCarrier());
    case 2: {
        // The colours by their names in the project's default palette (the master of the
        // names), in priority order.
        IKRProject* project = key->AsKRO() ? key->AsKRO()->GetProject() : nullptr;
        // Each link of this chain may be missing. The result is then a null colour list, and the
        // loop below falls back to plain code numbers.
        IGlobalData* global = project ? project->GetGlobalData() : nullptr;
        IColorPalettes* palettes = global ? global->GetColorPalettes() : nullptr;
        TColorPalette* palette = palettes ? palettes->GetDefaultPalette() : nullptr;
        TKRObjectVec* codes = palette ? palette->GetColors() : nullptr;
        QStringList names;
        for (quint32 i = 0; i < key->GetColorCount(); ++i) {
            const quint8 code = key->GetColor(i);
            IKRObject* color = codes ? codes->GetKRObjectByID(code) : nullptr;
            const QString name = color ? color->AsEditObject()->GetName() : QString();
            // A code without a named colour appears as its number: codes 3 and 7, with only 3
            // named Red, give "Red, 7".
            names << (name.isEmpty() ? QString::number(code) : name);
        }
        return names.join(QStringLiteral(", "));
    }
    default: return QString();
    }
}

QString TEditControllerKeys::GetPropertyText(uint32_t flatIndex, const QString& name)
{
    // Only this one property is answered here, in any letter case and with the same label as
    // column 1; other names go to the base class.
    if (name.compare(QStringLiteral("FUNCTIONID"), Qt::CaseInsensitive) != 0)
        return TEditControllerKRBOBase::GetPropertyText(flatIndex, name);
    TObjectsList* selected = GetSelectedList();
    // The index counts within the selection, not within all rows. With two keys selected, 0 and 1
    // are valid and 2 gives an empty text.
    if (!selected || flatIndex >= uint32_t(selected->Size()))
        return QString();
    auto* key = EntryAs<IKey>((*selected)[int(flatIndex)]);
    if (!key)
        return QString();
    return Keyfunctions_ns::TKeyFunctionsConfig::Instance().GetKeyFunctionLabel(key->GetFunctionID(), true,
                                                                                key->GetKeyCarrier());
}

// ---- actions -------------------------------------------------------------------------------------

void TEditControllerKeys::RegisterActions()
{
    // The other key actions run with parameter objects from the key editors.
    RegisterAction(kActionSetKeyFunction, QStringLiteral("ECA_KEY_SET_KEYFUNCTION"), QStringLiteral("Assign"), {},
                   QKeySequence(), QString());
}

// These texts are also used by SaveKeyForUndo to describe the undo step, so changing one changes
// what is recorded there.
QString TEditControllerKeys::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case kActionSetKeyFunction: return QStringLiteral("Set Key FunctionID");
    case kActionAddColor: return QStringLiteral("Add new color");
    case kActionDeleteColor: return QStringLiteral("Delete selected color");
    case kActionAddLabel: return QStringLiteral("Add new conditional label");
    case kActionDeleteLabel: return QStringLiteral("Delete selected conditional label");
    case kActionColorPriority: return QStringLiteral("Change color priority");
    case kActionLabelPriority: return QStringLiteral("Change label priority");
    case kActionColorLogic: return QStringLiteral("Change key color logic");
    case kActionMakeIndependent: return QStringLiteral("Make selected key independent");
    case kActionMakeDefault: return QStringLiteral("Make selected key as default");
    default: return TEditControllerKRBOBase::GetActionName(action);
    }
}

bool TEditControllerKeys::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Removal depends on the parameters alone and not on FKeyCarrier, because DoRemoveKeys asks
    // each key for its own carrier. This matters when DoAfterContextChanged removes keys of a
    // previous carrier.
    if (action == 7)
        return params && params->Objects().Size() > 0 && params->Objects()[0].GetEditObject();
    if (action == 54 || KeyActions().test(action))
        return FKeyCarrier != nullptr;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerKeys::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                     bool& handled, bool& updateView)
{
    bool result = false;
    switch (action) {
    case 7:
        result = DoRemoveKeys(params);
        break;
    // The cases that change keys in place ask for a view update on success. Actions 108 and 109
    // leave updateView alone, since their helpers call UpdateContext themselves.
    case kActionSetKeyFunction:
        result = AssignKeyFunction(params, false);
        updateView = result;
        break;
    case kActionAddColor:
    case kActionDeleteColor:
    case kActionAddLabel:
    case kActionDeleteLabel:
    case kActionLabelPriority:
    case kActionColorLogic:
        result = DoKeyOperation(action, params);
        updateView = result;
        break;
    case kActionColorPriority: {
        TQuorExceptionStruct guard("CtrlKeys", "TEditControllerKeys::DoOnAction", 391,
                                   "ret = DoSetKeyColorPrio(dynamic_cast<TQuorEditCtrlDragObject *>(Params))");
        try {
            result = DoSetKeyColorPrio(params);
        } catch (...) {
            // Reported here with the call site, then passed on as the report's text.
            QuorExceptionFilter(std::current_exception(), guard);
            // The exception leaves as a runtime_error whatever its type was, and handled and
            // updateView keep the values they came in with.
            throw std::runtime_error(guard.Report.toStdString());
        }
        updateView = result;
        break;
    }
    case kActionMakeIndependent:
        result = MakeKeysIndependent(params);
        break;
    case kActionMakeDefault:
        result = MakeKeysDefault(params);
        break;
    // Returns at once, so that the base class alone decides about handled.
    default: return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
    // Set even when the result is false: an action that changed nothing still counts as dealt
    // with.
    handled = true;
    return result;
}

bool TEditControllerKeys::DoKeyOperation(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    const quint8 index = quint8(GetActionParam<int>(params, QStringLiteral("Index")));
    // The double cast keeps the low eight bits and reads them as signed: -1 becomes 255 and then
    // -1 again, and a caller passing 255 also gets -1.
    const qint8 offset = qint8(quint8(GetActionParam<int>(params, QStringLiteral("NewPrioOffset"))));
    quint32 logic = 0;
    if (action == kActionColorLogic) {
        auto* reference = dynamic_cast<ILogicID*>(GetActionParam<IQuorClass*>(params, QStringLiteral("NewLogicIDRef")));
        // Checked before the loop, so a missing logic reference leaves every key untouched and
        // saves nothing for undo.
        if (!reference)
            return false;
        logic = reference->GetValue();
    }
    bool any = false;
    for (const TListObject& entry : params->Objects()) {
        IKey* key = EntryAs<IKey>(entry);
        if (!key)
            continue;
        // Has to come before the change, since the undo step needs the key's earlier state. It
        // also runs for a key whose change is then refused.
        SaveKeyForUndo(key, action);
        bool changed = false;
        switch (action) {
        case kActionAddColor: changed = key->AddColor(); break;
        case kActionDeleteColor: changed = key->DeleteColor(index); break;
        case kActionAddLabel: changed = key->AddLabel(); break;
        case kActionDeleteLabel: changed = key->DeleteLabel(index); break;
        case kActionColorPriority: changed = key->MoveColor(index, offset); break;
        case kActionLabelPriority: changed = key->MoveLabel(index, offset); break;
        case kActionColorLogic: changed = key->SetKeyLogic(index, logic); break;
        default: break;
        }
        // One changed key is enough for success: if one of three keys accepts the operation, the
        // result is true and the view is updated.
        any = changed || any;
    }
    return any;
}

void TEditControllerKeys::SaveKeyForUndo(IKey* key, TQuorEditControllerAction action)
{
    // The keys record none of their own changes: the action's undo step holds them.
    IKRObject* object = key ? key->AsKRO() : nullptr;
    // Without an undo manager the change still goes ahead, just unrecorded. For action 100 the
    // texts passed are the action name with a trailing space and "KeyFunctions" in quotes.
    if (FUndoManager && object)
        FUndoManager->SaveObject(object->AsBO(), GetActionName(action) + QLatin1Char(' '),
                                 QLatin1Char('"') + GetElementName() + QLatin1Char('"'), QString());
}

bool TEditControllerKeys::DoSetKeyColorPrio(TQuorEditCtrlDragObject* params)
{
    return DoKeyOperation(kActionColorPriority, params);
}

bool TEditControllerKeys::AssignKeyFunction(TQuorEditCtrlDragObject* params, bool test)
{
    // Exactly one object is accepted, as it supplies the single function given to every target.
    if (!params || params->Objects().Size() != 1 || params->Targets().Size() == 0)
        return false;
    auto* provider = EntryAs<IItemIDProvider>(params->Objects()[0]);
    const TObjectIDSchema* schema = provider ? provider->GetSchema() : nullptr;
    // The schema tells which kind of number the provider's ID is. Without this test the ID of some
    // other item could be taken for a key function.
    if (!schema || schema->SchemaKey != uint32_t(Keyfunctions_ns::kfcKeyFunction))
        return false;
    const quint16 function = quint16(provider->GetID());
    bool any = false;
    for (TListObject& item : params->Targets()) {
        IQuorEditObject* object = item.GetEditObject();
        if (!object)
            continue;
        IKey* key = dynamic_cast<IKey*>(object);
        if (!key) {
            auto* ident = dynamic_cast<TBUnitItemIdent*>(object);
            if (!ident || ident->GetType() != TBUnitItemIdent::itKeyInterface)
                continue;
            IKeyCarrier* carrier = nullptr;
            // An identifier naming a device is looked up in the active project; device 0 means the
            // carrier in the current context.
            if (ident->GetDevice() != 0) {
                IKRProject* project = GetActiveProject();
                IBaseDevice* device = project ? project->GetDevice(ident->GetDevice()) : nullptr;
                carrier = device ? dynamic_cast<IKeyCarrier*>(device->GetUnit(ident->GetUnit())) : nullptr;
            } else {
                carrier = dynamic_cast<IKeyCarrier*>(FContext);
            }
            if (!carrier)
                continue;
            const quint16 number = quint16(ident->GetInterface());
            // A test must not create keys, so for an identifier the carrier is asked by number and
            // GetOrAddKey is not reached.
            if (test) {
                any = carrier->IsKeyFunctionAllowed(quint8(number), function) || any;
                continue;
            }
            key = carrier->GetOrAddKey(number, 0);
            if (!key)
                continue;
        }
        // From here the target refers to the key itself, including one just created from an
        // identifier.
        item.SetObject(EditObjectOf(key), false);
        if (!test)
            SaveKeyForUndo(key, kActionSetKeyFunction);
        const bool answer = test ? key->IsFunctionAllowed(function) : key->SetFunction(function);
        // The answer is computed on its own line, so an earlier success does not keep later
        // targets from being set.
        any = answer || any;
    }
    return any;
}

bool TEditControllerKeys::DoRemoveKeys(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() == 0 || !params->Objects()[0].GetEditObject())
        return false;
    // Set to 1 by MakeKeysDefault. It switches from deleting the key to deleting its independent
    // version.
    const bool makeDefault = GetActionParam<int>(params, QStringLiteral("Makedefault")) == 1;
    bool any = false;
    for (TListObject& entry : params->Objects()) {
        IKey* key = EntryAs<IKey>(entry);
        IKeyCarrier* carrier = key ? key->GetKeyCarrier() : nullptr;
        if (!carrier)
            continue;
        // The number is read and the entry lets go of the key before the carrier is called,
        // because the key may no longer exist afterwards.
        const quint32 number = KeyIDOf(key);
        entry.ReleaseObject();
        // Success means a key went: a carrier that keeps a key worth keeping refuses.
        if (makeDefault) {
            // The call stands left of the || on purpose: the other way round, the first success
            // would skip the remaining keys.
            any = carrier->DeleteIndependentKey(number) || any;
        } else {
            // The carrier clears the reference when the key went.
            carrier->DeleteKey(&key);
            any = !key || any;
        }
    }
    return any;
}

bool TEditControllerKeys::MakeKeysDefault(TQuorEditCtrlDragObject* params)
{
    // Selection and rows are emptied first because they refer to keys that the removal may
    // destroy.
    ClearSelection(true);
    ClearObjectLists();
    TQuorEditCtrlDragObject remove(nullptr, this);
    remove.SetOwner(this);
    SetActionParam<int>(&remove, QStringLiteral("Makedefault"), 1);
    if (params) {
        // A copy, since the next statement empties the list it comes from.
        const TObjectsList carried = params->Objects();
        // Taken out of the given parameters: their keys may be gone after the action.
        params->ClearObjects();
        if (dynamic_cast<IIOUnit*>(FKeyCarrier))
            for (const TListObject& entry : carried) {
                // Looked up again by number. Only keys this carrier owns itself are passed on; a
                // key it merely makes available from elsewhere is left out.
                IKey* key = FKeyCarrier->GetKey(quint32(entry.GetValue()));
                if (key && FKeyCarrier->OwnsKey(key))
                    remove.AddObject(EditObjectOf(key), &entry);
            }
    }
    // With no suitable key, or a carrier that is not an IO unit, the parameters hold no objects
    // and DoRemoveKeys would answer false.
    const bool result = ExecuteAction(7, &remove);
    // Drops the references to the removed keys before UpdateContext builds the list anew.
    remove.Reset();
    if (result)
        UpdateContext(ECSelect);
    return result;
}

bool TEditControllerKeys::MakeKeysIndependent(TQuorEditCtrlDragObject* params)
{
    // Same order as in MakeKeysDefault: let go of the keys, copy the entries, then change the
    // carrier. Here the carrier is called directly by number, without a nested action.
    ClearSelection(true);
    ClearObjectLists();
    bool any = false;
    if (params) {
        const TObjectsList carried = params->Objects();
        params->ClearObjects();
        if (dynamic_cast<IIOUnit*>(FKeyCarrier))
            for (const TListObject& entry : carried)
                any = FKeyCarrier->InsertIndependentKey(quint32(entry.GetValue())) || any;
    }
    if (any)
        UpdateContext(ECSelect);
    return any;
}

bool TEditControllerKeys::DoRemoveElement(TListObject* entry)
{
    IKey* key = entry ? EntryAs<IKey>(*entry) : nullptr;
    if (!key)
        return false;
    // The entry gives up its reference first, as DeleteKey may destroy the key. The result says
    // that the entry stood for a key, not that the carrier deleted it.
    entry->ReleaseObject();
    if (FKeyCarrier)
        FKeyCarrier->DeleteKey(&key);
    return true;
}

bool TEditControllerKeys::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    // The dry run decides acceptance, and the action number is set only for a drop that at least
    // one target would take.
    const bool accepted = AssignKeyFunction(params, true);
    if (accepted)
        params->SetActionID(kActionSetKeyFunction);
    params->SetAccepted(accepted);
    return accepted;
}

void TEditControllerKeys::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    // Goes through ExecuteAction instead of calling AssignKeyFunction, so the drop takes the same
    // path as the Assign command.
    if (params)
        ExecuteAction(kActionSetKeyFunction, params);
}

// ---- hibernation and messages --------------------------------------------------------------------

bool TEditControllerKeys::NeedsHibernate(TQuorEditControllerAction action, int32_t state,
                                         TQuorEditCtrlDragObject* params)
{
    return HibernatesForUnitChange(GetParamsController(params), action, state, ControllerMode);
}

bool TEditControllerKeys::HibernatesForUnitChange(TQuorEditControllerBase* source, TQuorEditControllerAction action,
                                                  int32_t state, int32_t mode)
{
    // Number 109 is also this class's own kActionMakeDefault. The check of the source's kind below
    // keeps the two meanings apart.
    if (!source || (action != kActionSetUnitMode && action != kActionSetUnitType))
        return false;
    const uint32_t kind = source->GetControllerTypeID();
    if (kind != kKindIOUnitBase && kind != kKindConsoleModules)
        return false;
    // For a mode change by an IO unit list, a keys list in edit mode gets true on entering and
    // sleeps, then true at done while asleep and wakes. One already asleep on entering gets false.
    if (state == eatActionEnter)
        return mode != cmSleep;
    if (state == eatActionDone)
        return mode == cmSleep;
    return false;
}

intptr_t TEditControllerKeys::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    // Answers with the start event whatever the mode, and returns what the application window
    // replied.
    if (msg == QUOR_WM_EC_KEY_EDIT_QUERY)
        return SendKeyEditEvent(eke_KeyEdit_Start);
    return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
}

intptr_t TEditControllerKeys::SendKeyEditEvent(uint32_t event)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    platform::MsgTarget* window = app ? app->GetHandle() : nullptr;
    if (!window)
        return 0;
    // Cast to the base class before the pointer becomes a number: the receiver can only turn it
    // back into the type it was made from, and a derived pointer may have another address.
    return window->send(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, event,
                        intptr_t(static_cast<TQuorEditControllerBase*>(this)));
}
