/*
 * Lists the snapshot types held in a project's global data and lets them be added and given an
 * auth group. InitContext takes the list from the context, the global data from the list's parent
 * and the size limit from a resource constant, and the action tests and the search for a free ID
 * build on these. The type with the ID kFirstTypeID is special: new types get IDs above it, and
 * action 7 is off while it is selected. TKRListShape supplies the shared list behaviour, such as
 * cell texts and action rows.
 */
#include "TEditControllerChSnap.h"
#include "TKRListShape.h"

#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "SnapshotType.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "ItemIDProvider.h"
#include "ListObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 3, 4, 7, 50, 52, 53, TEditControllerKRBOBase::kActionSetAuthGroup};
    return actions;
}

} // namespace

TEditControllerChSnap::TEditControllerChSnap(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
}

bool TEditControllerChSnap::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    // The base class's result is not tested, because a null pointer fails both casts and ends in
    // false below. A device also serves as a starting point, by way of its project's global data.
    IBlockObject* found = nullptr;
    TEditControllerKRBOBase::GetDefaultContext(found, remote);
    IGlobalData* global = dynamic_cast<IGlobalData*>(found);
    if (!global)
        if (auto* device = dynamic_cast<IBaseDevice*>(found))
            if (IKRProject* project = device->AsKRO()->GetProject())
                global = project->GetGlobalData();
    TKRObjectVec* types = global ? global->GetSnapshotTypes() : nullptr;
    if (!types)
        return false;
    context = types->GetBlockObject();
    return true;
}

void TEditControllerChSnap::InitOptions()
{
    TEditControllerKRBOBase::InitOptions();
    FUndoActions |= TQuorECActionSet{kActionSetAuthGroup};
}

bool TEditControllerChSnap::InitContext(TQuorEditControllerBase*)
{
    auto* types = dynamic_cast<IBOBaseVector*>(GetContext());
    auto* global = dynamic_cast<IGlobalData*>(types ? types->GetBlockObject()->GetParent() : nullptr);
    const uint32_t limit = TKRListShape::ReadLimit(global ? global->AsKRO() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_CHANNEL_SETUP_TYPES"));
    // The limit is compared too, so a new limit alone counts as a changed context.
    const bool changed = types != FTypes || global != FGlobal || limit != FLimit;
    FTypes = types;
    FGlobal = global;
    FLimit = limit;
    return changed;
}

// Returns the lowest free ID above kFirstTypeID, not a number of types. With kFirstTypeID + 1 and
// kFirstTypeID + 3 taken it gives kFirstTypeID + 2, so gaps are filled first. Without a list it
// gives kFirstTypeID + 1.
uint32_t TEditControllerChSnap::GetElementCount()
{
    uint32_t id = kFirstTypeID + 1;
    while (FTypes && FTypes->GetByID(id))
        ++id;
    return id;
}

bool TEditControllerChSnap::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source)
{
    // Taken before the new type is in the list, which then holds its own ID.
    const uint32_t id = GetElementCount();
    if (!TEditControllerKRBOBase::DoAddElement(object, params, source))
        return false;
    auto* type = dynamic_cast<ISnapshotType*>(object);
    auto* provider =
        type ? dynamic_cast<TItemIDProvider*>(type->AsItemIDProviding()->GetItemIDProvider()) : nullptr;
    // An object without such a provider keeps the ID it has, and the add still counts as done.
    if (provider && provider->GetID() != id)
        provider->SetID(id);
    return true;
}

// One hit is enough: a selection that mixes the first type with others turns action 7 off for all
// of them.
bool TEditControllerChSnap::SelectionHoldsFirstType()
{
    for (const TListObject& entry : *GetSelectedList()) {
        IBlockObject* object = GetBlockObject(&entry);
        if (object && object->GetID() == kFirstTypeID)
            return true;
    }
    return false;
}

bool TEditControllerChSnap::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 7: return GetSelectedCount() != 0 && !SelectionHoldsFirstType();
    case kActionSetAuthGroup: return GetSelectedCount() != 0;
    case 53: return GetEditMode() == cmEdit;
    case 1:
    case 3:
    case 4:
    case 50:
    case 52: {
        // The shared rules may leave an action undecided; answered then stays false and the base
        // class decides.
        bool answered = false;
        const bool enabled = TKRListShape::ListActionEnabled(this, FTypes, FLimit, action, true, answered);
        if (answered)
            return enabled;
        break;
    }
    default: break;
    }
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerChSnap::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSnapshotType::ClassID);
}

void TEditControllerChSnap::RegisterActions()
{
    // Cut is offered but never supported: a type stays where it is.
    TKRListShape::RegisterListRows(this, [this](QObject* sender) { OnAdd(sender); });
}

bool TEditControllerChSnap::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                       bool& handled, bool& updateView)
{
    if (action == kActionSetAuthGroup) {
        // Marked as handled whatever AssignProperty returns, and the base class is not asked.
        handled = true;
        return AssignProperty(params, action, QStringLiteral("AuthGroup"));
    }
    return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
}

QString TEditControllerChSnap::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}
