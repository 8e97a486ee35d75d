#include "UDPMsgV6.h"

#include "UDPMsgsV6.h"
#include "WireBytes.h"

#include "BlockFilter.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"
#include "StringUtils.h"
#include "Windows1252.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Kestralib_ns {

using namespace Bo_ns;

const TQuorClassID UDPMsgV6ClassID("{F3689A0A-40B1-4A5F-94FC-8CD6B608EA7A}");

namespace {
constexpr quint32 kDataChildID = 2;
constexpr size_t kIdSize = 4;
} // namespace

TUDPMsgV6::TUDPMsgV6(IBlockObject *parent) : IQuorClass(&UDPMsgV6ClassID), TBlockObject(parent), m_data(this, kDataChildID)
{
}

TUDPMsgV6::~TUDPMsgV6() = default;

IQuorClass *TUDPMsgV6::Create(IBlockObject *parent, TQuorClassInfo *&)
{
    return new TUDPMsgV6(parent);
}

qint16 TUDPMsgV6::DoIOObject(TBlockFilter *filter)
{
    // Any pass but writing may bring new data: decoded parts would be stale.
    if (filter->GetMode() != bfmWrite)
        ResetDecoded();
    TBlockFilter *values = filter;
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"FromIP", FromIP);
    values->DoIOUInt32(u"FromPort", FromPort);
    EndIOBlock(values);
    if ((filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject *data = &m_data;
        state = filter->DoIONamedBO(u"&Data", data, kDataChildID);
    }
    return state;
}

void TUDPMsgV6::SetData(const QByteArray &bytes)
{
    ResetDecoded();
    TQuorMemoryStream *stream = m_data.GetStream();
    stream->Clear();
    stream->write(bytes);
}

QByteArray TUDPMsgV6::GetDataBytes() const
{
    return m_data.GetStream()->ToByteArray();
}

uint32_t TUDPMsgV6::GetUDPID()
{
    const TQuorMemoryStream *stream = m_data.GetStream();
    if (!stream || stream->size() < qint64(kIdSize)) {
        internal::Trace(0x8003, QStringLiteral("TUDPMsgV6::GetUDPID: data stream not valid"));
        return 0;
    }
    const auto *bytes = reinterpret_cast<const uint8_t *>(stream->Memory());
    const uint32_t little = qFromLittleEndian<uint32_t>(bytes);
    if (little == kUDPIdUnswapped)
        return little;
    return qFromBigEndian<uint32_t>(bytes);
}

void TUDPMsgV6::ResetDecoded()
{
    m_device.reset();
    m_routing.reset();
    m_logic.reset();
    m_canBlock.reset();
    m_decodedId = kNotDecoded;
}

void TUDPMsgV6::Decode()
{
    if (m_decodedId != kNotDecoded)
        return;
    m_decodedId = kDecoding;
    TQuorMemoryStream *stream = m_data.GetStream();
    const size_t size = size_t(stream->size());
    if (size < kIdSize)
        return;
    const auto *bytes = reinterpret_cast<const uint8_t *>(stream->Memory());
    const uint32_t id = qFromBigEndian<uint32_t>(bytes);
    m_decodedId = id;

    if ((id & kV6IdMask) == kV6IdMask) {
        const uint8_t *payload = bytes + kIdSize;
        const size_t length = size - kIdSize;
        if (id == kUDPIdDevice) {
            m_device = std::make_unique<TBCDevice>(this);
            m_ioStatus = m_device->FromBuffer(payload, quint32(length), &g_UDPMsgVersion);
            if (m_ioStatus >= iosError)
                ResetDecoded();
        } else if (id >= kUDPIdRoutingFirst && id <= kUDPIdRoutingLast) {
            m_routing = std::make_unique<TBCRouting>(this);
            m_routing->AssignRaw(payload, length);
        } else if (id == kUDPIdLogic || id == kUDPIdLogic2000) {
            m_logic = std::make_unique<TBCLogic>(this, id == kUDPIdLogic ? 0 : 2000);
            m_logic->AssignRaw(payload, length);
        } else {
            m_canBlock = std::make_unique<QuorCANBlock>();
            m_canBlock->Id = id;
            m_canBlock->Length = length < kCANBlockDataSize ? uint8_t(length) : 0;
            std::memcpy(m_canBlock->Data, payload, m_canBlock->Length);
        }
        return;
    }

    // An older-generation message: its numbers are converted in place. The
    // conversion runs on a zero-padded copy of the payload area, so a short
    // datagram is never read or written past its end.
    uint8_t v5[kUDPMsgDataSize] = {};
    const size_t v5Length = std::min(size, kUDPMsgDataSize);
    std::memcpy(v5, bytes, v5Length);
    if (!m_noConversion) {
        SwapUDPDataV5(v5);
        stream->seek(0);
        stream->write(reinterpret_cast<const char *>(v5), qint64(v5Length));
        bytes = reinterpret_cast<const uint8_t *>(stream->Memory());
    }
    if (id == kV5DeviceInfoId) {
        m_device = std::make_unique<TBCDevice>(this);
        m_device->AssignV5Info(v5);
    } else {
        m_canBlock = std::make_unique<QuorCANBlock>();
        m_canBlock->Id = id;
        m_canBlock->Length = size < kCANBlockDataSize ? uint8_t(size) : 0;
        std::memcpy(m_canBlock->Data, bytes, m_canBlock->Length);
    }
}

