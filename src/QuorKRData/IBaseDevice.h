#pragma once
// The device as the rest of the project reaches it: its kind, its units, its audio, its fitting
// and the rest of what the project's objects ask of the device they belong to.
#include "IKRObject.h"

#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;

namespace Bo_ns {
class TBlockFilter;
// The block filter's progress callback, called as (data, filter, total, position).
using TBFProgressCallback = void (*)(void* userData, TBlockFilter* filter, qint64 total, qint64 position);
class IBOBaseVector;
class IBlockObject;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWFitter;
}

namespace Krd_ns {

class ITFTScheme;

class IIOUnit;
class IKRChannel;
class IAudio;
class IVirtualMixer;
class IAudioIDProvider;
class TAudioID;
class ILogic;
class TLogicProviderID;
struct TUnitItemIdent;
class IDeviceItem;
class IPartResources;
class IConsoleNets;
class IDeviceLinks;
class IKeyCarrierCollector;
class IWizardConfigHelper;
class IWizardData;
class IDSPFrame;
class IIOConfig;
class ICloneConfig;
class IFittingProcessor;
class TDSPModule;
class IWebConfig;

// The hardware fitting's progress callback, called as (data, sender, state, position).
using TFittingProgressCode = void (*)(void* data, void* sender, int state, int position);

class IBaseDevice
{
public:
    // Operation 0: the configuration that "Load to Device" sends, written into the stream; false
    // leaves the stream empty, or as it was when the DSP fitting failed.
    virtual bool GetConfiguration(QIODevice* stream, Bo_ns::TBFProgressCallback progress, void* progressData)
    {
        (void)stream, (void)progress, (void)progressData;
        return false;
    }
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
    // Whether a unit of the device has the widescreen constant; answered once, at the first
    // query, for the lifetime of the device object.
    virtual bool HasWidescreenUnit() = 0;
    // The kind byte of the device's part record.
    virtual quint8 GetPartKindByte() = 0;
    // Whether the device accepts links as target (true) or as source (false).
    virtual bool Accepts(bool asTarget) = 0;
    // Gives a device just added to a project its defaults.
    virtual void SetupNewDevice() = 0;
    // Stores the pair the hardware fitting reports to; true when it differs from the stored one.
    virtual bool SetFittingProgressCallback(TFittingProgressCode code, void* data) = 0;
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
    // The device's unit query of the key carrier type: whether an IO unit's keys are typed without
    // its fader test. The meaning is the device's; no device of the program skips the test.
    virtual bool SkipsUnitFaderTest(IIOUnit* unit)
    {
        (void)unit;
        return false;
    }

    // The device's audio system; null on devices without audio.
    virtual IAudio* GetAudio() { return nullptr; }

    // The device's guided set-up data; null for a device without one.
    virtual IWizardData* GetWizardData() { return nullptr; }
    // The applier of the device's guided set-up; null for a device without one.
    virtual IWizardConfigHelper* GetWizardConfigHelper() { return nullptr; }

    // The number of the device's IO units of the part type, of the mixer unless it is -1.
    virtual quint32 CountUnitsOfPartType(quint32 partType, qint32 mixer = -1);
    // The reference's place among the device's units of its part type and mixer (-1: any), the
    // meta units left out: how many of them are numbered up to the reference; total their number.
    quint32 CountUnitsFitting(IIOUnit* reference, qint32 mixer, quint32& total);
    // The global labels of the project that name the device.
    virtual quint32 CountGlobalLabelsOfDevice() { return 0; }
    // The device's TFT view of the index; null past the views or on a device without them.
    virtual Bo_ns::IBlockObject* GetTFTView(quint32 index)
    {
        (void)index;
        return nullptr;
    }
    virtual quint32 GetTFTViewCount() { return 0; }
    // The device's TFT scheme; null on a device without one.
    virtual ITFTScheme* GetTFTScheme() { return nullptr; }
    // The device's DSP frame (sibling ID 6).
    virtual IDSPFrame* GetDSPFrame() { return nullptr; }
    // The device's DSP fitting (sibling ID 16); null on devices without one.
    virtual IFittingProcessor* GetFittingProcessor() { return nullptr; }
    // Appends the device's DSP modules in the order of its IO units; none here.
    virtual void CollectDSPModules(std::vector<TDSPModule*>& list) { (void)list; }
    // The device's web configuration; null on devices without one.
    virtual IWebConfig* GetWebConfig() { return nullptr; }
    // The device's units of other makers ("ThirdPartyUnit").
    virtual Bo_ns::IBOBaseVector* GetThirdPartyUnits() { return nullptr; }

