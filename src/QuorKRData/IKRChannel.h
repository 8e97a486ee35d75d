#pragma once
// The face of an IO channel (TIOChannel) that the device, audio and console code and the editors
// cast a channel to. Main thread only.
#include <QString>
#include <QtGlobal>

namespace Hwinfo_ns {
class IHWChannel;
class IHWSignal;
} // namespace Hwinfo_ns

namespace Krd_ns {

class IAES67StreamConfig;
class IDeviceLinks;
class IKRObject;
class IOutputRouting;
class ISignalProvidingObject;
class TAudioID;
class TChannelSettings;

class IKRChannel
{
public:
    // A free copy of the audio ID of the sub-channel.
    virtual TAudioID GetAudioID(quint32 subChannel) = 0;
    // Entering and leaving the project's device links; false when nothing changed.
    virtual bool RegisterChannel() = 0;
    virtual bool UnregisterChannel() = 0;
    virtual IDeviceLinks* GetChannelRegistry() = 0;
    // Whether the channel is registered with device links that still exist: it is an end of a
    // link between devices.
    virtual bool IsLinked() = 0;
    virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
    virtual IKRObject* AsKRO() = 0;
    // The hardware signal of the channel and the hardware channel definition of its first (or
    // second) sub-channel; null when the database has none.
    virtual Hwinfo_ns::IHWSignal* GetSignalInfo() = 0;
    virtual Hwinfo_ns::IHWChannel* GetChannelInfo(bool second) = 0;
    // Takes the properties the database lists in "IOCh_InitPropsByHWCh" from the definition.
    virtual bool InitPropsByHWChannel(Hwinfo_ns::IHWChannel* definition) = 0;
    // Takes every property value from another channel's properties; false for other objects.
    virtual bool AssignPropsFrom(IKRObject* object) = 0;
    // The output routing of an output sub-channel: under base + sub-channel, or under the
    // sub-channel's address when base is -1; null for inputs and when there is none.
    virtual IOutputRouting* GetOutputRouting(quint32 subChannel, qint32 base) = 0;
    // Gives the routings under old base + k the IDs new base + k; outputs only.
    virtual bool MoveOutputRoutings(quint32 oldBase, quint32 newBase) = 0;
    virtual bool SetChannelLabel(const QString& text, bool propagate) = 0;
    // Routes the source to an output sub-channel (an unassigned source removes the routing).
    virtual bool SetSubChannelSource(const TAudioID& source, quint32 subChannel) = 0;
    // Switches mute logic 0..7 on every routed sub-channel; true when a routing changed.
    virtual bool SetMuteLogic(quint32 index, bool on) = 0;
    // The mute logics of the first routed sub-channel and whether its source is set.
    virtual quint8 GetMuteLogics(bool& sourceSet) = 0;
    // The audio address of the sub-channel; sub-channel numbers wrap within the channel.
    virtual quint32 GetSubChannelAudioID(quint32 subChannel) = 0;
    virtual bool HasOutputRouting() = 0;
    virtual bool CopyToChannel(IKRChannel* other) = 0;
    virtual bool SaveSettings(TChannelSettings* record) = 0;
    virtual bool RestoreSettings(TChannelSettings* record) = 0;
    // The AES67 stream configuration of an input sub-channel, found as GetOutputRouting finds a
    // routing; null for outputs and when there is none.
    virtual IAES67StreamConfig* GetStreamConfig(quint32 subChannel, qint32 base) = 0;

protected:
    virtual ~IKRChannel() = default;
};

} // namespace Krd_ns
