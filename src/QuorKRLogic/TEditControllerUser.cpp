/*
 * Presents the device users of the active project as an editable list. The project leads to the
 * user vector, which serves as context, and InitContext casts it back to derive the administration
 * and the user limit. Enabling, clipboard and cell text questions then go to the shared list
 * helper, while the group assignment is handled by this class itself.
 */
#include "TEditControllerUser.h"

#include "TKRListShape.h"

#include "Administration.h"
#include "DeviceUser.h"
#include "GlobalData.h"
#include "IKRProject.h"

#include "BOBaseVector.h"

#include <algorithm>

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerUser::TEditControllerUser(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // Cut is offered with its shortcut, so it is one of the list's actions too.
    for (TQuorEditControllerAction action : {1, 3, 5, 7, 4, 50, 52, 53, int(kActionSetAuthGroup)})
        FSupportedActions.set(action);
}

TEditControllerUser::~TEditControllerUser() = default;

// Any missing link on the way down ends in null instead of a failed access.
IBlockObject* TEditControllerUser::UsersOf(IKRProject* project)
{
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TAdministration* administration = global ? global->GetAdministration() : nullptr;
    TKRObjectVec* users = administration ? administration->GetDeviceUsers() : nullptr;
    return users ? users->GetBlockObject() : nullptr;
}

bool TEditControllerUser::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKRProject* project = GetActiveProject();
    if (!project)
        return false;
    // Succeeds even if the project yields no user vector; the context is then null.
    context = UsersOf(project);
    return true;
}

// The lower bound wins: a resource limit of 100 with an ID capacity of 64 gives 64. It returns
// true even when the context is the same as before.
bool TEditControllerUser::InitContext(TQuorEditControllerBase*)
{
    FUsers = dynamic_cast<IBOBaseVector*>(FContext);
    IBlockObject* parent = FUsers ? FUsers->GetBlockObject()->GetParent() : nullptr;
    FAdministration = dynamic_cast<IAdministration*>(parent);
    // No more users than the "User" ID schema can give item IDs of their own.
    FLimit = std::min(TKRListShape::ReadLimit(FAdministration ? FAdministration->AsKRO() : nullptr,
                                              QStringLiteral("RESOURCE.MAX_USERS")),
                      TDeviceUser::ItemIDCapacity());
    return true;
}

void TEditControllerUser::InitOptions()
{
    FUndoActions.set(kActionSetAuthGroup);
}

void TEditControllerUser::RegisterActions()
{
    TKRListShape::RegisterListRows(this, [this](QObject* sender) { OnAdd(sender); });
}

bool TEditControllerUser::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == kActionSetAuthGroup)
        return GetSelectedCount() != 0;
    bool answered = false;
    const bool enabled = TKRListShape::ListActionEnabled(this, FUsers, FLimit, action, true, answered);
    // The helper's answer counts only if it knew the action; action 54 goes to the base class in
    // either case.
    return answered && action != 54 ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerUser::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TDeviceUser::ClassID);
}

bool TEditControllerUser::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                     bool& handled, bool& updateView)
{
    if (action != kActionSetAuthGroup)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // Set before the assignment, so the action counts as handled even when no user's group
    // changes.
    handled = true;
    const bool changed = AssignProperty(params, action, QStringLiteral("AuthGroup"));
    updateView = changed;
    return changed;
}

QString TEditControllerUser::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}
