/*
 * Blocks become bytes here, and bytes become blocks again, for two TCP formats and a serial line.
 * The TCP decoders work on a buffer the caller owns: they take a frame off its front only when it
 * is complete, so the caller appends what arrives and calls again until nothing comes back. The
 * serial reader instead keeps its half-read frame between calls. All formats share the two id
 * helpers, and both serial directions use the same checksum over unescaped bytes.
 */
#include "SimWire.h"


namespace DevSim::wire {

namespace {

void PutId(QByteArray &out, std::uint32_t id)
{
    out.append(char(id >> 24));
    out.append(char(id >> 16));
    out.append(char(id >> 8));
    out.append(char(id));
}

// Each byte passes through an unsigned 8-bit type first: where char is signed, 0x80 would
// otherwise widen to 0xFFFFFF80 and spoil the higher bytes. The caller makes sure that four bytes
// exist from "at" on.
std::uint32_t GetId(const QByteArray &in, int at)
{
    return std::uint32_t(std::uint8_t(in[at])) << 24 | std::uint32_t(std::uint8_t(in[at + 1])) << 16
        | std::uint32_t(std::uint8_t(in[at + 2])) << 8 | std::uint32_t(std::uint8_t(in[at + 3]));
}

} // namespace

QByteArray EncodeV6(const SimBlock &b)
{
    QByteArray out("\x02\xA3\x57\xEF", 4);
    out.append(char(b.Length));
    out.append(char(b.Handle));
    PutId(out, b.Id);
    out.append(b.Data.left(b.Length));
    return out;
}

QByteArray EncodeV5(const SimBlock &b)
{
    QByteArray out;
    out.append(char(b.Length));
    out.append(char(b.Handle));
    PutId(out, b.Id);
    QByteArray data = b.Data.left(10);
    // The cut to 10 above keeps this count from going negative: 3 data bytes get 7 zeros, so a
    // record is 1 + 1 + 4 + 10 = 16 bytes.
    data.append(QByteArray(10 - data.size(), '\0'));
    out.append(data);
    return out;
}

std::optional<SimBlock> TakeV6(QByteArray &buffer)
{
    while (buffer.size() >= 4 && !buffer.startsWith(QByteArray("\x02\xA3\x57\xEF", 4)))
        buffer.remove(0, 4);
    if (buffer.size() < 10)
        return {};
    const int length = std::uint8_t(buffer[4]);
    // Nothing of an incomplete frame is removed; with length 3 the call waits for 13 bytes.
    if (buffer.size() < 10 + length)
        return {};
    SimBlock b;
    b.Length = std::uint8_t(length);
    b.Handle = std::uint8_t(buffer[5]);
    b.Id = GetId(buffer, 6);
    b.Data = buffer.mid(10, length);
    buffer.remove(0, 10 + length);
    return b;
}

std::optional<SimBlock> TakeV5(QByteArray &buffer)
{
    if (buffer.size() < 16)
        return {};
    SimBlock b;
    b.Length = std::uint8_t(buffer[0]);
    b.Handle = std::uint8_t(buffer[1]);
    b.Id = GetId(buffer, 2);
    b.Data = buffer.mid(6, 10);
    buffer.remove(0, 16);
    return b;
}

QByteArray EncodeDeviceBroadcastV6(const SimDeviceRecord &record)
{
    // The last byte, 0x26, equals the 38 bytes appended below: 4 + 1 + 4 + 4 + 10 + 10 + 4 + 1.
    QByteArray out = QByteArray::fromHex("FE0620050000002A01000026");
    PutId(out, record.Serial & 0xFFFFFF);
    out.append(char(record.DeviceId));
    PutId(out, record.Project);
    PutId(out, record.TimeStamp);
    for (const QByteArray &name : {record.HardwareName, record.DeviceName}) {
        QByteArray field = name.left(10);
        field.append(QByteArray(10 - field.size(), '\0'));
        out.append(field);
    }
    PutId(out, record.Firmware);
    out.append(char(record.Type));
    return out;
}

std::uint8_t SerialChecksum(const QByteArray &unescaped)
{
    unsigned c = 0;
    // The doubling makes the order of the bytes count. For 01 02: 01 ^ AA = AB, doubled 56; 02 ^
    // AA = A8, sum FE, doubled FC.
    for (char ch : unescaped)
        c = (((c + (std::uint8_t(ch) ^ 0xAAu)) & 0xFFu) * 2u) & 0xFFu;
    return std::uint8_t(c);
}

QByteArray EncodeSerial(const SimBlock &b, std::optional<std::uint8_t> forcedChecksum)
{
    QByteArray plain;
    plain.append(char(b.Length));
    PutId(plain, b.Id);
    plain.append(b.Data.left(b.Length));
    plain.append(char(forcedChecksum ? *forcedChecksum : SerialChecksum(plain)));
    QByteArray out(1, char(kStx));
    for (char ch : plain) {
        // Length 4 goes out as 0A 24. No bare control byte is left in the body, so the reader can
        // act on one at any position.
        if (std::uint8_t(ch) < 0x20) {
            out.append(char(kEsc));
            out.append(char(std::uint8_t(ch) + 0x20));
        } else {
            out.append(ch);
        }
    }
    out.append(char(kEtx));
    return out;
}

QList<SerialReader::Event> SerialReader::Feed(const QByteArray &bytes)
{
    QList<Event> events;
    for (char ch : bytes) {
        const std::uint8_t b = std::uint8_t(ch);
        if (b == kStx) {
            m_frame.clear();
            m_inFrame = true;
            m_escape = false;
        } else if (b == kAck) {
            // Receipts may come between the bytes of a frame: they never occur inside one.
            events.append({Event::Ack, {}, false});
        } else if (b == kNak) {
            events.append({Event::Nak, {}, false});
        } else if (b == kEsc) {
            m_escape = true;
        } else if (b == kEtx) {
            // Six bytes are the least: length, four of id, checksum. Anything shorter, or an end
            // without a start, gives no event.
            if (m_inFrame && m_frame.size() >= 6) {
                Event e{Event::Frame, {}, false};
                const QByteArray body = m_frame.left(m_frame.size() - 1);
                // A wrong checksum still yields the frame, only marked, so the caller can choose
                // the receipt.
                e.ChecksumOk = SerialChecksum(body) == std::uint8_t(m_frame.back());
                e.Block.Length = std::uint8_t(body[0]);
                e.Block.Id = GetId(body, 1);
                e.Block.Data = body.mid(5);
                events.append(e);
            }
            m_inFrame = false;
        } else if (m_inFrame) {
            m_frame.append(char(m_escape ? b - 0x20 : b));
            m_escape = false;
        }
    }
    return events;
}

} // namespace DevSim::wire
