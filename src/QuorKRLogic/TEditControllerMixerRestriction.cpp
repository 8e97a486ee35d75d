/*
 * Shows the functions of one category for a virtual mixer and edits which authorisation groups
 * they are restricted for. The list needs both a mixer, taken over in InitContext, and a key from
 * SetCategoryKey; OnFillObjectsList then makes one placeholder per define, and the placeholder's
 * value is the function number passed to the mixer. Placeholders live in FFunctions until
 * DoClearObjectList drops them. The check boxes join two selections: the functions selected here
 * and the groups selected in the context controller.
 */
#include "TEditControllerMixerRestriction.h"
#include "TUndoEditScope.h"

#include "Administration.h"
#include "GlobalData.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IVirtualMixer.h"

#include "HWDefine.h"
#include "IHWInfoDB.h"

#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "ListObject.h"
#include "QuorEditObjectDummy.h"

#include <iterator>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{52};
    return actions;
}

} // namespace

TEditControllerMixerRestriction::TEditControllerMixerRestriction(IQuorEC_Container* container,
                                                                 TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
}

TEditControllerMixerRestriction::~TEditControllerMixerRestriction() = default;

void TEditControllerMixerRestriction::InitOptions()
{
    // The base sets its options first; this one is added to them.
    TEditControllerKRBOBase::InitOptions();
    FOptions.insert(kOptionOwnedEntries);
}

bool TEditControllerMixerRestriction::InitContext(TQuorEditControllerBase*)
{
    auto* mixer = dynamic_cast<IVirtualMixer*>(GetContext());
    const bool changed = mixer != FMixer;
    FMixer = mixer;
    // The mixer's restrictions change behind the list's back: every update refills.
    return changed || FMixer;
}

bool TEditControllerMixerRestriction::GetContextFromController(TQuorEditControllerBase* remote,
                                                               IBlockObject*& context)
{
    // A controller passed in goes before the context controller. Its selected object is taken only
    // if it is a virtual mixer; a selected group fails that test and leads to the navigated
    // object.
    TQuorEditControllerBase* source = remote ? remote : GetContextController();
    IBlockObject* found = nullptr;
    if (source && source->GetSelectedCount() != 0)
        found = dynamic_cast<IVirtualMixer*>(source->GetSelectedObject())
                    ? dynamic_cast<IBlockObject*>(source->GetSelectedObject())
                    : nullptr;
    // Beside a list of authorisation groups the mixer is the one the user navigated to.
    if (!found)
        found = GetNavigatedObject(false, false);
    // The context is written even if nothing was found, so it can become null. The result tells
    // whether it differs from the present one.
    context = found;
    return found != GetContext();
}

bool TEditControllerMixerRestriction::IsActionEnabled(TQuorEditControllerAction action,
                                                      TQuorEditCtrlDragObject* params)
{
    // The action depends on the category alone, not on the selection or the mixer.
    if (action == 52)
        return !FCategoryKey.isEmpty();
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

void TEditControllerMixerRestriction::SetCategoryKey(const QString& key)
{
    if (key == FCategoryKey)
        return;
    // The key is stored before the update, because the refill reads it. Setting the same key again
    // keeps list and selection.
    FCategoryKey = key;
    TECGUILockScope lock(this);
    ClearSelection(true);
    UpdateObjectsList();
}

void TEditControllerMixerRestriction::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !FMixer || FCategoryKey.isEmpty())
        return;
    Hwinfo_ns::IHWInfoDB* db = FMixer->AsKRO()->GetHWInfoDB();
    if (!db)
        return;
    TObjectsList defines;
    // The category key names the define list to read. Entries that are not defines are skipped
    // below.
    db->ListDefines(FCategoryKey, &defines);
    for (const TListObject& entry : defines) {
        auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>());
        if (!define)
            continue;
        // The placeholder keeps the untranslated name, which GetCellText translates on display. It
        // is held by pointer, so its address stays the same when the vector grows during the fill.
        FFunctions.push_back(std::make_unique<TQuorEditObjectDummy>(define->GetName(), define->GetValue(), 0));
        list->Add(TListObject(static_cast<IQuorEditObject*>(FFunctions.back().get()), define->GetValue(),
                              QString()));
    }
}