    // The device's lists of faders, clean-feed buses and mixer snapshot channels; null while the
    // device carries none.
    virtual Bo_ns::IBOBaseVector* GetFaderList() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetFaderChList() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetCleanFeedBusList() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetMixerSnapshotChannelList() { return nullptr; }
    // The device's mixer snapshots ("MXSnap"); none on devices without mixers.
    virtual Bo_ns::IBOBaseVector* GetMixerSnapshotList() { return nullptr; }
    // The device's virtual key carriers ("VIRTUALKEY", all mixers together) and the collector
    // that shows them as one key carrier; none on devices without mixers.
    virtual Bo_ns::IBOBaseVector* GetVirtualKeyCarriers() { return nullptr; }
    virtual IKeyCarrierCollector* GetVirtualKeyCollector() { return nullptr; }
    // The device's channel set-up data: drops the entry of the snapshot type (false when it has
    // none), and brings set-up number n up to date after its types or positions changed.
    virtual bool RemoveChannelSetupType(quint32 typeID)
    {
        (void)typeID;
        return false;
    }
    virtual void UpdateChannelSetup(quint32 number) { (void)number; }
    // The device's logic container; null for kinds other than 7.
    virtual ILogic* GetLogic() { return nullptr; }
    // Logic provider n of the device logic (28: the fader channels' Ready signal); null when none.
    virtual TLogicProviderID* GetDeviceLogicProvider(quint32 n)
    {
        (void)n;
        return nullptr;
    }

    // Logic exchange with other devices: always allowed to take sources; with sending, whether
    // the device sends its own ("SendLogicControl").
    virtual bool AllowsLogicExchange(bool sending)
    {
        (void)sending;
        return true;
    }
    // The number of global logics the device may send (sending) or hold.
    virtual quint32 GetMaxDeviceGlobalLogics(bool sending)
    {
        (void)sending;
        return 0;
    }
    // ---- Device reference queries and ID lists ----
    // Whether the device takes part in the talkback system: matrix device, a mixer that is a
    // talkback member, a talkback key on a TFT view, or a talkback source or destination it holds.
    virtual bool UsesTalkback() { return false; }
    // The device's filter of its logic sources (the whole 32-bit logic ID); true while the device
    // hides none.
    virtual bool IsLogicIDVisible(quint32 logicID)
    {
        (void)logicID;
        return true;
    }
    // Whether the key logic of the TFT control (view, control) is allowed; true while the device
    // restricts none.
    virtual bool IsTFTKeyLogicAllowed(quint32 view, quint32 control)
    {
        (void)view;
        (void)control;
        return true;
    }
    // Sending: the highest number of the global logics the device drives; else the highest
    // number of the global logics its own references use. 0 for none.
    virtual quint32 GetHighestGlobalLogicNumber(bool sending)
    {
        (void)sending;
        return 0;
    }
    // Whether a reference of the project crosses from or (direction 0) to another device; the
    // clipboard's references never count.
    virtual bool HasCrossDeviceReferences(quint32 direction)
    {
        (void)direction;
        return false;
    }
    // Whether the device subscribes to, requests or masters a global resource.
    virtual bool UsesGlobalResources() { return false; }
    // Whether the talkback matrix's device is this device.
    virtual bool IsMatrixDevice() { return false; }
    // The device's ID list ("[Logic.", "[Audio.", "[Potentiometer." sections with the device's
    // label, entries "0x%08x=%s") and its ID table (those with types and formats, then a
    // "[Channels." section per virtual mixer), appended to the list; nothing without a list.
    virtual void ExportIDs(QStringList* list) { (void)list; }
    virtual void ExportIDTable(QStringList* list) { (void)list; }
    // Collects the logic IDs of the GPIs of every IO unit anew and answers their number; the
    // collected ID of the index, 0 past them.
    virtual quint32 CollectInputLogicIDs() { return 0; }
    virtual quint32 GetInputLogicID(quint32 index)
    {
        (void)index;
        return 0;
    }
    // The guided set-up's device type 1.
    virtual bool IsWizType1() { return false; }

    // ---- logic-address repair ----
    // Operation 108: moves logic ranges back into the device's address space (mode 0) or packs
    // them (mode 1); the ranges handled, -1 on failure; 0 on devices without logic ranges.
    virtual qint32 CompressLogicIDs(quint32 mode)
    {
        (void)mode;
        return 0;
    }
    // Operation 114: reports (and with fix mends) logic addresses claimed twice; true when a
    // report file was written, its path in fileName.
    virtual bool DeduplicateLogicIDs(bool fix, QString& fileName)
    {
        (void)fix, (void)fileName;
        return false;
    }

