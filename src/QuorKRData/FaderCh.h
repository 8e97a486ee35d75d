#pragma once
// One input channel of a device's mixing side: the signal a physical fader
// controls (its source, an alternative source or six multi-channel sources),
// the logic signals of its lamps and switching, its fader-start, clean-feed,
// automix, snapshot and PGM-routing settings and how the console shows it.
// Lives in the audio system's vector "&FaderChs" and belongs to one virtual
// mixer. Main thread only.
#include "AudioID.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IFaderCh.h"
#include "IPotIDProviding.h"
#include "KRXMLObject.h"
#include "ILogicIDProviding.h"
#include "LogicID.h"
#include "LogicProviderID.h"

#include "BVIVector.h"
#include "BVarString2.h"
#include "IItemIDProviding.h"

#include <array>
#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
class TQuorPropertyData;
class IQuorProperty;
} // namespace Bo_ns

namespace Krd_ns {

class TPotProviderID;

class TFaderCh : public TKRXMLObject,
                 public IVirtualMixerVirtualChild,
                 public IFaderCh,
                 public Bo_ns::IItemIDProviding,
                 public ILogicIDProviding,
                 public IPotIDProviding
{
public:
    // {872AEC88-12D4-4228-9A3A-F6CAABA1C708}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 7 "Fader Channel".
    static const Bo_ns::TObjectIDSchema& Schema();

    // Options bits.
    static constexpr quint8 OptPagebreak = 0x02;
    static constexpr quint8 OptMultiChannel = 0x04;
    static constexpr quint8 OptCleanFeed = 0x08;
    static constexpr quint8 OptStereo = 0x10;
    static constexpr quint8 OptHasAltSource = 0x80;
    // Data versions of the read-time fix-ups.
    static constexpr qint64 PagebreakVersion = 0x07630000;
    static constexpr qint64 CleanFeedVersion = 0x08011E00;
    static constexpr quint32 MCSourcesID = 3;
    static constexpr quint32 MCSourceCount = 6;
    static constexpr quint16 MCSourcesGroup = 2;
    // The channel pot: one address of pot type 3.
    static constexpr quint32 ChannelPotType = 3;

    explicit TFaderCh(Bo_ns::IBlockObject* parent);
    ~TFaderCh() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    bool AcceptsAudioSource(const TAudioID& target, const TAudioID& candidate) override;
    QString GetTypeName() const override { return QStringLiteral("CH"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    void InitNew() override;
    void BeforeDelete() override;
    // The class query the project core asks of fader channels and faders.
    virtual bool IsFaderObject() const { return true; }

    // IFaderCh
    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }
    IFader* GetFader(quint32& layer) override;
    IVirtualMixerVirtualChild* AsMixerChild() override { return this; }
    bool SetCleanFeed(bool on, bool deleteBus) override;
    Bo_ns::TBVIVector<TAudioID>* GetMCSources() override { return &m_mcSources; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }

    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // The base range of four addresses.
    TLogicProviderID* GetLogicProviderID() { return m_baseLogic.get(); }
    // ILogicIDProviding
    // 1 base provider, else the four derived ones: fader start, PFL, fader function 1 and 2.
    quint32 GetLogicProviderCount(bool base) override { return base ? 1 : 4; }
    TLogicProviderID* GetLogicProvider(quint32 index, bool base) override;
    // IPotIDProviding: the channel pot's provider; the channel has no base pot provider.
    quint32 GetPotProviderCount() override { return 1; }
    IPotProviderID* GetPotProvider(bool base) override;
    TPotProviderID* GetChannelPotProvider() const { return m_pot.get(); }

    // The virtual-mixer child: moving to another mixer always answers true.
    quint8 GetMixerKey() override { return m_mixerKey; }
    bool SetMixerKey(quint8 key) override;
    IVirtualMixer* GetVirtualMixer() override;

    TAudioID& Source() { return m_source; }
    TAudioID& RemoteSource() { return m_remoteSource; }
    quint8 GetChannelOptions() const { return m_options; }
    quint8 GetChannelOptions2() const { return m_options2; }
    quint8 GetLogicFcts() const { return m_logicFcts; }
    quint32 GetAMXOptions() const { return m_amxOptions; }
    bool IsStereo() const { return m_options & OptStereo; }
    bool IsCleanFeed() const { return m_options & OptCleanFeed; }
    // The "SpecialInfo" byte.
    quint8 GetSpecialInfo();
    // The clean-feed bus whose "CFSource" is this channel; null when none.
    Bo_ns::IBlockObject* FindCleanFeedBus();

    // The text of an overview column (the numbers of the editor's "$PickProperty:").
    static QString GetColumnText(TFaderCh* channel, int column);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TFaderCh"); }

private:
    using PD = Bo_ns::TQuorPropertyData;

    void DeclareProperties();
    void RebuildMCSourceProperties();
    void ResizeMCSources(quint32 count);
    void BindMixerReferences();
    void EnsureSnapshotChannel();
    bool ConnectCleanFeedBus();
    void RemoveCleanFeedBus();
    void DisconnectCleanFeedBus();
    bool CleanFeedCapacity(Bo_ns::IBlockObject* forChannel);
    Bo_ns::IBOBaseVector* CleanFeedBuses();
    bool BusRefersToMe(Bo_ns::IBlockObject* bus);
    bool DeviceFlag(const QString& name, bool missing);
    void RecordUndo(Bo_ns::IBlockObject* object, const QString& caption, const QString& property,
                    const QString& value);
    static void CleanFeedAfterLoad(void* data);

    void OnSourceChanging(const PD& newValue);
    void OnSourceChanged();
    void OnStereoChanged(const PD& newValue);
    void OnMultiChannelChanged(const PD& newValue);
    void OnHasAltSourceChanged(const PD& newValue);
    bool RefuseCleanFeed(const PD& newValue);
    void OnCleanFeedChanged(const PD& newValue);
    void OnLabelChanged();
    bool GetMuteLogicBit(PD& value, const Bo_ns::TQuorVarParam& params);
    bool SetMuteLogicBit(PD& value, const Bo_ns::TQuorVarParam& params);
    bool GetSpecialInfoProp(PD& value, const Bo_ns::TQuorVarParam& params);
    bool GetQuorModeProp(PD& value, const Bo_ns::TQuorVarParam& params);

    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
    std::unique_ptr<TLogicProviderID> m_baseLogic;
    std::unique_ptr<TLogicProviderID> m_faderStartLogic;
    std::unique_ptr<TLogicProviderID> m_pflLogic;
    std::unique_ptr<TLogicProviderID> m_faderFctLogic;
    std::unique_ptr<TLogicProviderID> m_faderFct2Logic;
    std::unique_ptr<TPotProviderID> m_pot;
    TAudioID m_source;
    TAudioID m_remoteSource;
    TAudioID m_monitorLeft;
    TAudioID m_monitorRight;
    TAudioID m_micSource;
    TAudioID m_altSource;
    Bo_ns::TBVarString2 m_altLabel;
    TLogicID m_lampSource;
    // Only here may the device's "Channel OFF" source stand.
    TLogicID m_readySignal;
    TLogicID m_muteCondition;
    TLogicID m_channelOn;
    TLogicID m_channelOff;
    TLogicID m_voiceOn;
    TLogicID m_voiceOff;
    TLogicID m_preAmpControl;
    TLogicID m_lampSource2;
    Bo_ns::TBVIVector<TAudioID> m_mcSources;
    quint8 m_options = 0;
    quint8 m_options2 = 0;
    quint8 m_logicFcts = 0;
    quint8 m_faderStart = 0;
    quint8 m_globalResourceID = 0;
    qint8 m_defaultAnalogGain = 0;
    quint32 m_amxOptions = 0;
    // The item-ID bit sets "MuteLogic" and "CombinedLogic" (IDs 0 to 7).
    quint8 m_muteLogic = 0;
    quint8 m_combinedLogic = 0;
    quint8 m_mixerKey = 255;
    // SetCleanFeed handles the bus itself.
    bool m_settingCleanFeed = false;
    // The properties that every read, write and check of the channel looks up by name.
    enum TNamedProperty {
        npMixerID,
        npMuteLogic,
        npPool,
        npDefaultView,
        npSnapshotType,
        npRoutingRule,
        npCombinedLogic,
        npColor,
        npIcon,
        npCategory,
        npAMXGroup,
        npCount
    };
    TOwnPropertyMemo m_namedProperties[npCount];
};

} // namespace Krd_ns
