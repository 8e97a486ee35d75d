#pragma once
// What a unit painter's storage tells about the commands it takes and drops, so that a client
// can bind each command to a data node. The painter is its own client unless another is set.
#include <QtGlobal>

namespace Krd_ns {

class TPaintCmd;
class TQuorUnitPainter;

class IQuorUnitPainterCmdsClient
{
public:
    virtual ~IQuorUnitPainterCmdsClient() = default;

    // The client was set on, or taken from, a painter.
    virtual void AttachPainter(TQuorUnitPainter* painter) = 0;
    virtual void DetachPainter(TQuorUnitPainter* painter) = 0;
    virtual void BeginLinkNodes(TQuorUnitPainter* painter) = 0;
    virtual void ClearLinkedNodes(TQuorUnitPainter* painter) = 0;
    virtual void EndLinkNodes(TQuorUnitPainter* painter) = 0;
    // The node index of the command; -1 when no node was made.
    virtual qint32 LinkNode(TPaintCmd* command) = 0;
    virtual void UnlinkNode(qint32 index, TPaintCmd* command) = 0;
};

} // namespace Krd_ns
