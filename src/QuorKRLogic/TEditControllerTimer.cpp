/*
 * Works out which timer list the controller shows and keeps it together with its mixer. The
 * default context starts from what the base class finds, either a mixer or one of its timers, and
 * ends at the mixer's timer vector. InitContext then reads the context already set, so the cached
 * pair follows that context.
 */
#include "TEditControllerTimer.h"
#include "TKRListShape.h"

#include "IKRObject.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "MixerTimer.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

bool TEditControllerTimer::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    auto* mixer = dynamic_cast<IVirtualMixer*>(found);
    if (!mixer && dynamic_cast<IMixerTimer*>(found)) {
        // A timer's list hangs below its mixer.
        IBlockObject* list = found->GetParent();
        // Two steps up: timer to list, list to mixer.
        mixer = list ? dynamic_cast<IVirtualMixer*>(list->GetParent()) : nullptr;
    }
    TKRObjectVec* timers = mixer ? mixer->GetTimers() : nullptr;
    if (!timers)
        return false;
    context = timers->GetBlockObject();
    return true;
}

// A context of another type leaves both pointers null.
bool TEditControllerTimer::InitContext(TQuorEditControllerBase*)
{
    auto* timers = dynamic_cast<IBOBaseVector*>(GetContext());
    auto* mixer = dynamic_cast<IVirtualMixer*>(timers ? timers->GetBlockObject()->GetParent() : nullptr);
    const bool changed = timers != FTimers || mixer != FMixer;
    FTimers = timers;
    FMixer = mixer;
    return changed;
}

QString TEditControllerTimer::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}
