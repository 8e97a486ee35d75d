/*
 * Gives list controllers for project objects their shared behaviour: row lookup, default context,
 * action captions, undo, reordering and paste checks. A property change runs from
 * DoChangeProperty, which resolves a target per entry, to SetObjectProperty, which brackets the
 * change with an undo record. A move goes through GetSortTarget, which puts an adapter around a
 * redirector context so that the device's own vector is what changes. CanPasteTo weighs the ID
 * ranges the clipboard objects need against those of the target's device, and while the paste
 * runs, FNoIDCheck holds the register's ID check off.
 */
#include "TEditControllerKRBOBase.h"
#include "FillStrings.h"

#include "IQuorAppNavigate.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorKR5App.h"

#include "EditControllerTrace.h"
#include "IQuorEditClipboard.h"
#include "TECLabelEditGUIProvider.h"

#include "IAllocProvider.h"
#include "IAudioIDProvider.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "IPotIDProviding.h"
#include "IPotProviderID.h"
#include "IQuorKRAppBase.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"

#include "BOBaseVector.h"
#include "BlockObject.h"
#include "BlockObjectSet.h"
#include "CharFilter.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "IQuorApp.h"
#include "IQuorLanguageProvider.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "MsgTarget.h"
#include "QuorClass.h"
#include "QuorPropertyData.h"
#include "WideFormat.h"

using namespace Bo_ns;
using namespace Krd_ns;

// Keeps the register's ID check switched off for as long as the scope lives. The register must not
// be null, and it is held as a plain pointer, so the destructor touches it only while the handle
// says that the project is still alive.
class TEditControllerKRBOBase::TNoIDCheckScope
{
public:
    // The register belongs to the project: a project closed meanwhile takes its register along.
    TNoIDCheckScope(IKRProject* project, IItemRegister* reg)
        : m_project(dynamic_cast<TBlockObject*>(project)), m_register(reg)
    {
        m_register->SetNoIDCheck(true);
    }
    ~TNoIDCheckScope()
    {
        if (m_project.IsAlive())
            m_register->SetNoIDCheck(false);
    }
    // A copy would switch the checks back on when it is destroyed, while the first scope still
    // counts on them being off.
    TNoIDCheckScope(const TNoIDCheckScope&) = delete;
    TNoIDCheckScope& operator=(const TNoIDCheckScope&) = delete;

private:
    TBlockObjectHandle m_project;
    IItemRegister* m_register;
};

TEditControllerKRBOBase::TEditControllerKRBOBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TQuorEditControllerBlockObject(container, init)
{
    // Names typed into the label editor are limited to the characters of CharsFWCompliant; a
    // controller without such an editor has nothing to limit.
    if (TECLabelEditGUIProvider* provider = GetLabelEditProvider())
        provider->SetCharFilter(CharsFWCompliant);
}

TEditControllerKRBOBase::~TEditControllerKRBOBase()
{
    // A controller released while its paste runs gives the checks back.
    ReleaseIDChecks();
}

// Project objects of the lists.

IKRObject* TEditControllerKRBOBase::GetKRObject(const TListObject* entry)
{
    // The entry's type is asked first because a list entry can hold something other than an edit
    // object.
    if (!entry || !entry->IsType(typeid(IQuorEditObject)))
        return nullptr;
    return AsKRObject(entry->GetEditObject());
}

IKRObject* TEditControllerKRBOBase::AsKRObject(IQuorEditObject* object)
{
    return dynamic_cast<IKRObject*>(object);
}

uint32_t TEditControllerKRBOBase::QueryControllerTypeID(uint32_t fallback)
{
    const TGetControllerTypeIDEvent& query = GetOnGetControllerTypeID();
    // The callback writes into a local copy, so a kind it sets while returning false is dropped
    // and the fallback stands.
    uint32_t kind = fallback;
    if (query && query(static_cast<IQuorEditController*>(this), &kind))
        return kind;
    return fallback;
}

uint32_t TEditControllerKRBOBase::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

