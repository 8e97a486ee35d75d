#pragma once
// The project's model of one device: its name and project ID, its option words and level
// settings, the device's audio-ID providers and DSP frame, its kind (from the project list that
// holds it), its life as a new, read, renumbered, renamed, copied and deleted device, and the
// driver of its hardware fitting. The kinds of device derive from it.
#include "AllocProvider.h"
#include "ConsoleNets.h"
#include "IBaseDevice.h"
#include "IOUnitNodePath.h"

#include "BVVector.h"
#include "BlockObject.h"
#include "IItemIDProviding.h"
#include "ILogicIDProviding.h"
#include "IBString.h"
#include "ListObject.h"
#include "TreeObject.h"

#include <deque>
#include <memory>
#include <set>
#include <vector>

namespace Bo_ns {
class IBOBaseVector;
class TBOBaseVector;
class TItemIDProvider;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWFitter;
class IHWInfoDB;
} // namespace Hwinfo_ns

namespace Krd_ns {

class IAudioIDProvider;
class TAudioIDProvider;
class TDSPFrame;
class TKRObjectVec;
class TLogicID;
class TWizardData;
class TWizardsConfigHelper;

class TBaseDevice : public TAllocProvider,
                    public Bo_ns::TTreeObject,
                    public IBaseDevice,
                    public Bo_ns::IItemIDProviding,
                    public ILogicIDProviding
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // Sibling IDs of the project's device lists and the kinds they give.
    enum : quint32
    {
        ListConsoleDummies = 6,
        ListRouterDummies = 8,
        ListThirdParty = 10,
        ListNetDevices = 13,
        ListCloneDevices = 17,
    };
    enum : quint8
    {
        KindNone = 0,
        KindStandard = 2,
        KindRouter = 3,
        KindThirdParty = 6,
        KindNetwork = 7,
        KindUnsupported = 11,
        KindClone = 12,
    };
    static quint8 KindOfList(quint32 listID);
    // The value written in place of the last-change time by filters that must give equal
    // streams for equal devices, and the filter options that ask for it.
    static constexpr quint32 NoTime = 0xDEADBEEF;
    // Bit 0 of the second option word.
    static constexpr quint32 SendLogicControlBit = 0x01;
    static constexpr quint32 NoTimeOptions = 0x10 | 0x400 | 0x800 | 0x1000;
    // Messages of a name change.
    static constexpr quint32 MsgNameUsed = 0xA1020046;
    static constexpr quint32 MsgNameChangesStreams = 0x61020047;
    static constexpr int MaxNameLength = 16;
    // The device numbers start at 64: the default names count from 1.
    static constexpr quint32 FirstDeviceNumber = 64;

