#include "UDPMsg.h"

#include "WireBytes.h"

#include "StringUtils.h"
#include "Windows1252.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Kestralib_ns {

void UDPMsgToBytes(const TUDPMsg &msg, uint8_t (&bytes)[kUDPMsgSize])
{
    qToLittleEndian<uint32_t>(msg.SenderIP, bytes);
    qToLittleEndian<uint32_t>(msg.SenderPort, bytes + 4);
    std::memcpy(bytes + 8, msg.Data, kUDPMsgDataSize);
    qToLittleEndian<uint32_t>(msg.RecvTick, bytes + 168);
    qToLittleEndian<uint32_t>(msg.DataLen, bytes + 172);
    bytes[176] = msg.Flags;
}

void UDPMsgFromBytes(const uint8_t *bytes, size_t count, TUDPMsg &msg)
{
    uint8_t image[kUDPMsgSize];
    UDPMsgToBytes(msg, image);
    std::memcpy(image, bytes, std::min(count, kUDPMsgSize));
    msg.SenderIP = qFromLittleEndian<uint32_t>(image);
    msg.SenderPort = qFromLittleEndian<uint32_t>(image + 4);
    std::memcpy(msg.Data, image + 8, kUDPMsgDataSize);
    msg.RecvTick = qFromLittleEndian<uint32_t>(image + 168);
    msg.DataLen = qFromLittleEndian<uint32_t>(image + 172);
    msg.Flags = image[176];
}

bool UDPMsg2Variant(const TUDPMsg &msg, QVariant &out)
{
    uint8_t image[kUDPMsgSize];
    UDPMsgToBytes(msg, image);
    out = QByteArray(reinterpret_cast<const char *>(image), qsizetype(kUDPMsgWireSize));
    return true;
}

bool Variant2UDPMsg(QVariant &in, TUDPMsg &msg)
{
    msg = TUDPMsg();
    QByteArray bytes;
    if (!TakeVariantBytes(in, bytes))
        return false;
    UDPMsgFromBytes(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), msg);
    return true;
}

bool UDPMsgVector2Variant(const std::vector<TUDPMsg> &msgs, QVariant &out)
{
    QByteArray bytes(qsizetype(kUDPMsgVectorHeaderSize + kUDPMsgWireSize * msgs.size()), '\0');
    uint8_t *p = reinterpret_cast<uint8_t *>(bytes.data());
    qToBigEndian<uint16_t>(uint16_t(kUDPMsgWireSize), p);
    p += kUDPMsgVectorHeaderSize;
    for (const TUDPMsg &msg : msgs) {
        uint8_t image[kUDPMsgSize];
        UDPMsgToBytes(msg, image);
        std::memcpy(p, image, kUDPMsgWireSize);
        p += kUDPMsgWireSize;
    }
    out = bytes;
    return true;
}

bool Variant2UDPMsgVector(QVariant &in, std::vector<TUDPMsg> &msgs)
{
    QByteArray bytes;
    if (!TakeVariantBytes(in, bytes))
        return false;
    const size_t size = size_t(bytes.size());
    if (size < kUDPMsgVectorHeaderSize)
        return true;
    const uint8_t *p = reinterpret_cast<const uint8_t *>(bytes.constData());
    const size_t element = qFromBigEndian<uint16_t>(p);
    if (element == 0)
        return true;
    const size_t count = (size - kUDPMsgVectorHeaderSize) / element;
    msgs.resize(count);
    for (size_t i = 0; i < count; ++i)
        UDPMsgFromBytes(p + kUDPMsgVectorHeaderSize + i * element, std::min(element, kUDPMsgSize), msgs[i]);
    return true;
}

namespace {

void Swap32At(uint8_t *payload, size_t offset)
{
    std::reverse(payload + offset, payload + offset + 4);
}

void Swap16At(uint8_t *payload, size_t offset)
{
    std::swap(payload[offset], payload[offset + 1]);
}

} // namespace

void SwapUDPDataV5(uint8_t (&payload)[kUDPMsgDataSize])
{
    Swap32At(payload, 0);
    const uint32_t id = qFromLittleEndian<uint32_t>(payload);
    if (id == kV5DeviceInfoId || id == Swap32(kV5DeviceInfoId)) {
        for (size_t offset : {kV5SerialOffset, kV5DeviceOffset, kV5ProjectOffset, kV5TSOffset})
            Swap32At(payload, offset);
        Swap16At(payload, kV5EntryCountOffset);
        // The bound is the count as it reads after its swap, so converting back
        // may touch entries beyond the count; never more than 32.
        const int count = qFromLittleEndian<uint16_t>(payload + kV5EntryCountOffset);
        for (int i = 0; i < count && i < kV5DeviceInfoMaxEntries; ++i)
            Swap16At(payload, kV5EntriesOffset + 4 * size_t(i));
    } else {
        Swap32At(payload, 4);
        Swap32At(payload, 10);
    }
}

QString ShortDevInfo2String(const TUDPMsg &msg)
{
    const uint8_t *name = msg.Data + kV5NameOffset;
    const size_t nameLength =
        std::find(name, name + kV5NameLength, uint8_t(0)) - name;
    const uint32_t serial = qFromLittleEndian<uint32_t>(msg.Data + kV5SerialOffset);
    const uint32_t device = qFromLittleEndian<uint32_t>(msg.Data + kV5DeviceOffset);
    const uint32_t project = qFromLittleEndian<uint32_t>(msg.Data + kV5ProjectOffset);
    return QStringLiteral("Device(") +
           platform::Windows1252::toUnicode(
               QByteArrayView(reinterpret_cast<const char *>(name), qsizetype(nameLength))) +
           QString::asprintf(") sn(0x%08x) DID(%u) PID(", serial & 0xFFFFFFu, device) +
           FourCC2String(project) + QStringLiteral(") IP(") + IPToStr(msg.SenderIP) +
           QString::asprintf(") tcp(%i)", int(msg.SenderPort));
}

QString FourCC2String(uint32_t value)
{
    return IntToFourCC(value);
}

} // namespace Kestralib_ns