// Searches the flat rows for a project object, which may be listed more than once. The index is
// the flat position of its first row and the count is the number of its rows: listed at 2 and 5,
// it gives 2 and 2. When nothing is found, null is returned and neither output is written.
IQuorEditObject* TEditControllerKRBOBase::FindListObjectOfKRObject(IKRObject* object, int32_t* index,
                                                                  uint32_t* count)
{
    if (!object)
        return nullptr;
    IQuorEditObject* found = nullptr;
    int32_t foundIndex = -1;
    uint32_t matches = 0;
    for (const TListObjectInfo& info : FData->FFlatInfos) {
        if (!info.Entry || GetKRObject(info.Entry) != object)
            continue;
        if (!found) {
            found = info.Entry->GetEditObject();
            foundIndex = int32_t(info.FlatIndex);
        }
        ++matches;
        // Without a caller for the count the first match settles the answer; with one, the
        // remaining rows must be walked too.
        if (!count)
            break;
    }
    if (!found)
        return nullptr;
    if (index)
        *index = foundIndex;
    if (count)
        *count = matches;
    return found;
}

// The application and its navigator.

IVirtualMixer* TEditControllerKRBOBase::MixerOfList(IKRRedirector* list)
{
    // The mixer is expected as the direct parent of the list; a list held by anything else gives
    // null.
    IBlockObject* object = list ? list->AsBlockObject() : nullptr;
    IBlockObject* parent = object ? object->GetParent() : nullptr;
    return parent ? dynamic_cast<IVirtualMixer*>(parent) : nullptr;
}

IQuorKR5App* TEditControllerKRBOBase::GetKR5App()
{
    return GetQuorKR5App();
}

IBlockObject* TEditControllerKRBOBase::GetNavigatedObject(bool onlyWhileNavigating, bool node)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // An inactive application has no navigated object to offer. Having no application object does
    // not end the search here; the navigator lookup below decides.
    if (app && app->IsInactive())
        return nullptr;
    IQuorKR5App* kr5 = GetKR5App();
    IQuorAppNavigate* navigator = kr5 ? kr5->GetAppNavigate() : nullptr;
    return navigator ? navigator->GetNavigatedObject(IQuorAppNavigate::kCategoryProject, onlyWhileNavigating, node)
                     : nullptr;
}

bool TEditControllerKRBOBase::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    // An object being navigated to right now wins; failing that, the navigated node is taken
    // without that condition. When both are missing the caller's context is left untouched.
    IBlockObject* found = GetNavigatedObject(true, false);
    if (!found)
        found = GetNavigatedObject(false, true);
    if (!found)
        return false;
    context = found;
    return true;
}

IBlockObject* TEditControllerKRBOBase::GetPreferredSelection()
{
    return GetNavigatedObject(false, false);
}

// Captions and names.

QString TEditControllerKRBOBase::TranslatePropertyKey(const QString& key)
{
    return TranslateHWText(key);
}

QString TEditControllerKRBOBase::PropertyCaption(IQuorPropertyManager* manager, const QString& property)
{
    return TranslatePropertyKey(manager->GetQualifiedName(property));
}

