#pragma once
// Stand-in for the devices (subsystem 8) until they are built: the device
// interface as the project core uses it, the device classes the project's
// lists are declared with (a label and a ProjectID, nothing else), and the
// clone finaliser the project owns. Built into QuorKRData.
#include "AllocProvider.h"
#include "ConsoleNets.h"
#include "DSPResource.h"
#include "IAudioIDProvider.h"
#include "KRObjectVec.h"

#include "IIOUnit.h"
#include "UnitItemIdent.h"

#include "BlockObject.h"
#include "ResourceValue.h"

#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Bo_ns {
class IBOBaseVector;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWFitter;
}

namespace Krd_ns {

class IIOUnit;
class IKRChannel;
class TIOUnit;
class IAudio;
class TAudio;
class IVirtualMixer;
class TKRObjectVec;
class TAudioIDProvider;
class TAudioID;
class TLogicProviderID;

// One item of a device's item list (a logic source, a pot, an encoder, ...).
class IDeviceItem
{
public:
    virtual bool IsPresent() = 0;
    virtual quint32 GetKind() = 0;
    virtual quint32 GetValue() = 0;
    virtual quint16 GetNumber() = 0;
    virtual QString GetName() = 0;
    virtual Bo_ns::IQuorEditObject* GetEditObject() = 0;
    // The IO unit the item belongs to, or null.
    virtual IIOUnit* GetUnit() = 0;

protected:
    ~IDeviceItem() = default;
};

// A device's table of part resources.
class IPartResources
{
public:
    virtual Hwinfo_ns::TResourceValue GetPartResource(quint32 partID, const QString& key, quint32 selector) = 0;
    virtual Hwinfo_ns::TResourceValue GetResource(quint32 resourceID) = 0;

protected:
    ~IPartResources() = default;
};

class IBaseDevice;
class IWizardData;
class IDSPFrame;
class TDSPFrame;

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

// The hardware fitting's progress callback, called as (data, sender, state, position).
using TFittingProgressCode = void (*)(void* data, void* sender, int state, int position);

// The two sides of a link between devices, as the project objects check them.
class ILinkSource
{
public:
    virtual IBaseDevice* GetOwnerDevice() = 0;

protected:
    ~ILinkSource() = default;
};

class ILinkTarget
{
public:
    virtual quint8 GetKindByte() = 0;
    // A target of free kind links to any source.
    virtual bool IsFreeKind() = 0;
    // Whether the owners must admit the link.
    virtual bool NeedsAdmission() = 0;
    virtual IBaseDevice* GetOwnerDevice() = 0;

protected:
    ~ILinkTarget() = default;
};

class IBaseDevice
{
public:
    virtual IKRObject* AsKRO() = 0;
    // 2 standard, 3 router, 6 other maker, 7 network, 11 unsupported, 12 clone, 0 otherwise.
    virtual quint8 GetDeviceKind() = 0;
    virtual IPartResources* GetPartResources() = 0;
    // 4: the device's units have part resources.
    virtual quint32 GetResourceMode() = 0;
    virtual IIOUnit* GetUnit(quint32 number) = 0;
    virtual QString GetLogicControllerType() = 0;
    // Entries of the provided-stream list for a selector (0x80000011: AES67 streams).
    virtual quint32 GetProvidedStreamCount(quint32 selector) = 0;
    virtual std::vector<IDeviceItem*> GetDeviceItems() = 0;
    // The hardware fitting's preparation and its state (4: succeeded).
    virtual void PrepareFitting() = 0;
    virtual quint32 GetFittingState(int argument) = 0;
    virtual bool HasWideScreen() = 0;
    // The kind byte of the device's part record.
    virtual quint8 GetPartKindByte() = 0;
    // Whether the device accepts links as target (true) or as source (false).
    virtual bool Accepts(bool asTarget) = 0;
    // Gives a device just added to a project its defaults.
    virtual void SetupNewDevice() = 0;
    // Stores the pair the hardware fitting reports to; true when it differs from the stored one.
    virtual bool SetFittingProgressCallback(TFittingProgressCode code, void* data) = 0;
    // The device's sections of the ID list ("[Logic.", "[Audio." and "[Potentiometer." with its
    // name, entries "0x%08x=%s") and its typed ID sections of the global-logics list (those and
    // "[Channels.", each with a comment line); none while the devices carry no IDs.
    virtual QStringList GetIDListSections() { return {}; }
    virtual QStringList GetTypedIDSections() { return {}; }
    // The device's audio-ID providers, ordered by first address, and its two root
    // providers (IDs 64 for inputs, 65 for outputs); none on devices without audio.
    virtual const std::vector<IAudioIDProvider*>* GetAudioIDProviderList() { return nullptr; }
    virtual IAudioIDProvider* GetRootAudioProvider(bool) { return nullptr; }
    // Takes the first n channels out of the provider's range: the project's references of this
    // device to them are cleared, those to later channels of the provider move down by n.
    virtual void RenumberAudioIDs(IAudioIDProvider* provider, quint32 count)
    {
        (void)provider;
        (void)count;
    }
    // Every reference of the project to the signal of `from` (any of its channels) takes `to`;
    // one to the second channel of a pair stays on the second channel.
    virtual void UpdateAudioIDReferences(const TAudioID& from, const TAudioID& to)
    {
        (void)from;
        (void)to;
    }
    virtual void AddToAudioProviderList(IAudioIDProvider*) {}
    virtual void RemoveFromAudioProviderList(IAudioIDProvider*) {}
    // The device query the project manager ORs over a project's devices; true in the base device.
    virtual bool IsDeviceFlagged() { return true; }
    // The number of the device's DSP kind, the high word of its DSP functions' catalogue keys;
    // 0 while devices carry no DSP data.
    virtual quint32 GetDSPNumber() { return 0; }
    // The device's virtual mixers in device order; none while devices carry no mixers.
    virtual std::vector<IVirtualMixer*> GetVirtualMixers() { return {}; }
    // The device's virtual mixer with the mixer key; null while devices carry no mixers.
    virtual IVirtualMixer* GetVirtualMixerByKey(quint8 key)
    {
        (void)key;
        return nullptr;
    }

