#pragma once
// Stand-in for the console elements (subsystem 10) until they are built: the
// device of another maker the project's lists are declared with. Built into
// QuorKRData.
#include "DevicesStandin.h"

namespace Krd_ns {

class TThirdPartyDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TThirdPartyDevice(Bo_ns::IBlockObject* parent);
    quint8 GetDeviceType() override { return 6; }
};

} // namespace Krd_ns
