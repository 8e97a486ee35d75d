#pragma once
// A device of another maker: equipment the hardware database does not describe. It keeps the
// device's name and numbers and the stored byte "dummy", lists no DSP frames and has no
// hardware data to initialise. Kept in the project's list "ThirdPartyDev".
#include "BaseDevice.h"

namespace Krd_ns {

class TThirdPartyDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TThirdPartyDevice(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // The project's ID and the name "Dummy_n"; no hardware data.
    void InitNewDevice() override;
    // No DSP frame nor anything else shows below it.
    int GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(int) override { return nullptr; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TThirdPartyDevice"); }
};

} // namespace Krd_ns