IBCLogic *TUDPMsgV6::GetBCLogic()
{
    Decode();
    return m_logic.get();
}

IBCDevice *TUDPMsgV6::GetBCDevice()
{
    Decode();
    if (m_device && FromPort == kVirtualBroadcastPort) {
        m_device->SetKeepFlag(1);
        m_device->SetReceiveTick(0xFFFFFFFF);
    }
    return m_device.get();
}

TBCRouting *TUDPMsgV6::GetBCRouting()
{
    Decode();
    return m_routing.get();
}

QuorCANBlock *TUDPMsgV6::GetCANBlock()
{
    Decode();
    return m_canBlock.get();
}

QString TUDPMsgV6::ToString(bool withData)
{
    const QByteArray bytes = GetDataBytes();
    QString text = QString::asprintf("0x%08X %3d ", GetUDPID(), int(bytes.size()) - 4);
    if (withData && bytes.size() > 4) {
        const QByteArray payload = bytes.mid(4);
        for (char c : payload)
            text += QString::asprintf("%02X ", uint8_t(c));
        text += QLatin1Char('{');
        for (char c : payload) {
            const auto b = uint8_t(c);
            text += b <= 31 ? QLatin1Char('.') : b >= 128 ? QLatin1Char('*') : QLatin1Char(char(b));
        }
        text += QLatin1Char('}');
    }
    return text;
}

QString TUDPMsgV6::Describe()
{
    QString text = ToString(false) + QString::asprintf(", IOState(%i)", int(m_ioStatus));
    for (int pass = 0; pass < 2; ++pass) {
        if (m_device)
            return text + QStringLiteral(", BCDevice: ") + m_device->ToString() + QStringLiteral(" IP(") +
                   IPToStr(FromIP) + QLatin1Char(')');
        if (m_canBlock)
            return text + QStringLiteral(", CANBlock: ") + CANBlock2String(*m_canBlock);
        if (m_routing)
            return text + QStringLiteral(", BCRouting-PID(") + m_routing->GetPIDText() + QLatin1Char(')');
        if (m_logic)
            return text + QStringLiteral(", BCLogic-PID(") + m_logic->GetPIDText() + QLatin1Char(')');
        if (pass == 0)
            Decode();
    }
    return text + QStringLiteral(", UDPID-Unknown!");
}

void TUDPMsgV6::AssignV5DeviceInfo(TUDPMsg &record)
{
    ResetDecoded();
    FromIP = record.SenderIP;
    FromPort = record.SenderPort;

    // The id as the wire carries it, then the whole payload in wire order.
    qToBigEndian<uint32_t>(kV5DeviceInfoId, record.Data);
    if (!m_noConversion)
        SwapUDPDataV5(record.Data);

    TQuorMemoryStream *stream = m_data.GetStream();
    stream->Clear();
    uint8_t id[kIdSize];
    qToBigEndian<uint32_t>(kUDPIdDevice, id);
    stream->write(reinterpret_cast<const char *>(id), kIdSize);

    // Numbers of the record read in host order: swapped back from wire order
    // unless the record came in wire order already.
    auto host = [&](size_t offset) {
        const uint32_t wire = qFromLittleEndian<uint32_t>(record.Data + offset);
        return m_noConversion ? wire : Swap32(wire);
    };
    TBCDevice device;
    device.MAC = host(kV5SerialOffset);
    device.DID = uint8_t(host(kV5DeviceOffset) & 0xFF);
    device.PID = host(kV5ProjectOffset);
    device.TS = host(kV5TSOffset);
    const uint8_t *name = record.Data + kV5NameOffset;
    const size_t nameLength = std::find(name, name + kV5NameLength, uint8_t(0)) - name;
    const QString text = platform::Windows1252::toUnicode(
        QByteArrayView(reinterpret_cast<const char *>(name), qsizetype(nameLength)));
    device.DeviceName.SetText(text);
    device.HardwareName.SetText(text);
    device.DeviceType = kBCDeviceTypeConnLost;
    device.ToBinaryStream(stream, true, &g_UDPMsgVersion);

    if (!m_noConversion)
        SwapUDPDataV5(record.Data);
}

void RegisterKestraTypes()
{
    // Once per class registry: a registry built anew (a restarted data core)
    // gets the class again.
    TQuorClassBroker *broker = GetQuorClassBroker();
    if (!broker) {
        internal::Trace(0x101, QStringLiteral("Class Broker not initialized!"));
        return;
    }
    if (!broker->IsRegistered(&UDPMsgV6ClassID))
        broker->RegisterClass(&UDPMsgV6ClassID, &TUDPMsgV6::Create, "Kestralib_ns::TUDPMsgV6");
}

} // namespace Kestralib_ns
