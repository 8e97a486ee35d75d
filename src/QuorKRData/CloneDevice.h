#pragma once
// A copy of a draft device: its configuration comes from the clone finaliser, its hardware
// from the draft, so it has nothing to fit.
#include "BaseDevice.h"

namespace Krd_ns {

class TCloneDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TCloneDevice(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNewDevice() override;
    // The draft's name followed by " - Clone"; "Clone" without a draft.
    QString GetDeviceTypeName() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TCloneDevice"); }
    qint32 DoUpdateHWFitting(bool) override { return 4; }
};

} // namespace Krd_ns
