#include "DevicesStandin.h"
#include "ConsoleStandin.h"
#include "ProjectClassesStandin.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TThirdPartyDevice::ClassID()
{
    static const TQuorClassID id{0x2B7C6E14, 0x58D4, 0x4F0A, 0x8C, 0x61, 0x1E, 0x93, 0x7A, 0x20, 0xC4, 0x05};
    return &id;
}

IQuorClass* TThirdPartyDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TThirdPartyDevice(parent);
}

TThirdPartyDevice::TThirdPartyDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    GetClassInfo()->SetClassID(ClassID());
}

TDeviceLinks::TDeviceLinks(IBlockObject* parent)
    : TKRObjectVec(&StandinClassID(EKRStandinClass::TDeviceLink), parent, BlockID, u"DeviceLink", 0)
{
}

bool TDeviceLinks::RegisterChannel(IKRChannel* channel)
{
    return channel && m_channels.insert(channel).second;
}

bool TDeviceLinks::UnregisterChannel(IKRChannel* channel)
{
    m_changes.erase(channel);
    return m_channels.erase(channel) != 0;
}

void TDeviceLinks::ChannelChanged(IKRChannel* channel)
{
    if (channel)
        ++m_changes[channel];
}

int TDeviceLinks::GetChangeCount(IKRChannel* channel) const
{
    const auto found = m_changes.find(channel);
    return found == m_changes.end() ? 0 : found->second;
}

} // namespace Krd_ns
