// Feeds arbitrary bytes to every decoder of the wire records. Built with
// libFuzzer under the sanitizers (scripts/fuzz-data).

#include "DeviceAddr.h"
#include "QuorCANBlock.h"
#include "UDPMsg.h"

#include "QuorData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace Kestralib_ns;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (Bo_ns::InitQuorData(), true);
    (void)started;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QuorCANBlock block;
    QVariant v = bytes;
    Variant2CANBlock(v, block);
    CANBlock2String(block);
    CANBlock2String(block, true);
    CANBlock2MsgString(block);
    CANBlock2Variant(block, v);

    TUDPMsg msg;
    v = bytes;
    Variant2UDPMsg(v, msg);
    SwapUDPDataV5(msg.Data);
    ShortDevInfo2String(msg);
    SwapUDPDataV5(msg.Data);

    std::vector<TUDPMsg> msgs;
    v = bytes;
    Variant2UDPMsgVector(v, msgs);

    TDeviceAddr address;
    v = bytes;
    if (address.FromVariant(v)) {
        DeviceAddr2String(address);
        address.GetConnectionTarget();
        address.ToVariant(v);
    }
    return 0;
}
