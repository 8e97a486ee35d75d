// Feeds arbitrary bytes to the RPC layer's frame reader as a peer could send
// them: a header, then the body it announces. A frame that reads must write
// back to the same bytes. Built with libFuzzer (scripts/fuzz-data).

#include "RpcFrame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using platform::RpcFrame;
    if (size < size_t(RpcFrame::kHeaderSize))
        return 0;
    const auto header = RpcFrame::decodeHeader(reinterpret_cast<const char *>(data));
    if (!header)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data) + RpcFrame::kHeaderSize,
                          qsizetype(size) - RpcFrame::kHeaderSize);
    const auto frame = RpcFrame::decodeBody(*header, body);
    if (!frame)
        return 0;
    const QByteArray again = frame->encode();
    // The header's length may announce more than came; the body as read must come back whole.
    if (again.mid(RpcFrame::kHeaderSize) != body || again.at(4) != char(data[4]))
        __builtin_trap();
    return 0;
}
