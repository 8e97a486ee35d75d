/*
 * Shows one branch of the key-function configuration as rows and passes a chosen function on to
 * the controller that is editing keys. InitContext turns the context object into a key, a carrier
 * and a root index, and OnFillObjectsList copies the children of that root, or of an expanded row,
 * into nodes this class owns. A click gathers the remote controller's selected entries as targets,
 * replaces the carried nodes by project items and runs the remote's own action. Two window
 * messages, registered for the object's lifetime, put the tree to sleep, wake it and choose the
 * remote controller.
 */
#include "TCtrlKeyFunctionTree.h"

#include "TEditControllerKeys.h"

#include "IVisualizer.h"
#include "TQuorEditCtrlDragObject.h"

#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "KeyFunctionsConfig.h"
#include "KeyFunctionsConfigTypes.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "IQuorApp.h"
#include "QuorClass.h"

#include <QKeySequence>

#include <algorithm>
#include <set>

using namespace Bo_ns;
using namespace Krd_ns;
using Keyfunctions_ns::TKeyFunctionsConfig;
using Keyfunctions_ns::TKFStructInfo;

namespace {

TKeyFunctionsConfig& Config()
{
    return TKeyFunctionsConfig::Instance();
}

IBlockObject* BlockOf(IKRObject* object)
{
    return object ? object->AsBO() : nullptr;
}

void Dispatch(uint32_t msg, platform::MsgTarget* window, bool on)
{
    // Without an app object nothing is registered, and the tree can still be built and destroyed.
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(msg, window, on, false);
}

} // namespace

const QString& TCtrlKeyFunctionTree::InvalidInfoText()
{
    // The function-local static gives one string for the whole process, so callers may keep the
    // returned reference.
    static const QString text = QStringLiteral("Invalid KeyFunction InfoObject");
    return text;
}

const QString& TCtrlKeyFunctionTree::NoFunctionsText()
{
    static const QString text = QStringLiteral("No keyfunctions available here.");
    return text;
}

const QString& TCtrlKeyFunctionTree::SelectKeyText()
{
    static const QString text = QStringLiteral("Select key or module.");
    return text;
}

TCtrlKeyFunctionTree::TCtrlKeyFunctionTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init), FFilter(std::make_unique<TKFFilter>())
{
    // Added to the base's set, not put in its place, so the inherited actions stay supported.
    FSupportedActions |= TQuorECActionSet{kActionDragFunction, kActionSetKeyFunction, kActionReloadConfig};
    Dispatch(QUOR_WM_KR5APP_KEYFUNCTION_CFG, GetHandle(), true);
    Dispatch(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, GetHandle(), true);
}

TCtrlKeyFunctionTree::~TCtrlKeyFunctionTree()
{
    // Dispatching is switched off before the lists are cleared, so the app has been told to stop
    // sending before the rows go away.
    Dispatch(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, GetHandle(), false);
    Dispatch(QUOR_WM_KR5APP_KEYFUNCTION_CFG, GetHandle(), false);
    // The listed entries are this tree's own: the base's clearing would no longer reach this class.
    ClearObjectLists();
}

uint32_t TCtrlKeyFunctionTree::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

void TCtrlKeyFunctionTree::InitOptions()
{
    TEditControllerKRBOBase::InitOptions();
    FOptions.set(4);
}

// ---- kinds --------------------------------------------------------------------------------------

bool TCtrlKeyFunctionTree::SetKFKind(qint32 kind)
{
    // Compared before the store, since afterwards both would be equal. The root does not move
    // here; the new kind takes effect at the next InitContext.
    const bool changed = kind != FForcedKind;
    FForcedKind = kind;
    return changed;
}

qint32 TCtrlKeyFunctionTree::GetKFKind()
{
    // This getter can write. The adopted kind stays in FForcedKind and is applied to later
    // contexts like a chosen one, until SetKFKind or a channel-list carrier resets it. With a
    // carrier but no key nothing is adopted.
    if (FForcedKind == 0 && FKey)
        FForcedKind = GetCarrierKind();
    return FForcedKind;
}