QString TEditControllerKRBOBase::GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    QString result;
    // The two branches build captions for a property change (58) and for assigning or unassigning
    // an ID provider (59). In both, the first entry that yields a text decides, and the loop ends
    // there.
    if (params && action == 58) {
        const QString name = GetActionParamStr(params, QStringLiteral("PropertyName"));
        const QString valueText = GetActionParamStr(params, QStringLiteral("PropertyValueStr"));
        const bool one = params->Objects().Size() == 1;
        for (TListObject& entry : params->Objects()) {
            if (!result.isEmpty())
                break;
            auto* object = dynamic_cast<IQuorEditObject*>(GetActionTarget(&entry, 58));
            auto* manager = dynamic_cast<IQuorPropertyManager*>(object);
            // An entry without a usable target is passed over, so that the next one can still
            // supply the caption.
            if (!object || !manager)
                continue;
            const QString current = manager->GetPropertyText(name, nullptr, QString());
            const QString caption = PropertyCaption(manager, name);
            // For a single object named "Mic 1", a property captioned "Gain" and the value text
            // "6", this gives: Set Mic 1 Gain '6'. An empty value text is replaced by the
            // property's current text.
            if (one)
                result = QStringLiteral("Set ") + object->GetName() + QLatin1Char(' ') + caption +
                         QStringLiteral(" '") + (valueText.isEmpty() ? current : valueText) + QLatin1Char('\'');
            else
                result = QStringLiteral("Set ") + caption + QStringLiteral(" '") + current + QLatin1Char('\'');
        }
    } else if (params && action == 59) {
        const QString property = GetActionParamStr(params, QStringLiteral("Property"));
        const bool assign = GetActionParam<bool>(params, QStringLiteral("Value"));
        auto* provider = dynamic_cast<IItemIDProvider*>(GetActionParam<IQuorClass*>(params, QStringLiteral("Provider")));
        const bool one = params->Objects().Size() == 1;
        for (TListObject& entry : params->Objects()) {
            if (!result.isEmpty())
                break;
            IBlockObject* target = GetActionTarget(&entry, 59);
            auto* object = dynamic_cast<IQuorEditObject*>(target);
            auto* manager = dynamic_cast<IQuorPropertyManager*>(object);
            if (!object || !dynamic_cast<IQuorClass*>(object) || !manager)
                continue;
            const QString caption = PropertyCaption(manager, property);
            const QString providerText = provider ? provider->GetText(target) : QString();
            const QString verb = assign ? QStringLiteral("Assign ") : QStringLiteral("Unassign ");
            const QString link = assign ? QStringLiteral(" to ") : QStringLiteral(" from ");
            // With the provider text "DSP 1" and the caption "Input", one object "Mic 1" gives:
            // Assign DSP 1 to Mic 1 'Input'. For several objects the name is left out: Assign DSP
            // 1 to 'Input'.
            result = verb + providerText + link + (one ? object->GetName() + QLatin1Char(' ') : QString()) +
                     QLatin1Char('\'') + caption + QLatin1Char('\'');
        }
    }
    // Reached for other actions, for missing parameters and when no entry had a usable target; the
    // base class then names the action.
    if (result.isEmpty())
        result = TQuorEditControllerBlockObject::GetActionCaption(action, params);
    return result;
}

QString TEditControllerKRBOBase::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case kActionSetAuthGroup: return QStringLiteral("Set Auth group");
    case kActionSetLoadable: return QStringLiteral("Set Loadable to");
    default: return TQuorEditControllerBlockObject::GetActionName(action);
    }
}

void TEditControllerKRBOBase::InitRenameParams(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    // Objects carried by the action take precedence over the selection, which is used only when
    // the action brings none.
    const TObjectsList& objects = params->Objects().Size() ? params->Objects() : *GetSelectedList();
    QString label = QStringLiteral("<Base MultiRename>");
    // One object offers its own display name for editing, or an empty label if it is not a project
    // object. For several objects, or none, the placeholder stays.
    if (objects.Size() == 1) {
        IKRObject* object = AsKRObject(objects[0].GetEditObject());
        label = object ? object->GetDisplayName() : QString();
    }
    SetActionParam<QString>(params, QStringLiteral("LabelText"), label);
}

// Actions.

IKRProject* TEditControllerKRBOBase::GetActiveProject()
{
    IQuorKR5App* app = GetKR5App();
    IQuorKRAppBase* base = app ? app->AsKRBase() : nullptr;
    return base ? base->GetActiveProject() : nullptr;
}

void TEditControllerKRBOBase::ReleaseIDChecks()
{
    FNoIDCheck.reset();
}

