/*
 * Lists the authorisation groups of the active project and turns their check boxes into a view on
 * another controller's selection. GetDefaultContext finds the group vector, InitContext caches it
 * in FGroups, and the cell methods serve the rows. The check state is read from a bit set on the
 * object selected in the context controller. A click changes nothing here directly: SetCheckState
 * packs the group and the new value into an action that the context controller runs, then
 * refreshes this list.
 */
#include "TEditControllerAuthGroup.h"

#include "TKRListShape.h"

#include "Administration.h"
#include "AuthGroup.h"
#include "GlobalData.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IQuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

IAuthGroup* AsGroup(IQuorEditObject* object)
{
    return dynamic_cast<IAuthGroup*>(object);
}

} // namespace

TEditControllerAuthGroup::TEditControllerAuthGroup(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
}

TEditControllerAuthGroup::~TEditControllerAuthGroup() = default;

// Each link of the chain may be missing, and a null is passed down, so no project ends in a null
// context rather than a failure.
IBlockObject* TEditControllerAuthGroup::GroupsOf(IKRProject* project)
{
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TAdministration* administration = global ? global->GetAdministration() : nullptr;
    TKRObjectVec* groups = administration ? administration->GetAuthGroups() : nullptr;
    return groups ? groups->GetBlockObject() : nullptr;
}

bool TEditControllerAuthGroup::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    context = GroupsOf(GetActiveProject());
    // The result reports a change of context, not success: a null context that replaces a set one
    // also returns true.
    return context != FContext;
}

bool TEditControllerAuthGroup::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    // The user list decides the check states, not the list shown.
    GetDefaultContext(context, remote);
    return true;
}

bool TEditControllerAuthGroup::InitContext(TQuorEditControllerBase*)
{
    auto* groups = dynamic_cast<IBOBaseVector*>(FContext);
    const bool changed = groups != FGroups;
    // A null context or one of another type casts to null, so no old vector stays behind after a
    // project is closed.
    FGroups = groups;
    return changed;
}

QString TEditControllerAuthGroup::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: return QString::number(IndexOfObject(object) + 1);
    case -1:
    case 1: return object ? object->GetName() : QString();
    default: return QString();
    }
}

bool TEditControllerAuthGroup::IsObjectVisible(IQuorEditObject* object)
{
    IAuthGroup* group = AsGroup(object);
    return group && group->HasLabel();
}

int TEditControllerAuthGroup::GetCheckType(IQuorEditObject*, int)
{
    return GetOptions()->test(kOptionCheckBoxes) ? 2 : 0;
}

int TEditControllerAuthGroup::GetCheckState(IQuorEditObject* object, int)
{
    auto* providing = dynamic_cast<IItemIDProviding*>(object);
    IItemIDProvider* id = providing ? providing->GetItemIDProvider() : nullptr;
    TQuorEditControllerBase* users = GetContextController();
    if (!id || !users || users->GetSelectedCount() == 0)
        return 0;
    auto* manager = dynamic_cast<IQuorPropertyManager*>(users->GetSelectedObject());
    // The property is a bit set indexed by the group's item ID: a group with ID 3 is checked when
    // bit 3 is set. A missing property counts as unchecked.
    auto* bits = manager ? dynamic_cast<IItemIDBits*>(manager->GetPropObject(QStringLiteral("AuthGroup"), true))
                         : nullptr;
    return bits && bits->IsBitSet(id->GetID()) ? 2 : 0;
}

void TEditControllerAuthGroup::SetCheckState(uint32_t state)
{
    TQuorEditControllerBase* users = GetContextController();
    if (IsReadOnly() || !users || GetSelectedCount() == 0)
        return;
    // The group comes from this list's selection, so the clicked row must be selected before this
    // runs.
    IAuthGroup* group = AsGroup(GetSelectedObject());
    IItemIDProvider* id = group ? group->AsItemIDProviding()->GetItemIDProvider() : nullptr;
    auto* provider = dynamic_cast<IQuorClass*>(id);
    if (!provider)
        return;
    TQuorEditCtrlDragObject* params = users->CreateActionParams(kActionSetAuthGroup, nullptr, true, false);
    if (!params)
        return;
    SetActionParam<IQuorClass*>(params, QStringLiteral("Provider"), provider);
    // State 2 is the checked value that GetCheckState returns. It is sent as 1, and other states
    // as 0.
    SetActionParam<int>(params, QStringLiteral("Value"), state == 2 ? 1 : 0);
    users->ExecuteAction(kActionSetAuthGroup, params);
    params->Reset();
    UpdateGUI(false);
}
