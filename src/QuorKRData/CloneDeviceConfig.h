#pragma once
// The part of a clone device that names its draft ("Draft", a device of the project), the
// draft's last change at the time the clone's configuration was generated ("DraftChangeTime",
// 0 for never) and that configuration ("ConfigStream"). An empty stream with "DraftChangeTime"
// 0 means not generated yet. Main thread only.
#include "ICloneConfig.h"
#include "KRXMLObject.h"

#include "QuorMemoryStream.h"

namespace Krd_ns {

class IBaseDevice;

class TCloneDeviceConfig : public TKRXMLObject, public ICloneConfig
{
public:
    // {C9604198-25CE-41BD-8DCA-DCDC7B1F6260}
    static const Bo_ns::TQuorClassID ClassID;

    TCloneDeviceConfig(Bo_ns::IBlockObject* parent, quint32 id);

    // The values, then the stream unless the filter asks for values only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // The draft device the "Draft" number names in the project; null when there is none.
    IBaseDevice* GetDraftDevice();
    quint32 GetDraftChangeTime() const { return m_draftChangeTime; }
    void SetDraftChangeTime(quint32 time) { m_draftChangeTime = time; }
    Bo_ns::TQuorMemoryStream& GetStoredStream() { return m_stream; }

    // ICloneConfig
    IKRObject* AsKRO() override { return this; }
    QIODevice* GetConfigStream() override { return &m_stream; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TCloneDeviceConfig"); }

private:
    // Another draft makes the stored configuration stale: the next finalisation generates it anew.
    void OnDraftChanged();

    quint32 m_draft = 0;
    quint32 m_draftChangeTime = 0;
    Bo_ns::TQuorMemoryStream m_stream{256};
};

} // namespace Krd_ns