void TEditControllerKRBOBase::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                                    TQuorEditControllerAction action, int32_t state,
                                                    TQuorEditCtrlDragObject* params)
{
    // Only this controller's own paste counts. The notification also carries other masters and
    // senders, and their pastes must not switch the checks here.
    if (master == this && sender == this && action == 4) {
        if (state == eatActionBegin) {
            // A paste whose end was never reported (an exception on its way) gives the checks back first.
            ReleaseIDChecks();
            IKRProject* project = GetActiveProject();
            // The release above has to come first: an assignment builds the new scope before it
            // destroys the old one, and the old destructor would then switch the checks on again
            // for the paste just starting. Without a project or register the paste runs with the
            // checks as they are.
            if (IItemRegister* reg = project ? project->AsIR() : nullptr)
                FNoIDCheck = std::make_unique<TNoIDCheckScope>(project, reg);
        } else if (state == eatActionDone) {
            ReleaseIDChecks();
        }
    }
    TQuorEditControllerBlockObject::DoOnNotifyActionState(master, sender, action, state, params);
}

// Applies one value to the target of each entry and reports the outcome in the parameter
// "ResProperty", not in the return value, which is false only without parameters.
bool TEditControllerKRBOBase::DoChangeProperty(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    const QString name = GetActionParamStr(params, QStringLiteral("PropertyName"));
    const TQuorPropertyData value = GetActionParamData(params, QStringLiteral("PropertyValue"));
    const bool one = params->Objects().Size() == 1;
    int result = 0;
    for (TListObject& entry : params->Objects()) {
        auto* manager = dynamic_cast<IQuorPropertyManager*>(GetActionTarget(&entry, 58));
        const int code = SetObjectProperty(entry.GetEditObject(), manager, name, value);
        // A single object passes its own code on. For several, one changed object (code 1) makes
        // the result 1 and any other code is ignored: 0, 1, 0 gives 1, while 0, 0 gives 0.
        if (one)
            result = code;
        else if (code == 1)
            result = 1;
    }
    SetActionParam<int>(params, QStringLiteral("ResProperty"), result);
    return true;
}

int32_t TEditControllerKRBOBase::SetObjectProperty(IQuorEditObject* object, IQuorPropertyManager* manager,
                                                   const QString& name, const TQuorPropertyData& data)
{
    // Only objects of the project can be put back: a stand-in row of a view is not found again. A
    // controller whose undo object of a property change holds the objects has them saved already.
    auto* kro = dynamic_cast<IKRObject*>(manager);
    IUndoManager* undo = kro && kro->GetProject() && !GetActionUndoObject(58) ? GetUndoManager() : nullptr;
    // The record must be taken before the value is set, while the object still holds its old
    // state.
    if (undo)
        undo->SaveObject(kro->AsBO(), QStringLiteral("Set"), name, data.AsText());
    const int32_t code = TQuorEditControllerBlockObject::SetObjectProperty(object, manager, name, data);
    // An object that kept its value leaves no record, so that an unchanged value is no undo step.
    if (undo && code != 1)
        undo->DiscardLastSaved();
    return code;
}

// Lets a redirector be moved and sorted through the interface for sortable containers. It does not
// own the redirector, and the pointer must be set before any other method is called; GetSortTarget
// does so each time it hands the adapter out.
class TEditControllerKRBOBase::TRedirectorOrder : public ISortableContainer
{
public:
    virtual ~TRedirectorOrder() = default;
    IKRRedirector* redirector = nullptr;
    // The device's vector holds the elements: it is what a move or sort changes.
    IBlockObject* GetBlockObject() override { return redirector->GetSource(); }
    bool Move(quint32 from, quint32 to, quint32 count) override { return redirector->MoveItem(from, to, count); }
    void Sort(int kind) override { redirector->SortItems(kind); }
};

ISortableContainer* TEditControllerKRBOBase::GetSortTarget(int16_t level)
{
    // The adapter is used only for a level whose sort mode is 0 and a context that is a
    // redirector; in other cases the base class chooses the target.
    auto* redirector = GetSortMode(level) == 0 ? dynamic_cast<IKRRedirector*>(GetContext()) : nullptr;
    if (!redirector)
        return TQuorEditControllerBlockObject::GetSortTarget(level);
    if (!FRedirectorOrder)
        FRedirectorOrder = std::make_unique<TRedirectorOrder>();
    // One adapter is kept and pointed at the current context on every call. The controller owns
    // it, so callers must not delete the result, and a pointer kept from an earlier call follows
    // the newest redirector.
    FRedirectorOrder->redirector = redirector;
    return FRedirectorOrder.get();
}

