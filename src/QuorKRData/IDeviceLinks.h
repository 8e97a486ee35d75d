#pragma once
// The project's device links as the editors, the IO units and their channels use them. The first
// operations keep the order of the list's interface; the channel registry and the per-end switch
// state follow. Main thread only.
#include "DLPort.h"

#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IBaseObjectVector;
class TObjectsList;
} // namespace Bo_ns

namespace Krd_ns {

class IBaseDevice;
class IDeviceLink;
class IIOUnit;
class IKRChannel;
class IKRObject;
class IKRObjectVec;
class TAudioID;

class IDeviceLinks
{
public:
    virtual Bo_ns::IBaseObjectVector* AsObjectVector() = 0;
    virtual IKRObjectVec* AsKRObjectVec() = 0;
    // Pairs the channel with the one after it, or splits it, through its unit.
    virtual bool SetChannelPairMode(IKRChannel* channel, bool paired) = 0;
    // Hands the channel's settings to its partner across a link; false without a partner.
    virtual bool SyncLinkedChannel(IKRChannel* channel) = 0;
    // The channel at the same position on the other end of the channel's link; null when none.
    virtual IKRChannel* GetLinkedChannel(IKRChannel* channel) = 0;
    virtual bool HasLink(IKRChannel* channel) = 0;
    // Removes the links of a linkable unit's first input and first output.
    virtual bool RemoveUnitLinks(IIOUnit* unit) = 0;
    // The link that starts at the unit's first output and the one that ends at its first input.
    virtual bool GetUnitLinks(IIOUnit* unit, IDeviceLink*& asSource, IDeviceLink*& asTarget) = 0;
    // The larger of the two ends' positions among their units' outputs (pairs as two); -1 for none.
    virtual qint32 GetLinkChannelPosition(IDeviceLink* link) = 0;
    // The unit at the link's other end from the unit; null when an end has no channel.
    virtual IIOUnit* GetOtherUnit(IDeviceLink* link, IIOUnit* unit) = 0;
    // Whether the MADI channel's unit runs 64 channels (32 pairs) rather than 56; both raise
    // platform::EArgumentError for a channel that is no MADI channel.
    virtual bool IsMADI64(IKRChannel* channel) = 0;
    virtual bool SetMADI64(IKRChannel* channel, bool want64) = 0;
    virtual bool GetUnitText(IKRObject* unit, QString& text) = 0;
    // Appends every IO unit of the device that can carry links; answers how many were added.
    virtual int ListLinkableUnits(IBaseDevice* device, Bo_ns::TObjectsList* list) = 0;
    virtual TDLPort GetPort(IKRObject* unit, bool input) = 0;
    virtual qint32 GetPortCount(IKRObject* object) = 0;
    virtual bool CanLinkAudioID(const TAudioID& edited, int index, const TAudioID& candidate,
                                int expectedIndex) = 0;
    virtual IDeviceLink* FindLinkBySource(const TAudioID& id) = 0;
    virtual IDeviceLink* FindLinkByTarget(const TAudioID& id) = 0;
    // 0 when the ends match; 101/102 MADI modes differ, 105-107 unresolved ends, 108 counts differ.
    virtual qint32 CheckLink(IDeviceLink* link) = 0;
    // Adapts the target (or an interlink end) so that the link checks; true when it then does.
    virtual bool PrepareLink(IDeviceLink* link) = 0;
    // Appends a link with the template's ends and type, with the undo step "Add DeviceLink".
    virtual bool AddLink(IDeviceLink* link) = 0;
    virtual quint32 GetOKMessageID() = 0;

    // The channels the links may route: registered while an editor shows them, and told of
    // every change of a channel, which its partner across a link then takes over.
    virtual bool RegisterChannel(IKRChannel* channel) = 0;
    virtual bool UnregisterChannel(IKRChannel* channel) = 0;
    virtual void ChannelChanged(IKRChannel* channel) = 0;
    // The end (0 source, 1 target) whose channel belongs to the unit; -1 for neither.
    virtual int GetEndOfUnit(IDeviceLink* link, IIOUnit* unit) = 0;
    // The switch state of a MADI end: 1 when its unit runs 64 channels, 0 when 56 or not MADI;
    // setting it switches the unit's mode.
    virtual int GetSwitchState(IDeviceLink* link, int end) = 0;
    virtual void SetSwitchState(IDeviceLink* link, int end, int state) = 0;

protected:
    ~IDeviceLinks() = default;
};

} // namespace Krd_ns
