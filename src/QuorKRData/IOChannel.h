#pragma once
// One audio input or output of an IO unit: one channel of a hardware signal of the unit's module,
// with its label, its processing options (dither, AES/SPDIF mode, sample-rate conversion, phantom
// power, headroom, levels) and the one audio range by which the device refers to it. Its
// provider's format decides how many sub-channels (consecutive audio addresses) it has. An
// output's sub-channels are fed through the device audio system's output routings, an AES67
// input's sub-channels subscribe through its stream configurations; both are kept under the
// sub-channel's audio address. Lives in its unit's vector "&Channels". Main thread only.
#include "IKRChannel.h"
#include "KRObject.h"
#include "SignalProvidingObject.h"

namespace Hwinfo_ns {
class IHWChannel;
class IHWSignal;
} // namespace Hwinfo_ns

namespace Krd_ns {

class TAudio;
class TKRObjectVec;
class TIOUnit;

class TIOChannel : public TKRObject,
                   public TSignalProvidingObject,
                   public IKRChannel,
                   public IAudioProviderFinder
{
public:
    // {C3E556BA-06F5-49B8-85BD-89FF20684E65}
    static constexpr Bo_ns::TQuorClassID ClassID{0xC3E556BA, 0x06F5, 0x49B8, 0x85, 0xBD, 0x89,
                                                 0xFF,       0x20,   0x68,   0x4E, 0x65};
    static constexpr quint32 ProvidersID = 128;
    // IO types of the AES67 module: stream subscriptions (inputs) and announced streams (outputs).
    static constexpr quint32 IOTypeAES67In = 36;
    static constexpr quint32 IOTypeAES67Out = 37;
    // Messages of the AES67 label checks.
    static constexpr quint32 MsgLabelUsed = 0xA1020045;
    static constexpr quint32 MsgChangeStreamLabel = 0x61020044;
    // Rename notice of the project for a stream name's label part.
    static constexpr int StreamNameRenameKind = 3;
    // Project notice before a deletion.
    static constexpr quint32 NoticeBeforeDelete = 10;
    static constexpr quint32 TraceMove = 0x2005;
    static constexpr quint32 MuteLogicCount = 8;

    explicit TIOChannel(Bo_ns::IBlockObject* parent);
    ~TIOChannel() override;

    // ---- project object ----
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void BeforeDelete() override;
    // "OUT" or "IN" by the provider's direction; empty without a provider.
    QString GetTypeName() const override;
    QString GetDisplayName() override { return GetLabel(); }
    using TKRObject::GetDisplayName;
    // A change of the database's data set: the hardware definitions are looked up again.
    bool UpdateHWData(quint32 oldVersion, quint32 newVersion) override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    // The label; with the flag after the unit's full label and ".".
    QString GetFullLabel(bool withUnit);
    // "HWLabel", prefixed in the same way.
    QString GetFullHWLabel(bool withUnit);

    // The unit's provider that covers the channel's range.
    IAudioIDProvider* FindProviderFor(const IAudioAddr& description) override;

    // ---- IKRChannel ----
    TAudioID GetAudioID(quint32 subChannel) override;
    using TSignalProvidingObject::GetAudioID;
    bool RegisterChannel() override;
    bool UnregisterChannel() override;
    IDeviceLinks* GetChannelRegistry() override;
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    IKRObject* AsKRO() override { return this; }
    Hwinfo_ns::IHWSignal* GetSignalInfo() override;
    Hwinfo_ns::IHWChannel* GetChannelInfo(bool second) override;
    bool InitPropsByHWChannel(Hwinfo_ns::IHWChannel* definition) override;
    bool AssignPropsFrom(IKRObject* object) override;
    IOutputRouting* GetOutputRouting(quint32 subChannel, qint32 base) override;
    bool MoveOutputRoutings(quint32 oldBase, quint32 newBase) override;
    bool SetChannelLabel(const QString& text, bool propagate) override;
    bool SetSubChannelSource(const TAudioID& source, quint32 subChannel) override;
    bool SetMuteLogic(quint32 index, bool on) override;
    quint8 GetMuteLogics(bool& sourceSet) override;
    quint32 GetSubChannelAudioID(quint32 subChannel) override;
    bool HasOutputRouting() override;
    bool CopyToChannel(IKRChannel* other) override;
    bool SaveSettings(TChannelSettings* record) override;
    bool RestoreSettings(TChannelSettings* record) override;
    IAES67StreamConfig* GetStreamConfig(quint32 subChannel, qint32 base) override;

    // ---- own operations ----
    // The channel's one provider; null before it is given one.
    IAudioIDProvider* GetChannelProvider();
    bool IsOutput();
    // Sub-channels of the provider's format: 1 mono, 2 stereo, 6 for 5.1, the provider's own
    // channel count for 7.1; 0 without a provider.
    quint32 GetSubChannelCount();
    // "IOType", "Assoc" and "ChGroup" of the hardware channel definition; 0 without one.
    quint32 GetIOType();
    quint32 GetAssoc();
    quint32 GetChGroup();
    // "Label" of the hardware channel definition of sub-channel 0; empty without one.
    QString GetHWLabel();
    // Whether the hardware defines the channel as a stereo pair (it may be split into two mono
    // channels now).
    bool IsHWStereoPair();
    // An emptied label shows the hardware label: the channel's number is no name a user knows.
    QString GetDefaultLabel() const override;
    // The hardware ports of the sub-channels, each once, joined by ", ".
    QString GetPortLabel();
    // "Source" of the stream configuration of sub-channel 0.
    QString GetDefaultSubscription();
    bool SetDefaultSubscription(const QString& text);
    // The text of the property "Source".
    QString GetSourceText();
    // The provider's format (0 without one) and its text from the database's "AUDIOFORMAT".
    quint32 GetAudioFormat();
    QString GetFormatText();
    // Whether the channel is registered with device links that still exist.
    bool IsChannelRegistered() const
    {
        return m_registry && Bo_ns::IBlockObject::IsBlockObject(m_registryBlock);
    }
    bool IsLinked() override { return IsChannelRegistered(); }
    quint16 GetOptionWord() const { return m_data; }
    quint16 GetLevelWord() const { return m_data2; }
    // The settings (options and levels) of another channel, as the right half of a split pair
    // takes its pair's.
    void TakeSettingsOf(const TIOChannel& other)
    {
        m_data = other.m_data;
        m_data2 = other.m_data2;
    }
    TIOUnit* GetUnit();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIOChannel"); }

private:
    void RegisterProperties();
    void ClearHWCache();
    // The hardware channel definition of the sub-channel; complete is false when the channel
    // lacks what the lookup needs (unit, signal, range).
    Hwinfo_ns::IHWChannel* LookUpChannelInfo(quint32 subChannel, bool& complete);
    // Whether this mono channel is the right half of the stereo hardware channel it belongs to.
    bool IsRightHalfOf(Hwinfo_ns::IHWChannel* definition);
    TAudio* GetAudio();
    TKRObjectVec* AudioVector(quint32 id);
    quint32 RoutingKey(quint32 subChannel, qint32 base);
    // The label checks of AES67 outputs, phase 1: false refuses the new text.
    bool AcceptLabel(const QString& oldText, const QString& newText);
    void OnLabelChanged(const QString& oldText, const QString& newText);
    // Deletes the routing (or stream configuration) with an undo record of the list.
    void DeleteFromList(quint32 listID, Bo_ns::IBlockObject* element, const QString& caption);

    quint16 m_data = 0;
    quint16 m_data2 = 0;
    // The label before a change, from its check to its after-change step.
    QString m_labelBefore;
    // Not stored: filled on first use, cleared when the database's data set changes.
    bool m_signalCached = false;
    Hwinfo_ns::IHWSignal* m_signal = nullptr;
    bool m_channelCached[2] = {false, false};
    Hwinfo_ns::IHWChannel* m_channel[2] = {nullptr, nullptr};
    // The links the channel registered with, checked for life before use.
    IDeviceLinks* m_registry = nullptr;
    Bo_ns::IBlockObject* m_registryBlock = nullptr;
};

} // namespace Krd_ns
