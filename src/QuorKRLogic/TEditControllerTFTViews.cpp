/*
 * Resolves a device's view vector from the list's context, then adds, scales, assigns and shows
 * the views in it. InitContext caches the vector, the device and the view limit; counting,
 * enabling and the pool lookups rest on these, so they answer zero or null until a fitting context
 * is set. RegisterActions binds the commands to handlers, and a handler that serves several
 * commands reads the action number back from the QAction's data. Both add commands funnel into
 * action 1 and end in DoAddElement, which settles the new view's ID and type. Scaling and pool
 * assignment save the affected vector to the undo manager before they change it.
 */
#include "TEditControllerTFTViews.h"
#include "TKRListShape.h"
#include "TUndoEditScope.h"

#include "Audio.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "InputPool.h"
#include "KRObjectVec.h"
#include "TFTView.h"

#include "BOBaseVector.h"
#include "IUndoManager.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IItemRegister.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <QAction>
#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const QString kViewTypeParam = QStringLiteral("ViewType");
// The view's own spelling of its type property.
const QString kViewTypeProperty = QStringLiteral("viewtype");

// The listed numbers leave out the pool actions, which the loop adds from the header's constants,
// so a changed pool range needs no edit here. The constructor merges the result into the base's
// set.
const TQuorECActionSet& ViewActions()
{
    // The lambda runs once, on the first call; later calls return the same set by reference.
    static const TQuorECActionSet actions = [] {
        TQuorECActionSet set{1, 3, 4, 5, 7, 50, 52, 53, 54, 56, 57, 100, 103, 122, 123};
        for (TQuorEditControllerAction id = TEditControllerTFTViews::kActionFirstPool;
             id <= TEditControllerTFTViews::kActionLastPool; ++id)
            set.set(id);
        return set;
    }();
    return actions;
}

// Gives 0 for a null sender or one that is no QAction. OnSetToPool and OnChangeViewScale reject 0
// as outside their ranges, while OnAdd treats it like the fader command.
TQuorEditControllerAction SenderID(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    return action ? TQuorEditControllerAction(action->data().toInt()) : 0;
}

// Follows the provider chain and gives 0 when a link of it is null, so callers need no checks of
// their own.
uint32_t ItemIDOf(IItemIDProviding* providing)
{
    IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
    return provider ? provider->GetID() : 0;
}

} // namespace

TEditControllerTFTViews::TEditControllerTFTViews(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    SupportedActions() |= ViewActions();
}

TEditControllerTFTViews::~TEditControllerTFTViews() = default;

uint32_t TEditControllerTFTViews::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

// Climbs from the vector to its parent and from there to the device, and returns whether one of
// the three cached values differs from the last call. The remote controller is not used.
bool TEditControllerTFTViews::InitContext(TQuorEditControllerBase*)
{
    auto* vector = dynamic_cast<IBaseObjectVector*>(GetContext());
    IBOBaseVector* views = vector ? vector->GetBOBaseVector() : nullptr;
    IBlockObject* scheme = vector && vector->GetBlockObject() ? vector->GetBlockObject()->GetParent() : nullptr;
    auto* device = scheme ? dynamic_cast<IBaseDevice*>(scheme->GetParent()) : nullptr;
    // A vector that is no device's views is no context of this list.
    if (!device)
        views = nullptr;
    // Without a device the limit becomes 0, and then the test count < FLimit in IsActionEnabled
    // fails for adding and pasting.
    IKRObject* owner = device ? device->AsKRO() : nullptr;
    const uint32_t limit = owner ? owner->GetConst(QStringLiteral("RESOURCE.MAX_TFT_VIEWS"), nullptr, 0) : 0;
    // The comparison has to come before the assignments below, or it would compare the new values
    // with themselves.
    const bool changed = views != FViews || device != FDevice || limit != FLimit;
    FViews = views;
    FDevice = device;
    FLimit = limit;
    return changed;
}

// The value is an ID and not a number of views: DoAddElement gives it to the new view. With IDs 1,
// 2 and 7 in use it is 8. Without a view vector or ID space it is 0, which no view is given.
uint32_t TEditControllerTFTViews::GetElementCount()
{
    IIDSpace* ids = FViews ? FViews->GetIDSpace() : nullptr;
    return ids ? ids->GetHighestUniqueID(1, kHighestViewID) : 0;
}

