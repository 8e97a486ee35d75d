#include "BlockObjectLinks.h"

#include "BBaseStringIntf.h"

// Containers and the data-objects provider are not part of this library yet;
// until they are, no parent is a container and no provider exists.

namespace Bo_ns::internal {

bool IsObjectVector(const IBlockObject *)
{
    return false;
}

const char16_t *ContainerElemName(const IBlockObject *)
{
    return nullptr;
}

void TellContainerChildIDChanged(IBlockObject *, IBlockObject *, quint32) {}

void ShareOptionsWithValueVector(IBlockObject *, quint32) {}

void NotifyObjectDestroyed(IBlockObject *) {}

void NotifyRootIDChanged(IBlockObject *, quint32, quint32) {}

void SendProjectDataChanged(IQuorClass *) {}

// Until the expression parser joins, a text evaluates when it is a plain number.
bool EvaluateIntExpression(const QString &text, qint32 &value)
{
    return TextToInt32(text, value);
}

} // namespace Bo_ns::internal