    // The device's audio system; null on devices without audio.
    virtual IAudio* GetAudio() { return nullptr; }

    // The device's guided set-up data; null for a device without one.
    virtual IWizardData* GetWizardData() { return nullptr; }

    // The number of the device's IO units of the part type; none while devices keep no units.
    virtual quint32 CountUnitsOfPartType(quint32 partType)
    {
        (void)partType;
        return 0;
    }
    // The global labels of the project that name the device.
    virtual quint32 CountGlobalLabelsOfDevice() { return 0; }
    // The device's TFT view of the index; null while devices keep no views.
    virtual Bo_ns::IBlockObject* GetTFTView(quint32 index)
    {
        (void)index;
        return nullptr;
    }
    // The device's DSP frame (sibling ID 6).
    virtual IDSPFrame* GetDSPFrame() { return nullptr; }

    // The device's lists of faders, clean-feed buses and mixer snapshot channels; null while the
    // device carries none.
    virtual Bo_ns::IBOBaseVector* GetFaderList() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetFaderChList() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetCleanFeedBusList() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetMixerSnapshotChannelList() { return nullptr; }
    // The device's channel set-up data: drops the entry of the snapshot type (false when it has
    // none), and brings set-up number n up to date after its types or positions changed.
    virtual bool RemoveChannelSetupType(quint32 typeID)
    {
        (void)typeID;
        return false;
    }
    virtual void UpdateChannelSetup(quint32 number) { (void)number; }
    // Logic provider n of the device logic (28: the fader channels' Ready signal); null when none.
    virtual TLogicProviderID* GetDeviceLogicProvider(quint32 n)
    {
        (void)n;
        return nullptr;
    }

    // Operation 61: the device's fader encoder of the number, made when missing; null for 0.
    virtual IKRObject* GetFaderEncoder(quint32 number)
    {
        (void)number;
        return nullptr;
    }

