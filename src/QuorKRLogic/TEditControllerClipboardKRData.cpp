/*
 * Lists the values of the clipboard's three ID vectors and edits them by drop, Remove and Remove
 * All. InitContext caches the vectors, and OnFillObjectsList builds a fresh display object for
 * each value, so the list never points into the vectors themselves. Edits change the vectors by
 * value and then refill the list through UpdateObjectsList. Project notifications, subscribed in
 * the constructor and cancelled in the destructor, trigger the same refill while in edit mode.
 */
#include "TEditControllerClipboardKRData.h"

#include "ExtraData.h"
#include "IKRProject.h"
#include "LogicID.h"
#include "LogicProviderID.h"
#include "PotID.h"
#include "SignalProvidingObject.h"

#include "IQuorApp.h"

#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// Linear search by value; AppendValue relies on it to keep a value from being entered twice.
template <class V> bool Holds(V& vector, quint32 value)
{
    for (quint32 i = 0; i < vector.Size(); ++i)
        if (vector[i].GetValue() == value)
            return true;
    return false;
}

// Deletes the first element of the value; false when there is none.
template <class V> bool DeleteValue(V& vector, quint32 value)
{
    for (quint32 i = 0; i < vector.Size(); ++i) {
        if (vector[i].GetValue() == value) {
            // Deleting shifts the later elements down, so the loop ends here instead of going on
            // with a stale index. One deletion is enough for values entered through AppendValue,
            // which adds none twice.
            vector.Delete(i);
            return true;
        }
    }
    return false;
}

// A new reference of the vector's own (registered as the vector's are) set to the value.
template <class V> void AppendValue(V& vector, quint32 value)
{
    // With 5 and 9 held, appending 9 changes nothing, while appending 7 gives 5, 9, 7.
    if (Holds(vector, value))
        return;
    // The vector makes the element itself, and the value is set only once Insert has returned it;
    // a null result adds nothing.
    if (auto* added = vector.Insert(BO_END_POS, vector.NewValue()))
        added->SetValue(value);
}

// The logic address providers held in the object's properties, in property order.
std::vector<TLogicProviderID*> LogicProvidersOf(IQuorEditObject* object, const QString& listName)
{
    // Stays empty for a null object or one without a property manager, so callers need no check of
    // their own.
    std::vector<TLogicProviderID*> providers;
    auto* manager = dynamic_cast<IQuorPropertyManager*>(object);
    if (!manager)
        return providers;
    TObjectsList properties(nullptr, listName);
    ListPropertiesOfClass(manager, properties, &TLogicProviderID::ClassID);
    for (const TListObject& entry : properties) {
        IQuorProperty* property = entry.GetObject<IQuorProperty>();
        TQuorPropertyData value;
        if (property)
            property->GetValue(value);
        // Only a user-defined value is asked for an object. Other value types, and objects of
        // another class, are passed over by the null cast that follows.
        IQuorClass* held = value.GetType() == TQuorPropertyData::VT_USERDEFINED ? value.GetObject() : nullptr;
        if (auto* provider = dynamic_cast<TLogicProviderID*>(held))
            providers.push_back(provider);
    }
    return providers;
}

} // namespace

TEditControllerClipboardKRData::TEditControllerClipboardKRData(IQuorEC_Container* container,
                                                               TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // The int cast gives the braced list a single element type, which the range loop needs to
    // deduce it.
    for (TQuorEditControllerAction action : {54, 1, 7, 50, int(kActionClear)})
        FSupportedActions.set(action);
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(kMsgProjectNotification, GetHandle(), true, true);
}

// Withdraws the constructor's subscription for the same message and handle, so no notification is
// directed at a controller that has gone.
TEditControllerClipboardKRData::~TEditControllerClipboardKRData()
{
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(kMsgProjectNotification, GetHandle(), false, false);
}

// The result tells whether the context differs from the current one, not whether a clipboard was
// found. Without a project, extra data or clipboard the context is null, which still returns true
// if one was set before.
bool TEditControllerClipboardKRData::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKRProject* project = GetActiveProject();
    IExtraData* extra = project ? project->GetExtraData() : nullptr;
    IClipboard* clipboard = extra ? extra->GetClipboard() : nullptr;
    context = clipboard ? clipboard->AsKRO()->AsBO() : nullptr;
    return context != FContext;
}

