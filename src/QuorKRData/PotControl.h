#pragma once
// A pot control of a device: when its start condition (a logic source)
// becomes active, the device moves a main encoder or a TFT up/down element to
// a target level within a blend time and in a blend mode. Lives in the device
// logic's "&PotControls". Its written form carries the pot's extended record
// "&EPI" for the device, which is never read back. Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class IPotControl
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IPotControl() = default;
};

class TPotControl : public TKRXMLObject, public IPotControl
{
public:
    // {0E25402B-AFE2-46CD-BCE3-0BD6E8CDA776}
    static constexpr Bo_ns::TQuorClassID ClassID{0x0E25402B, 0xAFE2, 0x46CD, 0xBC, 0xE3,
                                                 0x0B, 0xD6, 0xE8, 0xCD, 0xA7, 0x76};
    // The child ID of the extended pot record in the written form.
    static constexpr quint32 ExtPotInfoID = 2;
    static constexpr quint16 DefaultBlendTime = 50;
    // The logic-ID flags of the start condition.
    static constexpr quint32 StartConditionFlags = 0x02;

    explicit TPotControl(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // Refuses (false) a source that is no pot control.
    bool Assign(Bo_ns::IQuorClass* source) override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("PC"); }
    quint32 GetEditObjectFlags() const override { return 1; }

    IKRObject* AsKRO() override { return this; }

    // The value of "PotID" (0 when unassigned).
    quint32 GetPotValue();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TPotControl"); }
};

} // namespace Krd_ns