    // The device's IO units in list order.
    virtual std::vector<IIOUnit*> GetIOUnits() { return {}; }
    // The object search: appends to the list what it finds for the unit (0: every unit) and
    // answers the list's count; with ObjectSearchChannels the IO channels, unit by unit.
    static constexpr quint32 ObjectSearchChannels = 0x80000001;
    virtual int FindObjects(quint32 unitID, quint32 flags, Bo_ns::TObjectsList& list)
    {
        (void)unitID;
        (void)flags;
        return CountOf(list);
    }
    // Deletes the unit of the number (its clean-up first); false when the device has none.
    virtual bool DeleteIOUnit(quint32) { return false; }
    // A new unit under the next free number (the first free one of the meta range when asked),
    // initialised as new; null when the device makes none or no number is free.
    virtual IIOUnit* InsertIOUnit(bool metaRange)
    {
        (void)metaRange;
        return nullptr;
    }
    // Connects the peer's port to a free port of the unit that takes it; true on success.
    virtual bool ConnectUnits(IIOUnit* unit, IIOUnit* peer, quint32 peerPort, bool autoConnected);
    // The device's other units with an interface that the unit's port accepts.
    virtual std::vector<IIOUnit*> ListCompatibleUnits(quint32 port, IIOUnit* unit);
    // Operation 54: the consoles of the device; null while the device keeps none.
    virtual IConsoleNets* GetConsoleNets() { return nullptr; }
    // The unit's ports whose interfaces carry the resource key, each appended as one entry: the
    // port as value, the remote end (remote unit << 16 | remote port) of a connected port as data.
    // Filter bits: 1 connected ports, 2 free ports; 0 lists every port and records no remote end.
    // A name keeps only the ports whose interface has exactly that name. Answers the number.
    virtual int GetUnitPorts(IIOUnit* unit, quint32 filter, const QString& name, const QString& resource,
                             Bo_ns::TObjectsList* list)
    {
        (void)unit, (void)filter, (void)name, (void)resource, (void)list;
        return 0;
    }
    // The connected ports alone.
    virtual int GetUnitPorts(IIOUnit* unit, const QString& name, const QString& resource, Bo_ns::TObjectsList* list)
    {
        return GetUnitPorts(unit, 1, name, resource, list);
    }
    // The project's device links as the device reaches them; null while none are kept.
    virtual IDeviceLinks* GetDeviceLinks() { return nullptr; }
    // The remote end of a port connection of the unit changed; true when the device accepts it.
    virtual bool NotifyConnectionChanged(IIOUnit*, const TUnitItemIdent&, const TUnitItemIdent&) { return true; }
    // A change notice of the project about one of the device's items: event, item kind, number.
    virtual void NotifyProjectChange(quint32, quint8, quint32) {}
    // An IO unit of the device made or re-initialised a channel.
    virtual void NotifyChannelAdded(IIOUnit* unit, IKRChannel* channel)
    {
        (void)unit;
        (void)channel;
    }
    // The hardware fitting of the units and their links: 0 needed, 2 running,
    // 3 failed, 4 succeeded; an update asked for while the fitting is
    // suspended answers 5 and runs at the last resume. A finished fitting
    // counts until it is invalidated.
    virtual qint32 GetHWFittingState() { return 0; }
    virtual quint32 SuspendHWFitting() { return 0; }
    virtual quint32 ResumeHWFitting() { return 0; }
    virtual qint32 UpdateHWFitting(bool) { return 0; }
    virtual void InvalidateHWFitting() {}
    // The current fitter's findings into the list (a list of its own when
    // none is given), each also shown as information of the progress task.
    virtual void ReportHWFittingMessages(Bo_ns::TObjectsList*) {}
    // Tells the fitting handler (fitter, stage, state); stages 3 begin, 4 end.
    virtual void NotifyHWFitting(Hwinfo_ns::IHWFitter*, int, int) {}
    // The fitter of the last fitting; one is made when the device has none.
    virtual Hwinfo_ns::IHWFitter* GetCurrentFitter() { return nullptr; }
    // Adds to the list the unit and, through every link whose both ends carry
    // the resource, the units joined to it; the list's count, 0 when the unit
    // is listed already, lacks the resource or the device could not be fitted.
    virtual int CollectResourceCloud(quint32, Bo_ns::TObjectsList*, const QString&, bool) { return 0; }

protected:
    ~IBaseDevice() = default;
    static int CountOf(const Bo_ns::TObjectsList& list);
};

class TBaseDevice : public TAllocProvider, public IBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    explicit TBaseDevice(Bo_ns::IBlockObject* parent);
    ~TBaseDevice() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("DEVICE"); }

    IKRObject* AsKRO() override { return this; }
    quint8 GetDeviceKind() override { return 0; }
    IPartResources* GetPartResources() override { return nullptr; }
    quint32 GetResourceMode() override { return 0; }
    IIOUnit* GetUnit(quint32) override { return nullptr; }
    QString GetLogicControllerType() override { return QString(); }
    quint32 GetProvidedStreamCount(quint32) override { return 0; }
    std::vector<IDeviceItem*> GetDeviceItems() override { return {}; }
    void PrepareFitting() override {}
    quint32 GetFittingState(int) override { return 0; }
    bool HasWideScreen() override { return false; }
    quint8 GetPartKindByte() override { return 0; }
    bool Accepts(bool) override { return false; }
    // The base device has no defaults of its own; the set-up is only remembered.
    void SetupNewDevice() override { m_setUp = true; }
    bool SetFittingProgressCallback(TFittingProgressCode code, void* data) override;
    qint32 GetHWFittingState() override { return m_fittingState; }
    quint32 SuspendHWFitting() override { return ++m_fittingSuspended; }
    quint32 ResumeHWFitting() override;
    qint32 UpdateHWFitting(bool fullCheck) override { return DoUpdateHWFitting(fullCheck); }
    void InvalidateHWFitting() override;
    void ReportHWFittingMessages(Bo_ns::TObjectsList* list) override;
    void NotifyHWFitting(Hwinfo_ns::IHWFitter* fitter, int stage, int state) override;
    Hwinfo_ns::IHWFitter* GetCurrentFitter() override;
    int CollectResourceCloud(quint32 unitID, Bo_ns::TObjectsList* list, const QString& resource,
                             bool alreadyFitted) override;
    IConsoleNets* GetConsoleNets() override { return m_consoles.get(); }
    TConsoleNets* GetConsoles() const { return m_consoles.get(); }
    // Like the frame's, the list's sibling ID stands above the units' range.
    static constexpr quint32 ConsolesID = 0x10000 + TConsoleNets::DeviceChildID;
    int GetUnitPorts(IIOUnit* unit, quint32 filter, const QString& name, const QString& resource,
                     Bo_ns::TObjectsList* list) override;
    using IBaseDevice::GetUnitPorts;
    // Asks the database to delete the device's fitter; the reference keeps its ID.
    void DelFitter();
    // The ID of the device's fitter in the database's item register; 0 for none.
    quint32 GetFitterID() const { return m_fitterID; }
    static constexpr quint32 FrameID = 0x10000 + 6;
    IDSPFrame* GetDSPFrame() override;
    void RenumberAudioIDs(IAudioIDProvider* provider, quint32 count) override;
    void UpdateAudioIDReferences(const TAudioID& from, const TAudioID& to) override;
    TDSPFrame* GetFrame() const { return m_frame.get(); }
    const std::vector<IAudioIDProvider*>* GetAudioIDProviderList() override { return &m_audioProviders; }
    IAudioIDProvider* GetRootAudioProvider(bool output) override;
    void AddToAudioProviderList(IAudioIDProvider* provider) override;
    void RemoveFromAudioProviderList(IAudioIDProvider* provider) override;

    // Kept in order; the project's change notifier is not built yet.
    struct TProjectNotice
    {
        quint32 Event = 0;
        quint8 Kind = 0;
        quint32 Number = 0;
    };
    void NotifyProjectChange(quint32 event, quint8 kind, quint32 number) override
    {
        m_projectNotices.push_back({event, kind, number});
    }
    const std::vector<TProjectNotice>& GetProjectNotices() const { return m_projectNotices; }
    // Kept in order while no device data follows the channels.
    void NotifyChannelAdded(IIOUnit*, IKRChannel* channel) override { m_addedChannels.push_back(channel); }
    const std::vector<IKRChannel*>& GetAddedChannels() const { return m_addedChannels; }
    // Only recorded while devices keep no channel set-up data.
    bool RemoveChannelSetupType(quint32 typeID) override
    {
        m_removedSetupTypes.push_back(typeID);
        return false;
    }
    void UpdateChannelSetup(quint32 number) override { m_updatedSetups.push_back(number); }
    const std::vector<quint32>& GetRemovedSetupTypes() const { return m_removedSetupTypes; }
    const std::vector<quint32>& GetUpdatedSetups() const { return m_updatedSetups; }

    // What the device was given, for its callers' checks.
    bool WasSetUp() const { return m_setUp; }
    TFittingProgressCode GetFittingProgressCode() const { return m_fittingCode; }
    void* GetFittingProgressData() const { return m_fittingData; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TBaseDevice"); }
    // A fresh fitter of every unit and link; see UpdateHWFitting.
    virtual qint32 DoUpdateHWFitting(bool fullCheck);

private:
    // The device's fitter as the item register finds it by its ID; null when gone.
    Hwinfo_ns::IHWFitter* ResolveFitter();
    // Feeds a fresh fitter, fits and keeps it; the state stays 2 until the fit has answered.
    void RunHWFitting(Hwinfo_ns::IHWInfoDB* db, bool fullCheck);
    // Hop counts from unit 1 over the links whose both ends carry the controller resource.
    void SetCoreDistances(const std::vector<IIOUnit*>& units);

    Bo_ns::TBVarString2 m_projectID;
    // Seconds since 1970 of the last edit that touched the device.
    quint32 m_lastChange = 0;
    quint8 m_sendLogicControl = 0;
    TFittingProgressCode m_fittingCode = nullptr;
    void* m_fittingData = nullptr;
    bool m_setUp = false;
    qint32 m_fittingState = 0;
    quint32 m_fittingSuspended = 0;
    qint32 m_pendingFittings = 0;
    quint32 m_fitterID = 0;
    // Before the root providers: they enter it when they are made.
    std::vector<IAudioIDProvider*> m_audioProviders;
    std::unique_ptr<TAudioIDProvider> m_rootInputs;
    std::unique_ptr<TAudioIDProvider> m_rootOutputs;
    std::unique_ptr<TDSPFrame> m_frame;
    // Outlives the units of the derived devices, which leave it when they are destroyed.
    std::unique_ptr<TConsoleNets> m_consoles;
    std::vector<TProjectNotice> m_projectNotices;
    std::vector<quint32> m_removedSetupTypes;
    std::vector<quint32> m_updatedSetups;
    std::vector<IKRChannel*> m_addedChannels;
};