// The parameter goes in and out: a view, a control on a view or a key carried by such a control is
// replaced by the view's own block object. When no view is found the caller's pointer becomes null
// and the answer is false.
bool TEditControllerTFTViews::IsOwnElement(IBlockObject*& object)
{
    ITFTView* view = dynamic_cast<ITFTView*>(object);
    if (!view) {
        auto* control = dynamic_cast<ITFTControl*>(object);
        if (!control)
            if (auto* key = dynamic_cast<IKey*>(object))
                control = dynamic_cast<ITFTControl*>(key->GetKeyCarrier());
        // A control that sits on no view leaves this null, which ends in the same refusal as a
        // foreign object.
        view = control ? control->GetView() : nullptr;
    }
    IKRObject* viewObject = view ? view->AsKRO() : nullptr;
    object = viewObject ? viewObject->AsBO() : nullptr;
    return object != nullptr;
}

bool TEditControllerTFTViews::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TTFTView::ClassID);
}

// Lets the base create the view, then corrects the ID and applies the view type from the
// parameters. A view added without that parameter, or with a type value the register does not
// know, keeps the type it was created with.
bool TEditControllerTFTViews::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source)
{
    // Taken before the new view holds an ID of its own.
    const uint32_t id = GetElementCount();
    const bool result = TEditControllerKRBOBase::DoAddElement(object, params, source);
    // Success without an object is passed on unchanged, since there is nothing to number or to
    // type.
    if (!result || !object)
        return result;
    auto* view = dynamic_cast<ITFTView*>(object);
    if (!view)
        return false;
    // The base leaves item-ID owners to number themselves by their schema; a view takes this
    // list's rule, through its provider so that the register follows.
    IItemIDProviding* providing = view->AsItemIDProvider();
    IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
    // An ID of 0 means that no ID space was found, so the view keeps the number it has. An equal
    // ID is not written again.
    if (provider && id != 0 && provider->GetID() != id)
        provider->SetIDValue(id);
    if (params && params->HasParams() && params->GetParams()->HasProperty(kViewTypeParam, true)) {
        const uint32_t value = GetActionParam<uint32_t>(params, kViewTypeParam);
        IKRProject* project = view->AsKRO()->GetProject();
        IItemRegister* items = project ? project->AsIR() : nullptr;
        // The parameter holds a type value such as 0 or 1, but the property stores the item ID of
        // the register entry found for that value. The two numbers must not be mixed up.
        IItemIDProvider* type = items ? items->FindProviderByType(QStringLiteral("KR5_TFT_VIEWTYPE"), value) : nullptr;
        if (type)
            view->AsKRO()->AsPropertyManager()->SetPropUInt32(kViewTypeProperty, type->GetID());
    }
    return result;
}

// Both add commands run action 1 and differ in the view type alone, so DoAddElement needs no
// knowledge of which command was chosen.
void TEditControllerTFTViews::OnAdd(QObject* sender)
{
    TQuorEditCtrlDragObject* params = CreateActionParams(1, sender, false, true);
    if (!params)
        return;
    // The destructor resets the parameters on every way out of the function, and so after
    // ExecuteAction below has finished with them.
    struct TRelease
    {
        TQuorEditCtrlDragObject* params;
        ~TRelease() { params->Reset(); }
    } release{params};
    // Type value 1 stands for a master view and 0 for a fader view; DoAddElement reads it back
    // under the same parameter name.
    SetActionParam<int32_t>(params, kViewTypeParam, SenderID(sender) == kActionAddMaster ? 1 : 0);
    ExecuteAction(1, params);
}

// Looks the pool up by its ID and not by its position in the vector. Each missing link, from the
// device to the pool, gives null.
TInputPool* TEditControllerTFTViews::PoolAt(uint32_t number) const
{
    auto* audio = FDevice ? dynamic_cast<TAudio*>(FDevice->GetAudio()) : nullptr;
    TKRObjectVec* pools = audio ? audio->GetVector(TAudio::InputPools) : nullptr;
    return pools ? dynamic_cast<TInputPool*>(pools->GetByID(number)) : nullptr;
}

uint32_t TEditControllerTFTViews::PoolCount() const
{
    auto* audio = FDevice ? dynamic_cast<TAudio*>(FDevice->GetAudio()) : nullptr;
    TKRObjectVec* pools = audio ? audio->GetVector(TAudio::InputPools) : nullptr;
    return pools ? pools->Size() : 0;
}

