#pragma once
// A networked mixing core: the device with everything a device can own, its IO units in the
// list "IOUnit" (sibling ID 23), its audio system and fader encoders, and the defaults of a
// new device.
#include "BaseDevice.h"

#include <map>
#include <memory>
#include <vector>

namespace Krd_ns {

class IDeviceLinks;
class TAudio;
class TFittingProcessor;
class TIOConfig;
class TLogic;
class TLogicProviderID;
class TIOUnit;
class TKeyCarrierCollector;
class TWebConfig;

class TTFTScheme;

class TNetDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    // Sibling IDs of the children.
    static constexpr quint32 AudioID = 8;
    static constexpr quint32 IOConfigID = 29;
    static constexpr quint32 IOUnitsID = 23;
    static constexpr quint32 FaderEncodersID = 28;
    static constexpr quint32 MixersID = 12;
    static constexpr quint32 MixerSnapshotsID = 18;
    static constexpr quint32 MixerSnapshotChannelsID = 19;
    static constexpr quint32 SnapshotPositionsID = 21;
    static constexpr quint32 VirtualKeyCarriersID = 22;
    static constexpr quint32 WebConfigID = 32;
    static constexpr quint32 TFTSchemeID = 15;
    // The one device number whose stream carries its units of other makers in place of its web
    // configuration.
    static constexpr quint32 ThirdPartyUnitsDeviceNumber = 218;
    // A stored DSP fitting is never read back: it is computed again.
    static constexpr quint32 DSPFittingBlockID = 16;
    // The filter option that asks for the notice of the guided set-up's version.
    static constexpr quint32 ConfigFileNoticeOption = 0x200;

