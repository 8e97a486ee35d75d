#pragma once
// Stand-in for what the devices still lack: their device links,
// mixer snapshot channels and clean-feed buses. Built into QuorKRData.
#include "BaseDevice.h"
#include "CloneDevice.h"
#include "IMixerSnapshotChannel.h"
#include "IAudioIDProvider.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "UnsupportedDevice.h"

#include "IIOUnit.h"
#include "IPartResources.h"
#include "UnitItemIdent.h"

#include "BlockObject.h"
#include "ResourceValue.h"

#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Krd_ns {

class IKRChannel;
class TIOUnit;

class IBaseDevice;

// One link between two units of devices; its properties "LinkType", "Source" and "Target".
class IDeviceLink
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IDeviceLink() = default;
};

// The project's device links as the IO units and channels use them: the link a unit takes part
// in, the unit at its other end, the switch state of each end (0 source, 1 target); a channel
// registers while the links may route it and tells them when it changes.
class IDeviceLinks
{
public:
    virtual bool RegisterChannel(IKRChannel* channel) = 0;
    virtual bool UnregisterChannel(IKRChannel* channel) = 0;
    virtual void ChannelChanged(IKRChannel* channel) = 0;
    virtual IDeviceLink* FindLinkOfUnit(IIOUnit* unit) = 0;
    virtual IIOUnit* GetOtherEnd(IDeviceLink* link, IIOUnit* unit) = 0;
    // The end whose channel (named by "Source" or "Target") belongs to the unit; -1 for neither.
    virtual int GetEndOfUnit(IDeviceLink* link, IIOUnit* unit) = 0;
    virtual int GetSwitchState(IDeviceLink* link, int end) = 0;
    virtual void SetSwitchState(IDeviceLink* link, int end, int state) = 0;

protected:
    ~IDeviceLinks() = default;
};

// The global data's vector of device links ("DeviceLinks", block ID 7, elements "DeviceLink").
// Until the device links exist it only keeps which channels are registered (compared, never
// used) and counts the change notices of each.
class TDeviceLinks : public TKRObjectVec, public IDeviceLinks
{
public:
    static constexpr quint32 BlockID = 7;

    explicit TDeviceLinks(Bo_ns::IBlockObject* parent);

    bool RegisterChannel(IKRChannel* channel) override;
    bool UnregisterChannel(IKRChannel* channel) override;
    void ChannelChanged(IKRChannel* channel) override;
    // No link exists yet.
    IDeviceLink* FindLinkOfUnit(IIOUnit*) override { return nullptr; }
    IIOUnit* GetOtherEnd(IDeviceLink*, IIOUnit*) override { return nullptr; }
    int GetEndOfUnit(IDeviceLink*, IIOUnit*) override { return -1; }
    int GetSwitchState(IDeviceLink*, int) override { return 0; }
    void SetSwitchState(IDeviceLink*, int, int) override {}

    bool IsRegistered(IKRChannel* channel) const { return m_channels.count(channel) != 0; }
    int GetChangeCount(IKRChannel* channel) const;

private:
    std::set<IKRChannel*> m_channels;
    std::map<IKRChannel*, int> m_changes;
};


} // namespace Krd_ns
