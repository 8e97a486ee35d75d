#include "UnsupportedDevice.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TUnsupportedDevice::ClassID()
{
    // {02A3B7EE-17CC-4667-9C2A-112B1C4FE293}
    static const TQuorClassID id{0x02A3B7EE, 0x17CC, 0x4667, 0x9C, 0x2A, 0x11, 0x2B, 0x1C, 0x4F, 0xE2, 0x93};
    return &id;
}

IQuorClass* TUnsupportedDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TUnsupportedDevice(parent);
}

TUnsupportedDevice::TUnsupportedDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    GetClassInfo()->SetClassID(ClassID());
    SetElemName(u"DummyDev");
    m_treeFlag = 1;
}

qint16 TUnsupportedDevice::DoIOObject(TBlockFilter* filter)
{
    DoIOShortValues(filter);
    return filter->GetIOState();
}

void TUnsupportedDevice::InitNewDevice()
{
    InitNewDeviceNamed(QStringLiteral("Dummy_%1"));
}

} // namespace Krd_ns
