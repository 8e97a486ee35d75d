/*
 * Constructs a stream subscription under its property definition's name and sets its class ID.
 */
#include "AES67StreamConfig.h"

namespace Krd_ns {

using namespace Bo_ns;

TAES67StreamConfig::TAES67StreamConfig(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TAES67StreamConfig"), true, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

} // namespace Krd_ns
