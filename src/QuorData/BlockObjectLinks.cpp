#include "BlockObjectLinks.h"

#include "ParserStandin.h"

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

bool EvaluateIntExpression(const QString &text, qint32 &value)
{
    // The parser answers 0x7FFFFFFF for a text that does not evaluate.
    const int result = QuorParserEvaluateInt(text, nullptr);
    if (result == 0x7FFFFFFF)
        return false;
    value = result;
    return true;
}

} // namespace Bo_ns::internal