    explicit TBaseDevice(Bo_ns::IBlockObject* parent);
    ~TBaseDevice() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("DEVICE"); }
    // A device is its own device: its constants come from its own part resources.
    IBaseDevice* GetDevice() override { return this; }
    void InitNew() override;
    void OnIDChanging(quint32 oldID, quint32& newID) override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;
    void BeforeDelete() override;
    // The device number is its item ID in the schema "Device", so item references can name the device.
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    void CopyFrom(Bo_ns::IBlockObject* source, const Bo_ns::TBlockFilterVersion* version) override;
    // The update to another hardware-database data set: the device's own values, its children
    // (units, mixers, audio, logic and the rest), then every mixer places the units that the
    // update left pending; always true.
    bool UpdateHWData(quint32 oldVersion, quint32 newVersion) override;
    // After a read, once the values are upgraded: the fitter goes, a network device queues its
    // guided set-up refresh, makes its consoles and checks its units, the mixers place their
    // faders again, the guided lists are read anew, the snapshot positions are brought up to
    // date, the fitting is invalidated and the project's index of the device's units is checked;
    // last the project is told that the device's data changed.
    void OnAfterIO(Bo_ns::TBlockFilter* filter) override;
    // Data of an older revision: the units' versioned patches of patch time 1 run before the
    // device's own upgrade and those of patch time 0 after it, one patch buffer per unit and the
    // units that belong to it.
    void UpgradeLoadedData(Bo_ns::TBlockFilter* filter) override;
    static constexpr quintptr NoticeDataUpgraded = 23;
    // The level of the device name in the AES67 stream names ("stream@unit.device.project").
    static constexpr int StreamNameDeviceLevel = 1;
    // The project runs the guided set-up refresh of read network devices in this order.
    static constexpr quint32 WizardRefreshOrder = 0x80000001;
    // The project runs the logic-address correction and the output-routing clean-up in this order.
    static constexpr quint32 LogicRepairOrder = quint32(-1);
    // Sibling ID of the device's IO units, whose index the project's extra data keeps.
    static constexpr quint32 IOUnitsListID = 23;

    // The tree: the DSP frame, the mixers, then the audio system, the logic and the TFT views;
    // a child the device lacks is none.
    int GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(int index) override;
    // Deletes the console's unit, and with it the console, as the undo step "Delete ConsoleNet";
    // false for anything but a console whose unit the device holds.
    bool DeleteConsoleNet(Bo_ns::IBlockObject* object) override;
    static constexpr const char* DeleteConsoleNetCaption = "Delete ConsoleNet";

    // Copies the project's ID and gives the default name of the kind.
    virtual void InitNewDevice();
    // The defaults a device made by the user gets; none in the base device.
    virtual void SetNewDeviceDefaults() {}
    // 0 here, 2 for a network device.
    virtual quint32 GetSubclassCode() { return 0; }
    virtual QString GetDeviceTypeName();
    // The part type of IO unit 1, 0 without one.
    quint32 GetMasterUnitType() override;
    bool IsConfigurableKind();
    // Applies the guided set-up: on first use the wizard data and its applier are made; an older
    // wizard device is upgraded and its units are found again; every mixer's "PFL1Reset" is
    // cleared; a failed step puts the wizard data back as it was.
    virtual void RefreshWizardData();
    // The after-load procedure of a network device: the same steps.
    void RefreshWizardData2() { RefreshWizardData(); }
    // The guided set-up data and its applier; null until the set-up was first applied.
    IWizardData* GetWizardData() override;
    IWizardConfigHelper* GetWizardConfigHelper() override;
    TWizardData* GetWizardDataObject() const { return m_wizardData.get(); }
    TWizardsConfigHelper* GetWizardsConfigHelper() const { return m_wizardHelper.get(); }
    // The clean-up of units that cannot stay after a read: a console unit without mixer takes
    // mixer 0 (255 without mixers) and passes its mixer to the modules mounted on it, a
    // user-interface module of a mixer that is mounted nowhere goes, and so does every unit
    // without mixer whose part type the database does not let stand alone; each finding is a
    // line of the project's report text.
    virtual void ValidateUnits();
    // Brings the snapshot positions of the project's channel snapshot types up to date; a device
    // without mixers keeps none.
    virtual void InitSnapshotChannelPositions() {}
    // The logic-address correction and the output-routing clean-up a read device queues: the
    // ranges beyond the address limit move back, with a result record of the project when any
    // moved or one could not; output routings that feed no output of a card's channel go, with
    // a history message.
    virtual void CorrectLogicAddressesAfterLoad();
    virtual void RemoveInvalidOutputRoutings();
    // The logic IDs the guided set-up hides and the logics TFT keys may take: read from the
    // database's lists for a device of a guided type, empty otherwise.
    const Bo_ns::TObjectsList& GetHiddenLogicIDs() const { return m_hiddenLogicIDs; }
    const Bo_ns::TObjectsList& GetAllowedTFTKeyLogics() const { return m_allowedTFTKeyLogics; }
    void RebuildWizardLists();
    // The "LoadableTo" list: the logic-controller types besides its own that the device's
    // configuration may be loaded to, as the database's entry of its master unit lists them.
    // Taken from the database, not stored, so older files stay as they were.
    void RebuildLoadableTo();
    // False when another device of the project has this name (case matters).
    bool IsNameUnique(const QString& name);
    // The name with every character a host name may not hold replaced by "_", cut to its length.
    static QString FilterName(const QString& name);

    // ---- logic-address repair ----
    // Mode 0 moves every logic range that ends beyond "MAX_LOGIC_PROVIDER_IDS_PER_DEVICE" to a
    // free place, mode 1 packs all ranges down against each other; references follow. The
    // ranges handled, -1 when a range could not be moved the second time it was met.
    qint32 CompressLogicIDs(quint32 mode) override;
    // Reports the registered providers whose device number and address another one has; with
    // fix each takes a fresh range. True when the report "LOGIC_DEDUPLICATE_<label>.txt" was
    // written, in the project file's folder (the user's state folder for a project without a
    // file); its path goes to fileName.
    bool DeduplicateLogicIDs(bool fix, QString& fileName) override;
    static constexpr quint32 TraceRepair = 0x2004;
    // Deletes every IO unit; a unit another one holds as a sub-unit or a component goes with
    // its owner. Units that hold each other stay.
    void DeleteAllIOUnits();

    // ---- level settings and encoder bus names ----
    // The IO types whose headroom follows "LevelDigt", "LevelAnlg", and "LevelAnlg" under the
    // unit's limit; false outside 0..99.
    static bool IsDigitalIOType(quint32 ioType);
    static bool IsAnalogIOType(quint32 ioType);
    static bool IsLimitedAnalogIOType(quint32 ioType);
    // The lowest headroom a limited analogue channel takes.
    static constexpr qint32 LimitedHeadroomFloor = -6;
    bool ApplyChannelLevel(IKRChannel* channel, IIOUnit* unit) override;
    // The headroom the level gives the channel on the unit (its own when none); true when it
    // changed. Channels of no level type are left as they are.
    static bool SetChannelHeadroom(IKRChannel* channel, qint8 level, IIOUnit* unit);
    QString GetEncoderBusText(quint32 bus) override;
    bool EditEncoderBusName(quint32 bus, const QString& text) override;
    static constexpr const char* EditEncoderBusNameCaption = "Edit Encoder Bus Name";
    using TEncoderBusName = Bo_ns::TIBString<unsigned int, 16>;
    using TEncoderBusNames = Bo_ns::TBVVector<TEncoderBusName>;
    static constexpr quint32 EncoderBusNamesID = 27;
    TEncoderBusNames* GetEncoderBusNames() const { return m_encoderBusNames.get(); }
    // The device's DSP channel numbers: kept and stored as a file carries them.
    using TDSPChannelList = Bo_ns::TBVVector<Bo_ns::THexNum<unsigned short>>;
    static constexpr quint32 DSPChannelsID = 11;
    TDSPChannelList* GetDSPChannelList() const { return m_dspChannels.get(); }

    IKRObject* AsKRO() override { return this; }
    // From the sibling ID of the project list that holds the device.
    quint8 GetDeviceKind() override;
    IPartResources* GetPartResources() override { return nullptr; }
    quint32 GetResourceMode() override { return 0; }
    IIOUnit* GetUnit(quint32) override { return nullptr; }
    // The stored type in decimal, the name of its section of the constants; a device without one
    // answers nothing and takes the defaults.
    QString GetLogicControllerType() override
    {
        return m_logicCtrlType != 0 ? QString::number(m_logicCtrlType) : QString();
    }
    // The signals of the device's units that pass the filter, as its IO configuration lists them
    // (0x80000011: the AES67 streams it announces); 0 for a device without one.
    quint32 GetProvidedStreamCount(quint32 filter) override;
    // The registered logic providers, then the registered pot providers.
    std::vector<IDeviceItem*> GetDeviceItems() override;
    // The preparation fits the hardware when an edit invalidated the last fit; the state only
    // reads it (4 fitted, 3 incomplete or not fitted yet), so asking it never starts a fit.
    void PrepareFitting() override;
    quint32 GetFittingState(int) override;
    bool HasWidescreenUnit() override;
    quint8 GetPartKindByte() override { return 0; }
    // Logic links: a device takes other devices' sources, and sends its own when it may.
    bool Accepts(bool asTarget) override { return AllowsLogicExchange(asTarget); }
    bool AllowsLogicExchange(bool sending) override { return !sending || (m_options2 & SendLogicControlBit); }
    quint32 GetMaxDeviceGlobalLogics(bool sending) override;
    bool IsWizType1() override { return GetWizType() == 1; }
    void SetupNewDevice() override;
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
    // ---- configuration ----
    bool GetConfiguration(QIODevice* stream, Bo_ns::TBFProgressCallback progress, void* progressData) override
    {
        return WriteConfiguration(stream, progress, progressData);
    }
    // Fits the DSPs, builds the routing tables and writes the project's global data and the device
    // as one big-binary stream; see GetConfiguration.
    virtual bool WriteConfiguration(QIODevice* stream, Bo_ns::TBFProgressCallback progress, void* progressData);
    // ---- routing tables ----
    bool UpdateRoutingTables(Bo_ns::TObjectsList* messages) override;
    // Every unit forgets its routing entries and routing address entries.
    void ClearSignalRouting();
    // Keeps of the paths one per distinct bottleneck of the resource that carries the amount,
    // smallest bottleneck first, with the ports of every node filled in; the number kept.
    static int FilterResourceRoutes(IBaseDevice* device, std::vector<TNodePath>& paths, const QString& resource,
                                    qint32 required);
    // Writes the provider's routing entries into the units along the path; false when the
    // device does not hold one of the path's units.
    static bool RouteSignal(IBaseDevice* device, const TNodePath& path, IAudioIDProvider* provider);
    IConsoleNets* GetConsoleNets() override { return m_consoles.get(); }
    TConsoleNets* GetConsoles() const { return m_consoles.get(); }
    static constexpr quint32 ConsolesID = TConsoleNets::DeviceChildID;
    int GetUnitPorts(IIOUnit* unit, quint32 filter, const QString& name, const QString& resource,
                     Bo_ns::TObjectsList* list) override;
    using IBaseDevice::GetUnitPorts;
    bool IsConnectableInterface(IIOUnit* unit, quint32 partType, const QString& name,
                                const Bo_ns::TObjectsList* interfaces = nullptr) override;
    bool IsConnectableInterfaceOfPart(IIOUnit* unit, IIOUnit* other, const QString& name,
                                      const Bo_ns::TObjectsList* interfaces = nullptr) override;
    void ListCompatibleUnits(quint32 port, IIOUnit* source, Bo_ns::TObjectsList* list, bool useUnitPart) override;
    void ListCompatibleUnitsOfItem(const TUnitItemIdent& item, Bo_ns::TObjectsList* list, bool skipIfConnected,
                                   bool useUnitPart) override;
    void ListCompatibleUnitsByResource(quint32 partType, const QString& resource, IIOUnit* excluded,
                                       Bo_ns::TObjectsList* list) override;
    bool ConnectPartsInterfaces(IIOUnit* a, IIOUnit* b, const QString& name, bool autoConnected) override;
    bool ConnectTwoPartsInterfaces(IIOUnit* a, IIOUnit* b, quint32 portB, bool autoConnected) override;
    IIOUnit* InsertIOUnitByName(const QString& name, const QString& group, const QString& label) override;
    IIOUnit* InsertConnectedIOUnitByName(IIOUnit* target, const QString& name, const QString& group) override;
    // The list that holds the device's IO units; none in the base device.
    virtual TKRObjectVec* GetIOUnitList() const { return nullptr; }
    // Asks the database to delete the device's fitter; the reference keeps its ID.
    void DelFitter();
    // The ID of the device's fitter in the database's item register; 0 for none.
    quint32 GetFitterID() const { return m_fitterID; }
    static constexpr quint32 FrameID = 6;
    IDSPFrame* GetDSPFrame() override;
    static constexpr quint32 ThirdPartyUnitsID = 31;
    // The units of other makers attached to the device.
    Bo_ns::IBOBaseVector* GetThirdPartyUnits() override;
    TKRObjectVec* GetThirdPartyUnitList() const { return m_thirdPartyUnits.get(); }
    // Clears the project's references to the signal of the audio ID.
    void RemoveAudioIDReferences(const TAudioID& audioID);
    // The channel position of the device link the unit is an end of (the link from its first
    // output before the one to its first input); -1 when the unit is on no device link.
    qint32 GetUnitLinkCount(IIOUnit* unit);
    void RenumberAudioIDs(IAudioIDProvider* provider, quint32 count) override;
    void UpdateAudioIDReferences(const TAudioID& from, const TAudioID& to) override;
    TDSPFrame* GetFrame() const { return m_frame.get(); }
    const std::vector<IAudioIDProvider*>* GetAudioIDProviderList() override { return &m_audioProviders; }
    IAudioIDProvider* GetRootAudioProvider(bool output) override;
    IAudioIDProvider* GetAudioIDProviderA() { return GetRootAudioProvider(false); }
    IAudioIDProvider* GetAudioIDProviderB() { return GetRootAudioProvider(true); }
    void AddToAudioProviderList(IAudioIDProvider* provider) override;
    void RemoveFromAudioProviderList(IAudioIDProvider* provider) override;

    // Passed on to the project's messages with the device's key of the item.
    void NotifyProjectChange(quint32 event, quint8 kind, quint32 number) override;
    // The key of one of the device's items in the project's messages: the item kind in bits
    // 24-31, the device number in bits 16-23 and the item's 16-bit number below.
    quintptr GetItemKey(quint8 kind, quint32 number);
    // Kept in order while no device data follows the channels.
    void NotifyChannelAdded(IIOUnit*, IKRChannel* channel) override { m_addedChannels.push_back(channel); }
    const std::vector<IKRChannel*>& GetAddedChannels() const { return m_addedChannels; }

    // What the device was given, for its callers' checks.
    bool WasSetUp() const { return m_setUp; }
    TFittingProgressCode GetFittingProgressCode() const { return m_fittingCode; }
    void* GetFittingProgressData() const { return m_fittingData; }

    // The option byte's fields.
    quint8 GetWizMode() const { return m_options & 0x07; }
    quint8 GetWizType() const { return (m_options >> 3) & 0x03; }
    void SetWizMode(quint8 mode) { m_options = quint8((m_options & ~0x07) | (mode & 0x07)); }
    // False when the device had the type already.
    bool SetWizType(quint8 type);

    // ---- what the device allows and holds ----
    bool UsesAudioNetworkParts() override;
    // "RESOURCE.MAX_SUPER_OUTPUT_FCTS" and "RESOURCE.MAX_DEVICE_GLOBAL_RESOURCES".
    quint32 GetMaxSuperOutputFcts() override;
    quint32 GetMaxDeviceGlobalResources() override;
    void ReplaceItemIdentInUnits(const TUnitItemIdent& from, const TUnitItemIdent& to) override;
    quint32 CountDisplays(quint32 unitType) override;
    IKRObject* GetDisplay(quint32 index, quint32 unitType) override;
    // The logic container's providers; none without one.
    quint32 GetLogicProviderCount(bool rangesOnly) override;
    ILogicProviderID* GetLogicProvider(quint32 index, bool rangesOnly) override;
    // The DSP plug-in mask of the device's DSPs: the fitting's, else that of the first DSP module;
    // 0 without DSP modules.
    quint32 GetDSPNumber() override;
    // The catalogue's functions of the device's DSPs that a fixed processing (groups standard and
    // enhanced) or a fader's layer (channel processing) may hold, their types as values.
    quint32 ListFixedProcTypes(Bo_ns::TObjectsList* list) override;
    quint32 ListAllowedProcessings(Bo_ns::TObjectsList* list) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TBaseDevice"); }
    // A fresh fitter of every unit and link; see UpdateHWFitting.
    virtual qint32 DoUpdateHWFitting(bool fullCheck);
    // Name, ProjectID, then the last-change time or NO_TIME.
    void DoIOBaseValues(Bo_ns::TBlockFilter* filter);
    // The value group of a network device; the others write the base values and "dummy".
    void DoIOAllValues(Bo_ns::TBlockFilter* filter);
    void DoIOShortValues(Bo_ns::TBlockFilter* filter);
    // Copies the project's ID; the name is the format with the device number counted from 1.
    void InitNewDeviceNamed(const QString& format);
    // Deletes a unit of the device's own list, the undo step recorded by the caller.
    virtual void DestroyUnit(IIOUnit* unit) { (void)unit; }
    // The list the undo step of a unit deletion saves; none in the base device.
    virtual Bo_ns::IBlockObject* GetUnitListObject() { return nullptr; }
    // Queues the two after-load procedures of a read network device.
    void QueueLogicRepair();
    // Drops what was recorded for undo beyond the count, within the current edit level.
    void DiscardRecordsSince(int recorded);

    quint8 m_loadSetupOptions = 0;
    quint8 m_options = 0;
    quint32 m_options2 = 0;
    quint32 m_logicCtrlType = 0;
    quint32 m_wizardsConfigVersion = 0;
    quint8 m_dummy = 0;
    quint8 m_serialProtoType = 0;
    qint8 m_levelDigt = 0;
    qint8 m_levelAnlg = 0;
    qint8 m_levelR128 = 0;
    quint32 m_draftDevice = 0;