    // Operation 61: the device's fader encoder of the number, made when missing; null for 0.
    virtual IKRObject* GetFaderEncoder(quint32 number)
    {
        (void)number;
        return nullptr;
    }

    // The device's IO units in list order.
    virtual std::vector<IIOUnit*> GetIOUnits() { return {}; }
    // Sets the channel's headroom from the device's reference level of its IO type; the unit is
    // the channel's own when none is given. True when the headroom changed.
    virtual bool ApplyChannelLevel(IKRChannel* channel, IIOUnit* unit)
    {
        (void)channel, (void)unit;
        return false;
    }
    // The name of an encoder bus ("(not selected)" for bus 0), and its edit: an empty text
    // drops the name. The edit always answers true.
    virtual QString GetEncoderBusText(quint32 bus)
    {
        (void)bus;
        return QString();
    }
    virtual bool EditEncoderBusName(quint32 bus, const QString& text)
    {
        (void)bus, (void)text;
        return true;
    }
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
    // A new unit of the part type under the number (0: the lowest free one), its mode the bits of
    // the filter given; none when the device keeps no units or the unit does not take the type.
    virtual IIOUnit* InsertIOUnit(quint32 partType, quint32 unitID, const quint32* modeBits = nullptr,
                                  const quint32* modeFilter = nullptr)
    {
        (void)partType, (void)unitID, (void)modeBits, (void)modeFilter;
        return nullptr;
    }
    // Whether a free interface of the unit (those of the list when it has any, else those of its
    // part, of the name when one is given) accepts an interface of the name of the part type, or
    // of the other unit's part type; false for a unit that is never offered.
    virtual bool IsConnectableInterface(IIOUnit* unit, quint32 partType, const QString& name,
                                        const Bo_ns::TObjectsList* interfaces = nullptr)
    {
        (void)unit, (void)partType, (void)name, (void)interfaces;
        return false;
    }
    virtual bool IsConnectableInterfaceOfPart(IIOUnit* unit, IIOUnit* other, const QString& name,
                                              const Bo_ns::TObjectsList* interfaces = nullptr)
    {
        (void)unit, (void)other, (void)name, (void)interfaces;
        return false;
    }
    // The free interfaces of the device's other units that the source unit's interface at the port
    // accepts, each appended as one entry: the unit's IKRObject as object, its unit item
    // (unit << 16 | port) as value, "label.interface" as caption. The source side is the unit's
    // configuration (useUnitPart) or its bare part definition. Units that are never offered stay out.
    virtual void ListCompatibleUnits(quint32 port, IIOUnit* source, Bo_ns::TObjectsList* list, bool useUnitPart)
    {
        (void)port, (void)source, (void)list, (void)useUnitPart;
    }
    // The same for the unit and port of the item, into the list emptied first; nothing when the
    // port is connected and skipIfConnected is set.
    virtual void ListCompatibleUnitsOfItem(const TUnitItemIdent& item, Bo_ns::TObjectsList* list,
                                           bool skipIfConnected, bool useUnitPart)
    {
        (void)item, (void)list, (void)skipIfConnected, (void)useUnitPart;
    }
    // The free interfaces of the units (but the excluded one) that accept an interface of the part
    // type carrying "RESOURCE.<resource>"; a blank resource name leaves the list untouched.
    virtual void ListCompatibleUnitsByResource(quint32 partType, const QString& resource, IIOUnit* excluded,
                                               Bo_ns::TObjectsList* list)
    {
        (void)partType, (void)resource, (void)excluded, (void)list;
    }
    // Connects the first free interface of a (of the name when one is given) to a free port of b
    // that takes it; a sub-unit only within its parent. True when a cable was made.
    virtual bool ConnectPartsInterfaces(IIOUnit* a, IIOUnit* b, const QString& name, bool autoConnected)
    {
        (void)a, (void)b, (void)name, (void)autoConnected;
        return false;
    }
    // Connects the first free interface of a that can take port portB of b to it.
    virtual bool ConnectTwoPartsInterfaces(IIOUnit* a, IIOUnit* b, quint32 portB, bool autoConnected)
    {
        (void)a, (void)b, (void)portB, (void)autoConnected;
        return false;
    }
    // A unit named by the hardware database's defines: "X_AB_C" of group G is a unit of the part
    // type define "X_AB" under the number define "G.X_AB_C_ID" (the lowest free one without it),
    // labelled when a label is given; none when the part type is not defined or not taken.
    virtual IIOUnit* InsertIOUnitByName(const QString& name, const QString& group, const QString& label)
    {
        (void)name, (void)group, (void)label;
        return nullptr;
    }
    // The same, unlabelled, then connected to port "G.X_AB_C_Port" of the target.
    virtual IIOUnit* InsertConnectedIOUnitByName(IIOUnit* target, const QString& name, const QString& group)
    {
        (void)target, (void)name, (void)group;
        return nullptr;
    }
    // Operation 54: the consoles of the device; null while the device keeps none.
    virtual IConsoleNets* GetConsoleNets() { return nullptr; }
    // Operation 81: deletes a console's unit, and so the console; false when nothing was deleted.
    virtual bool DeleteConsoleNet(Bo_ns::IBlockObject* object)
    {
        (void)object;
        return false;
    }
    // Operation 12: the device's IO configuration; null on devices without one.
    virtual IIOConfig* GetIOConfig() { return nullptr; }
    // Operation 1: a clone's configuration; null for every other device.
    virtual ICloneConfig* GetCloneConfig() { return nullptr; }
    // Operation 41: the part type of the device's master unit (IO unit 1); 0 without one.
    virtual quint32 GetMasterUnitType() { return 0; }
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
    virtual bool NotifyConnectionChanged(IIOUnit*, const TUnitItemIdent&, const TUnitItemIdent&)
    {
        return true;
    }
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
    // Builds every unit's routing entries anew from a current hardware fitting; the fitter's
    // findings of a failed fitting go to the list. True when every signal was routed.
    virtual bool UpdateRoutingTables(Bo_ns::TObjectsList*) { return false; }
    // ---- what the device allows and holds ----
    // A device takes part in audio networks, the talkback matrix and talkback, and takes global
    // resources, every bus type and format, fixed processings and fader processings.
    virtual bool AllowsAudioNetwork() { return true; }
    virtual bool AllowsTalkbackMatrix() { return true; }
    virtual bool AllowsTalkback() { return true; }
    virtual bool AllowsResources() { return true; }
    virtual bool IsBusTypeAllowed(quint32 busType)
    {
        (void)busType;
        return true;
    }
    virtual bool IsBusFormatAllowed(quint32 busFormat, quint32 busType)
    {
        (void)busFormat, (void)busType;
        return true;
    }
    virtual bool AllowsFixedProcessing() { return true; }
    virtual bool AllowsFaderProcessing() { return true; }
    // Whether an IO unit of the device is of a part type of the list "AUDIO_NETWORK_PARTS".
    virtual bool UsesAudioNetworkParts() { return false; }
    // The most super output functions and global resources the device may hold.
    virtual quint32 GetMaxSuperOutputFcts() { return 0; }
    virtual quint32 GetMaxDeviceGlobalResources() { return 0; }
    // The hardware fitting is invalidated, then every port connection of the device's units that
    // leads to `from` leads to `to`.
    virtual void ReplaceItemIdentInUnits(const TUnitItemIdent& from, const TUnitItemIdent& to)
    {
        (void)from, (void)to;
    }
    // The displays of the device in one enumeration: the panel displays of the IO units of the
    // part class (255: every unit), then, for 255 only, the TFT views. The count, and the display
    // of the index (null past them).
    virtual quint32 CountDisplays(quint32 unitType)
    {
        (void)unitType;
        return 0;
    }
    virtual IKRObject* GetDisplay(quint32 index, quint32 unitType)
    {
        (void)index, (void)unitType;
        return nullptr;
    }
    static constexpr quint32 AllUnitTypes = 255;

    // Channel assignment
    // The processings the device allows on a fader's layer, one entry each, added to the list; the
    // number added. No device lists any yet.
    virtual quint32 ListAllowedProcessings(Bo_ns::TObjectsList* list)
    {
        (void)list;
        return 0;
    }
    // Empties the list, then adds one entry per DSP function type that the device allows in its
    // fixed processings, the type as value; the number listed. The base device allows none.
    virtual quint32 ListFixedProcTypes(Bo_ns::TObjectsList* list);

protected:
    ~IBaseDevice() = default;
    static int CountOf(const Bo_ns::TObjectsList& list);
};

// One entry per IO unit of the device, in list order: the unit's label as caption and its label
// value as object, the unit number as value, the part type as data. Nothing without a device.
void ListIOUnitsOfDevice(IBaseDevice* device, Bo_ns::TObjectsList* list);

} // namespace Krd_ns