// A device on the network; unit 1 is its own main unit.
class TNetDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    // The sibling ID of the audio system, stored after the device's values.
    static constexpr quint32 AudioID = 8;

    explicit TNetDevice(Bo_ns::IBlockObject* parent);
    ~TNetDevice() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    quint8 GetDeviceKind() override { return 7; }
    IAudio* GetAudio() override;
    TAudio* GetAudioSystem() const { return m_audio.get(); }
    // The audio system's faders, fader channels and clean-feed buses.
    Bo_ns::IBOBaseVector* GetFaderList() override;
    Bo_ns::IBOBaseVector* GetFaderChList() override;
    Bo_ns::IBOBaseVector* GetCleanFeedBusList() override;
    IIOUnit* GetUnit(quint32 number) override;
    std::vector<IIOUnit*> GetIOUnits() override;
    // A further unit of the number (none when the number is taken).
    TIOUnit* AddUnit(quint32 number);
    bool DeleteIOUnit(quint32 number) override;
    // Below the meta range the highest number in use + 1, else the lowest free one.
    IIOUnit* InsertIOUnit(bool metaRange) override;
    // A read device has no consoles stored: they are made from its units.
    void OnAfterIO(Bo_ns::TBlockFilter* filter) override;
    IDeviceLinks* GetDeviceLinks() override { return m_deviceLinks; }
    void SetDeviceLinks(IDeviceLinks* links) { m_deviceLinks = links; }
    IKRObject* GetFaderEncoder(quint32 number) override;
    int FindObjects(quint32 unitID, quint32 flags, Bo_ns::TObjectsList& list) override;
    // The virtual mixers register themselves while they live.
    IVirtualMixer* GetVirtualMixerByKey(quint8 key) override;
    std::vector<IVirtualMixer*> GetVirtualMixers() override { return m_mixers; }
    void RegisterVirtualMixer(IVirtualMixer* mixer) { m_mixers.push_back(mixer); }
    void UnregisterVirtualMixer(IVirtualMixer* mixer) { std::erase(m_mixers, mixer); }

