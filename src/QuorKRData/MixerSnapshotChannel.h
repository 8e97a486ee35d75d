#pragma once
// A snapshot channel of a device's list "SnapshotChannel": the channel number
// it takes in each mixer, at most one of them non-zero once mapped. Main
// thread only.
#include "IMixerSnapshotChannel.h"
#include "KRObject.h"

#include "BVVector.h"

namespace Krd_ns {

class TMixerSnapshotChannel : public TKRObject, public IMixerSnapshotChannel
{
public:
    // {E48090E8-0598-4A29-926B-24286EE3D3F0}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 ChannelIDsID = 2;

    explicit TMixerSnapshotChannel(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    QString GetTypeName() const override { return QStringLiteral("MAP CH"); }

    IKRObject* AsKRO() override { return this; }
    Bo_ns::TBVVector<quint16>* GetChannelIDs() override { return &m_channels; }
    void SetMixerCount(quint32 n) override;
    void RemoveChannel(quint32 channel) override;
    bool MapsOtherChannel(quint32 channel) override;
    void SetMixerChannel(quint32 channel, quint32 mixer) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TMixerSnapshotChannel"); }

private:
    void SaveUndo();
    Bo_ns::TBVVector<quint16> m_channels;
};

} // namespace Krd_ns
