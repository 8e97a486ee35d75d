#pragma once
// One UDP broadcast datagram of the older protocol generation with its sender,
// as the UDP ring buffer stores it, with its automation byte-array forms, the
// byte-order conversion of its payload and its log text.

#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kestralib_ns {

inline constexpr size_t kUDPMsgSize = 177;
// The flags byte does not travel in the byte-array forms.
inline constexpr size_t kUDPMsgWireSize = 176;
inline constexpr size_t kUDPMsgDataSize = 160;
inline constexpr size_t kUDPMsgVectorHeaderSize = 4;

// Id of the V5 device-info broadcast and the most entries it converts.
inline constexpr uint32_t kV5DeviceInfoId = 0x06061999;
inline constexpr int kV5DeviceInfoMaxEntries = 32;

// Offsets into the payload of a V5 device-info message.
inline constexpr size_t kV5SerialOffset = 4;
inline constexpr size_t kV5DeviceOffset = 8;
inline constexpr size_t kV5ProjectOffset = 12;
inline constexpr size_t kV5TSOffset = 16;
inline constexpr size_t kV5NameOffset = 20;
inline constexpr size_t kV5NameLength = 10;
inline constexpr size_t kV5EntryCountOffset = 30;
inline constexpr size_t kV5EntriesOffset = 32;

// Numbers in host order. Its byte form (kUDPMsgSize bytes, UDPMsgToBytes)
// has no padding; in memory the numbers are aligned.
struct TUDPMsg
{
    uint32_t SenderIP = 0; // first octet in the high byte
    uint32_t SenderPort = 0;
    uint8_t Data[kUDPMsgDataSize] = {};
    uint32_t RecvTick = 0;
    uint32_t DataLen = 0; // at most 160
    uint8_t Flags = 0;    // bit 0: kept in the device list whatever its age
};

inline constexpr uint8_t kUDPMsgFlagKeep = 0x01;

void UDPMsgToBytes(const TUDPMsg &msg, uint8_t (&bytes)[kUDPMsgSize]);
// The record made of the first `count` bytes of an image laid over `msg`.
void UDPMsgFromBytes(const uint8_t *bytes, size_t count, TUDPMsg &msg);

bool UDPMsg2Variant(const TUDPMsg &msg, QVariant &out);
// Zero-fills the record, lays at most 177 bytes over it, clears the VARIANT.
bool Variant2UDPMsg(QVariant &in, TUDPMsg &msg);
// Header (element size 176 big-endian, two zero bytes), then 176 bytes a record.
bool UDPMsgVector2Variant(const std::vector<TUDPMsg> &msgs, QVariant &out);
bool Variant2UDPMsgVector(QVariant &in, std::vector<TUDPMsg> &msgs);

// Toggles the byte order of a V5 payload in place; it recognises the
// device-info layout in either order, so it converts both ways.
void SwapUDPDataV5(uint8_t (&payload)[kUDPMsgDataSize]);

// Log text of a device-info record already in host order.
QString ShortDevInfo2String(const TUDPMsg &msg);
// The four bytes as characters, high byte first, zero bytes as blanks, trimmed.
QString FourCC2String(uint32_t value);

} // namespace Kestralib_ns