// Shows a pool command when its pool exists and gives it the pool's label as text. Action 108 is
// pool 3; with an empty label it reads "Pool 3". The base is called last, for other actions too.
void TEditControllerTFTViews::OnActionUpdate(QAction* action)
{
    const TQuorEditControllerAction id = action ? TQuorEditControllerAction(action->data().toInt()) : 0;
    if (id >= kActionFirstPool && id <= kActionLastPool) {
        const uint32_t number = uint32_t(id - kActionFirstPool + 1);
        TInputPool* pool = PoolAt(number);
        // The action is set in both directions, so a command hidden earlier comes back once its
        // pool exists.
        action->setVisible(pool != nullptr);
        if (pool) {
            const QString name = pool->GetLabelValue()->GetText();
            action->setText(name.isEmpty() ? QStringLiteral("Pool %1").arg(number) : name);
        }
    }
    TEditControllerKRBOBase::OnActionUpdate(action);
}

bool TEditControllerTFTViews::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    const uint32_t count = FViews ? FViews->Size() : 0;
    const uint32_t selected = GetSelectedCount();
    // Here the offset counts from zero: action 108 gives 2, so it takes at least three pools, and
    // exactly one selected view, to enable it.
    if (action >= kActionFirstPool && action <= kActionLastPool)
        return FDevice && uint32_t(action - kActionFirstPool) < PoolCount() && selected == 1;
    switch (action) {
    case kActionAddFader:
    case kActionAddMaster: return FViews && count < FLimit;
    // The factors must match those of OnChangeViewScale, or the command would be offered for a
    // scaling other than the one it performs. The two flags are needed for the call, and their
    // results are dropped here.
    case kActionScaleUp: {
        bool fits = true, sizeOK = true;
        return selected == 1 && CanScaleSelection(5, 5, 4, 5, fits, sizeOK);
    }
    case kActionScaleDown: {
        bool fits = true, sizeOK = true;
        return selected == 1 && CanScaleSelection(5, 5, 5, 4, fits, sizeOK);
    }
    case 3:
    case 5:
    case 7:
    case 53: return selected != 0;
    // Pasting adds to the list as well, so it is held to the same limit as the two add commands.
    case 4: return FViews && count < FLimit && CanPasteHere();
    case 56:
    case 57: return count != 0;
    case 1:
    case 52:
    case 54: return true;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerTFTViews::RegisterActions()
{
    const QKeySequence none;
    RegisterAction(kActionAddFader, QStringLiteral("ECA_ADDFADER"), QStringLiteral("Add Fader View"),
                   [this](QObject* s) { OnAdd(s); }, none, QString());
    RegisterAction(kActionAddMaster, QStringLiteral("ECA_ADDMASTERFULL"), QStringLiteral("Add Master View"),
                   [this](QObject* s) { OnAdd(s); }, none, QString());
    // Registers 15 commands with the keys ECA_SET_TO_POOL1 to ECA_SET_TO_POOL15. The caption is a
    // placeholder that OnActionUpdate replaces with the pool's label or number.
    for (TQuorEditControllerAction id = kActionFirstPool; id <= kActionLastPool; ++id)
        RegisterAction(id, QStringLiteral("ECA_SET_TO_POOL%1").arg(id - kActionFirstPool + 1),
                       QStringLiteral("(POOLNAME)"), [this](QObject* s) { OnSetToPool(s); }, none, QString());
    RegisterAction(kActionScaleUp, QStringLiteral("ECA_TFTSCALEUP"), QStringLiteral("4:3 Format"),
                   [this](QObject* s) { OnChangeViewScale(s); }, none, QString());
    RegisterAction(kActionScaleDown, QStringLiteral("ECA_TFTSCALEDOWN"), QStringLiteral("16:10 Format"),
                   [this](QObject* s) { OnChangeViewScale(s); }, none, QString());
    TKRListShape::RegisterRows(this, {{7, u"ECA_DEL", u"Remove"}, {5, u"ECA_CUT", u"Cut"},
                                      {3, u"ECA_COPY", u"Copy"}, {4, u"ECA_PASTE", u"Paste"}},
                               {});
    RegisterAction(56, QStringLiteral("ECA_SortASC"), QStringLiteral("Sort by Name (Asc)"),
                   [this](QObject*) { SortAscending(); }, none, QString());
    RegisterAction(57, QStringLiteral("ECA_SortDESC"), QStringLiteral("Sort by Name (Desc)"),
                   [this](QObject*) { SortDescending(); }, none, QString());
}

void TEditControllerTFTViews::OnSetToPool(QObject* sender)
{
    const TQuorEditControllerAction id = SenderID(sender);
    IQuorEditObject* selected = GetSelectedObject();
    auto* view = dynamic_cast<ITFTView*>(selected);
    // The cast gives null for no selection as well as for an object that is no view, so this one
    // test covers both.
    if (!sender || !view || id < kActionFirstPool || id > kActionLastPool)
        return;
    TUndoEditScope edit(GetUndoManager(), QStringLiteral("Assign Default View to Pool Fader"));
    TInputPool* pool = PoolAt(uint32_t(id - kActionFirstPool + 1));
    auto* audio = FDevice ? dynamic_cast<TAudio*>(FDevice->GetAudio()) : nullptr;
    if (!pool || !audio)
        return;
    // The channels' properties record nothing themselves.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(audio->GetVector(TAudio::FaderChs), QStringLiteral("Set"), QStringLiteral("DefaultView"),
                         QString());
    // Must follow the save above, so that what is recorded is the state before the change. The
    // view is passed by its item ID, the pool by its provider.
    audio->SetPoolDefaultView(pool->GetItemIDProvider(), ItemIDOf(view->AsItemIDProvider()));
}

