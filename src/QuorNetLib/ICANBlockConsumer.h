#pragma once
// What the block handlers of a device link need of the connection that owns
// them: its receive list, its inspection of each received block, and its host
// text. The TCP device connection implements it.
#include <QString>

#include <memory>

namespace Kestralib_ns {
struct QuorCANBlock;
}

namespace Quornetlib_ns {

class ICANBlockConsumer
{
public:
    // Appends the block to the receive list under the list's lock; answers the list's size.
    virtual int AppendReceivedBlock(std::unique_ptr<Kestralib_ns::QuorCANBlock> block) = 0;
    // Inspects a block just appended and notifies the connection's receiver (process thread).
    virtual void CBReceived(const Kestralib_ns::QuorCANBlock &block) = 0;
    virtual QString GetHostText() const = 0;

protected:
    ~ICANBlockConsumer() = default;
};

struct TQuorNetBufferItem;

// Lays the item's frame over a zeroed block record, appends it to the connection's list and
// answers a copy of the block and the list's size. A copy: once in the list the block belongs to
// the list's readers, who may take and free it on another thread at once.
Kestralib_ns::QuorCANBlock AppendItemAsBlock(ICANBlockConsumer &connection, const TQuorNetBufferItem &item,
                                             int &listSize);

} // namespace Quornetlib_ns