qint32 TCtrlKeyFunctionTree::GetCarrierKind() const
{
    return FKeyCarrier ? FKeyCarrier->GetKeyCarrierType() : 0;
}

qint32 TCtrlKeyFunctionTree::GetKeyFunctionKind() const
{
    // Function ID 0 counts as no function, so the configuration is not asked about it.
    const quint16 function = FKey ? FKey->GetFunctionID() : 0;
    return function ? qint32(Config().GetOnlyCarrierTypeOf(function)) : 0;
}

// ---- context ------------------------------------------------------------------------------------

bool TCtrlKeyFunctionTree::InitContext(TQuorEditControllerBase*)
{
    IKey* key = dynamic_cast<IKey*>(FContext);
    // The context may be a key or a carrier. A key supplies its own carrier, which can be null;
    // the context is tried as a carrier just when it is no key.
    IKeyCarrier* carrier = key ? key->GetKeyCarrier() : dynamic_cast<IKeyCarrier*>(FContext);
    // Must be taken before the fields are overwritten. It covers the key and the carrier, so a
    // changed forced kind alone yields false even though the root below may differ.
    const bool changed = key != FKey || carrier != FKeyCarrier;
    FKey = key;
    FKeyCarrier = carrier;
    // Both filter fields are written on every call, so without a carrier they fall back to 0 and
    // keep nothing of the previous context.
    FFilter->Kind = GetCarrierKind();
    FFilter->CarrierNumber = carrier ? quint16(carrier->GetCarrierPartType()) : 0;
    // Reset first: with no carrier or no matching root it stays -1, and OnFillObjectsList then
    // adds no structure rows.
    FRootIndex = -1;
    if (carrier) {
        // A channel-list carrier has no choice of list.
        if (FFilter->Kind == kKindChannelList)
            FForcedKind = 0;
        // A carrier of kind 1 with a forced kind of 2 looks for a root of kind 2 under the same
        // carrier number. For a carrier of kind 2 the forced kind has just been zeroed, so its own
        // kind stands.
        if (FForcedKind != 0)
            FFilter->Kind = FForcedKind;
        TKFStructInfo root;
        if (Config().FindTopLevelNode(quint32(FFilter->Kind), FFilter->CarrierNumber, root))
            FRootIndex = root.OwnIndex;
    }
    return changed;
}

bool TCtrlKeyFunctionTree::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKey* key = FKey;
    IKeyCarrier* carrier = FKeyCarrier;
    // The stored pair wins over the object passed in, which is examined just when no carrier is
    // stored. If neither a key nor a carrier turns up, the caller's context stays as it was.
    if (!carrier) {
        key = dynamic_cast<IKey*>(context);
        carrier = dynamic_cast<IKeyCarrier*>(context);
    }
    if (key)
        context = BlockOf(key->AsKRO());
    else if (carrier)
        context = BlockOf(carrier->AsKRO());
    return key || carrier;
}

bool TCtrlKeyFunctionTree::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    if (!remote)
        return false;
    // The remote's first selected entry takes precedence over its context. A null object fails
    // both casts below and ends in false.
    TListObject* first = remote->GetFirstSelectedEntry();
    IBlockObject* object = first ? remote->GetBlockObject(first) : remote->GetContext();
    if (auto* key = dynamic_cast<IKey*>(object)) {
        // A key without a carrier is refused because InitContext could not find a root for it.
        if (!key->GetKeyCarrier())
            return false;
        context = object;
        return true;
    }
    if (dynamic_cast<IKeyCarrier*>(object)) {
        context = object;
        return true;
    }
    return false;
}

// ---- the tree -----------------------------------------------------------------------------------

TKFStructInfo* TCtrlKeyFunctionTree::NodeOf(IQuorEditObject* object) const
{
    return object ? dynamic_cast<TKFStructInfo*>(object) : nullptr;
}

