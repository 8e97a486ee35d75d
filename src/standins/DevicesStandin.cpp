/*
 * Tracks channels by pointer in two independent containers, a set of registrations and a map of
 * change counts.
 */
#include "DevicesStandin.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ProjectClassesStandin.h"

namespace Krd_ns {

using namespace Bo_ns;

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
    // Dropping the count first lets a channel that registers again start from 0.
    m_changes.erase(channel);
    return m_channels.erase(channel) != 0;
}

void TDeviceLinks::ChannelChanged(IKRChannel* channel)
{
    // A notice counts even when the channel has not been registered.
    if (channel)
        ++m_changes[channel];
}

int TDeviceLinks::GetChangeCount(IKRChannel* channel) const
{
    const auto found = m_changes.find(channel);
    return found == m_changes.end() ? 0 : found->second;
}

} // namespace Krd_ns