bool TEditControllerClipboardKRData::InitContext(TQuorEditControllerBase*)
{
    auto* clipboard = dynamic_cast<IClipboard*>(FContext);
    // The same clipboard keeps its cached vectors. A null clipboard does not take this exit: the
    // vector pointers are reset with it, so that they never outlast the context they came from.
    if (clipboard && clipboard == FClipboard)
        return false;
    FClipboard = clipboard;
    FLogicIDs = clipboard ? clipboard->GetLogicIDs() : nullptr;
    FAudioIDs = clipboard ? clipboard->GetAudioIDs() : nullptr;
    FPotIDs = clipboard ? clipboard->GetPotIDs() : nullptr;
    return true;
}

void TEditControllerClipboardKRData::RegisterActions()
{
    const QKeySequence none;
    RegisterAction(7, QStringLiteral("ECA_DELETE_ITEM"), QStringLiteral("Remove"),
                   [this](QObject* sender) { OnAction(sender); }, none, QString());
    RegisterAction(kActionClear, QStringLiteral("ECA_CLIPBOARD_CLEAR"), QStringLiteral("Remove All"),
                   [this](QObject* sender) { OnAction(sender); }, none, QString());
}

void TEditControllerClipboardKRData::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level)
{
    // The last fill's objects move aside before new ones are made, which frees those of the fill
    // before it. An object therefore survives one further fill and goes with the second.
    FShownBefore = std::move(FShown);
    FShown.clear();
    if (!list || level != 0 || !FClipboard || !FLogicIDs || !FAudioIDs || !FPotIDs)
        return;
    IKRProject* project = FClipboard->AsKRO()->GetProject();
    const auto add = [this, list](TQuorEditObject* shown) {
        // The object is owned by FShown before the list gets its bare pointer. The entry value
        // counts on across the kinds: with two logic and three audio IDs, the first pot ID gets 5.
        FShown.emplace_back(shown);
        list->Add(TListObject(static_cast<IQuorEditObject*>(shown), qint32(FShown.size() - 1), QString()));
    };
    for (quint32 i = 0; i < FLogicIDs->Size(); ++i)
        add(new TLogicID(project, (*FLogicIDs)[i].GetValue()));
    for (quint32 i = 0; i < FAudioIDs->Size(); ++i)
        add(new TAudioID(project, (*FAudioIDs)[i].GetValue()));
    for (quint32 i = 0; i < FPotIDs->Size(); ++i)
        add(new TPotID(project, (*FPotIDs)[i].GetValue()));
}

QString TEditControllerClipboardKRData::GetCellText(IQuorEditObject* object, int)
{
    if (dynamic_cast<TLogicID*>(object) || dynamic_cast<TAudioID*>(object) || dynamic_cast<TPotID*>(object))
        return object->GetName();
    return QStringLiteral("Unknown Clipboard data!");
}

// The index depends on the kind alone and does not follow the list order: logic comes first in the
// list but has image 1. Other objects get -1.
int TEditControllerClipboardKRData::GetImageIndex(IQuorEditObject* object, int)
{
    if (dynamic_cast<TLogicID*>(object))
        return 1;
    if (dynamic_cast<TAudioID*>(object))
        return 0;
    if (dynamic_cast<TPotID*>(object))
        return 2;
    return -1;
}

bool TEditControllerClipboardKRData::IsAcceptable(IQuorEditObject* object)
{
    if (!object)
        return false;
    if (dynamic_cast<TLogicID*>(object) || dynamic_cast<TAudioID*>(object) || dynamic_cast<TPotID*>(object))
        return true;
    // This checks for a provider, not for a usable ID. A signal-providing object whose audio IDs
    // are all unassigned is accepted too, and its drop may then add nothing.
    if (!LogicProvidersOf(object, QStringLiteral("CLPBD_IDPRPRS")).empty())
        return true;
    return dynamic_cast<ISignalProvidingObject*>(object) != nullptr;
}

bool TEditControllerClipboardKRData::OnDragOver(TQuorEditCtrlDragObject* object)
{
    // Decided once as the drag enters; moving over the list keeps the decision.
    if (object && object->GetDragState() == dsDragEnter)
        object->SetAccepted(object->Objects().Size() == 1 && IsAcceptable(object->Objects()[0].GetEditObject()));
    return true;
}

void TEditControllerClipboardKRData::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    if (!object || !FClipboard)
        return;
    // AddToClipboard only ever adds, so an unequal total is proof of a change. Dropping a value
    // already held leaves the total alone and saves the refill; passing false keeps several
    // objects to one refill.
    const uint32_t before = TotalCount();
    for (const TListObject& entry : object->Objects())
        AddToClipboard(entry.GetEditObject(), false);
    if (TotalCount() != before)
        UpdateObjectsList();
}

uint32_t TEditControllerClipboardKRData::TotalCount() const
{
    if (!FLogicIDs || !FAudioIDs || !FPotIDs)
        return 0;
    return FLogicIDs->Size() + FAudioIDs->Size() + FPotIDs->Size();
}