void TEditControllerKRBOBase::DoMoveObject(uint32_t from, uint32_t to, int16_t level)
{
    ISortableContainer* target = GetSortTarget(level);
    // The adapter is not itself a redirector, so a cast would miss it; it is recognised by its
    // address and unwrapped. A target from an overriding class may still be a redirector and is
    // then cast.
    auto* redirector = FRedirectorOrder && target == FRedirectorOrder.get() ? FRedirectorOrder->redirector
                                                                            : dynamic_cast<IKRRedirector*>(target);
    if (redirector && from < FData->FFlatInfos.size() && to < FData->FFlatInfos.size()) {
        // The arguments are positions in the flat view, while the redirector counts its own items,
        // so both are translated: a row at flat position 3 with Index 2 moves as item 2. Positions
        // outside the view go to the base class instead.
        redirector->MoveItem(FData->FFlatInfos[from].Index, FData->FFlatInfos[to].Index, 1);
        return;
    }
    TQuorEditControllerBlockObject::DoMoveObject(from, to, level);
}

IBlockObject* TEditControllerKRBOBase::GetActionTarget(TListObject* entry, TQuorEditControllerAction)
{
    if (!entry)
        return nullptr;
    int32_t index = -1;
    // The entry may come from another list, such as the action's parameters, so this controller's
    // own entry for the same object is preferred; the given one serves when there is none.
    TListObject* found = FindListEntry(entry->GetEditObject(), index, nullptr, false);
    return GetBlockObject(found ? found : entry);
}

void TEditControllerKRBOBase::OnElementActionDone(TQuorEditControllerAction, TQuorEditCtrlDragObject* params)
{
    SendToApp(kMsgElementActionDone, quintptr(static_cast<TQuorEditControllerBase*>(this)), intptr_t(params));
}

// Climbs from the object itself through its parents, and the nearest undo manager wins. A project
// object answers through its project and an object vector directly; one that has no manager to
// offer does not end the climb.
IUndoManager* TEditControllerKRBOBase::FindUndoManager(IBlockObject* object)
{
    for (IBlockObject* at = object; at; at = at->GetParent()) {
        if (auto* project = dynamic_cast<IKRObject*>(at)) {
            if (IKRProject* owner = project->GetProject())
                if (IUndoManager* manager = owner->GetUndoManager())
                    return manager;
        }
        if (auto* vector = dynamic_cast<IKRObjectVec*>(at))
            if (IUndoManager* manager = vector->GetUndoManager())
                return manager;
    }
    return nullptr;
}

void TEditControllerKRBOBase::AttachUndoManager()
{
    // Without a context the present undo manager stays. With one, the search result replaces it,
    // even when that is null.
    if (GetContext())
        SetUndoManager(FindUndoManager(GetContext()));
}

IBlockObject* TEditControllerKRBOBase::GetElementContainer()
{
    // A redirector only refers to its elements; the source vector behind it holds them, so that is
    // the container to work on.
    if (auto* redirector = dynamic_cast<IKRRedirector*>(GetContext()))
        return redirector->GetSource();
    return TQuorEditControllerBlockObject::GetElementContainer();
}

// Paste.

bool TEditControllerKRBOBase::CanPasteTo(IBlockObject* target)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    if (!clipboard || clipboard->GetCount() == 0)
        return false;
    // The content check comes first, so the object trees on the clipboard are walked only when
    // their kind fits here.
    return CanPaste(this) && CheckPasteIDRanges(target);
}