private:
    // Unit 1 first, then the others in the order they were added.
    std::vector<std::unique_ptr<TIOUnit>> m_units;
    std::vector<IVirtualMixer*> m_mixers;
    IDeviceLinks* m_deviceLinks = nullptr;
    std::unique_ptr<TKRObjectVec> m_faderEncoders;
    std::unique_ptr<TAudio> m_audio;
};

class TUnsupportedDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TUnsupportedDevice(Bo_ns::IBlockObject* parent);
    quint8 GetDeviceKind() override { return 11; }
};

class TCloneDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TCloneDevice(Bo_ns::IBlockObject* parent);
    quint8 GetDeviceKind() override { return 12; }

protected:
    // A clone takes its draft's hardware: nothing to fit.
    qint32 DoUpdateHWFitting(bool) override { return 4; }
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

// Finishes clone devices; does nothing yet.
class TCloneDeviceFinalizer
{
public:
    explicit TCloneDeviceFinalizer(IKRProject* project) : m_project(project) {}
    IKRProject* GetProject() const { return m_project; }

private:
    IKRProject* m_project;
};

// An entry of a device's mixer snapshot channels.
class IMixerSnapshotChannel
{
public:
    // 0 when the entry is the one of the fader channel (0: this entry whatever it holds).
    virtual int MatchFaderCh(quint32 faderChID) = 0;
    virtual void SetFaderCh(quint32 faderChID, quint8 mixerKey) = 0;
    virtual void DropFaderCh(quint32 faderChID) = 0;

protected:
    virtual ~IMixerSnapshotChannel() = default;
};