// A logic, audio or pot reference goes into its own vector and ends there. Any other object is
// searched for both logic providers and signal providers, so one drop can fill two vectors.
void TEditControllerClipboardKRData::AddToClipboard(IQuorEditObject* object, bool rebuild)
{
    if (!object || !FLogicIDs || !FAudioIDs || !FPotIDs)
        return;
    if (auto* logic = dynamic_cast<TLogicID*>(object)) {
        AppendValue(*FLogicIDs, logic->GetValue());
    } else if (auto* audio = dynamic_cast<TAudioID*>(object)) {
        AppendValue(*FAudioIDs, audio->GetValue());
    } else if (auto* pot = dynamic_cast<TPotID*>(object)) {
        AppendValue(*FPotIDs, pot->GetValue());
    } else {
        for (TLogicProviderID* provider : LogicProvidersOf(object, QStringLiteral("CLPBD_IDPRPRS_DRP")))
            AppendValue(*FLogicIDs, provider->GetLogicID().GetValue());
        if (auto* signalling = dynamic_cast<ISignalProvidingObject*>(object)) {
            for (quint32 i = 0; i < signalling->GetProviderCount(); ++i) {
                IAudioIDProvider* provider = signalling->GetProvider(i);
                // Only the first audio ID of each provider is taken, and an unassigned one is
                // skipped.
                TAudioID* id = provider ? provider->GetAudioID(0) : nullptr;
                if (id && id->IsAssigned())
                    AppendValue(*FAudioIDs, id->GetValue());
            }
        }
    }
    if (rebuild)
        UpdateObjectsList();
}

bool TEditControllerClipboardKRData::RemoveEntries(TQuorEditCtrlDragObject* params)
{
    if (!FClipboard || !FLogicIDs || !FAudioIDs || !FPotIDs)
        return false;
    // The values first: the entries' objects go with the rebuild.
    struct TRemoval
    {
        int Kind;
        quint32 Value;
    };
    std::vector<TRemoval> removals;
    // Null params leave the removals empty; the list is still refilled and the call returns true.
    // Entries of other classes are ignored.
    if (params) {
        for (const TListObject& entry : params->Objects()) {
            IQuorEditObject* object = entry.GetEditObject();
            if (auto* logic = dynamic_cast<TLogicID*>(object))
                removals.push_back({0, logic->GetValue()});
            else if (auto* audio = dynamic_cast<TAudioID*>(object))
                removals.push_back({1, audio->GetValue()});
            else if (auto* pot = dynamic_cast<TPotID*>(object))
                removals.push_back({2, pot->GetValue()});
        }
    }
    // Held until the method returns, so it spans both the deletions and the refill.
    TECGUILockScope lock(this);
    // Each element is found by its value in its own vector: list positions would be stale once
    // the first element has gone.
    for (const TRemoval& removal : removals) {
        switch (removal.Kind) {
        case 0: DeleteValue(*FLogicIDs, removal.Value); break;
        case 1: DeleteValue(*FAudioIDs, removal.Value); break;
        default: DeleteValue(*FPotIDs, removal.Value); break;
        }
    }
    UpdateObjectsList();
    return true;
}

bool TEditControllerClipboardKRData::RemoveAll()
{
    if (!FClipboard || !FLogicIDs || !FAudioIDs || !FPotIDs)
        return false;
    // As in RemoveEntries, the lock covers the refill, so the three vectors are emptied as one
    // step for the view.
    TECGUILockScope lock(this);
    FLogicIDs->Clear();
    FAudioIDs->Clear();
    FPotIDs->Clear();
    UpdateObjectsList();
    return true;
}

bool TEditControllerClipboardKRData::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                                bool& handled, bool& updateView)
{
    // Both actions refill the list themselves, hence updateView is false. They count as handled
    // even when there is no clipboard and the result is false, so the base does not see them.
    switch (action) {
    case 7:
        handled = true;
        updateView = false;
        return RemoveEntries(params);
    case kActionClear:
        handled = true;
        updateView = false;
        return RemoveAll();
    default: return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

intptr_t TEditControllerClipboardKRData::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg != kMsgProjectNotification)
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    if (GetEditMode() != cmEdit)
        return 0;
    // Code 0 refreshes the controls only; 3, 4, 7 and 8 read the vectors again, which also
    // replaces the display objects. Other codes are ignored, as are all of them outside edit mode.
    switch (wParam) {
    case 0: UpdateGUI(false); break;
    case 3:
    case 4:
    case 7:
    case 8: UpdateObjectsList(); break;
    default: break;
    }
    return 0;
}
