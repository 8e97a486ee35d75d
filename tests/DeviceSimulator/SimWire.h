#pragma once
// The simulator's own encoders and decoders of the device line formats,
// written from the format tables:
//   newer TCP generation: 02 A3 57 EF, length L, handle, id (4 bytes, most
//     significant first), L data bytes;
//   older TCP generation: 16-byte records: length (0-8), handle, id (most
//     significant first), 10 bytes of data and fill;
//   serial line: 02, then length, id (most significant first), data and a
//     checksum, each byte below 0x20 sent as 0A and the byte + 0x20, then 08;
//     checksum c = ((c + (b ^ 0xAA)) & 0xFF) * 2 & 0xFF over length, id, data;
//     receipts 06 (good) and 05 (bad).
#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace DevSim {

enum class Generation { V5, V6 };

struct SimBlock
{
    std::uint8_t Length = 0;
    std::uint8_t Handle = 0;
    std::uint32_t Id = 0;
    QByteArray Data; // Length bytes (V5: up to 10 bytes incl. fill)

    static SimBlock Make(std::uint32_t id, QByteArray data, std::uint8_t handle = 0)
    {
        SimBlock b;
        b.Id = id;
        b.Length = std::uint8_t(data.size());
        b.Data = data;
        b.Handle = handle;
        return b;
    }
};

// What a V6 device announces of itself.
struct SimDeviceRecord
{
    std::uint32_t Serial = 0; // the MAC word's low 24 bits
    std::uint8_t DeviceId = 0;
    std::uint32_t Project = 0; // four 8-bit characters, the first in the high byte
    std::uint32_t TimeStamp = 0;
    QByteArray HardwareName; // at most 10 bytes
    QByteArray DeviceName;   // at most 10 bytes
    std::uint32_t Firmware = 0;
    std::uint8_t Type = 0;
};

namespace wire {

inline constexpr std::uint8_t kStx = 0x02, kEtx = 0x08, kAck = 0x06, kNak = 0x05, kEsc = 0x0A;

QByteArray EncodeV6(const SimBlock &b);
QByteArray EncodeV5(const SimBlock &b);
// Takes one frame off the front of the buffer when it is complete. Bytes in front of a marker
// are skipped in steps of four, as a receiver reading four-byte steps does.
std::optional<SimBlock> TakeV6(QByteArray &buffer);
std::optional<SimBlock> TakeV5(QByteArray &buffer);

// A V6 device broadcast (UDP id 0xFE062005, the record's block header, then the 38 bytes of the
// record: MAC, device id, project, time stamp, hardware and device name zero-filled to 10 bytes,
// firmware, type; numbers most significant first). A device sends the same bytes as the data of
// its answer to 0x9A000004.
QByteArray EncodeDeviceBroadcastV6(const SimDeviceRecord &record);

std::uint8_t SerialChecksum(const QByteArray &unescaped);
// The escaped frame of a block; a forced checksum replaces the right one.
QByteArray EncodeSerial(const SimBlock &b, std::optional<std::uint8_t> forcedChecksum = {});

// Reads the serial line byte by byte: frames and receipts.
class SerialReader
{
public:
    struct Event
    {
        enum Kind { Frame, Ack, Nak } What;
        SimBlock Block;
        bool ChecksumOk = false;
    };
    // Feeds bytes; the events completed by them.
    QList<Event> Feed(const QByteArray &bytes);

private:
    QByteArray m_frame; // unescaped bytes between start and end
    bool m_inFrame = false;
    bool m_escape = false;
};

} // namespace wire
} // namespace DevSim
