#pragma once
// One device link: the audio ID of the first channel of a port of one device's IO unit (its
// "Source", an output) cabled to the first channel of the matching port of another device's unit
// (its "Target", an input), and the kind of cable ("LinkType" 2 MADI, 3 interlink). The status is
// the last check's result (1 until the first check). Lives in the project's device links.
// Main thread only.
#include "IDeviceLink.h"
#include "KRObject.h"

namespace Krd_ns {

class TAudioID;

class TDeviceLink : public TKRObject, public IDeviceLink
{
public:
    // {7637B53B-D1CD-4F71-9EFF-99DD3A78D010}
    static constexpr Bo_ns::TQuorClassID ClassID{0x7637B53B, 0xD1CD, 0x4F71, 0x9E, 0xFF, 0x99,
                                                 0xDD,       0x3A,   0x78,   0xD0, 0x10};
    enum : qint32
    {
        MADILink = 2,
        InterlinkLink = 3,
    };

    explicit TDeviceLink(Bo_ns::IBlockObject* parent);
    ~TDeviceLink() override;

    // IDeviceLink
    IKRObject* AsKRO() override { return this; }

    // IQuorClass: a copy made through the class broker.
    Bo_ns::IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("DL"); }
    // Copies "Source", "Target" and "LinkType" of another link.
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    // The ends may name channels of any device, outputs included.
    bool AcceptsAudioSource(const TAudioID& reference, const TAudioID& candidate) override;

    TAudioID* GetSource();
    TAudioID* GetTarget();
    qint32 GetLinkType() const;
    void SetLinkType(qint32 type);
    qint32 GetStatus() const { return m_status; }
    void SetStatus(qint32 status) { m_status = status; }
    // Links are made one way only: no operation sets this, so no reverse link is ever made.
    bool WantsReverseLink() const { return m_reverseLink != 0; }
    // Resolves both ends again against the devices as they are now.
    void RefreshEnds();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDeviceLink"); }

private:
    qint32 m_status = 1;
    quint8 m_reverseLink = 0;
};

} // namespace Krd_ns
