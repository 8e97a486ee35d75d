/*
 * Turns a buffered network frame into a heap block, gives that block to the connection and hands
 * the caller its own copy.
 */
#include "ICANBlockConsumer.h"

#include "QuorCANBlock.h"
#include "TQuorNetBufferItem.h"

namespace Quornetlib_ns {

Kestralib_ns::QuorCANBlock AppendItemAsBlock(ICANBlockConsumer &connection, const TQuorNetBufferItem &item,
                                             int &listSize)
{
    auto block = std::make_unique<Kestralib_ns::QuorCANBlock>();
    Kestralib_ns::CANBlockFromBytes(reinterpret_cast<const std::uint8_t *>(item.Frame.constData()),
                                    std::size_t(item.Frame.size()), *block);
    // Taken before the move below, which leaves block null.
    const Kestralib_ns::QuorCANBlock appended = *block;
    listSize = connection.AppendReceivedBlock(std::move(block));
    return appended;
}

} // namespace Quornetlib_ns
