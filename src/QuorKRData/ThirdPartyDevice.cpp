/*
 * A device that stores only the short values of TBaseDevice and takes its first name from the
 * pattern "Dummy_%1".
 */
#include "ThirdPartyDevice.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TThirdPartyDevice::ClassID()
{
    // {A7247358-4B54-42AB-B2BD-013393ECF1A9}
    static const TQuorClassID id{0xA7247358, 0x4B54, 0x42AB, 0xB2, 0xBD, 0x01, 0x33, 0x93, 0xEC, 0xF1, 0xA9};
    return &id;
}

IQuorClass* TThirdPartyDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TThirdPartyDevice(parent);
}

TThirdPartyDevice::TThirdPartyDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    // The base constructor has already run, so this class's ID is put into the class info that
    // exists by then.
    GetClassInfo()->SetClassID(ClassID());
    SetElemName(u"ThirdPartyDev");
    m_treeFlag = 1;
}

qint16 TThirdPartyDevice::DoIOObject(TBlockFilter* filter)
{
    // The base class does the reading and writing; the result is taken from the filter's own
    // state.
    DoIOShortValues(filter);
    return filter->GetIOState();
}

void TThirdPartyDevice::InitNewDevice()
{
    InitNewDeviceNamed(QStringLiteral("Dummy_%1"));
}

} // namespace Krd_ns