void TEditControllerMixerRestriction::DoClearObjectList(TObjectsList* list, TListObject* owner)
{
    // The lists hold copies of their own: the originals go with them.
    TEditControllerKRBOBase::DoClearObjectList(list, owner);
    FFunctions.clear();
}

int TEditControllerMixerRestriction::GroupOf(IQuorEditObject* object)
{
    auto* providing = dynamic_cast<IItemIDProviding*>(object);
    IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
    // -1 marks an object without an ID. Callers must test for it before converting to unsigned,
    // where it would become 4294967295.
    return provider ? int(provider->GetID()) : -1;
}

QString TEditControllerMixerRestriction::GroupName(uint32_t position)
{
    // The argument is a position in kShownGroups, not a group number. A missing link on the way to
    // the administration gives an empty name.
    IKRProject* project = FMixer ? FMixer->AsKRO()->GetProject() : nullptr;
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    IAdministration* administration = global ? global->GetAdministration() : nullptr;
    return administration ? administration->GetAuthGroupName(position) : QString();
}

QString TEditControllerMixerRestriction::GetCellText(IQuorEditObject* object, int column)
{
    auto* function = dynamic_cast<TQuorEditObjectDummy*>(object);
    if (!function || !FMixer)
        return QString();
    switch (column) {
    case 0: {
        Hwinfo_ns::IHWInfoDB* db = FMixer->AsKRO()->GetHWInfoDB();
        return db ? db->Translate(function->GetName()) : function->GetName();
    }
    case 1: {
        QStringList names;
        for (uint32_t position = 0; position < std::size(kShownGroups); ++position)
            if (FMixer->IsRestricted(quint32(function->GetValue()), kShownGroups[position]))
                names << GroupName(position);
        return names.join(QStringLiteral(", "));
    }
    default: return QString();
    }
}

int TEditControllerMixerRestriction::GetCheckType(IQuorEditObject*, int)
{
    return 2;
}

int TEditControllerMixerRestriction::GetCheckState(IQuorEditObject* object, int)
{
    TQuorEditControllerBase* groups = GetContextController();
    auto* function = dynamic_cast<TQuorEditObjectDummy*>(object);
    if (!groups || groups->GetSelectedCount() == 0 || !function || !FMixer)
        return 0;
    // The box shows the state for the one group that GetSelectedObject gives, even if several are
    // selected. Without a selected group it stays unchecked.
    const int group = GroupOf(groups->GetSelectedObject());
    return group >= 0 && FMixer->IsRestricted(quint32(function->GetValue()), quint32(group)) ? 2 : 0;
}

void TEditControllerMixerRestriction::SetCheckState(uint32_t state)
{
    TQuorEditControllerBase* groups = GetContextController();
    if (!FMixer || IsReadOnly() || !groups)
        return;
    {
        // The scope makes one undo step of all the changes: two groups and three functions give
        // six SetRestriction calls.
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Update Mixer Restriction"));
        for (const TListObject& groupEntry : *groups->GetSelectedList()) {
            const int group = GroupOf(groupEntry.GetEditObject());
            // An entry without a group ID is passed over, so -1 never reaches the mixer as a huge
            // group number.
            if (group < 0)
                continue;
            for (const TListObject& entry : *GetSelectedList())
                if (auto* function = dynamic_cast<TQuorEditObjectDummy*>(entry.GetEditObject()))
                    FMixer->SetRestriction(quint32(function->GetValue()), quint32(group), state == 2);
        }
    }
    // Comes after the block, so the undo scope is already closed when the view shows the new
    // state.
    UpdateGUI(true);
}
