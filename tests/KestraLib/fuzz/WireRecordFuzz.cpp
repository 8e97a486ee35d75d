// Feeds arbitrary bytes to every decoder of the wire records. Built with
// libFuzzer under the sanitizers (scripts/fuzz-data).

#include "DeviceAddr.h"
#include "ErrorMessages.h"
#include "KestraDataHttp.h"
#include "QuorCANBlock.h"
#include "UDPMsg.h"
#include "UDPMsgV6.h"
#include "UDPMsgsV6.h"

#include "QuorData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace Kestralib_ns;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (Bo_ns::InitQuorData(), RegisterKestraTypes(), true);
    (void)started;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QuorCANBlock block;
    QVariant v = bytes;
    Variant2CANBlock(v, block);
    CANBlock2String(block);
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
    // The datagram as a broadcast, decoded with and without byte-order
    // conversion, and its parts read.
    for (bool noConversion : {false, true}) {
        TUDPMsgV6 message;
        message.SetFromPort(noConversion ? kVirtualBroadcastPort : 2009);
        message.SetNoConversion(noConversion);
        message.SetData(bytes);
        message.GetUDPID();
        if (IBCDevice *device = message.GetBCDevice())
            device->ToString();
        if (IBCLogic *logic = message.GetBCLogic()) {
            bool state = false;
            logic->GetLogicState(0x00000010, state);
            logic->ToString(-1);
        }
        if (TBCRouting *routing = message.GetBCRouting())
            routing->ToVariant(v, nullptr);
        message.GetCANBlock();
        message.Describe();
        message.ToString(true);
    }
    // The bytes as block streams of a message and of a message list.
    TUDPMsgV6 message;
    v = bytes;
    if (message.FromVariant(v, nullptr))
        message.Describe();
    TUDPMsgsV6 list(nullptr, 0, u"Vector");
    v = bytes;
    list.FromVariant(v, nullptr);
    TKestraDataHttpReq request;
    v = bytes;
    if (request.FromVariant(v))
        request.GetText(QStringLiteral("HttpUri"));
    TKestraDataHttpRes result;
    v = bytes;
    if (result.FromVariant(v))
        result.GetNumber(QStringLiteral("HttpResCode"));
    // The bytes as a line of the error-message table.
    ErrorMessages::FormatLine(QString::fromLatin1(bytes), 1, -1);
    if (size >= kUDPMsgSize) {
        TUDPMsg record;
        UDPMsgFromBytes(data, size, record);
        message.AssignV5DeviceInfo(record);
        message.GetBCDevice();
    }
    return 0;
}
