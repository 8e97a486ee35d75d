/*
 * Leaves both the cell text and the context set-up to the shared TKRListShape helpers, passing its
 * own container and owner members along with the context.
 */
#include "TEditControllerMuteLogic.h"

#include "TKRListShape.h"

#include "IFaderCh.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

QString TEditControllerMuteLogic::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerMuteLogic::InitContext(TQuorEditControllerBase*)
{
    return TKRListShape::InitAudioContext(FContext, FContainer, FOwner);
}
