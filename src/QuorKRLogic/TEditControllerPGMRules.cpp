/*
 * Presents the PGM routing rules of one virtual mixer as a numbered list. GetDefaultContext starts
 * from the mixer the base class finds and hands on the block object of its rule vector.
 * InitContext caches that vector, the mixer and the device limit, and IsActionEnabled answers from
 * the cached vector and limit, so its answers are only as fresh as the last InitContext.
 */
#include "TEditControllerPGMRules.h"
#include "TKRListShape.h"

#include "IKRObject.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "PGMRoutingRule.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52};
    return actions;
}

} // namespace

TEditControllerPGMRules::TEditControllerPGMRules(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
}

bool TEditControllerPGMRules::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    // The base class result goes into a local first, so the caller's context stays untouched
    // unless a rule vector is really found.
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote))
        return false;
    auto* mixer = dynamic_cast<IVirtualMixer*>(found);
    TKRObjectVec* rules = mixer ? mixer->GetPGMRules() : nullptr;
    if (!rules)
        return false;
    context = rules->GetBlockObject();
    return true;
}

bool TEditControllerPGMRules::InitContext(TQuorEditControllerBase*)
{
    auto* rules = dynamic_cast<IBOBaseVector*>(GetContext());
    // The context is the vector, not the mixer, so the mixer is reached again through the vector's
    // parent; the limit is then read through the mixer.
    auto* mixer = dynamic_cast<IVirtualMixer*>(rules ? rules->GetBlockObject()->GetParent() : nullptr);
    const uint32_t limit =
        TKRListShape::ReadLimit(mixer ? mixer->AsKRO() : nullptr, QStringLiteral("RESOURCE.MAX_PGM_ROUTINGRULES"));
    // Compare before the members are overwritten, otherwise a change would never be reported.
    const bool changed = rules != FRules || mixer != FMixer || limit != FLimit;
    FRules = rules;
    FMixer = mixer;
    FLimit = limit;
    return changed;
}

bool TEditControllerPGMRules::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Actions 53 and 54 skip the shared list rules and are left to the base class.
    if (action != 53 && action != 54) {
        bool answered = false;
        const bool enabled = TKRListShape::ListActionEnabled(this, FRules, FLimit, action, true, answered);
        if (answered)
            return enabled;
    }
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerPGMRules::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TPGMRoutingRule::ClassID);
}

void TEditControllerPGMRules::RegisterActions()
{
    TKRListShape::RegisterListRows(this, [this](QObject* sender) { OnAdd(sender); });
}

QString TEditControllerPGMRules::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}
