#pragma once
// The DSP frame of a device: its two clock-sync sources with their slots, the word-clock
// options of the two BNC connectors, the sync frequency, two power-supply bytes and the
// frame type. Every device owns one under sibling ID 6. Main thread only.
#include "IDSPFrame.h"
#include "KRObject.h"

#include "TreeObject.h"

namespace Krd_ns {

class TDSPFrame : public TKRObject, public Bo_ns::TTreeObject, public IDSPFrame
{
public:
    // {F5754B59-661A-4F9B-ABB7-00DDDEE196D3}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 SiblingID = 6;
    // The slot both sync sources take in a standard device.
    static constexpr quint8 StandardDeviceSyncSlot = 9;
    static constexpr quint8 DefaultPowerSupply = 0x10;

    explicit TDSPFrame(Bo_ns::IBlockObject* parent, quint32 id = SiblingID);
    ~TDSPFrame() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetDisplayText() override { return QStringLiteral("DSP Frame I/O"); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    // IDSPFrame
    IKRObject* GetKRObject() override { return this; }
    Bo_ns::TTreeObject* GetTreeObject() override { return this; }
    bool GetPropertyValueList(const QString& listName, Bo_ns::TObjectsList* list) override;

    quint32 GetDSPFrameType() const { return m_frameType; }
    void SetDSPFrameType(quint32 type) { m_frameType = type; }
    quint8 GetSyncOptions() const { return m_syncOptions; }
    quint8 GetSyncSlot1() const { return m_syncSlot1; }
    quint8 GetSyncSlot2() const { return m_syncSlot2; }
    qint32 GetSyncSource1() const { return m_syncSource1; }
    qint32 GetSyncSource2() const { return m_syncSource2; }
    quint8 GetPowerSupply() const { return m_powerSupply; }
    quint8 GetPowerSupplyExtra() const { return m_powerSupplyExtra; }
    quint8 GetSyncOptions2() const { return m_syncOptions2; }
    // Both sources and both slots back to 0: the frame of a new network device.
    void ClearSyncSources();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDSPFrame"); }

private:
    void Construct();

    quint32 m_frameType = 0;
    quint8 m_syncOptions = 0;
    quint8 m_syncSlot1 = 0;
    qint32 m_syncSource1 = 0;
    quint8 m_syncSlot2 = 0;
    qint32 m_syncSource2 = 0;
    quint8 m_powerSupply = 0;
    quint8 m_powerSupplyExtra = 0;
    quint8 m_syncOptions2 = 0;
};

} // namespace Krd_ns
