/*
 * Shows a mixer's automix groups and carries edits from a plug-in editor to the plug-ins of the
 * selected groups. SetParam and ResetToDefault both go through RunOnSelection, which checks the
 * selection, packs the values into action parameters and executes the action. DoOnAction is the
 * receiving end: it unpacks the values and calls the plug-in of each group listed in the
 * parameters. The names and types of the parameters must therefore match on both sides.
 */
#include "TEditControllerAutoMixGroup.h"

#include "AutomixGroup.h"
#include "IKRObject.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"

#include "IDSPPlugin.h"

#include "BOBaseVector.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{52, 100, 101};
    return actions;
}

} // namespace

TEditControllerAutoMixGroup::TEditControllerAutoMixGroup(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // The base class has already filled the set, so these actions are added to it and do not
    // replace it.
    FSupportedActions |= UnitActions();
}

TEditControllerAutoMixGroup::~TEditControllerAutoMixGroup() = default;

bool TEditControllerAutoMixGroup::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote))
        return false;
    // The base class yields the mixer, while the rows come from its group vector, so the one is
    // exchanged for the other. On failure the caller's context stays untouched.
    auto* mixer = dynamic_cast<IVirtualMixer*>(found);
    TKRObjectVec* groups = mixer ? mixer->GetAutomixGroups() : nullptr;
    if (!groups)
        return false;
    context = groups->GetBlockObject();
    return true;
}

bool TEditControllerAutoMixGroup::InitContext(TQuorEditControllerBase*)
{
    auto* groups = dynamic_cast<IBOBaseVector*>(GetContext());
    // Compared before the assignment, since afterwards the old vector could no longer be told from
    // the new one.
    const bool changed = groups != FGroups;
    FGroups = groups;
    return changed;
}

bool TEditControllerAutoMixGroup::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 52: return true;
    case kActionSetParam:
    // Both actions work on the selected groups, so without a selection they are off and
    // RunOnSelection stops before it takes any parameters.
    case kActionReset: return GetSelectedCount() != 0;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

QString TEditControllerAutoMixGroup::GetCellText(IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: {
        auto* group = dynamic_cast<IAutomixGroup*>(object);
        return group ? group->AsKRO()->AsEditObject()->GetName() : QString();
    }
    default: return QString();
    }
}

// A null tag or value means the action has none: SetParam passes both, ResetToDefault neither.
bool TEditControllerAutoMixGroup::RunOnSelection(TQuorEditControllerAction action, const quint32* tag,
                                                 const qint32* value)
{
    if (!IsActionEnabled(action, nullptr))
        return false;
    TQuorEditCtrlDragObject* params = CreateActionParams(action, nullptr, true, false);
    if (!params)
        return false;
    // Stored as quint8, the type DoOnAction reads back. Indices 0 to 255 arrive unchanged.
    if (tag)
        SetActionParam<quint8>(params, QStringLiteral("Tag"), quint8(*tag & 0xFF));
    if (value)
        SetActionParam<qint32>(params, QStringLiteral("Value"), *value);
    const bool result = ExecuteAction(action, params);
    // The parameters go back to the pool whatever the action did.
    params->Reset();
    return result;
}

bool TEditControllerAutoMixGroup::SetParam(qint32 index, qint32 value)
{
    const quint32 tag = quint32(index);
    return RunOnSelection(kActionSetParam, &tag, &value);
}

bool TEditControllerAutoMixGroup::ResetToDefault()
{
    return RunOnSelection(kActionReset, nullptr, nullptr);
}

bool TEditControllerAutoMixGroup::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                             bool& handled, bool& updateView)
{
    if (action != kActionSetParam && action != kActionReset)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // Marked as handled even when there are no parameters, so both actions end here and are not
    // offered to the base class.
    handled = true;
    if (!params)
        return true;
    const auto tag = GetActionParam<quint8>(params, QStringLiteral("Tag"));
    const auto value = GetActionParam<qint32>(params, QStringLiteral("Value"));
    bool changed = false;
    {
        // Held across the whole loop, so that a change to several groups is one locked step for
        // the display.
        TECGUILockScope lock(this);
        for (const TListObject& entry : params->Objects()) {
            auto* group = dynamic_cast<IAutomixGroup*>(entry.GetEditObject());
            Quordspinfo_ns::IDSPPlugin* plugin = group ? group->GetPlugin() : nullptr;
            if (!plugin)
                continue;
            if (action == kActionSetParam)
                changed = plugin->SetParm(tag, value, false) || changed;
            else
                changed = plugin->Init(kPluginType, 0) || changed;
        }
    }
    // Adds to a refresh already asked for and does not cancel it when no plug-in changed.
    updateView = updateView || changed;
    return true;
}