private:
    // The displays CountDisplays and GetDisplay enumerate.
    std::vector<IKRObject*> ListDisplays(quint32 unitType);
    // Empties the list and lists the catalogue's functions of the groups for the device's DSPs.
    quint32 ListFunctionTypes(Bo_ns::TObjectsList* list, quint32 groups);
    void DeclareProperties();
    // The change actions of the reference levels: the channels of the level's types take the
    // new level, or the loudness detectors their new reference.
    void OnLevelDigtChanged();
    void OnLevelAnlgChanged();
    void OnLevelR128Changed();
    // Every channel of every unit whose IO type passes the test takes the level.
    void ApplyLevelToChannels(qint8 level, bool (*takesLevel)(quint32), const QString& listName);
    // The name's validation (phase 1) and its notice to the project (phase 2).
    void OnNameChanging(const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue);
    void OnNameChanged(const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue);
    // The device's fitter as the item register finds it by its ID; null when gone.
    Hwinfo_ns::IHWFitter* ResolveFitter();
    // Feeds a fresh fitter, fits and keeps it; the state stays 2 until the fit has answered.
    void RunHWFitting(Hwinfo_ns::IHWInfoDB* db, bool fullCheck);
    // Hop counts from unit 1 over the links whose both ends carry the controller resource.
    void SetCoreDistances(const std::vector<IIOUnit*>& units);

    Bo_ns::TBVarString2 m_projectID;
    // The numbers of the "LoadableTo" list, separated by ", ".
    Bo_ns::TBVarString2 m_loadableTo{nullptr, 255, QString()};
    // Seconds since 1970 of the last edit that touched the device.
    quint32 m_lastChange = 0;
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
    std::unique_ptr<TLogicID> m_prepWithFaderLogic;
    std::unique_ptr<TLogicID> m_esam2OffLogic;
    std::unique_ptr<TLogicID> m_masterALogic;
    std::unique_ptr<TLogicID> m_masterBLogic;
    std::unique_ptr<TDSPFrame> m_frame;
    // Outlives the units of the derived devices, which leave it when they are destroyed.
    std::unique_ptr<TConsoleNets> m_consoles;
    // The project's list of all devices, which holds the device without owning it.
    Bo_ns::TBOBaseVector* m_allDevices = nullptr;
    // Logic references of the old number that find no provider: a number change leaves them.
    std::unique_ptr<std::set<TLogicID*>> m_notedLogicRefs;
    Bo_ns::TObjectsList m_hiddenLogicIDs{nullptr, QStringLiteral("HiddenLogicIDs")};
    Bo_ns::TObjectsList m_allowedTFTKeyLogics{nullptr, QStringLiteral("AllowedTFTKeyLogics")};
    std::unique_ptr<TEncoderBusNames> m_encoderBusNames;
    std::unique_ptr<TDSPChannelList> m_dspChannels;
    // HasWidescreenUnit's answer, 0 or 1; WidescreenUnknown until the first query.
    static constexpr quint32 WidescreenUnknown = 0x7FFFFFFA;
    quint32 m_widescreen = WidescreenUnknown;
    std::vector<IKRChannel*> m_addedChannels;
    std::unique_ptr<TKRObjectVec> m_thirdPartyUnits;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
    // The applier refers to the wizard data: it goes first.
    std::unique_ptr<TWizardData> m_wizardData;
    std::unique_ptr<TWizardsConfigHelper> m_wizardHelper;

    // ---- Device reference queries and ID lists ----