    explicit TNetDevice(Bo_ns::IBlockObject* parent);
    ~TNetDevice() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNewDevice() override;
    void SetNewDeviceDefaults() override;
    quint32 GetSubclassCode() override { return 2; }
    IAudio* GetAudio() override;
    ILogic* GetLogic() override;
    IWebConfig* GetWebConfig() override;
    TLogicProviderID* GetDeviceLogicProvider(quint32 n) override;
    TLogic* GetLogicObject() const { return m_logic.get(); }
    TAudio* GetAudioSystem() const { return m_audio.get(); }
    // The audio system's faders, fader channels and clean-feed buses.
    Bo_ns::IBOBaseVector* GetFaderList() override;
    Bo_ns::IBOBaseVector* GetFaderChList() override;
    Bo_ns::IBOBaseVector* GetCleanFeedBusList() override;
    IIOUnit* GetUnit(quint32 number) override;
    std::vector<IIOUnit*> GetIOUnits() override;
    TKRObjectVec* GetIOUnitList() const override { return m_units.get(); }
    // A further unit of the number (none when the number is taken).
    TIOUnit* AddUnit(quint32 number);
    bool DeleteIOUnit(quint32 number) override;
    // Below the meta range the highest number in use + 1, else the lowest free one.
    IIOUnit* InsertIOUnit(bool metaRange) override;
    IIOUnit* InsertIOUnit(quint32 partType, quint32 unitID, const quint32* modeBits = nullptr,
                          const quint32* modeFilter = nullptr) override;
    IIOConfig* GetIOConfig() override;
    IFittingProcessor* GetFittingProcessor() override;
    TFittingProcessor* GetFittingProcessorObject() const { return m_fittingProcessor.get(); }
    // The IO units whose "RESOURCE.DSP_COUNT" is not 0.
    void CollectDSPModules(std::vector<TDSPModule*>& list) override;
    // None for a device of a guided type; otherwise the IO units, the IO configuration, the
    // mixers, the audio system, the logic and the TFT views (a child the device lacks is none).
    int GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(int index) override;
    // The links set for the device, else the project's.
    IDeviceLinks* GetDeviceLinks() override;
    void SetDeviceLinks(IDeviceLinks* links) { m_deviceLinks = links; }
    IKRObject* GetFaderEncoder(quint32 number) override;
    int FindObjects(quint32 unitID, quint32 flags, Bo_ns::TObjectsList& list) override;
    // The virtual mixers of the list "VMixer", their key being their sibling ID.
    IVirtualMixer* GetVirtualMixerByKey(quint8 key) override;
    std::vector<IVirtualMixer*> GetVirtualMixers() override;
    TKRObjectVec* GetMixerList() const { return m_mixers.get(); }
    // Appends a new mixer with the undo step "Add VMixer"; its ID is the number of mixers - 1.
    IVirtualMixer* AddVirtualMixer();
    // The constant "RESOURCE.MAX_MIXERS".
    quint32 GetMaxMixers();
    Bo_ns::IBOBaseVector* GetMixerSnapshotList() override;
    Bo_ns::IBOBaseVector* GetMixerSnapshotChannelList() override;
    // The virtual key carriers of all mixers ("VIRTUALKEY") and the device-wide collector over
    // them; each mixer has its own collector over the same list.
    Bo_ns::IBOBaseVector* GetVirtualKeyCarriers() override;
    TKRObjectVec* GetVirtualKeyCarrierList() const { return m_virtualKeys.get(); }
    IKeyCarrierCollector* GetVirtualKeyCollector() override;
    // The channel set-up positions ("SnapshotChannelPos", keyed by sibling ID): the one of the ID,
    // made when missing; dropped again when it allows no set-up; the labels of the channel
    // snapshot types whose position holds the set-up, joined by ", ".
    Bo_ns::IBOBaseVector* GetSnapshotPositionList();
    IKRObject* GetOrCreateSnapshotPosition(quint32 id);
    void RemoveSnapshotPositionIfUnused(quint32 id);
    QString GetSnapshotListText(quint32 setup);
    // The IDs of the channel snapshot types whose position on the device holds the set-up, in the
    // order of the project's types, as InitSnapshotChannel last found them.
    std::vector<quint32> GetSnapshotTypesOfSetup(quint32 setup) const;
    // Finds the channel snapshot types of the set-up anew.
    void InitSnapshotChannel(quint32 setup);
    // The position of a deleted snapshot type goes; a set-up whose positions changed is found anew.
    bool RemoveChannelSetupType(quint32 typeID) override;
    void UpdateChannelSetup(quint32 number) override;
    // The project's default snapshot type, the position 1 that allows every set-up, the types of
    // each of the "RESOURCE.MAX_CHANNEL_SETUPS" set-ups, and "RESOURCE.MAX_MIXER_SNAPSHOTS" mixer
    // snapshots numbered from 1.
    void InitSnapshotChannelPositions() override;
    // Every mixer snapshot channel takes the number of mixers.
    void UpdateMixerSnapshotChannels();
    // The device's TFT scheme and its views; none on a device that owns no sub-objects.
    ITFTScheme* GetTFTScheme() override;
    Bo_ns::IBlockObject* GetTFTView(quint32 index) override;
    quint32 GetTFTViewCount() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TNetDevice"); }
    void DestroyUnit(IIOUnit* unit) override;
    Bo_ns::IBlockObject* GetUnitListObject() override;
    // The controller unit a new device starts with, of the type and number the constants give.
    void InsertMasterUnit();

private:
    // Unit 1 first, then the others in the order they were added.
    std::unique_ptr<TKRObjectVec> m_units;
    std::unique_ptr<TKRObjectVec> m_mixers;
    std::unique_ptr<TKRObjectVec> m_mixerSnapshots;
    std::unique_ptr<TKRObjectVec> m_mixerSnapshotChannels;
    std::unique_ptr<TKRObjectVec> m_snapshotPositions;
    // Set-up number -> the IDs of the snapshot types whose position holds it; set-ups of none
    // have no entry.
    std::map<quint32, std::vector<quint32>> m_setupTypes;
    // The mixers' collectors look through it: the destructor lets the mixers go first.
    std::unique_ptr<TKRObjectVec> m_virtualKeys;
    std::unique_ptr<TKeyCarrierCollector> m_virtualKeyCollector;
    IDeviceLinks* m_deviceLinks = nullptr;
    std::unique_ptr<TKRObjectVec> m_faderEncoders;
    std::unique_ptr<TIOConfig> m_ioConfig;
    std::unique_ptr<TTFTScheme> m_tftScheme;
    std::unique_ptr<TLogic> m_logic;
    std::unique_ptr<TAudio> m_audio;
    std::unique_ptr<TFittingProcessor> m_fittingProcessor;
    std::unique_ptr<TWebConfig> m_webConfig;
};

} // namespace Krd_ns
