/*
 * Lists a virtual mixer's combined logics, with the vector itself as the context.
 * GetDefaultContext swaps the mixer for that vector, and InitContext then derives the container
 * and owner from it.
 */
#include "TEditControllerCombiLogic.h"

#include "TKRListShape.h"

#include "IFaderCh.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerCombiLogic::~TEditControllerCombiLogic() = default;

bool TEditControllerCombiLogic::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    if (!TEditControllerKRBOBase::GetDefaultContext(context, remote))
        return false;
    auto* mixer = dynamic_cast<IVirtualMixer*>(context);
    TKRObjectVec* logics = mixer ? mixer->GetCombinedLogics() : nullptr;
    // Covers both an object that is no mixer and a mixer without the vector. The context still
    // holds the base's object here, so callers must go by the result.
    if (!logics)
        return false;
    context = logics->GetBlockObject();
    return true;
}

QString TEditControllerCombiLogic::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerCombiLogic::InitContext(TQuorEditControllerBase*)
{
    return TKRListShape::InitAudioContext(FContext, FContainer, FOwner);
}