void TCtrlKeyFunctionTree::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    if (!list)
        return;
    const bool top = level == 0 || !parent;
    // Only structure entries have children: a placeholder's value is its row, no entry's index.
    if (!top && !NodeOf(parent->GetEditObject()))
        return;
    // A structure row's value is its configuration index, set below. If the root is 10 and has
    // child 11, the top level stores a row with value 11, and expanding that row reads the
    // children of entry 11.
    const qint32 parentIndex = top ? FRootIndex : parent->GetValue();
    if (parentIndex < 0)
        return;
    // Out of range this is the configuration's empty entry, which has no children.
    const TKFStructInfo entry = Config().GetKFNode(parentIndex);
    for (quint32 child : entry.Children) {
        auto node = std::make_unique<TKFStructInfo>(Config().GetKFNode(int(child)));
        TListObject item(static_cast<IQuorEditObject*>(node.get()));
        item.SetValue(qint32(child));
        item.SetCaption(node->GetName());
        item.SetData(0);
        list->Add(item);
        // The list entry holds a plain pointer to the node. Moving the unique_ptr, or growing the
        // vector, leaves the node's address unchanged, so that pointer stays valid until
        // DoClearObjectList drops the node.
        FNodes.push_back(std::move(node));
    }
}

void TCtrlKeyFunctionTree::DoClearObjectList(TObjectsList* list, TListObject* owner)
{
    if (!list)
        return;
    // The selection names entries that are about to go.
    if (GetSelectedCount() != 0)
        ClearSelection(false);
    // The addresses are collected while the entries still lead to their nodes; they are needed
    // again after the list has been cleared.
    std::set<const IQuorEditObject*> going;
    for (TListObject& entry : *list) {
        if (TKFStructInfo* node = NodeOf(entry.GetEditObject()))
            going.insert(node);
        entry.ReleaseObject();
    }
    // The base clears the list while the nodes still exist. They are freed last, and just those
    // found in this list, so the rows of other branches keep theirs.
    TEditControllerKRBOBase::DoClearObjectList(list, owner);
    std::erase_if(FNodes,
                  [&](const std::unique_ptr<TKFStructInfo>& node) { return going.count(node.get()) != 0; });
}

bool TCtrlKeyFunctionTree::IsObjectVisible(IQuorEditObject* object)
{
    TKFStructInfo* node = NodeOf(object);
    // Groups and placeholder rows are not filtered here; the tests below apply to functions.
    if (!node || node->Kind != Keyfunctions_ns::kfkFunction)
        return true;
    // A key decides for itself and the filter is not consulted. The node stores an index into the
    // configuration's infos, which has to be turned into a function ID first.
    if (FKey)
        return FKey->IsFunctionAllowed(Config().GetKFInfo(quint32(node->InfoIndex), true).FunctionID);
    // With no key, a carrier number of 0 hides every function; otherwise the function must pass
    // both the mode filter and the module filter.
    return FFilter->CarrierNumber != 0 && Config().PassesModeFilter(quint32(FFilter->Kind), *node) &&
           Config().PassesModuleFilter(FFilter->CarrierNumber, *node);
}

QString TCtrlKeyFunctionTree::GetCellText(IQuorEditObject* object, int)
{
    if (TKFStructInfo* node = NodeOf(object))
        return node->GetName();
    // An object that is no structure node shows its own name as long as this controller can still
    // find it in its lists. Anything else, null included, gets the invalid text.
    if (object && FindInfoByObject(object))
        return object->GetName();
    return InvalidInfoText();
}

void TCtrlKeyFunctionTree::AddCustomObjects(TObjectsList* list, TQuorECIndexSet& indices)
{
    if (!list || ControllerMode == cmOff)
        return;
    // While the base looks for an empty view, the view decides: rows may all be hidden.
    const bool add = (FState & esFillingCustom) ? FVisualizer && FVisualizer->GetItemCount() == 0
                                                : !FContext || list->Size() == 0;
    // Outside the base's filling pass, a missing context suffices even if the list has rows, and
    // an empty list suffices even with a context.
    if (!add)
        return;
    AddTextEntry(list, indices, NoFunctionsText());
    AddTextEntry(list, indices, SelectKeyText());
}

