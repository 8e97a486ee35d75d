#include "CloneDevice.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TCloneDevice::ClassID()
{
    // {B7975316-CB69-48EF-9242-7C4DFA6119EC}
    static const TQuorClassID id{0xB7975316, 0xCB69, 0x48EF, 0x92, 0x42, 0x7C, 0x4D, 0xFA, 0x61, 0x19, 0xEC};
    return &id;
}

IQuorClass* TCloneDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TCloneDevice(parent);
}

TCloneDevice::TCloneDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    GetClassInfo()->SetClassID(ClassID());
    SetElemName(u"CloneDev");
}

qint16 TCloneDevice::DoIOObject(TBlockFilter* filter)
{
    DoIOShortValues(filter);
    return filter->GetIOState();
}

void TCloneDevice::InitNewDevice()
{
    InitNewDeviceNamed(QStringLiteral("Dolly_%1"));
}

QString TCloneDevice::GetDeviceTypeName()
{
    // The clone's configuration, which names its draft, is not kept yet.
    return QStringLiteral("Clone");
}

} // namespace Krd_ns
