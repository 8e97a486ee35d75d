/*
 * Fits the shared edit list to the snapshot logics of a virtual mixer. GetDefaultContext first
 * maps a mixer, or a logic below it, to the mixer's vector of logics; InitContext then takes that
 * vector from FContext and reads the limit from the mixer above it. IsActionEnabled and
 * GetElementCount work from these two values, so they follow a context change just after
 * InitContext has run.
 */
#include "TEditControllerSnapshotLogic.h"

#include "TKRListShape.h"

#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "SnapshotLogic.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerSnapshotLogic::TEditControllerSnapshotLogic(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // 53 and 54 are not in this set, which matches IsActionEnabled leaving both to the base class.
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52})
        FSupportedActions.set(action);
}

bool TEditControllerSnapshotLogic::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    if (!TEditControllerKRBOBase::GetDefaultContext(context, remote) || !context)
        return false;
    IBlockObject* found = context;
    // The walk starts just for a snapshot logic; any other object must be a mixer itself. If the
    // mixer is the third parent, steps 0, 1 and 2 climb to it, the counter ends the loop and the
    // cast below accepts it. A mixer one level higher is not found.
    if (dynamic_cast<ISnapshotLogic*>(found)) {
        // The mixer lies at most three steps up; a step that is missing ends the walk with none.
        for (int step = 0; step < 3 && found && !dynamic_cast<IVirtualMixer*>(found); ++step)
            found = found->GetParent();
    }
    auto* mixer = dynamic_cast<IVirtualMixer*>(found);
    TKRObjectVec* logics = mixer ? mixer->GetSnapshotLogics() : nullptr;
    if (!logics)
        return false;
    // The context is replaced only once the vector is known; on the failures above it keeps what
    // the base class put there.
    context = logics->GetBlockObject();
    return true;
}

bool TEditControllerSnapshotLogic::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Snapshot logics are not dragged or moved: 53 and 54 keep the base rule.
    bool answered = false;
    // For 53 and 54 the helper is not called, so answered stays false and the base class decides;
    // the false given here is never returned.
    const bool enabled = action == 53 || action == 54
                             ? false
                             : TKRListShape::ListActionEnabled(this, FContainer, FLimit, action, true, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerSnapshotLogic::IsOwnElement(IBlockObject*& object)
{
    return dynamic_cast<ISnapshotLogic*>(object) != nullptr;
}

QString TEditControllerSnapshotLogic::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerSnapshotLogic::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSnapshotLogic::ClassID);
}

void TEditControllerSnapshotLogic::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
}

bool TEditControllerSnapshotLogic::InitContext(TQuorEditControllerBase*)
{
    auto* container = dynamic_cast<IBOBaseVector*>(FContext);
    // The mixer is the direct parent of the vector. If either is missing, ReadLimit gets null and
    // its result becomes the limit.
    auto* mixer = dynamic_cast<IVirtualMixer*>(container ? container->GetBlockObject()->GetParent() : nullptr);
    const uint32_t limit =
        TKRListShape::ReadLimit(mixer ? mixer->AsKRO() : nullptr, QStringLiteral("RESOURCE.MAX_SNAPSHOT_LOGICS"));
    // Compared before the members are overwritten; afterwards both tests would find no difference
    // and a new context would go unreported.
    const bool changed = container != FContainer || limit != FLimit;
    FContainer = container;
    FLimit = limit;
    return changed;
}

uint32_t TEditControllerSnapshotLogic::GetElementCount()
{
    IIDSpace* space = FContainer ? FContainer->GetIDSpace() : nullptr;
    // Without a container or an ID space the result is 0, which lies outside the ID range starting
    // at 1.
    return space ? space->GetHighestUniqueID(1, FLimit) : 0;
}