bool TCtrlKeyFunctionTree::RestoreSelection(TQuorECIndexSet& indices)
{
    if (FKey) {
        // The root's subtree follows the root in the configuration's order, as the rows do.
        const int index = Config().FindFunctionNodeBelow(FRootIndex, FKey->GetFunctionID());
        // The root itself has no row, hence the extra 1. With the root at 10 and the function at
        // 13 the row is 13 - 10 - 1 = 2, the third one. A negative index means the function is not
        // below this root, and nothing is inserted.
        if (index >= 0)
            indices.insert(uint32_t(index - FRootIndex - 1));
    }
    return true;
}

// ---- actions ------------------------------------------------------------------------------------

void TCtrlKeyFunctionTree::RegisterActions()
{
    // The handlers are left empty because DoOnAction carries out both actions.
    RegisterAction(kActionReloadConfig, QStringLiteral("ECA_KEYFUNCTIONS_LOAD_CFG"),
                   QStringLiteral("Reload Config"), {}, QKeySequence(), QString());
    RegisterAction(kActionSetKeyFunction, QStringLiteral("ECA_KEY_SET_KEYFUNCTION"), QStringLiteral("Select"),
                   {}, QKeySequence(), QString());
}

bool TCtrlKeyFunctionTree::CarriesOnlyFunctions(TQuorEditCtrlDragObject* params) const
{
    // Nothing carried is nothing to assign: the keys would record an empty step.
    if (!params || params->Objects().Size() == 0)
        return false;
    // One group or foreign object among the entries refuses the whole drag. all_of would accept an
    // empty list, which is why the size is tested above.
    return std::all_of(params->Objects().begin(), params->Objects().end(), [this](const TListObject& entry) {
        TKFStructInfo* node = NodeOf(entry.GetEditObject());
        return node && node->Kind == Keyfunctions_ns::kfkFunction;
    });
}

bool TCtrlKeyFunctionTree::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case kActionDragFunction:
        // Without parameters the question is whether dragging is possible at all, so the answer is
        // yes.
        return !params || CarriesOnlyFunctions(params);
    case kActionSetKeyFunction: {
        // The remote controller decides, under the same action number; without one there are no
        // keys to assign to.
        TQuorEditControllerBase* remote = GetContextController();
        return remote && remote->IsActionEnabled(kActionSetKeyFunction, nullptr);
    }
    case kActionReloadConfig: {
        Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
        return app && app->GetQuorMode() >= 0;
    }
    default:
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TCtrlKeyFunctionTree::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                      bool& handled, bool& updateView)
{
    switch (action) {
    case kActionSetKeyFunction:
        // The action takes the same path as a click. OnObjectClick ignores its arguments and works
        // on the selections, so -1 does no harm.
        OnObjectClick(-1, -1);
        break;
    case kActionReloadConfig:
        // The rows are not touched here; the tree reacts to the configuration's notices in
        // DoHandleECMsg.
        Config().GetKeyFunctionTree(true);
        break;
    default:
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
    handled = true;
    return true;
}

IItemIDProvider* TCtrlKeyFunctionTree::InfoObjectOf(const TKFStructInfo& node)
{
    // The key comes first, then the carrier. The active project is used just when both are absent,
    // so an owner without a project gives no item.
    IKRObject* owner = FKey ? FKey->AsKRO() : FKeyCarrier ? FKeyCarrier->AsKRO() : nullptr;
    IKRProject* project = owner ? owner->GetProject() : GetActiveProject();
    IItemRegister* items = project ? project->AsIR() : nullptr;
    if (!items)
        return nullptr;
    const quint16 function = Config().GetKFInfo(quint32(node.InfoIndex), true).FunctionID;
    return items->FindProviderByType(QStringLiteral("KR5_KEY_FUNCTION"), function);
}

void TCtrlKeyFunctionTree::CarryFunctions(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    for (TListObject& entry : params->Objects()) {
        TKFStructInfo* node = NodeOf(entry.GetEditObject());
        if (!node || node->Kind != Keyfunctions_ns::kfkFunction)
            continue;
        // The entry is changed in place inside the drag object. If the project has no matching
        // item, the entry keeps its structure node.
        if (auto* item = dynamic_cast<IQuorClass*>(InfoObjectOf(*node)))
            entry.SetObject(item, false);
    }
}

void TCtrlKeyFunctionTree::OnObjectClick(int32_t, int32_t)
{
    TQuorEditControllerBase* remote = GetContextController();
    if (!remote || !remote->IsActionEnabled(kActionSetKeyFunction, nullptr))
        return;
    TListObject* first = remote->GetFirstSelectedEntry();
    if (!first || !first->GetEditObject())
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionSetKeyFunction, nullptr, true, false);
    if (!params)
        return;
    const bool owned = remote->GetOptions()->test(5);
    for (const TListObject& entry : *remote->GetSelectedList())
        params->AddTarget(entry.GetEditObject(), owned, remote->IndexOfObject(entry.GetEditObject()), &entry);
    // The check has to come before CarryFunctions: it recognises functions by their structure
    // nodes, which that call replaces.
    if (IsActionEnabled(kActionDragFunction, params)) {
        CarryFunctions(params);
        remote->ExecuteAction(kActionSetKeyFunction, params);
    }
    // Reached whether or not the action ran, so the parameters are reset in both cases.
    params->Reset();
}