// A clean-feed (N-1) bus; "CFSource", "BusType" and "Label" are its properties.
class ICleanFeedBus
{
public:
    virtual void SetStereo(bool stereo) = 0;

protected:
    virtual ~ICleanFeedBus() = default;
};

// What a virtual mixer offers for clean-feed buses.
class IVirtualMixerCleanFeeds
{
public:
    // How many of the wanted buses can still be added within the mixer's and device's limits.
    virtual int CanAddCleanFeeds(int wanted, bool flag, Bo_ns::IBlockObject* channel) = 0;
    // A new clean-feed bus for the channel; null when none could be made.
    virtual Bo_ns::IBlockObject* CreateCleanFeedBus(bool stereo, Bo_ns::IBlockObject* channel) = 0;

protected:
    virtual ~IVirtualMixerCleanFeeds() = default;
};

// The input and output channel limits of each DSP of a module, in DSP order.
class TDSPModuleChannels
{
public:
    struct TLimits
    {
        qint32 In = 0;
        qint32 Out = 0;
    };
    void Add(qint32 in, qint32 out) { m_limits.push_back({in, out}); }
    const std::vector<TLimits>& GetLimits() const { return m_limits; }

private:
    std::vector<TLimits> m_limits;
};

// A DSP of a module as the module fills it: its number within the module (from 0) and the
// resource limits it takes.
class IDSP
{
public:
    virtual quint32 GetDSPNumber() = 0;
    virtual void SetDSPResource(const Dspfunctions_ns::TDSPResource& resource) = 0;

protected:
    ~IDSP() = default;
};

// The fitter's view of a unit that carries DSPs.
class TDSPModule
{
public:
    virtual quint32 GetDSPModuleID() = 0;
    virtual quint32 GetDSPCount() = 0;
    // Hands the DSP the limits of its number.
    virtual void FillDSPResource(IDSP* dsp) = 0;
    virtual void GetDSPChannels(TDSPModuleChannels& channels) = 0;

protected:
    ~TDSPModule() = default;
};

// An object with a numbered member list, as the member-set texts read it.
class IMemberList
{
public:
    // The label of member number n (from 1); false when there is no such member.
    virtual bool GetMemberLabel(quint32 number, QString& label) = 0;

protected:
    virtual ~IMemberList() = default;
};

// Data object of the guided set-up.
class IWizardData
{
public:
    // Multi-IO module places of the current mode.
    virtual quint32 GetModulePlaceCount() = 0;
    // The module in place n (from 1); 0 when empty.
    virtual quint32 GetModule(quint32 place) = 0;
    virtual bool UsesPartType(quint32 partType) = 0;
    // Whether the set-up rules out the audio reference of the value.
    virtual bool RefusesAudioID(quint32 value)
    {
        (void)value;
        return false;
    }
    // Builds the set-up's view of the device's audio again.
    virtual void Refresh() {}

protected:
    virtual ~IWizardData() = default;
};

} // namespace Krd_ns
