#pragma once
// One newer-generation UDP broadcast with its sender and raw bytes, decoded on
// first demand into a device, routing, logic or block record.
//
// Threads: decoding changes the message (and the bytes of an older-generation
// message), so one thread at a time uses it, under its owner's lock.

#include "BCDevice.h"
#include "BCLogic.h"
#include "BCRouting.h"
#include "IUDPMsgV6.h"
#include "QuorCANBlock.h"
#include "UDPMsg.h"

#include "BlockObject.h"
#include "BlockStream.h"
#include "QuorClass.h"
#include "QuorClassID.h"

#include <memory>

namespace Kestralib_ns {

inline constexpr uint32_t kV6IdMask = 0xFE000000;
inline constexpr uint32_t kUDPIdDevice = 0xFE062005;
inline constexpr uint32_t kUDPIdRoutingFirst = 0xFE100100;
inline constexpr uint32_t kUDPIdRoutingLast = 0xFE100103;
inline constexpr uint32_t kUDPIdLogic = 0xFE062023;
inline constexpr uint32_t kUDPIdLogic2000 = 0xFE062024;
// Read unswapped: the little-endian reading of the bytes FE FF FF FF.
inline constexpr uint32_t kUDPIdUnswapped = 0xFFFFFFFE;
// The sender port that marks a virtual broadcast.
inline constexpr uint32_t kVirtualBroadcastPort = 0xFFFF;

extern const Bo_ns::TQuorClassID UDPMsgV6ClassID;

class TUDPMsgV6 : public Bo_ns::IQuorClass, public Bo_ns::TBlockObject, public IUDPMsgV6
{
public:
    static constexpr int64_t kNotDecoded = -1;
    static constexpr int64_t kDecoding = -2;

    explicit TUDPMsgV6(Bo_ns::IBlockObject *parent = nullptr);
    ~TUDPMsgV6() override;

    static Bo_ns::IQuorClass *Create(Bo_ns::IBlockObject *parent, Bo_ns::TQuorClassInfo *&info);

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    Bo_ns::IBlockObject *AsBlockObject() override { return this; }
    uint32_t GetUDPID() override;
    IBCLogic *GetBCLogic() override;
    IBCDevice *GetBCDevice() override;
    TBCRouting *GetBCRouting() override;
    QString ToString(bool withData) override;
    uint32_t GetFromIP() const override { return FromIP; }
    QIODevice *GetData() override { return m_data.GetStream(); }
    QuorCANBlock *GetCANBlock() override;

    // Decodes once until the next reset.
    void Decode();
    void ResetDecoded();
    QString Describe();
    // Rebuilds the message as the device broadcast of an older-generation
    // device-info record (host order unless the no-conversion flag is set);
    // the record keeps its numbers, its message id ends in wire order.
    void AssignV5DeviceInfo(TUDPMsg &record);

    // Sets the datagram's bytes.
    void SetData(const QByteArray &bytes);
    QByteArray GetDataBytes() const;
    uint32_t GetFromPort() const { return FromPort; }
    void SetFromPort(uint32_t port) { FromPort = port; }
    void SetFromIP(uint32_t ip) { FromIP = ip; }
    bool GetNoConversion() const { return m_noConversion; }
    void SetNoConversion(bool on) { m_noConversion = on; }
    qint16 GetIOStatus() const { return m_ioStatus; }
    int64_t GetDecodedID() const { return m_decodedId; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TUDPMsgV6"); }

private:
    uint32_t FromIP = 0;
    uint32_t FromPort = 0;
    bool m_noConversion = false;
    Bo_ns::TBlockStream m_data;
    qint16 m_ioStatus = 0;
    int64_t m_decodedId = kNotDecoded;
    std::unique_ptr<TBCDevice> m_device;
    std::unique_ptr<TBCRouting> m_routing;
    std::unique_ptr<TBCLogic> m_logic;
    std::unique_ptr<QuorCANBlock> m_canBlock;
};

// Once per process: registers TUDPMsgV6 with the class broker, so message
// lists create their elements by class ID.
void RegisterKestraTypes();

} // namespace Kestralib_ns