bool TEditControllerTFTViews::CanScaleSelection(uint32_t xDiv, uint32_t xMul, uint32_t yDiv, uint32_t yMul,
                                                bool& flagA, bool& flagB)
{
    TObjectsList* selection = GetSelectedList();
    const bool any = selection && GetSelectedCount() != 0;
    // The flags can turn false here but not true: a caller's false stays, and an empty selection
    // clears both even though the method then returns true.
    flagA = flagA && any;
    flagB = flagB && any;
    if (!any)
        return true;
    for (const TListObject& entry : *selection) {
        auto* view = dynamic_cast<ITFTView*>(entry.GetEditObject());
        // The first view that refuses ends the check, so the flags then reflect the views up to
        // that one. Entries that are no views are passed over.
        if (view && !view->CanScaleControls(xDiv, xMul, yDiv, yMul, flagA, flagB))
            return false;
    }
    return true;
}

void TEditControllerTFTViews::OnChangeViewScale(QObject* sender)
{
    const TQuorEditControllerAction id = SenderID(sender);
    if (id != kActionScaleUp && id != kActionScaleDown)
        return;
    // Only the vertical layout changes: by 5/4 for 4:3, by 4/5 for 16:10.
    const uint32_t xDiv = 5, xMul = 5;
    // The divisor and multiplier come as a pair: a vertical measure of 400 becomes 400 / 4 * 5 =
    // 500 for 4:3, and 500 / 5 * 4 = 400 leads back for 16:10.
    const uint32_t yDiv = id == kActionScaleUp ? 4 : 5;
    const uint32_t yMul = id == kActionScaleUp ? 5 : 4;
    bool flagA = true, flagB = true;
    // The whole selection is tested before the first view changes, so one refusing view leaves the
    // others untouched as well.
    if (IsReadOnly() || !CanScaleSelection(xDiv, xMul, yDiv, yMul, flagA, flagB))
        return;
    TUndoEditScope edit(GetUndoManager(), QStringLiteral("Change View scale"));
    IUndoManager* undo = GetUndoManager();
    for (const TListObject& entry : *GetSelectedList())
        if (auto* view = dynamic_cast<ITFTView*>(entry.GetEditObject())) {
            // The elements' properties record nothing themselves.
            if (undo)
                undo->SaveObject(view->GetControls(), QStringLiteral("Scale"), QString(), QString());
            // Passes on the flags as the check above left them, which is why the check must run
            // first even though the menu has already asked the same question.
            view->ScaleControls(xDiv, xMul, yDiv, yMul, flagA, flagB);
        }
}

// Column 0 shows the position counted from one, so index 0 reads "1", and a negative index leaves
// the cell empty. Column 1 is the name and column 2 the group.
QString TEditControllerTFTViews::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: {
        const int32_t index = IndexOfObject(object);
        return index >= 0 ? QString::number(index + 1) : QString();
    }
    case 1: return object ? object->GetName() : QString();
    case 2: {
        auto* view = dynamic_cast<ITFTView*>(object);
        TQuorPropertyManager* properties = view ? view->AsKRO()->AsPropertyManager() : nullptr;
        const quint8 group = properties ? properties->GetPropUInt8(QStringLiteral("GroupID")) : 0;
        // Group 0 counts as no group and is shown as an empty cell, as is an object that is no
        // view.
        return group ? QString::number(group) : QString();
    }
    default: return QString();
    }
}
