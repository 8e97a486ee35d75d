#pragma once
// The project's device links ("DeviceLinks" in the global data, block ID 7, elements
// "DeviceLink"): checks a link (MADI channel modes, interlink channel counts), adapts the target
// unit where its modes allow, adds links with an undo step, finds the link and the partner of
// any channel, hands channel settings across a link, and lists the units and ports that can carry
// links. It also keeps the channels the editors registered. Main thread only.
#include "IDeviceLinks.h"
#include "IOUnit.h"
#include "KRObjectVec.h"

#include "ListObject.h"

#include <memory>
#include <set>

namespace Krd_ns {

class IKRChannel;
class TDeviceLink;
class TIOChannel;

class TDeviceLinks : public TKRObjectVec, public IDeviceLinks
{
public:
    // {E2C849A0-D2C7-4976-8FE6-8D63C0021630}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE2C849A0, 0xD2C7, 0x4976, 0x8F, 0xE6, 0x8D,
                                                 0x63,       0xC0,   0x02,   0x16, 0x30};
    static constexpr quint32 BlockID = 7;
    // The message table's "Operation done OK.".
    static constexpr quint32 OKMessageID = 0x8102001e;
    enum : qint32
    {
        StatusOK = 0,
        StatusSource64Target56 = 101,
        StatusSource56Target64 = 102,
        StatusTargetUnresolved = 106,
        StatusSourceUnresolved = 105,
        StatusBothUnresolved = 107,
        StatusCountsDiffer = 108,
    };

    explicit TDeviceLinks(Bo_ns::IBlockObject* parent);
    ~TDeviceLinks() override;

    // IDeviceLinks
    Bo_ns::IBaseObjectVector* AsObjectVector() override { return this; }
    IKRObjectVec* AsKRObjectVec() override { return this; }
    bool SetChannelPairMode(IKRChannel* channel, bool paired) override;
    bool SyncLinkedChannel(IKRChannel* channel) override;
    IKRChannel* GetLinkedChannel(IKRChannel* channel) override;
    bool HasLink(IKRChannel* channel) override;
    bool RemoveUnitLinks(IIOUnit* unit) override;
    bool GetUnitLinks(IIOUnit* unit, IDeviceLink*& asSource, IDeviceLink*& asTarget) override;
    qint32 GetLinkChannelPosition(IDeviceLink* link) override;
    IIOUnit* GetOtherUnit(IDeviceLink* link, IIOUnit* unit) override;
    bool IsMADI64(IKRChannel* channel) override;
    bool SetMADI64(IKRChannel* channel, bool want64) override;
    bool GetUnitText(IKRObject* unit, QString& text) override;
    int ListLinkableUnits(IBaseDevice* device, Bo_ns::TObjectsList* list) override;
    TDLPort GetPort(IKRObject* unit, bool input) override;
    qint32 GetPortCount(IKRObject* object) override;
    bool CanLinkAudioID(const TAudioID& edited, int index, const TAudioID& candidate, int expectedIndex) override;
    IDeviceLink* FindLinkBySource(const TAudioID& id) override;
    IDeviceLink* FindLinkByTarget(const TAudioID& id) override;
    qint32 CheckLink(IDeviceLink* link) override;
    bool PrepareLink(IDeviceLink* link) override;
    bool AddLink(IDeviceLink* link) override;
    quint32 GetOKMessageID() override { return OKMessageID; }
    bool RegisterChannel(IKRChannel* channel) override;
    bool UnregisterChannel(IKRChannel* channel) override;
    void ChannelChanged(IKRChannel* channel) override;
    int GetEndOfUnit(IDeviceLink* link, IIOUnit* unit) override;
    int GetSwitchState(IDeviceLink* link, int end) override;
    void SetSwitchState(IDeviceLink* link, int end, int state) override;

    // For an output the link that starts at its port, for an input the one that ends there.
    IDeviceLink* FindLink(const TAudioID& id);
    IDeviceLink* FindLinkOfChannel(IKRChannel* channel);
    bool RemoveLinkOfChannel(IKRChannel* channel);
    // Checks the link and stores the result as its status.
    qint32 Validate(IDeviceLink* link);
    bool IsRegistered(IKRChannel* channel) const { return m_channels.count(channel) != 0; }
    const Bo_ns::TObjectsList& GetDLUnitTypes();
    const Bo_ns::TObjectsList& GetDLIOTypes();
    TDeviceLink* GetLink(quint32 index);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDeviceLinks"); }

private:
    IDeviceLink* FindLinkByEnd(const TAudioID& id, bool bySource);
    // The first output (or input) of the same unit for a MADI or interlink channel's audio ID.
    TAudioID PortAudioID(const TAudioID& id);
    bool AdaptInterlinkUnits(TDeviceLink* link);
    void ConnectUnitChannels(TIOUnit* unit, bool asSource);
    void CopyMADIChannelSettings(TIOUnit* unit, bool asSource);
    void CopyInterlinkChannelSettings(TIOUnit* a, TIOUnit* b, bool asSource);
    // The number of the unit's channels that carry MADI sub-channels under the mode bits.
    static int MADIChannelCount(TIOUnit* unit, quint32 modeBits);
    TIOChannel* RequireMADIChannel(IKRChannel* channel);
    void FillDLUnitTypes();
    bool IsLinkableUnit(TIOUnit* unit);

    std::unique_ptr<Bo_ns::TObjectsList> m_dlUnitTypes;
    std::unique_ptr<Bo_ns::TObjectsList> m_dlIOTypes;
    std::set<IKRChannel*> m_channels;
};

// The audio ID of the same MADI or interlink port in the other direction: the first channel of the
// ID's unit on the other side. The empty audio ID when the ID has no provider channel or its unit
// has no channel that way.
TAudioID GetOppositePortAudioID(const TAudioID& id);

} // namespace Krd_ns