// Lists the ID ranges the object and everything below it will need, as pairs of kind and size.
// Kinds are 1 for audio input, 2 for audio output, 3 for logic and 4 for pot. The checks on a node
// do not exclude one another, so one node can add several requests.
void TEditControllerKRBOBase::CollectPasteProviders(IKRObject* object, std::vector<TPasteIDRequest>& requests)
{
    // The ID providers of the object's tree: audio ranges by direction, the logic address ranges and
    // the pot address range an object owns (those are values of the object, not children).
    const auto visit = [&requests](IBlockObject* node, auto& self) -> void {
        if (!node)
            return;
        // An output provider with 8 channels adds the pair 2 and 8. CollectDeviceRanges files used
        // ranges under the same two numbers, so the two places must change together.
        if (auto* provider = dynamic_cast<IAudioIDProvider*>(node))
            requests.push_back({provider->IsOutput() ? 2u : 1u, provider->GetChannelCount()});
        // A device hands out its logic container's ranges, which the container itself counts.
        auto* logic = dynamic_cast<IBaseDevice*>(node) ? nullptr : dynamic_cast<ILogicIDProviding*>(node);
        if (logic) {
            // Each logic range is a request of its own: ranges of 4 and 16 add two pairs of kind
            // 3, not one of 20.
            const quint32 count = logic->GetLogicProviderCount(true);
            for (quint32 i = 0; i < count; ++i)
                if (ILogicProviderID* range = logic->GetLogicProvider(i, true))
                    requests.push_back({3u, range->GetCount()});
        }
        if (auto* pots = dynamic_cast<IPotIDProviding*>(node))
            if (IPotProviderID* range = pots->GetPotProvider(false))
                requests.push_back({4u, range->GetCount()});
        if (!node->HasChilds())
            return;
        for (IBlockObject* child : TBlockObjectSet(*node->GetChildren())) {
            // A vector is replaced by its elements and is not asked for ranges itself. An empty
            // slot among them ends at the null check on top.
            if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
                for (auto it = vector->Begin(); it != vector->End(); ++it)
                    self(*it, self);
            } else {
                self(child, self);
            }
        }
    };
    // The function is passed to itself because a lambda has no name of its own to call for the
    // recursion.
    if (object)
        visit(object->AsBO(), visit);
}

// Gathers what the device already uses and how far its address ranges reach. Providers without
// channels occupy no address and are left out; one that starts at 16 with 8 channels is stored as
// 16 and 8.
void TEditControllerKRBOBase::CollectDeviceRanges(IBaseDevice* device, TPasteDeviceRanges& ranges)
{
    if (const std::vector<IAudioIDProvider*>* providers = device->GetAudioIDProviderList())
        for (IAudioIDProvider* provider : *providers)
            if (provider && provider->GetChannelCount() != 0)
                ranges.Used[provider->IsOutput() ? 2 : 1].push_back(
                    {provider->GetFirstAddress(), provider->GetChannelCount()});
    // Logic and pot limits come only from a device that also hands out addresses; for others these
    // fields keep their initial values.
    if (auto* domain = dynamic_cast<IAllocProvider*>(device)) {
        ranges.Domain = domain;
        ranges.LogicLimit = domain->GetLogicAddressLimit();
        ranges.PotLimit = domain->GetPotAddressLimit();
    }
}

bool TEditControllerKRBOBase::CheckPasteIDRanges(IBlockObject* target)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    // Without a clipboard there are no ranges to compare, so this check raises no objection;
    // CanPasteTo has refused that case before.
    if (!clipboard)
        return true;
    TObjectsList sources(this, QStringLiteral("PastSrcObjs"));
    TObjectsList skipped(this, QStringLiteral("PasSkipObjs"));
    clipboard->GetObjects(sources);
    std::vector<TPasteIDRequest> requests;
    // Clipboard entries that are not project objects add no requests. The others share one list,
    // so the check sees the needs of the whole paste together.
    for (TListObject& entry : sources)
        if (IKRObject* object = AsKRObject(entry.GetEditObject()))
            CollectPasteProviders(object, requests);
    IBaseDevice* device = nullptr;
    // The target itself may be the device; otherwise the nearest one above it is taken.
    for (IBlockObject* at = target; at && !device; at = at->GetParent())
        device = dynamic_cast<IBaseDevice*>(at);
    // Outside a device there are no used ranges to collide with, so the paste is not held back
    // here.
    if (!device)
        return true;
    TPasteDeviceRanges ranges;
    CollectDeviceRanges(device, ranges);
    return TPasteIDRangeCheck::Check(requests, &ranges);
}