void TCtrlKeyFunctionTree::DoDragStart(TQuorEditCtrlDragObject* object)
{
    // A drop target receives the function itself.
    CarryFunctions(object);
}

void TCtrlKeyFunctionTree::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                 TQuorEditControllerBase* sender,
                                                 TQuorEditControllerAction action, int32_t state,
                                                 TQuorEditCtrlDragObject* params)
{
    // The selected entries are no objects of the project: nothing of them is saved for undo.
    if (sender == this && action == kActionSetKeyFunction && state == eatActionBegin && params)
        params->ClearObjects();
    // The base runs after the clearing and so sees no objects for this tree's own action. Other
    // notifications reach it unchanged.
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

// ---- sleeping and messages -----------------------------------------------------------------------

bool TCtrlKeyFunctionTree::NeedsHibernate(TQuorEditControllerAction action, int32_t state,
                                          TQuorEditCtrlDragObject* params)
{
    // It sleeps as the keys list does.
    return TEditControllerKeys::HibernatesForUnitChange(GetParamsController(params), action, state, ControllerMode);
}

intptr_t TCtrlKeyFunctionTree::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg == QUOR_WM_KR5APP_KEYFUNCTION_CFG) {
        // A load the tree's own filling started finishes inside that filling.
        const bool filling = (FState & (esInSetContext | esInUpdateObjectsList)) != 0;
        // The begin and end notices test the same flag, so a load that runs wholly inside the
        // filling causes neither a sleep nor a wake-up.
        switch (wParam) {
        case TKeyFunctionsConfig::kfoLoadBegins:
        case TKeyFunctionsConfig::kfoClearBegins:
            if (!filling)
                Hibernate();
            break;
        case TKeyFunctionsConfig::kfoLoadEnded:
        case TKeyFunctionsConfig::kfoClearEnded:
        case 3:
            if (!filling)
                WakeUp(nullptr);
            break;
        case TKeyFunctionsConfig::kfoReplaced:
            // With the mode off, AddCustomObjects adds no placeholder rows either.
            SetEditMode(cmOff);
            break;
        default:
            break;
        }
        return 0;
    }
    if (msg == QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT) {
        auto* sender = reinterpret_cast<TQuorEditControllerBase*>(lParam);
        if (wParam == eke_KeyEdit_Start && sender) {
            // The remote and the edit mode are set before the callback runs, so its receiver finds
            // both in place.
            SetContextController(sender);
            SetEditMode(cmEdit);
            if (FOnKeyEditStarted)
                FOnKeyEditStarted(this);
        } else if (wParam == eke_KeyEdit_Stop && sender && sender == ECSelect) {
            // A stop from a controller other than the one being followed is ignored. The edit mode
            // is left as it is.
            SetContextController(nullptr);
        }
        return 0;
    }
    return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
}
