#pragma once
// One cable from a port of an IO unit to a port of another unit of the same
// device. Lives in the unit's vector "&Connects"; its sibling ID is the local
// port. Every connection is stored on both sides. Main thread only.
#include "KRObject.h"
#include "UnitItemIdent.h"

namespace Krd_ns {

class IIOUnitPortConnect
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual quint16 GetRemoteUnit() = 0;
    virtual TUnitItemIdent GetRemoteIdent() = 0;
    virtual bool SetConnection(quint32 port, quint32 remoteUnit, quint32 remotePort) = 0;

protected:
    ~IIOUnitPortConnect() = default;
};

class TIOUnitPortConnect : public TKRObject, public IIOUnitPortConnect
{
public:
    // {3B790F67-3914-4693-BBDD-981A7E293783}
    static const Bo_ns::TQuorClassID ClassID;
    // Bits of the options word.
    static constexpr quint32 MappedPortMask = 0x0000FFFF;
    static constexpr quint32 AutoConnectedBit = 1u << 29;
    static constexpr quint32 ExtendedBit = 1u << 30;
    static constexpr quint32 RedundantBit = 1u << 31;

    explicit TIOUnitPortConnect(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
    void BeforeDelete() override;

    // IIOUnitPortConnect
    IKRObject* AsKRO() override { return this; }
    quint16 GetRemoteUnit() override { return m_remote.Unit; }
    TUnitItemIdent GetRemoteIdent() override { return m_remote; }
    // Tells the device of the change (old and new remote end); its answer is the result.
    bool SetConnection(quint32 port, quint32 remoteUnit, quint32 remotePort) override;

    quint16 GetRemotePort() const { return m_remote.Item; }
    // The connection's own options word (not the block object's option byte).
    quint32 GetConnectionOptions() const { return m_options; }
    quint16 GetMappedPort() const { return quint16(m_options & MappedPortMask); }
    bool IsAutoConnected() const { return m_options & AutoConnectedBit; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIOUnitPortConnect"); }

private:
    TUnitItemIdent m_remote;
    quint32 m_options = 0;
};

} // namespace Krd_ns