public:
    bool IsMatrixDevice() override;
    bool UsesTalkback() override;
    bool UsesGlobalResources() override;
    quint32 GetHighestGlobalLogicNumber(bool sending) override;
    bool HasCrossDeviceReferences(quint32 direction) override;
    // The global labels whose master device is this device.
    quint32 CountGlobalLabelsOfDevice() override;
    // Hidden: in the hidden logic IDs, or, in a guided mode with set-up data, hidden by it.
    bool IsLogicIDVisible(quint32 logicID) override;
    // The allowed TFT key logics hold a pair as (view << 16) | control; an empty list allows all.
    bool IsTFTKeyLogicAllowed(quint32 view, quint32 control) override;
    quint32 CollectInputLogicIDs() override;
    quint32 GetInputLogicID(quint32 index) override;
    // Both forms sort the registered logic providers by address first.
    void ExportIDs(QStringList* list) override;
    void ExportIDTable(QStringList* list) override;
    // The type column of an audio ID in the ID table ("PGM IN", "OUT", ...) and the format's name.
    static QString AudioTypeText(quint32 kind, bool output);
    static QString AudioFormatName(quint32 format);

private:
    // The logic, audio and pot sections both forms share.
    void ExportIDSections(QStringList& list, bool table);
    std::deque<quint32> m_inputLogicIDs;
};

} // namespace Krd_ns
