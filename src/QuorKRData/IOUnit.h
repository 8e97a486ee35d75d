#pragma once
// One hardware unit of a device (a console module, a control strip, a frame
// with its cards, a stage box, a sub-unit of a larger module or a component of
// a package), described by a part of the hardware database selected by its
// type and narrowed by its mode. It holds what the engineer configures for that
// hardware: channels, GPIO ports, cables to other units, routing entries,
// displays, encoders, keys, sub-units, components and the part's property
// words. Its sibling ID in the device's unit list is the unit number.
// Main thread only.
#include "ChannelSettings.h"
#include "DSPModule.h"
#include "BaseDevice.h"
#include "IAudioIDProvider.h"
#include "KRObjectVec.h"
#include "BlockObject.h"
#include "IDSP.h"
#include "IIOUnit.h"
#include "KeyCarrier.h"
#include "PotProviderID.h"
#include "SignalProvidingObject.h"

#include "IUnitPortManager.h"
#include "UnitItemIdent.h"

#include "BVVector.h"
#include "BVarString2.h"
#include "IBString.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Hwinfo_ns {
class IHWInfo;
class IHWPartInfo;
class THWPartInfo;
class IHWPartMode;
class IHWSignal;
} // namespace Hwinfo_ns

namespace Krd_ns {

class IConsoleNet;
class IKRChannel;
class TAudioIDCreationInfo;
class TIOChannel;
class TIOUnitPortConnect;

class TIOUnit : public TKeyCarrier,
                public TSignalProvidingObject,
                public IIOUnit,
                public Hwinfo_ns::IUnitPortManager,
                public TDSPModule
{
public:
    // {052976A7-92F8-4357-BAF7-873C8DE855AB}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint8 Unreachable = 255;
    static constexpr quint32 FirstMetaUnit = 0xFF00;
    // Filter status of a unit whose type the hardware database does not know.
    static constexpr qint16 UnknownTypeStatus = 1010;
    // Project change notice of units; kind 1 a unit got its first number, kind 2 it was deleted.
    static constexpr quint32 UnitNotice = 23;
    static constexpr quint32 TraceDebug = 0x2005;
    static constexpr quint32 TraceInfo = 0x2004;
    // The AES67 interface unit and the device notice that it joined a concentrator.
    static constexpr quint32 Aes67InterfaceType = 8346;
    static constexpr quint32 CascadeNotice = 4;
    // "AuthGroups" of a key that any user may press.
    static constexpr quint32 AnyoneAuthGroups = 255;
    // "PFader": 0-253 the first fader, 254 requested, 255 none.
    static constexpr quint8 PFaderNone = 255;
    static constexpr quint8 PFaderDefault = 253;
    static constexpr quint8 PFaderRequested = 254;
    static constexpr quint8 NoMixer = 255;
    // Filter flag bits: bit 11 stores only the value group; bits 10 and 11 both clear give the
    // per-strip counts.
    static constexpr quint32 FilterValuesOnlyBit = 1u << 11;
    static constexpr quint32 FilterNoStripCountsBit = 1u << 10;
    // The per-interface state properties "IF_STATE_%d".
    static constexpr quint16 InterfaceStatesGroup = 1000;
    // Unit kinds of the part: fader strips.
    static constexpr qint32 StripWithFader = 1;
    static constexpr qint32 StripWithoutFader = 2;
    // A unit kind whose encoders are no pots of its own.
    static constexpr qint32 StripWithoutEncoders = 7;
    // Data version below which an empty label is filled in after loading.
    static constexpr quint32 DefaultLabelVersion = 0x08000901;
    static constexpr quint32 AfterLoadKey = 0x10000;
    // Messages of a type, mode or fader change that the device cannot give addresses for, and the
    // warning of an exchange.
    static constexpr quint32 MsgNoLogicAddresses = 0x21020025;
    static constexpr quint32 MsgNoPotAddresses = 0x6102004B;
    static constexpr quint32 MsgExchangeWarning = 0x2102002E;
    static constexpr quint32 TraceWarning = 0x2003;
    static constexpr quint32 FirstNonMetaUnit = 1;
    static constexpr quint32 LastMetaUnit = 0xFFFF;
    // Unit kinds the rebuilding rules test: a unit that carries strips, a mounted desk unit, a unit
    // that a related part never replaces, and a port interface unit of the patches.
    static constexpr qint32 StripCarrier = 5;
    static constexpr qint32 MountedDeskUnit = 11;
    // The strip kind of a console unit, whose sub-units are made when a port first needs them.
    static constexpr qint32 ConsoleStripKind = 5;
    static constexpr qint32 PortInterfaceUnit = 12;
    static constexpr qint32 FixedRelatedUnit = 13;
    // Part types with rules of their own.
    static constexpr quint32 ControlStripType = 5613;
    static constexpr quint32 MadiSubModuleType = 2514;
    static constexpr quint32 AnalogGpioModuleType = 8391;

    // Block IDs of the children.
    enum : quint32 {
        cidKeys = 2,
        cidChannels = 4,
        cidSubUnits = 5,
        cidConnects = 6,
        cidRoutings = 7,
        cidRoutingAddrs = 8,
        cidDisplays = 9,
        cidFaderEncoders = 10,
        cidGPIs = 11,
        cidGPOs = 12,
        cidInterfaceNames = 13,
        cidPropertyData = 14,
        cidComponents = 15,
        cidAPIDs = 128,
    };

    // The state before a type or mode change, handed through every step of it: the old type, the
    // old mode bits and the bits of the mode the change may alter (all for a type change). Old
    // type 0 is a unit that had no type yet.
    struct TOldType
    {
        quint32 TypeID = 0;
        quint32 ModeBits = 0;
        quint32 Mask = 0xFFFFFFFF;
    };

    // The connections saved while units are rebuilt: the peer unit and port of each, keyed by a
    // port of this unit (map A, unit 0) or by the rebuilt unit's number and port (map B).
    using TSaveMap = std::map<TUnitItemIdent, TUnitItemIdent>;
    // The user connections of component `first` that component `second` takes over after an
    // exchange.
    struct TUserConnection
    {
        quint32 First = 0;
        quint32 Second = 0;
    };
    // What a patch stores before the device's own upgrade and a later patch fetches again, by
    // "BufferID": a peer unit and its port, or the settings of a channel.
    struct TPatchBufferEntry
    {
        quint32 Unit = 0;
        quint32 Port = 0;
        std::unique_ptr<TChannelSettings> Settings;
    };
    using TPatchBuffer = std::map<quint32, TPatchBufferEntry>;
    // A logic port label the user gave, kept across a hardware-data update: the port, the old
    // element's "Type" and "Assoc", and the label.
    struct TSavedLogicLabel
    {
        quint32 PortID = 0;
        quint32 Type = 0;
        quint32 Assoc = 0;
        QString Label;
    };

    using TNumberList = Bo_ns::TBVVector<unsigned int>;
    using TInterfaceName = Bo_ns::TIBString<unsigned short, 16>;
    using TInterfaceNames = Bo_ns::TBVVector<TInterfaceName>;

    TIOUnit(Bo_ns::IBlockObject* parent, quint32 number);
    ~TIOUnit() override;

    // ---- project object ----
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;
    QString GetTypeName() const override { return QStringLiteral("Module"); }
    // The owner's label, a point and the own label (or type and number when it is empty).
    QString GetFullLabel(bool withParent);
    void SetPartDefinitionName();
    // An empty label becomes the part's default label, "-" and the unit's ordinal of its type.
    void SetDefaultLabel();

    // ---- type and mode changes ----
    // A new type (with a mode by ID or bits), or the mode of the current type; true when the unit
    // changed. The new part and the device's addresses are checked before anything is stored: a
    // change that cannot be made leaves the unit as it was.
    bool SetType(quint32 typeID, std::optional<quint32> modeID = std::nullopt,
                 std::optional<quint32> modeBits = std::nullopt, std::optional<quint32> mask = std::nullopt);
    // The bits of the mask become the bits given; true when the unit changed.
    bool SetMode(quint32 bits, quint32 mask);
    // The part's versioned patches of the time (1 before the device's own upgrade, 0 after it)
    // whose revision range covers the upgrade.
    void ApplyPatches(Hwinfo_ns::IHWPartInfo* part, quint32 fromRevision, quint32 toRevision,
                      quint32 patchTime, TPatchBuffer& buffer);
    const std::vector<TUserConnection>& GetUserConnections() const { return m_userConnections; }

    // ---- components, sub-units, related parts and strips ----
    // The package's components, the module's sub-units and the units its part wants at its ports,
    // created, re-typed, connected and deleted to match the part; the connections the user made to
    // them are kept.
    void InitComponents(Hwinfo_ns::IHWPartInfo* part);
    void InitSubUnits(Hwinfo_ns::IHWPartInfo* part);
    void InitRelatedParts(Hwinfo_ns::IHWPartInfo* part, const TOldType& old);
    void RemoveObsoleteRelatedUnits(const TOldType& old);
    void RemoveSubUnits();
    void DeleteComponents();
    // Enters the unit's connections that are not automatic into the map: with the flag those made
    // through the owner's mapped ports (under "MappedPort"), else its own (under its number and
    // port). Answers how many were taken.
    static int CollectMappedPorts(TIOUnit* unit, TSaveMap& map, bool throughOwner);
    void RestoreConnects(const TSaveMap& mapA, const TSaveMap& mapB);
    bool SetConnectionMappedPort(quint32 connection, quint32 port);
    // The "PFader" of the sub-unit with the child number under the parent's "PFader".
    quint8 SubUnitPFader(quint32 childNumber, quint8 parentPFader);
    void AllocStripAddresses();
    void InitDisplays(Hwinfo_ns::IHWPartInfo* part);
    void InitTFTGroup(Hwinfo_ns::IHWPartInfo* part);
    // The console net the unit is mounted in; the mount connections are added to the list.
    IConsoleNet* GetMountNet(std::vector<IIOUnit::TPortLink>* mounts);
    void UpdatePFaderFromMount();
    // The unit a sub-unit is mapped to ("MetaUnitId"): the parent of a sub-unit, and for a module
    // added onto a mount place the unit it was mounted on.
    quint16 GetMetaUnitId() const { return m_metaUnitId; }
    void SetMetaUnitId(quint16 number) { m_metaUnitId = number; }
    // Its own sub-unit or component of the port's number; else, at a mount place, the unit mounted
    // there that is mapped to this one.
    IIOUnit* GetSubUnitAtPort(quint32 port) override;

    // ---- IIOUnit ----
    bool IsMetaUnit() override { return GetID() >= FirstMetaUnit && GetID() <= 0xFFFF; }
    quint16 GetChildId() override { return m_childId; }
    quint16 GetComponentID() override { return m_componentID; }
    IKRObject* AsKRO() override { return this; }
    const IKRObject* AsKRO() const override { return this; }
    bool IsBusy() override;
    IIOUnit* FindChildUnit(quint32 number) override;
    IIOUnit* GetComponent(quint32 number) override;
    Hwinfo_ns::IHWInterface* GetHWInterface(quint32 port) override;
    IIOUnit* GetConnectedUnit(quint32 port) override;
    bool ConnectPart(quint32 port, IIOUnit* other, quint32 otherPort, bool autoConnected) override;
    bool CanConnect(quint32 port, IIOUnit* other, quint32 otherPort) override;
    bool DisconnectPort(quint32 port) override;
    bool DisconnectUnit(IIOUnit* other) override;
    quint32 GetPortOf(IIOUnit* other) override;
    IIOUnit* GetOwnerUnit() override;

    bool IsVirtual() override { return m_typeID == 0; }
    quint32 GetHWPartID() override { return 0; }
    quint32 GetPartType() override { return m_typeID; }
    quint32 GetPartMode() override { return GetModeID(); }
    QString GetUnitName() override { return GetLabel(); }
    bool SetPartType(quint32 partType, const quint32* mode, void*, void*) override;
    Hwinfo_ns::IHWConfigPart* GetConfigPart() override { return this; }
    std::vector<TPortLink> GetPortLinks() override;
    std::vector<quint32> GetHostedUnits() override { return m_hosted; }
    void SetCoreDistance(quint8 hops) override { m_coreDistance = hops; }

    // ---- interfaces ----
    // Learns the interfaces of the part for the mode: the mapping onto children, the state
    // properties, and drops the cables the new interfaces no longer allow.
    void InitInterfaces();
    // The peer unit at the port and its port, both told as the peer's owner sees them.
    IIOUnit* GetConnectedUnitAndPort(quint32 port, quint32& peerPort);
    // The owner and its port for a port of a child; the unit and port unchanged otherwise.
    static TIOUnit* GetMappedPort(TIOUnit* unit, quint32& port);

    // True when some interface of the part type whose name matches the pattern (any when it is
    // empty; a trailing "*" matches any rest) is one the interface at the port accepts.
    bool CanConnectType(quint32 port, quint32 partType, const QString& pattern);
    // How many of the unit's interfaces accept the given interface.
    int CountCompatibleInterfaces(Hwinfo_ns::IHWInterface* hwInterface);
    // The unit and its port at the first network-slot interface; false when nothing is connected
    // there or the part has no such interface.
    bool GetNetSlotConnection(IIOUnit*& unit, quint32& port);
    // After a type change: the automatic connections of every connected interface again.
    void RenewAutoConnects();
    // The device tells all its units; notice 4 (a unit joined a concentrator) makes the AES67
    // interface unit switch on every sample-rate converter of its first channel group.
    void OnDeviceNotice(quint32 code, quint32 value);
    // The fitting's notices ask nothing of a unit.
    void OnDeviceEvent(quint32, quint32) override {}
    std::vector<quint32> GetLinkedUnits() override;
    // Channel groups ("ChGroup"): 0 no channel has "SRC" on (also for an empty group), 1 all, 2 some.
    int GetChannelGroupSRC(quint32 group);
    bool SetChannelGroupSRC(quint32 group, bool on);
    // Sets "AudioGroup" of every channel of the group; true when any of them changed.
    bool SetChannelGroupAudioGroup(quint32 group, quint8 value);
    // Gives the interface's user label; an empty text clears it.
    bool SetInterfaceLabel(quint32 port, const QString& text) override;
    QString GetInterfaceLabel(quint32 port);

    // ---- labels, interface names and edit copy ----
    static constexpr quint32 MsgLabelNotUnique = 0xA1020046;
    static constexpr quint32 MsgStreamAnnouncementChanges = 0x61020048;
    static constexpr int AnswerYes = 6;
    // The project's rename notice of a unit label.
    static constexpr int RenameUnitLabel = 2;
    // Whether no other unit of the unit's device carries the label (compared case-sensitively in
    // the user's locale); a unit outside a device's unit list is always unique.
    static bool IsLabelUniqueInDevice(TIOUnit* unit, const QString& text);
    // The user's name of the interface, else the hardware's; "(unknown ifc)" when the part lacks it.
    QString GetInterfaceName(quint32 port) override;
    // Both are the label as GetFullLabel tells it with the owner.
    QString GetLabel() const override;
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;
    IIOUnit* GetIOUnit() override { return this; }
    // The properties a search leaves out of a unit's match; a meta unit adds none and answers false.
    bool GetSearchExclusions(Bo_ns::TObjectsList& list);
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    // A sub-unit counts as part of its parent.
    quint32 CountObjects() override;
    bool IsMainUnit() override { return m_childId == 0 && m_componentID == 0; }
    // Takes back the committed working copy of an editor; anything but an IO unit is ignored.
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;

    // ---- signal lists, levels, DSP and fitter values ----
    // Filter bits of ListSignalPorts and ListPortSignals.
    enum : quint32
    {
        sfAudio = 0x1,
        sfLogic = 0x2,
        sfErrorInputs = 0x8,
        sfAES67 = 0x10,
        sfLogicPorts = 0x20,
        sfInterfaces = 0x400,
        sfConfigurable = 0x1000,
        sfInUse = 0x8000,
        sfInputs = 0x40000000,
        sfOutputs = 0x80000000,
    };
    // "Type" of the hardware logic element of a GPI.
    static constexpr quint32 LogicPlainInput = 2;
    static constexpr quint32 LogicErrorInput = 29;
    static constexpr quint32 LogicPortInput = 30;
    // "IOType" of an AES67 audio channel.
    static constexpr quint32 IOTypeAES67 = 37;
    int ListSignalPorts(quint32 filter, Bo_ns::TObjectsList* list, bool countOnly) override;
    int ListPortSignals(const TUnitItemIdent& ident, quint32 filter, Bo_ns::TObjectsList* list) override;
    // The readable form of a level for a channel of the IO type; the form flag puts the internal
    // level first.
    static QString LevelText(TIOUnit* unit, qint32 ioType, qint8 maxLevel, bool internalFirst, qint32 level);
    // LevelText for the channel's IO type and maximum level, in the form of its direction (an
    // output puts the internal level first); "(unknown)" without a channel.
    QString GetLevelText(IKRChannel* channel, qint32 level);
    // The 8-channel mic/line module, whose input headroom follows "MaxLevelIn".
    static constexpr quint32 MicLineModuleType = 8427;
    // Whether the audio channels of the IO types differ in "Headroom"; the first one that is not
    // -127 sets the reference.
    bool HasHeadroomDifference(const std::set<quint32>& ioTypes);
    // Units whose first logic source is that of one of their parts: a package (its component 12)
    // and a central unit (its sub-unit 1).
    static constexpr quint32 PackageSourceType = 2273;
    static constexpr quint32 PackageSourceComponent = 12;
    static constexpr quint32 CentralUnitType = 2164;
    static constexpr quint32 CentralUnitSourceChild = 1;
    // The "Source" of the GPO at the index; the empty logic ID when there is none.
    TLogicID GetOutputLogicSource(quint32 index);
    bool SetOutputLogicSource(quint32 index, const TLogicID& source) override;
    quint32 GetDSPModuleID() override { return GetID(); }
    quint32 GetDSPCount() override;
    void FillDSPResource(IDSP* dsp) override;
    Dspfunctions_ns::TDSPModuleChannels GetDSPChannels() override;
    // The SDI de-embedders offer a fixed number of inputs.
    static constexpr quint32 DeEmbedderType1 = 8463;
    static constexpr quint32 DeEmbedderType2 = 8464;
    static constexpr qint32 DeEmbedderInputs = 32;
    // The fitter's audio balance of the unit for a direction (0 inputs, 1 outputs).
    qint32 GetAudioIDBalance(quint32 kind);
    void SetFitterValue(quint32 value) { m_fitterValue = value; }
    quint32 GetFitterValue() const { return m_fitterValue; }

    // ---- strips, keys and displays ----
    // The part's unit kind; a fader strip without a fader assigned is kind 2.
    qint32 GetStripKind();
    bool UsesDefaultUnit() override;
    quint32 GetLinkMarker() override;
    IIOUnit* GetViewObject() override;
    qint32 GetKeyContextKind() override;
    // The unit of the meta range that holds the keys, displays and fader encoders shared by the
    // strips of this type in the unit's mixer; the unit itself when it is no fader strip, null
    // when the mixer supplies none.
    IIOUnit* GetDefaultUnit();
    IVirtualMixer* GetVirtualMixer() override;
    // Leaving a mixer gives its faders and, unless another strip shares it, its default unit
    // back; a strip whose fader is requested gets faders in the new mixer.
    bool SetMixerKey(quint8 key) override;
    IKey* GetKey(quint32 number) override;
    IKey* GetKeyAt(qint32 position) override;
    qint32 GetKeyCount() override;
    IKey* GetOrAddKey(quint32 number, quint8 noDefault) override;
    void ReleaseKey(IKey** key) override;
    bool CanEditKey(IKey* key) override;
    bool DeleteKey(IKey** key) override;
    bool OwnsKey(IKey* key) override;
    bool InsertIndependentKey(quint32 number) override;
    bool DeleteIndependentKey(quint32 number) override;
    bool IsKeyFunctionAllowed(quint8 number, quint16 functionID) override;
    int GetAllKeys(std::vector<IKey*>& keys);
    // Displays are numbered from 0.
    TKRObject* GetDisplay(quint32 number);
    bool HasOwnDisplay(TKRObject* display);
    bool MakeDisplayIndependent(quint32 number, TKRObject*& display);
    bool MakeDisplayDefault(TKRObject*& display);

    // ---- faders and encoders ----
    // "#F9..12" for a strip on faders 9 to 12, "OB" appended without a physical fader.
    QString GetFaderText();
    QString GetLabelWithFader();
    TKRObject* GetFaderEncoder(quint32 number);
    bool HasOwnFaderEncoder(quint32 number);
    bool InsertIndependentFaderEncoder(quint32 number);
    bool DeleteIndependentFaderEncoder(quint32 number);

    // ---- routing entries ----
    // The next free address of the port's side: what the entries on it already count.
    quint32 GetRoutingAddress(quint32 port, bool output);
    // A routing entry for a range of count signals passed from one port to another; answers the
    // first address on this unit's side. The entries keep ports in 8 bits: a port above 255 is
    // refused (0) and traced.
    quint32 AddRouting(quint32 count, bool inputSide, quint32 address, quint32 portIn, quint32 portOut);
    quint32 AddRoutingAddr(quint32 count, quint32 firstAudioID, quint32 address, quint32 port);
    void ClearRouting();

    // ---- encoder pots ----
    // One pot per hardware encoder of the part, in memory only.
    // The pot provider is bound to the unit's encoder range at the encoder's index, so that its
    // address is the range's first address plus the index.
    struct TEncoderPot
    {
        quint32 Index = 0;
        quint32 Kind = 0;
        quint32 Type = 0;
        std::unique_ptr<TPotProviderID> Provider;
        // The hardware's text for the encoder ("FixLabel" of the pot): its "Label", else its "FixLabel".
        QString Label;
    };
    static constexpr quint32 AciPotKind = 2;
    // Pots exist while no fader is placed (255) and are kept while one is requested (254).
    void UpdateFaderEncoders(Hwinfo_ns::IHWPartInfo* part, bool updateLabels);
    void UpdateEncoder(Hwinfo_ns::IHWPartInfo* part, quint32 index, bool updateLabels);
    void RemoveEncoderPot(quint32 index);
    TEncoderPot* GetEncoderPot(quint32 index);
    // The pot's reference value (device and address); 0 without a pot.
    quint32 GetEncoderPotId(quint32 index);
    // 1-based among the pots of the kind; 0 when the encoder has no pot of that kind.
    quint32 GetEncoderPosition(quint32 index, quint32 kind);
    // The index of the encoder whose pot reference value is the ID.
    quint32 GetEncoderIndex(quint32 itemID);
    void ClearEncoderPots();
    void FixEncoderPots();
    // The reference values of the ACI pots in encoder order.
    std::vector<quint32> GetAciPotIDs();
    // The label of the pot at the address; empty when the unit has none there.
    QString GetPotFixLabel(quint32 address) override;
    // The domain's repair of colliding pot ranges: give up the encoders' range, then take one again.
    void FixEncoders() override { ClearEncoderPots(); }
    void FixEncoderLinks() override { FixEncoderPots(); }

    // ---- logic ports and hardware-data update ----
    // GPIs numbered 0, 1, ... and GPOs 0x8000 | n in the order of the part's logic elements;
    // labels the user gave survive unless the exchange from the previous type re-initialises them,
    // and across a hardware-data update while the new element has the old one's "Type" and "Assoc".
    void InitLogic(Hwinfo_ns::IHWPartInfo* part, const TOldType& previous);
    // The same after the previous type alone (0: a unit that had none).
    void InitLogic(Hwinfo_ns::IHWPartInfo* part, quint32 previousType) { InitLogic(part, TOldType{previousType, 0}); }
    // Keeps the labels the user gave to logic ports (those that differ from the old data set's
    // element labels) for the next InitLogic.
    void SaveUserLogicLabels(quint32 oldDataSet, quint32 newDataSet);
    // The unit's part, interfaces, children, audio and logic again from the new data set.
    bool UpdateHWData(quint32 oldDataSet, quint32 newDataSet) override;
    // The notes of the part's active function blocks as result messages of the project.
    void ReportPartNotes(quint32 first, quint32 second, quint32 kind);
    // The unit at the other end of the device link of the unit follows its mode or switch state.
    void SyncDeviceLinkMode(const TOldType& old);
    // "MaxLevelIn" and "MaxLevelOut" from the part's constants, each where it is set.
    void ApplyLevelConstants();
    // The action slot of the unit's XML definition: kind 2 "MODEBITSCHANGE" switches the mode
    // bits of the control's mask to the value moved to the control's bit position.
    struct TXMLActionValue
    {
        quint32 Value = 0;
        quint32 BitPosition = 0;
        quint32 BitMask = 0;
    };
    static constexpr quint32 XMLActionChange = 2;
    bool DoXMLControlAction(Bo_ns::IQuorClass* action, quint32 kind, const QString& name,
                            const TXMLActionValue& value);
    // The handler path of the unit's XML-defined properties: a change of a property whose handler
    // names "MODEBITSCHANGE" is that action, with the property's value at the bits its storage
    // holds (the whole mode word for a property of its own storage).
    bool ExecuteXMLHandler(Bo_ns::IQuorProperty* property, int event, const QString& text,
                           const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue) override;
    void OnAfterIO(Bo_ns::TBlockFilter* filter) override;
    const std::vector<TSavedLogicLabel>* GetSavedLogicLabels() const;

    // ---- audio channels ----
    // The flags of a channel list, flag n being bit n of the set: 1 a stereo channel counts once
    // per side, 2 inputs, 3 outputs, 9 the channels of IO type 11 (instead of all others), 10
    // the announced streams (and outputs); 4, 6 and 7 are accepted and change nothing here.
    using TChannelFilter = std::bitset<53>;
    enum : std::size_t
    {
        cfBothSides = 1,
        cfInputs = 2,
        cfOutputs = 3,
        cfIOType11 = 9,
        cfStreams = 10,
    };
    static constexpr quint32 IOTypeListedApart = 11;

    // Builds the channels and audio-ID providers again from the part's signal blocks for the mode,
    // keeping, re-initialising or dropping existing channels as the old type allows.
    void InitAudio(Hwinfo_ns::IHWPartInfo* part, const TOldType& old);
    // Clears the channels and the providers, each as an undo step "Deinit Audio".
    void DeinitAudio();
    // CRC-32 over "Sig%u(%CT%u_R%u)_" of every signal block of the part in the mode, as the
    // text's UTF-16 bytes.
    quint32 AudioSignalSignature();
    quint32 GetSignalSignature() const { return m_signalSignature; }
    // The channels the filter selects, in vector order (a stereo channel twice with flag 1);
    // the list is kept until a channel changes or another filter is asked for.
    int ListChannels(const TChannelFilter& filter);
    // Null when the index is beyond the list.
    TIOChannel* GetListedChannel(quint32 index, const TChannelFilter& filter);
    // -1 when the filter does not list the channel.
    int IndexOfListedChannel(TIOChannel* channel, const TChannelFilter& filter);
    // The position in the channel vector; 0 for null, -1 for a channel of another unit.
    int GetChannelPosition(TIOChannel* channel);
    // The n-th (from 0) of the port's audio channels, of both directions, whose "IOType" is in
    // the set; null when fewer match.
    TIOChannel* FindPortChannel(const TUnitItemIdent& port, quint32 n, const std::set<quint32>& ioTypes);
    // The first channel whose hardware signal has the number and whose first signal has the index
    // within it; null when none.
    TIOChannel* GetChannelBySignal(quint32 signalNumber, quint32 index);
    // Pairs the mono channel and the one after it into one stereo channel, or splits a stereo
    // channel into two mono ones; a right channel pairs with the one before it, which is handed
    // back through the argument. False when nothing changed.
    bool SetChannelStereo(TIOChannel*& channel, bool stereo);
    // Whether SetChannelStereo would change the channel.
    bool CanSetChannelStereo(TIOChannel* channel, bool stereo);
    // A mono channel after the left one with the audio ID, the left's label and registration.
    TIOChannel* InsertMonoRightChannel(TIOChannel* left, const TAudioID& audioID);
    // Deletes the channel at the position with the undo step "Delete channel".
    bool DeleteChannel(quint32 position);
    // Every change of the channels makes the next channel list be built again.
    void SetChannelsChanged() { m_channelsChanged = true; }

    // ---- own operations ----
    // The hardware database's part of the type; null without a database and for type 0.
    static Hwinfo_ns::THWPartInfo* PartOfType(quint32 partType);
    Hwinfo_ns::IHWPartInfo* GetPartInfo();
    // The part's mode that the mode bits select; null when none.
    Hwinfo_ns::IHWPartMode* GetPartModeInfo();
    quint32 GetTypeIDValue() const { return m_typeID; }
    quint32 GetModeBitsValue() const { return m_modeBits; }
    // Stores type and mode bits as a read would, without rebuilding anything.
    void SetTypeAndMode(quint32 typeID, quint32 modeBits);
    IIOUnit* GetParentUnit();
    quint32 GetParentUnitId() override;
    qint32 GetPartClassCode() override;
    // A draw is the negative, a supply's capacity the positive value of "RESOURCE.POWER48V"; the
    // supply is a unit at a port whose interface carries that resource.
    bool GetPower48VInfo(qint32& capacity, qint32& consumption, qint32& remaining) override;
    IIOUnit* GetComponentOwner();
    quint32 GetComponentOwnerId();
    // The child that really owns a port the part maps ("MapUnit"/"MapPort"); the port is
    // replaced in place. A console makes its sub-units when the child is missing; null when it
    // still does not exist.
    static TIOUnit* ResolveMappedPort(TIOUnit* unit, quint32& port);
    // Per connection of the unit, in order, the unit at its far end: its edit object, the local
    // port, its name and its "TypeID".
    static void ListConnectedUnits(TIOUnit* unit, Bo_ns::TObjectsList* list);
    TIOUnitPortConnect* GetConnection(quint32 port);
    // The automatic connections of an interface (the hardware database's rule for it): connect the
    // first of its ports that the other unit can take; disconnect those made automatically.
    bool DoAutoConnect(quint32 interfaceNumber, IIOUnit* other);
    bool DoAutoDisconnect(quint32 interfaceNumber);
    // The first port of the interface's rule, 0 for none.
    quint32 GetAutoConnectPort(quint32 interfaceNumber);
    // A free port of this unit that accepts the unit and port named (port low word, unit high
    // word); 0 for none.
    quint32 GetCompatibleInterface(quint32 unitItem);
    // Disconnects every port of the unit on both sides.
    void RemoveConnects();
    // Records a connection of one of the unit's ports on this side only (the fitter's view of
    // cabling that the hardware database does not describe).
    void AddPortLink(qint32 port, quint32 remoteUnit, qint32 remotePort);
    void AddHostedUnit(quint32 unit) { m_hosted.push_back(unit); }

    TKRObjectVec* GetChannels() const { return m_channels.get(); }
    TKRObjectVec* GetConnects() const { return m_connects.get(); }
    TKRObjectVec* GetRoutings() const { return m_routings.get(); }
    TKRObjectVec* GetRoutingAddrs() const { return m_routingAddrs.get(); }
    TKRObjectVec* GetDisplays() const { return m_displays.get(); }
    TKRObjectVec* GetFaderEncoders() const { return m_faderEncoders.get(); }
    TKRObjectVec* GetGPIs() const { return m_gpis.get(); }
    TKRObjectVec* GetGPOs() const { return m_gpos.get(); }
    TNumberList* GetSubUnits() const { return m_subUnits.get(); }
    TNumberList* GetComponents() const { return m_components.get(); }
    TNumberList* GetPropertyDataList() const { return m_propertyData.get(); }
    TInterfaceNames* GetInterfaceNames() const { return m_interfaceNames.get(); }
    Bo_ns::TBVarString2* GetLocationValue() { return &m_location; }

    // ---- IHWConfigPart: the display text is the label, a port's text its interface's name ----
    QString GetDisplayText() override { return GetUnitName(); }
    QString GetPortText(qint32 port) override;
    quint32 GetHostUnitID() override;
    qint32 GetCoreDistance() override { return m_coreDistance; }
    qint32 GetDemand(bool output) override;

    // ---- IUnitPortManager ----
    QString GetInterfaceText(quint32 port) override;
    QString GetInterfacePeerText(quint32 port) override;
    bool HasGaps() override;
    qint32 GetConstant(const QString& name) override;
    qint32 GetTypeID() override { return qint32(m_typeID); }
    quint32 GetModeBits() override;
    quint32 GetModeID() override;
    quint32 GetPortByName(const QString&) override { return 0; }
    Bo_ns::IBlockObject* GetBlockObject() override { return this; }
    Hwinfo_ns::IHWInterface* TranslateInterface(Hwinfo_ns::IHWInterface* hwInterface) override;
    Hwinfo_ns::IUnitPortManager* GetConnectedPortManager(quint32 port) override;
    int ListInterfacesOfType(const QString& typeName, Bo_ns::TObjectsList* list, quint32 flags) override;
    quint32 GetDeviceValue() override { return 0; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIOUnit"); }

private:
    static void SetDefaultLabelProc(void* data);
    // The label checks of the property "Label", before and after a change.
    void OnLabelChanging(const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue);
    void OnLabelChanged(const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue);
    // Tells the project before the unit is deleted that it goes away.
    void NotifyRemoval();
    // Whether a reference of the project points at the GPI's logic address.
    bool IsLogicInUse(TKRObject* gpi);
    // Whether the reference names an address taken in its domain.
    bool IsExistingLogic(const TLogicID& reference);
    // Replaces the elements of the vector by copies of the other's, under their IDs.
    static void CopyElements(TKRObjectVec* target, TKRObjectVec* source);
    void RegisterProperties();
    qint16 DoIOValues(Bo_ns::TBlockFilter* filter);
    void DoIOChildren(Bo_ns::TBlockFilter* filter);
    TIOUnit* UnitOfDevice(quint32 number);
    std::vector<quint32> AutoConnectPorts(quint32 interfaceNumber);
    std::vector<quint32> ListInterfaceNumbers();
    void BuildInterfaceMapping(const std::vector<quint32>& ports);
    void RegisterInterfaceStates(const std::vector<quint32>& ports);
    TIOUnit* AsIOUnit(IIOUnit* unit);
    TIOUnit* DefaultUnitOf();
    bool IsMasterUnit();
    bool PortFitsRouting(quint32 port, const char* operation);
    // Per strip of the part (keys, displays, encoders); 0 for a part without strips.
    quint32 PerStrip(quint32 total);
    TKRObject* OwnDisplay(quint32 number);
    TKRObject* OwnFaderEncoder(quint32 number);
    IKey* InsertKey(quint32 number, const QString& caption);

    // Type and mode changes.
    bool ApplyTypeChange(const TOldType& old);
    bool CheckAddressesForTypeChange(const TOldType& old, quint32 newType, quint32 newBits);
    bool ReleaseOldTypeData(const TOldType& old);
    void KeepPropertiesOnExchange(const TOldType& old);
    void AfterTypeExchange(const TOldType& old);
    // A part constant that the part sets (neither undefined nor "not set").
    bool PartConstant(const QString& name, qint32& value);
    // The part's option list of the name for the current mode.
    void ListOptions(Hwinfo_ns::IHWPartInfo* part, const QString& name, Bo_ns::TObjectsList& list);
    std::vector<quint32> OptionNumbers(Hwinfo_ns::IHWPartInfo* part, const QString& name);
    void ApplyPatch(Hwinfo_ns::IHWInfo* patch, quint32 fromRevision, quint32 toRevision,
                    TPatchBuffer& buffer);
    // Audio channels.
    void InitSignalChannels(Hwinfo_ns::IHWSignal* block, quint32 providerNumber, const TOldType& old);
    // The provider of the number placed for the record, made when there is none; null when it
    // cannot be made.
    IAudioIDProvider* InitAudioProviderID(const TAudioIDCreationInfo& record, quint32 providerNumber);
    IAudioIDProvider* ProviderByNumber(quint32 number);
    // The unit's block provider that holds the channel's range; null without one.
    IAudioIDProvider* BlockProviderOf(TIOChannel* channel);
    // After a read from a stream that keeps 16 bits of each sibling ID (big binary): the channels
    // take the high half of their numbers again from the providers of their blocks.
    void RestoreChannelNumbers();
    // The left channel of the pair and, to make it stereo, the mono channel after it; false when
    // the channel cannot be paired or split.
    bool FindStereoPair(TIOChannel* channel, bool stereo, TIOChannel*& left, TIOChannel*& right);
    void RebuildChannelList(const TChannelFilter& filter);
    bool ChannelListIsCurrent(const TChannelFilter& filter);
    // Components, sub-units and strips.
    void BuildChildUnits(Hwinfo_ns::IHWPartInfo* part, bool subUnits);
    TIOUnit* SubUnitByChildId(quint32 childNumber);
    // A new unit of the device under the next free number, in the meta range for a meta unit.
    TIOUnit* AddDeviceUnit();
    void OnPFaderChanging(const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue);
    void OnPFaderChanged(quint8 oldValue, quint8 newValue);
    // "MaxLevelIn" took a new value: on the mic/line module no input may exceed "RESOURCE.MAX_DBU".
    void OnMaxLevelInChanged();
    std::vector<quint32> MountInterfaces();

    quint32 m_typeID = 0;
    quint32 m_modeBits = 0;
    // The mode ID asked for with a type the database does not know; the mode bits tell it otherwise.
    quint32 m_modeID = 0;
    quint16 m_childId = 0;
    quint16 m_componentID = 0;
    quint16 m_defaultUnitId = 0;
    quint16 m_metaKeyOffset = 0;
    quint16 m_metaDisplayOffset = 0;
    quint16 m_metaEncoderOffset = 0;
    quint16 m_metaUnitId = 0;
    quint16 m_packageID = 0;
    quint8 m_pFaderOffset = PFaderDefault;
    // Low byte "MaxLevelIn", high byte "MaxLevelOut", each a signed level, -9 by default.
    quint16 m_maxLevels = 0xF7F7;
    quint8 m_options = 0;
    // The properties that every read and write of the unit's values looks up by name, in the
    // order DoIOValues streams them.
    enum TValuesProperty {
        vpMixerID,
        vpAccessGroup,
        vpFEBInternal,
        vpTFTGroup,
        vpAccessView,
        vpDefaultView,
        vpLocationID,
        vpCount
    };
    TOwnPropertyMemo m_valuesProperties[vpCount];
    quint8 m_mixerKey = NoMixer;
    // The encoders' address range ("EncodersProviderID"): allocated in the device, one address
    // per encoder pot; the pots themselves are the registered providers.
    std::unique_ptr<TPotProviderID> m_encodersProvider;
    bool m_busy = false;
    quint8 m_coreDistance = 0;
    // Kept in memory for the fitter.
    quint32 m_fitterValue = 0;
    // The signal signature stored by the last audio initialisation.
    quint32 m_signalSignature = 0;
    // The channel list of the last filter, with what tells whether the vector was replaced since
    // (its size and first element); not stored.
    TChannelFilter m_channelFilter;
    std::vector<Bo_ns::TBlockObjectHandle> m_listedChannels;
    quint32 m_listedVectorSize = 0;
    Bo_ns::TBlockObjectHandle m_listedFirstChannel;
    bool m_channelsChanged = true;
    Bo_ns::TBVarString2 m_location;
    std::vector<quint32> m_hosted;
    // Key: child number x 0x10000 + the child's port; not stored.
    std::map<quint32, Hwinfo_ns::IHWInterface*> m_interfaceMap;
    std::vector<TEncoderPot> m_encoderPots;
    // Sets the encoders' range to the count.
    void SetEncoderRange(quint32 count);
    // Every pot goes with its references, a sub-unit's kept ones too, and the range is given up:
    // the unit is deleted.
    void ReleaseEncoderPots();

    // Pairs of component numbers read from the part on the last exchange (not stored).
    std::vector<TUserConnection> m_userConnections;
    // Saved exchange data by section ("IOLOGICS"), between SaveUserLogicLabels and InitLogic.
    std::map<QString, std::vector<TSavedLogicLabel>> m_savedExchangeData;

    std::unique_ptr<TKRObjectVec> m_channels;
    std::unique_ptr<TKRObjectVec> m_connects;
    std::unique_ptr<TKRObjectVec> m_routings;
    std::unique_ptr<TKRObjectVec> m_routingAddrs;
    std::unique_ptr<TKRObjectVec> m_displays;
    std::unique_ptr<TKRObjectVec> m_faderEncoders;
    std::unique_ptr<TKRObjectVec> m_gpis;
    std::unique_ptr<TKRObjectVec> m_gpos;
    std::unique_ptr<TNumberList> m_subUnits;
    std::unique_ptr<TNumberList> m_components;
    std::unique_ptr<TNumberList> m_propertyData;
    std::unique_ptr<TInterfaceNames> m_interfaceNames;
};

} // namespace Krd_ns
