/*
 * Models one IO unit of a device: its hardware type and mode, its channels, logic ports, keys,
 * displays and encoder pots, and the cables to other units. Type and mode select a part in the
 * hardware database, from which interfaces, logics and constants are looked up on demand. Units
 * refer to each other by number through the device, so a number may resolve to nothing. A cable
 * has an entry at both units, and ConnectPart and DisconnectPort call their counterpart on the
 * peer to keep the two in step. Strips with a fader take keys, displays and encoders from a
 * default unit that their mixer supplies, and an object of their own overrides the shared one.
 * Reading, a change of mixer and deletion each depend on the order of their steps.
 */
#include "IOUnit.h"
#include "FittingDemands.h"
#include "IBaseDevice.h"

#include "IAudioIDProvider.h"
#include "IIOUnit.h"
#include "ResourceValue.h"
#include <memory>
#include <vector>
#include "AudioID.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IOChannel.h"
#include "IOUnitPortConnect.h"
#include "UnitItemIdent.h"
#include "InputLogic.h"
#include "IOUnitRouting.h"
#include "IOUnitRoutingAddr.h"
#include "KRObjectVec.h"
#include "OutputLogic.h"
#include "PotID.h"
#include "ConsoleNet.h"
#include "Display.h"
#include "FaderEncoder.h"

#include "HWInfoDefs.h"
#include "HWInterface.h"
#include "HWLogic.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "IHWInfoDB.h"
#include "IHWEncoder.h"
#include "IHWInfo.h"
#include "IHWInterface.h"
#include "IHWRouting.h"

#include "BlockFilter.h"
#include "CachedCast.h"
#include "IQuorProperty.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorDataTrace.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QCollator>

#include <set>

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

const TQuorClassID TIOUnit::ClassID{0x052976A7, 0x92F8, 0x4357, 0xBA, 0xF7, 0x87, 0x3C, 0x8D, 0xE8, 0x55, 0xAB};

namespace {

quint32 MapValue(Hwinfo_ns::IHWInterface* hwInterface, const QString& name)
{
    // Reads one number from the interface's hardware definition. A null interface and a missing
    // definition both give 0, which is why the callers take a MapUnit or MapPort of 0 as "not
    // mapped".
    auto* definition = hwInterface ? dynamic_cast<Hwinfo_ns::THWInterface*>(hwInterface->AsHWInfo()) : nullptr;
    return definition ? definition->GetPropUInt32(name) : 0;
}

} // namespace

Hwinfo_ns::THWPartInfo* TIOUnit::PartOfType(quint32 partType)
{
    // Type 0 is not looked up at all. Null also stands for a missing database and for a type the
    // database does not know, so the result has to be tested before use.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db && partType ? dynamic_cast<Hwinfo_ns::THWPartInfo*>(db->GetPartInfo(partType)) : nullptr;
}

TIOUnit::TIOUnit(IBlockObject* parent, quint32 number)
    : TKeyCarrier(parent, number, 0, QStringLiteral("TIOUnit")),
      TSignalProvidingObject(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)), nullptr, 0),
      m_location(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)), 255, QString())
{
    // The block-object base is reached through TKRObject both here and in the initialiser list, so
    // that the members and the child vectors are given the same parent pointer. The vectors are
    // made before the properties are registered, because property callbacks such as that of
    // "AccessGroup" walk them.
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"IOUNIT");
    IBlockObject* self = static_cast<TKRObject*>(this);
    m_channels = std::make_unique<TKRObjectVec>(&TIOChannel::ClassID, self, cidChannels, u"Channel", 0);
    m_connects = std::make_unique<TKRObjectVec>(&TIOUnitPortConnect::ClassID, self, cidConnects, u"Vector", 0);
    m_routings = std::make_unique<TKRObjectVec>(&TIOUnitRouting::ClassID, self, cidRoutings, u"Routing", 0);
    m_routingAddrs =
        std::make_unique<TKRObjectVec>(&TIOUnitRoutingAddr::ClassID, self, cidRoutingAddrs, u"RoutingAddr", 0);
    m_displays = std::make_unique<TKRObjectVec>(&TDisplay::ClassID, self, cidDisplays,
                                                u"Display", 0);
    m_faderEncoders = std::make_unique<TKRObjectVec>(&TFaderEncoder::ClassID, self,
                                                     cidFaderEncoders, u"FaderEncoder", 0);
    m_gpis = std::make_unique<TKRObjectVec>(&TInputLogic::ClassID, self, cidGPIs, u"GPI", 0);
    m_gpos = std::make_unique<TKRObjectVec>(&TOutputLogic::ClassID, self, cidGPOs, u"GPO", 0);
    m_subUnits = std::make_unique<TNumberList>(self, cidSubUnits, u"Subunit", 0);
    m_components = std::make_unique<TNumberList>(self, cidComponents, u"Components", 0);
    m_propertyData = std::make_unique<TNumberList>(self, cidPropertyData, u"Properties", 0);
    m_interfaceNames = std::make_unique<TInterfaceNames>(self, cidInterfaceNames, u"InterfaceNames", 0);
    // The common address range of the unit's encoder pots. The single pots are made on its base
    // pointer with their index as offset, and SetEncoderRange gives it its size once the part and
    // the fader state are known.
    m_encodersProvider = std::make_unique<TPotProviderID>(static_cast<TKRObject*>(this), AciPotKind, 0, false, nullptr);
    RegisterProperties();
}

TIOUnit::~TIOUnit()
{
    // No console keeps pointing at a unit that is gone.
    if (IBaseDevice* device = GetDevice())
        if (IConsoleNets* consoles = device->GetConsoleNets())
            consoles->DeleteConsoleOfUnit(this);
    // The children point back at the unit: they go before its members.
    m_gpis.reset();
    m_gpos.reset();
    m_connects.reset();
    m_routings.reset();
    m_routingAddrs.reset();
    m_displays.reset();
    m_faderEncoders.reset();
    m_channels.reset();
    m_subUnits.reset();
    m_components.reset();
    m_propertyData.reset();
    m_interfaceNames.reset();
}

void TIOUnit::RegisterProperties()
{
    // The lambdas from here on build accessors that several properties share. Each captures the
    // unit, so a property must not outlive it. The names are captured as bare pointers and read
    // when the property is accessed, so string literals have to be passed.
    const auto constant = [this](const char16_t* name, bool asBool) {
        return tacc::Getter(this, [this, name, asBool](PD& value) {
            // Two values count as unset, HWUndefined and 0x7FFFFFFA. A constant that is found with
            // the value 0 is a real answer: the property then exists and reads 0 or false.
            const qint32 found = GetConstant(QString::fromUtf16(name));
            // An unset constant makes the property absent for this part.
            if (found == Hwinfo_ns::HWUndefined || found == qint32(0x7FFFFFFA))
                return false;
            value = asBool ? PD(found != 0) : PD(int(found));
            return true;
        });
    };
    // Reads and writes go through to the mixer, so units with the same mixer key show one common
    // value. Without a mixer the getter still succeeds and reports 0, while the setter refuses.
    const auto mixerValue = [this](const char16_t* name) {
        return tacc::GetterSetter(
            this,
            [this, name](PD& value) {
                IVirtualMixer* mixer = GetVirtualMixer();
                auto* properties = dynamic_cast<IQuorPropertyManager*>(mixer);
                value = PD(static_cast<unsigned char>(properties ? properties->GetPropUInt8(QString::fromUtf16(name)) : 0));
                return true;
            },
            [this, name](PD& value) {
                auto* properties = dynamic_cast<IQuorPropertyManager*>(GetVirtualMixer());
                return properties && properties->SetPropUInt8(QString::fromUtf16(name), quint8(static_cast<unsigned int>(value))) == 1;
            });
    };
    const auto provider = [this](quint32 index, bool output, bool size) {
        return tacc::Getter(this, [this, index, output, size](PD& value) {
            // Provider 0 serves the input properties and provider 1 the output ones, as the four
            // entries in the table below use them. The count is tested first, so a unit without
            // that provider reports 0 instead of asking for an index that does not exist.
            IAudioIDProvider* found = GetProviderCount() > index ? GetProvider(index) : nullptr;
            quint32 result = 0;
            // A size is the plain channel count. A base is the first audio ID word, with 0x8000
            // added on the output side: a first word of 0x0040 is reported as 0x8040 for outputs
            // and as 0x0040 for inputs.
            if (found)
                result = size ? found->GetChannelCount() : found->GetFirstAudioIDWord() + (output ? 0x8000u : 0u);
            value = PD(static_cast<unsigned int>(result));
            return true;
        });
    };
    // The two levels share one word, each a signed byte.
    const auto level = [this](int shift, TPropEventFn after = {}) {
        return tacc::GetterSetter(
            this,
            [this, shift](PD& value) {
                value = PD(static_cast<char>(qint8(quint8(m_maxLevels >> shift))));
                return true;
            },
            [this, shift](PD& value) {
                // Narrowing to a byte first keeps the sign bits of a negative level out of the
                // other half of the word. Example: -9 is the byte 0xF7, and written with shift 8
                // into 0x00F7 it gives 0xF7F7, so the input level in the low byte stays at -9.
                const quint16 byte = quint8(qint8(static_cast<int>(value)));
                m_maxLevels = quint16((m_maxLevels & ~(0xFF << shift)) | (byte << shift));
                return true;
            },
            after);
    };
    // The stored text, not the label with the owner in front: that would be written back as the
    // unit's own label. The label checks run around every change.
    taccfct labelGet;
    labelGet.Call = [this](PD& value, const TQuorVarParam&) {
        value = PD(GetLabelValue()->GetText());
        return true;
    };
    labelGet.Object = this;
    taccfct labelSet;
    labelSet.Call = [this](PD& value, const TQuorVarParam&) { return SetLabel(value.AsText()); };
    labelSet.Object = this;
    // The first handler can refuse the new text, for instance when another unit of the device
    // already carries it. The second passes an accepted change on to the project, which renames
    // the streams that contain the label.
    const tacc labelAccess(
        labelGet, labelSet,
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int) {
            OnLabelChanging(oldValue, newValue);
        },
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int) {
            OnLabelChanged(oldValue, newValue);
        });
    // Entries with tstor are given the address of a member together with its width in bits, so
    // changing the type of such a member means changing the width here as well. Entries with a
    // getter compute their value at each access and hold nothing themselves.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("MixerID"), ttyp(QStringLiteral("KR5_MIXER"), this, nullptr), tstor(&m_mixerKey, 0, 8),
         taccDirect(), tpresDefault()},
        {QStringLiteral("MaxLevelIn"), ttyp(PD::VT_I1, qint8(-9), qint8(-128), qint8(127)), *tstorLocal(),
         level(0,
               [this](IQuorProperty*, const PD&, const PD&, int phase) {
                   // The handler is told the phase of the change and acts on phase 2 alone; the
                   // channels' headroom is left as it is in the other phases.
                   if (phase == 2)
                       OnMaxLevelInChanged();
               }),
         tpresDefault()},
        {QStringLiteral("MaxLevelOut"), ttyp(PD::VT_I1, qint8(-9), qint8(-128), qint8(127)), *tstorLocal(), level(8),
         tpresDefault()},
        {QStringLiteral("LocationID"), ttyp(QStringLiteral("KR5_LOCATION"), this, nullptr), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("PFader"), ttyp(PD::VT_UI1, quint8(PFaderDefault), quint8(0), quint8(255)),
         tstor(&m_pFaderOffset, 0, 8),
         tacc([this](IQuorProperty*, const PD& before, const PD& after, int) { OnPFaderChanging(before, after); },
              [this](IQuorProperty*, const PD& before, const PD& after, int) {
                  OnPFaderChanged(quint8(static_cast<unsigned int>(before)), quint8(static_cast<unsigned int>(after)));
              }),
         tpresDefault()},
        {QStringLiteral("DefaultView"), ttyp(QStringLiteral("KR5_TFT_VIEW_MASTER_DFLT"), this, nullptr),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("AccessView"), ttyp(QStringLiteral("KR5_TFT_VIEW_MASTER"), this, nullptr), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("TFTGroup"), ttyp(QStringLiteral("KR5_TFT_VIEWGROUP"), this, nullptr), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("ComponentID"), ttyp(PD::VT_UI2, quint16(0), quint16(0), quint16(65535)),
         tstor(&m_componentID, 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("PackageID"), *ttypUInt16(), tstor(&m_packageID, 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("ChildId"), *ttypUInt16(), tstor(&m_childId, 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultUnitId"), *ttypUInt16(), tstor(&m_defaultUnitId, 0, 16), taccDirect(), tpresDefault()},
        // The keys' logic provider, as its address word.
        {QStringLiteral("KeysProviderID"), *ttypUInt16(), *tstorLocal(),
         tacc::GetterSetter(
             this,
             [this](PD& value) {
                 value = PD(static_cast<unsigned short>(GetOwnKeysProvider()->GetBase()));
                 return true;
             },
             [this](PD& value) {
                 GetOwnKeysProvider()->SetBase(quint16(static_cast<unsigned int>(value)), false, false);
                 return true;
             }),
         tpresDefault()},
        {QStringLiteral("DiffPFaderAssoc"), *ttypInt32(), *tstorLocal(), constant(u"RESOURCE.PORTID_DIFF_PFADER_ASSOC", false),
         tpresDefault()},
        {QStringLiteral("HasGaps"), *ttypBool(), *tstorLocal(), constant(u"RESOURCE.HasGaps", true), tpresDefault()},
        {QStringLiteral("HasFader"), *ttypBool(), *tstorLocal(), constant(u"RESOURCE.HasFader", true), tpresDefault()},
        {QStringLiteral("InvertFader"), *ttypUInt8(), *tstorLocal(), mixerValue(u"InvertFader"), tpresDefault()},
        {QStringLiteral("ZerodbTop"), *ttypUInt8(), *tstorLocal(), mixerValue(u"ZerodBTop"), tpresDefault()},
        {QStringLiteral("FaderSpeed"), *ttypUInt8(), *tstorLocal(), mixerValue(u"FaderSpeed"), tpresDefault()},
        {QStringLiteral("FEBInternal"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("FaderEncoderBus"), *ttypUInt8(), *tstorLocal(),
         tacc::GetterSetter(
             this,
             [this](PD& value) {
                 // The bus belongs to the module type: a strip that shares the default unit's
                 // settings reads the default unit's.
                 quint8 bus = 0;
                 // If the default unit is a meta unit, UsesDefaultUnit is false there, and the
                 // nested read ends at that unit's own "FEBInternal". A strip whose default unit
                 // cannot be found falls back to its own value, and a unit without a mixer reports
                 // bus 0.
                 if (GetVirtualMixer()) {
                     TIOUnit* shared = UsesDefaultUnit() ? DefaultUnitOf() : nullptr;
                     bus = shared ? shared->GetPropUInt8(QStringLiteral("FaderEncoderBus"))
                                  : GetPropUInt8(QStringLiteral("FEBInternal"));
                 }
                 value = PD(static_cast<unsigned char>(bus));
                 return true;
             },
             [this](PD& value) {
                 // A sub-unit cannot change the bus. A strip on a default unit hands the write on,
                 // so the new bus applies to the strips that share this unit. If the default unit
                 // cannot be found, the write fails and the strip's own "FEBInternal" stays
                 // untouched.
                 if (m_childId != 0)
                     return false;
                 const quint8 bus = quint8(static_cast<unsigned int>(value));
                 if (!IsMetaUnit() && UsesDefaultUnit()) {
                     TIOUnit* shared = DefaultUnitOf();
                     return shared && shared->SetPropUInt8(QStringLiteral("FaderEncoderBus"), bus) == 1;
                 }
                 return SetPropUInt8(QStringLiteral("FEBInternal"), bus) == 1;
             }),
         tpresDefault()},
        {QStringLiteral("AudioBaseInput"), *ttypUInt32(), *tstorLocal(), provider(0, false, false), tpresDefault()},
        {QStringLiteral("AudioBaseOutput"), *ttypUInt32(), *tstorLocal(), provider(1, true, false), tpresDefault()},
        {QStringLiteral("AudioRangeInput"), *ttypUInt32(), *tstorLocal(), provider(0, false, true), tpresDefault()},
        {QStringLiteral("AudioRangeOutput"), *ttypUInt32(), *tstorLocal(), provider(1, true, true), tpresDefault()},
        {QStringLiteral("Label"), *ttypString127(), *tstorLocal(), labelAccess, tpresDefault()},
        {QStringLiteral("EncPerStrip"), *ttypUInt32(), *tstorLocal(), tacc::Getter(this, [this](PD& value) {
             Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
             value = PD(static_cast<unsigned int>(part ? part->GetMetaEncCount() : 0));
             return true;
         }),
         tpresDefault()},
        {QStringLiteral("Type"), *ttypString127(), *tstorLocal(), tacc::Getter(this, [this](PD& value) {
             Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
             value = PD(part ? part->GetName() : QStringLiteral("(unknown)"));
             return true;
         }),
         tpresDefault()},
        {QStringLiteral("ModeBits"), *ttypUInt32(), *tstorLocal(), tacc::Getter(this, [this](PD& value) {
             value = PD(static_cast<unsigned int>(GetModeBits()));
             return true;
         }),
         tpresDefault()},
        {QStringLiteral("TypeID"), *ttypUInt32(), *tstorLocal(), tacc::Getter(this, [this](PD& value) {
             value = PD(static_cast<unsigned int>(m_typeID));
             return true;
         }),
         tpresDefault()},
        {QStringLiteral("UnitID"), *ttypString127(), *tstorLocal(), tacc::Getter(this, [this](PD& value) {
             // The number is padded with zeros to three digits: unit 7 reads "ModID 007", unit
             // 1234 is shown in full.
             value = PD(QStringLiteral("ModID %1").arg(GetID(), 3, 10, QLatin1Char('0')));
             return true;
         }),
         tpresDefault()},
        {QStringLiteral("AccessGroup"), ttyp(QStringLiteral("KR5_ACCESS_GROUP"), this, nullptr), *tstorLocalStored(),
         tacc(TPropEventFn(), [this](IQuorProperty*, const PD&, const PD&, int) {
             // A package's components follow its access group.
             const quint32 group = GetPropUInt32(QStringLiteral("AccessGroup"));
             // Setting the property on a component runs this same handler there, so a component
             // that is itself a package passes the group on to its own components. Numbers that no
             // longer resolve to a unit are skipped.
             for (quint32 i = 0; i < m_components->Size(); ++i)
                 if (TIOUnit* component = UnitOfDevice((*m_components)[i]))
                     component->SetPropUInt32(QStringLiteral("AccessGroup"), group);
         }),
         tpresDefault()},
        {QStringLiteral("MetaTypeID"), *ttypUInt32(), *tstorLocal(), tacc::Getter(this, [this](PD& value) {
             // GetOwnerUnit returns the unit itself when nothing holds it, so a free-standing unit
             // reports its own type here, and a sub-unit or component that of its holder.
             IIOUnit* owner = GetOwnerUnit();
             value = PD(static_cast<unsigned int>(owner ? owner->GetPartType() : m_typeID));
             return true;
         }),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- stored layout ---------------------------------------------------------------------------

qint16 TIOUnit::DoIOValues(TBlockFilter* filter)
{
    // One routine serves both reading and writing: the filter's mode decides the direction, and
    // the members are handed over to be filled or stored. The names and the order of the calls
    // form the stored layout, so they should be kept as they are for stored projects to remain
    // readable.
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    const auto property = [this, values](const QString& name, TValuesProperty which) {
        if (IQuorProperty* found = FindProperty(name, m_valuesProperties[which]))
            values->DoIOProperty(found);
    };
    values->DoIOUInt32(u"TypeID", m_typeID);
    values->DoIOUInt32(u"ModeBits", m_modeBits);
    values->DoIOUInt16(u"ChildId", m_childId);
    values->DoIOValue(u"Label", GetLabelValue());
    values->DoIOValue(u"Location", &m_location);
    property(QStringLiteral("MixerID"), vpMixerID);
    values->DoIOUInt16(u"DefaultUnitId", m_defaultUnitId);
    values->DoIOUInt8(u"PFaderOffset", m_pFaderOffset);
    property(QStringLiteral("AccessGroup"), vpAccessGroup);
    values->DoIOUInt16(u"MetaUnitId", m_metaUnitId);
    // The keys' provider is kept as its address word.
    GetOwnKeysProvider()->DoIOBase(values, u"KeysProviderID");
    m_encodersProvider->DoIOBase(values, u"EncodersProviderID");
    // The per-strip counts are written for the device's benefit and never read back.
    quint16 keys = 0;
    quint16 displays = 0;
    quint16 encoders = 0;
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    // The three counts stay 0 when reading, when the part is unknown and when either flag is set.
    // Their entries are passed to the filter regardless, so the layout is the same in each of
    // these cases.
    if (filter->GetMode() != bfmRead && part && !(filter->GetFlags() & (FilterValuesOnlyBit | FilterNoStripCountsBit))) {
        keys = quint16(part->GetMetaKeyCount());
        displays = quint16(part->GetMetaDisplayCount());
        encoders = quint16(part->GetMetaEncCount());
    }
    values->DoIOUInt16(u"KeysPerStrip", keys);
    values->DoIOUInt16(u"DisplaysPerStrip", displays);
    values->DoIOUInt16(u"EncodersPerStrip", encoders);
    values->DoIOUInt16(u"MetaKeyOffset", m_metaKeyOffset);
    values->DoIOUInt16(u"MetaDisplayOffset", m_metaDisplayOffset);
    values->DoIOUInt16(u"MetaEncoderOffset", m_metaEncoderOffset);
    property(QStringLiteral("FEBInternal"), vpFEBInternal);
    values->DoIOUInt16(u"FMaxLevels", m_maxLevels);
    values->DoIOUInt16(u"ComponentID", m_componentID);
    values->DoIOUInt16(u"PackageID", m_packageID);
    values->DoIOUInt8(u"Options", m_options);
    property(QStringLiteral("TFTGroup"), vpTFTGroup);
    property(QStringLiteral("AccessView"), vpAccessView);
    property(QStringLiteral("DefaultView"), vpDefaultView);
    property(QStringLiteral("LocationID"), vpLocationID);
    // The computed "ModeBits" again, as the mode bits; what is read here is not used.
    quint32 modeBits = GetModeBits();
    values->DoIOUInt32(u"ModeBits", modeBits);
    EndIOBlock(values);
    return state;
}

void TIOUnit::DoIOChildren(TBlockFilter* filter)
{
    // The filter is given a local copy of the pointer, so whatever it does to its argument cannot
    // reach the member that owns the child.
    const auto child = [filter](const char16_t* name, IBlockObject* object, quint32 id) {
        IBlockObject* target = object;
        filter->DoIONamedBO(name, target, id);
    };
    child(u"&APIDs", GetProviders(), cidAPIDs);
    child(u"&Channels", m_channels.get(), cidChannels);
    child(u"&SubUnits", m_subUnits.get(), cidSubUnits);
    child(u"&Connects", m_connects.get(), cidConnects);
    child(u"&Keys", GetKeys(), cidKeys);
    child(u"&Routings", m_routings.get(), cidRoutings);
    child(u"&RoutingAddrs", m_routingAddrs.get(), cidRoutingAddrs);
    child(u"&Displays", m_displays.get(), cidDisplays);
    child(u"&FaderEncoders", m_faderEncoders.get(), cidFaderEncoders);
    child(u"&GPIs", m_gpis.get(), cidGPIs);
    child(u"&GPOs", m_gpos.get(), cidGPOs);
    child(u"&InterfaceNames", m_interfaceNames.get(), cidInterfaceNames);
    child(u"&PropertyData", m_propertyData.get(), cidPropertyData);
    child(u"&Components", m_components.get(), cidComponents);
}

qint16 TIOUnit::DoIOObject(TBlockFilter* filter)
{
    // Reading depends on the order of the steps. The values come first, because type and mode
    // select the part. Strip addresses and pots follow, as they derive from the part and the fader
    // association, then the children, and last the interface mapping, which is rebuilt from the
    // part. An unknown type skips the derived steps but still reads its children.
    const bool reading = filter->GetMode() == bfmRead;
    if (reading)
        SetChannelsChanged();
    qint16 state = DoIOValues(filter);
    const bool unknownType = reading && !GetPartInfo();
    // GetModeBits takes 0 as "not chosen" and answers with the part's default bits. Turning a read
    // 0 into 1 gives the unit a definite mode, so its mode does not follow the default of the
    // part.
    if (reading && m_modeBits == 0)
        m_modeBits = 1;
    // The strip's key addresses and encoder pots follow the part and the fader association just
    // read: they are not stored, and a device configuration numbers the pots by them.
    if (reading && !unknownType) {
        AllocStripAddresses();
        UpdateFaderEncoders(GetPartInfo(), true);
    }
    // A unit of a type this database does not know still reads its children, so that saving the
    // project again loses none of them; the status below tells the open report about it.
    if (!(filter->GetFlags() & FilterValuesOnlyBit)) {
        DoIOChildren(filter);
        state = TKeyCarrier::DoIOObject(filter);
        // Works on the channels, so it has to come after DoIOChildren has read them. Only the big
        // binary kind needs this step.
        if (reading && filter->GetFilterKind() == bfkBigBinary)
            RestoreChannelNumbers();
    }
    if (reading && !unknownType) {
        // The mapping and state properties are not stored: they follow the part again.
        const std::vector<quint32> ports = ListInterfaceNumbers();
        BuildInterfaceMapping(ports);
        RegisterInterfaceStates(ports);
    }
    if (unknownType) {
        // The early return also leaves out the default-label step below, which takes its short
        // name from the part and could do nothing without one.
        filter->SetIOState(UnknownTypeStatus,
                           QStringLiteral("unknown unit type %1 of unit %2").arg(m_typeID).arg(GetID()));
        return filter->GetIOState();
    }
    // Queued and not done at once: the default label counts the units of the same type in the
    // device, and at this point the device's other units may not have been read yet.
    if (reading && filter->IsFileVersionBelow(DefaultLabelVersion))
        if (IKRProject* project = GetProject())
            project->AddAfterLoadProc(AfterLoadKey, {&TIOUnit::SetDefaultLabelProc, AsBO()});
    return state;
}

void TIOUnit::SetDefaultLabelProc(void* data)
{
    // The check of the read device deletes units that are mounted nowhere, after the read queued this.
    auto* object = static_cast<IBlockObject*>(data);
    // The queued pointer is checked for still being a live block object before the cast, since the
    // cast itself would already read from the object.
    if (auto* unit = IBlockObject::IsBlockObject(object) ? dynamic_cast<TIOUnit*>(object) : nullptr)
        unit->SetDefaultLabel();
}

void TIOUnit::SetDefaultLabel()
{
    // A label that is already there is left alone, and without a part there is no short name to
    // build one from. Both cases end here without a change.
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!part || !GetLabelValue()->GetText().isEmpty())
        return;
    const QString shortName = part->GetDefaultLabel();
    // The ordinal among the device's units of the same type, counted up to this one; a unit that
    // counts none (no device) takes the short name alone.
    quint32 ordinal = 0;
    if (IBaseDevice* device = GetDevice()) {
        for (IIOUnit* unit : device->GetIOUnits())
            if (unit && !unit->IsMetaUnit() && unit->GetPartType() == m_typeID &&
                unit->AsKRO()->AsBO()->GetID() <= GetID())
                ++ordinal;
    }
    // Example: the device holds units 4, 7 and 9 of one type, and the short name is X. Unit 7
    // counts unit 4 and itself, so it becomes "X-2". Meta units are not counted, so a default unit
    // leaves no gap in the numbers.
    GetLabelValue()->SetText(shortName.isEmpty() || ordinal == 0
                                 ? shortName
                                 : QStringLiteral("%1-%2").arg(shortName).arg(ordinal));
}

// ---- life cycle ------------------------------------------------------------------------------

void TIOUnit::InitNew()
{
    TKeyCarrier::InitNew();
    // The device's hardware fitting was worked out without this unit, so it is marked as outdated.
    // The new unit then starts outside any mixer; it joins one through SetMixerKey.
    if (IBaseDevice* device = GetDevice())
        device->InvalidateHWFitting();
    SetPropUInt8(QStringLiteral("MixerID"), NoMixer);
}

void TIOUnit::BeforeDelete()
{
    // Takes the unit apart while the device can still resolve its number. The flag makes IsBusy
    // answer true meanwhile, and the number is fetched at the start for the notice at the end.
    // Leaving the mixer comes first because SetMixerKey still needs the mixer, the part and the
    // lists of sub-units and components, which the later steps remove.
    m_busy = true;
    const quint32 number = GetID();
    internal::Trace(TraceDebug, QStringLiteral("IOUnit::BefDelete  - unit-id(%1) unit-type(%2)").arg(number).arg(m_typeID));
    // Leaving the mixer takes the unit's faders and, when no other strip needs it, the mixer's
    // default unit along.
    SetMixerKey(NoMixer);
    IBaseDevice* device = GetDevice();
    // A console unit takes its console and the units mounted on it along.
    if (IConsoleNets* consoles = device ? device->GetConsoleNets() : nullptr)
        consoles->RemoveConsoleOfUnit(this);
    // Sub-units go first, then every cable on both sides.
    RemoveSubUnits();
    // The cables are removed before the project is told and before the channels and ports go, so
    // that the peers let go of a unit that is still complete.
    RemoveConnects();
    NotifyRemoval();
    DeinitAudio();
    ReleaseEncoderPots();
    m_gpis->Clear();
    m_gpos->Clear();
    m_faderEncoders->Clear();
    UpdateFaderEncoders(nullptr, false);
    DeleteComponents();
    if (device) {
        // The fitting is invalidated again, as it still counts the unit. Notice code 2 reports the
        // removal, with the number fetched at the start of the method.
        device->InvalidateHWFitting();
        device->NotifyProjectChange(UnitNotice, 2, number);
    }
    TKeyCarrier::BeforeDelete();
    m_busy = false;
}

void TIOUnit::OnIDChanged(quint32 oldID, quint32 newID)
{
    TKeyCarrier::OnIDChanged(oldID, newID);
    // The change from 0 to a real number is the moment at which the unit takes its place in the
    // device. Code 1 reports it, the counterpart of code 2 in BeforeDelete. A later change from
    // one number to another sends no notice here.
    if (oldID == 0 && newID != 0)
        if (IBaseDevice* device = GetDevice())
            device->NotifyProjectChange(UnitNotice, 1, newID);
}

bool TIOUnit::IsBusy()
{
    // m_busy is raised by BeforeDelete, while opening is asked of the project's owner. Loading
    // therefore counts as busy for each unit without a flag that someone would have to reset. A
    // unit outside a project goes by m_busy alone.
    IKRProject* project = GetProject();
    return m_busy || (project && project->GetOwner() && project->GetOwner()->IsOpenInProgress());
}

QString TIOUnit::GetFullLabel(bool withParent)
{
    // The stored label texts: an empty label is told by type and number, not by a default label.
    const QString own = GetLabelValue()->GetText();
    IIOUnit* owner = GetOwnerUnit();
    // A unit without an owner returns its own text, even if that is empty. With an owner labelled
    // "Rack", a unit labelled "Mic" gives "Rack.Mic"; unlabelled, with type 120 and number 14, it
    // gives "Rack.120-14".
    if (!withParent || !owner || owner == static_cast<IIOUnit*>(this))
        return own;
    auto* ownerObject = dynamic_cast<TKRObject*>(owner->AsKRO());
    const QString ownerLabel = ownerObject ? ownerObject->GetLabelValue()->GetText() : QString();
    if (!own.isEmpty())
        return QStringLiteral("%1.%2").arg(ownerLabel, own);
    return QStringLiteral("%1.%2-%3").arg(ownerLabel).arg(m_typeID).arg(GetID());
}

void TIOUnit::SetPartDefinitionName()
{
    SetXMLClassName(QStringLiteral("PartType.%1").arg(m_typeID));
}

// ---- type and mode ---------------------------------------------------------------------------

void TIOUnit::SetTypeAndMode(quint32 typeID, quint32 modeBits)
{
    // Stores the two values and nothing else: logic ports, interface mapping, strips and pots are
    // not brought in line here. Changing the type of a unit in use goes through SetType, as
    // SetPartType does.
    m_typeID = typeID;
    m_modeBits = modeBits;
}

// ---- interfaces -------------------------------------------------------------------------------

std::vector<quint32> TIOUnit::ListInterfaceNumbers()
{
    std::vector<quint32> ports;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!db || !part)
        return ports;
    TObjectsList interfaces;
    db->ListInterfaces(part, GetModeBits(), &interfaces, nullptr);
    // Numbers outside 1 to 0xFFFF are dropped. 0 stands for "no port" in this class, and a larger
    // number would not fit into the lower half of the words that carry a unit in the upper 16 bits
    // and a port in the lower 16.
    for (const TListObject& entry : interfaces)
        if (entry.GetValue() > 0 && entry.GetValue() <= 0xFFFF)
            ports.push_back(quint32(entry.GetValue()));
    return ports;
}

void TIOUnit::BuildInterfaceMapping(const std::vector<quint32>& ports)
{
    // Built afresh each time, since another type or mode brings other interfaces and the entries
    // are pointers to the hardware elements of the former ones.
    m_interfaceMap.clear();
    for (quint32 port : ports) {
        Hwinfo_ns::IHWInterface* hwInterface = GetHWInterface(port);
        const quint32 mapUnit = MapValue(hwInterface, QStringLiteral("MapUnit"));
        const quint32 mapPort = MapValue(hwInterface, QStringLiteral("MapPort"));
        // Ports without a mapping belong to this unit itself and get no entry. The map holds just
        // those ports that stand for a port of a sub-unit or component.
        if (!mapUnit || !mapPort)
            continue;
        auto* definition = dynamic_cast<Hwinfo_ns::THWInterface*>(hwInterface->AsHWInfo());
        const QString name = definition ? definition->GetPropertyText(QStringLiteral("Name"), nullptr, QString()) : QString();
        const QString type = definition ? definition->GetIFType() : QString();
        internal::Trace(0x805, QStringLiteral("Add IF Mapping: (Unit.IF.IFType) %1.%2.%3 -> %4.%5.%6")
                                   .arg(GetID())
                                   .arg(name, type)
                                   .arg(mapUnit)
                                   .arg(mapPort)
                                   .arg(type));
        // The key holds the child's number in the upper half and the child's port in the lower:
        // MapUnit 2 and MapPort 5 give 0x20005. TranslateInterface builds the same key from the
        // child's side.
        m_interfaceMap[mapUnit * 0x10000u + mapPort] = hwInterface;
    }
}

void TIOUnit::RegisterInterfaceStates(const std::vector<quint32>& ports)
{
    const QString group = QStringLiteral("IF_STATES");
    // The group is removed before the test for an empty list, so a part without interfaces does
    // not keep the IF_STATE properties of the type the unit had before.
    RemoveGroup(group);
    if (ports.empty())
        return;
    // Shown as the peer's interface text: a text type, where a number type would garble it.
    std::vector<TQuorPropertyInfoTypesEx> set;
    set.reserve(ports.size());
    for (quint32 port : ports)
        set.push_back({QStringLiteral("IF_STATE_%1").arg(port), *ttypString127(), *tstorLocal(),
                       tacc::Getter(this,
                              [this, port](PD& value) {
                                  // The text is fetched at each access, so the property follows
                                  // the cabling without being registered again.
                                  value = PD(GetInterfacePeerText(port));
                                  return true;
                              }),
                       tpresDefault()});
    SetGroupID(group, InterfaceStatesGroup);
    CreateProperties(set.data(), int(set.size()), group);
}

void TIOUnit::InitInterfaces()
{
    const std::vector<quint32> ports = ListInterfaceNumbers();
    BuildInterfaceMapping(ports);
    RegisterInterfaceStates(ports);
    // The ports are collected first and disconnected afterwards, because a removal changes
    // m_connects, which the loop is still walking by index.
    std::vector<quint32> dropped;
    for (quint32 i = 0; i < m_connects->Size(); ++i) {
        auto* connection = dynamic_cast<TIOUnitPortConnect*>(m_connects->GetKRObject(i));
        if (!connection)
            continue;
        const quint32 port = connection->GetID();
        TIOUnit* peer = UnitOfDevice(connection->GetRemoteUnit());
        // A cable stays only if its port exists for the present type and mode, its peer still
        // resolves and the interfaces at both ends accept each other.
        const bool known = std::find(ports.begin(), ports.end(), port) != ports.end();
        if (!known || !peer || !CanConnect(port, peer, connection->GetRemotePort()))
            dropped.push_back(port);
    }
    for (quint32 port : dropped) {
        SetInterfaceLabel(port, QString());
        // DisconnectPort also clears the peer's end. It returns false when the new type maps this
        // port to a child, since it then looks for the cable in the child's connections. The entry
        // left in this unit's own vector is therefore deleted directly.
        if (!DisconnectPort(port))
            if (TIOUnitPortConnect* connection = GetConnection(port))
                m_connects->Delete(connection->AsBO());
    }
}

QString TIOUnit::GetInterfaceText(quint32 port)
{
    Hwinfo_ns::IHWInterface* hwInterface = GetHWInterface(port);
    return hwInterface ? hwInterface->GetResolvedType(this, nullptr) : QString();
}

QString TIOUnit::GetInterfacePeerText(quint32 port)
{
    // Supplies the IF_STATE properties. The cable is followed with the mapping applied at both
    // ends: the own port goes down to the child that holds the cable, and the peer's port goes up
    // to the unit that presents it. A meta unit and an unconnected port give an empty text.
    if (IsMetaUnit() || !GetHWInterface(port))
        return QString();
    quint32 peerPort = 0;
    TIOUnit* peer = AsIOUnit(GetConnectedUnitAndPort(port, peerPort));
    return peer ? peer->GetInterfaceText(peerPort) : QString();
}

bool TIOUnit::HasGaps()
{
    const qint32 value = GetConstant(QStringLiteral("RESOURCE.HasGaps"));
    return value != Hwinfo_ns::HWUndefined && value != 0;
}

IIOUnit* TIOUnit::GetConnectedUnitAndPort(quint32 port, quint32& peerPort)
{
    // Unlike GetConnectedUnit, which returns the unit the cable entry names, this reports the peer
    // as seen from outside: GetMappedPort lifts a child unit to its owner and rewrites the port to
    // match. When the result is null, peerPort keeps the value the caller gave it.
    TIOUnit* owner = ResolveMappedPort(this, port);
    TIOUnitPortConnect* connection = owner ? owner->GetConnection(port) : nullptr;
    TIOUnit* peer = connection ? owner->UnitOfDevice(connection->GetRemoteUnit()) : nullptr;
    if (!peer)
        return nullptr;
    peerPort = connection->GetRemotePort();
    return GetMappedPort(peer, peerPort);
}

TIOUnit* TIOUnit::GetMappedPort(TIOUnit* unit, quint32& port)
{
    if (!unit)
        return nullptr;
    // The reverse of ResolveMappedPort. The parent through a sub-unit list is tried first, then
    // the owner of a package.
    auto* owner = dynamic_cast<TIOUnit*>(unit->GetParentUnit());
    if (!owner)
        owner = dynamic_cast<TIOUnit*>(unit->GetComponentOwner());
    if (!owner)
        return unit;
    const quint32 child = unit->m_childId ? unit->m_childId : unit->m_componentID;
    // Example: the unit is child 2 and the port is 5. If the owner's interface 12 has MapUnit 2
    // and MapPort 5, the port becomes 12 and the owner is returned. If no interface of the owner
    // maps to this port, unit and port are returned as they were given.
    for (quint32 listed : owner->ListInterfaceNumbers()) {
        Hwinfo_ns::IHWInterface* hwInterface = owner->GetHWInterface(listed);
        if (MapValue(hwInterface, QStringLiteral("MapUnit")) == child &&
            MapValue(hwInterface, QStringLiteral("MapPort")) == port) {
            port = listed;
            return owner;
        }
    }
    return unit;
}

Hwinfo_ns::IHWInterface* TIOUnit::TranslateInterface(Hwinfo_ns::IHWInterface* hwInterface)
{
    // A unit that is neither sub-unit nor component has nothing to translate.
    if (!hwInterface || (!m_childId && !m_componentID))
        return hwInterface;
    auto* owner = dynamic_cast<TIOUnit*>(m_childId ? GetParentUnit() : GetComponentOwner());
    auto* definition = dynamic_cast<Hwinfo_ns::THWInterface*>(hwInterface->AsHWInfo());
    if (!owner || !definition)
        return hwInterface;
    const quint32 child = m_childId ? m_childId : m_componentID;
    // Looks in the owner's prepared map instead of walking its interfaces, so it depends on
    // BuildInterfaceMapping having run there for the owner's type and mode. A port without an
    // entry keeps its own interface.
    auto found = owner->m_interfaceMap.find(child * 0x10000u + definition->GetID());
    return found != owner->m_interfaceMap.end() ? found->second : hwInterface;
}

// ---- strips -----------------------------------------------------------------------------------

qint32 TIOUnit::GetStripKind()
{
    // For the two strip classes the part's class is just the starting point: m_pFaderOffset
    // decides whether the strip works with a fader, so a change of "PFader" can turn one kind into
    // the other. Other classes are passed through unchanged, and an unknown part gives 0.
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    const qint32 kind = part ? part->GetClass() : 0;
    if (kind == StripWithFader || kind == StripWithoutFader)
        return m_pFaderOffset == PFaderNone ? StripWithoutFader : StripWithFader;
    return kind;
}

bool TIOUnit::UsesDefaultUnit()
{
    // Leaving out meta units ends the hand-over to the default unit: a default unit that is a meta
    // unit answers from its own data instead of asking for a further one.
    return !IsMetaUnit() && GetStripKind() == StripWithFader;
}

quint32 TIOUnit::GetLinkMarker()
{
    // GetOwnerUnit returns the unit itself when nothing holds it, so the comparison with this is
    // what tells a linked unit from a free-standing one, which gets 0.
    IIOUnit* owner = GetOwnerUnit();
    return owner && owner != this ? owner->AsKRO()->AsBO()->GetID() : 0;
}

IIOUnit* TIOUnit::GetViewObject()
{
    // Falls back to the unit itself while no default unit can be found, so the caller is never
    // given null.
    if (UsesDefaultUnit())
        if (TIOUnit* shared = DefaultUnitOf())
            return shared;
    return this;
}

qint32 TIOUnit::GetKeyContextKind()
{
    // A console's frame unit, a strip whose fader is only requested and a mounted desk unit
    // hold no keys an editor may change; their modules or their default unit do.
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if ((part && part->GetClass() == TConsoleNet::ConsoleUnitClass) || m_pFaderOffset == PFaderRequested ||
        GetStripKind() == MountedDeskUnit)
        return 0;
    return TKeyCarrier::GetKeyContextKind();
}

QString TIOUnit::GetFaderText()
{
    if (IsMetaUnit())
        return QString();
    const qint32 kind = GetStripKind();
    if (kind == StripWithoutFader)
        return QStringLiteral("#C");
    if (kind != StripWithFader)
        return QString();
    if (m_mixerKey == NoMixer)
        return QStringLiteral("(no mixer)");
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    const quint32 strips = part ? part->GetStripCount() : 0;
    // The offset counts from 0, the text from 1. An offset of 7 reads "#F8" on a part with one
    // strip and "#F8..15" on a part with eight, where the last number is offset plus strip count.
    const quint32 first = quint32(m_pFaderOffset) + 1;
    QString text = strips < 2 ? QStringLiteral("#F%1").arg(first)
                              : QStringLiteral("#F%1..%2").arg(first).arg(quint32(m_pFaderOffset) + strips);
    const qint32 hasFader = GetConstant(QStringLiteral("RESOURCE.HasFader"));
    if (hasFader == Hwinfo_ns::HWUndefined || hasFader == 0)
        text += QStringLiteral("OB");
    return text;
}

QString TIOUnit::GetLabelWithFader()
{
    if (IsMetaUnit())
        return QString();
    return GetLabelValue()->GetText() + QLatin1Char(' ') + GetFaderText();
}

// The fitter's and the device's switch of the part: the type change itself.
bool TIOUnit::SetPartType(quint32 partType, const quint32* mode, void*, void*)
{
    // A null pointer becomes an empty optional, so SetType can tell "no mode given" from a mode
    // that was given as 0.
    return SetType(partType, mode ? std::optional<quint32>(*mode) : std::nullopt);
}

Hwinfo_ns::IHWPartInfo* TIOUnit::GetPartInfo()
{
    return PartOfType(m_typeID);
}

qint32 TIOUnit::GetPartClassCode()
{
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    return part ? part->GetClass() : 0;
}

Hwinfo_ns::IHWPartMode* TIOUnit::GetPartModeInfo()
{
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    return part ? part->FindModeByFctBlockBits(GetModeBits()) : nullptr;
}

quint32 TIOUnit::GetModeBits()
{
    // 0 means that no mode was chosen: the part's default bits apply, or 1 if the type is unknown.
    // The database lookups in this class go through here and not through m_modeBits, so an unset
    // mode still finds the interfaces and logics of the default mode.
    if (m_modeBits != 0)
        return m_modeBits;
    Hwinfo_ns::THWPartInfo* part = PartOfType(m_typeID);
    return part ? part->GetDefaultFctBlockBits() : 1;
}

quint32 TIOUnit::GetModeID()
{
    // A known part without a matching mode gives 0. Only when the part itself is unknown does the
    // stored m_modeID answer.
    auto* mode = dynamic_cast<Hwinfo_ns::THWPartMode*>(GetPartModeInfo());
    return mode ? mode->GetID() : (GetPartInfo() ? 0 : m_modeID);
}

// ---- owners and children ---------------------------------------------------------------------

TIOUnit* TIOUnit::UnitOfDevice(quint32 number)
{
    // Units hold each other's numbers and not pointers. A number can outlive its unit, so null is
    // a normal answer that the callers have to test for.
    IBaseDevice* device = GetDevice();
    return device ? dynamic_cast<TIOUnit*>(device->GetUnit(number)) : nullptr;
}

TIOUnit* TIOUnit::AsIOUnit(IIOUnit* unit)
{
    return unit ? dynamic_cast<TIOUnit*>(unit) : nullptr;
}

std::vector<quint32> TIOUnit::GetLinkedUnits()
{
    std::vector<quint32> linked;
    for (TNumberList* list : {m_subUnits.get(), m_components.get()})
        for (quint32 i = 0; list && i < list->Size(); ++i)
            linked.push_back((*list)[i]);
    return linked;
}

IIOUnit* TIOUnit::FindChildUnit(quint32 number)
{
    // The number is the child's place within this unit, its m_childId or m_componentID, and not
    // its number in the device. Sub-units are searched first and so win over a component with the
    // same number. 0 names the unit itself, which callers that go on recursively have to exclude.
    if (number == 0)
        return this;
    for (quint32 i = 0; i < m_subUnits->Size(); ++i)
        if (TIOUnit* sub = UnitOfDevice((*m_subUnits)[i]); sub && sub->m_childId == number)
            return sub;
    for (quint32 i = 0; i < m_components->Size(); ++i)
        if (TIOUnit* component = UnitOfDevice((*m_components)[i]); component && component->m_componentID == number)
            return component;
    return nullptr;
}

IIOUnit* TIOUnit::GetComponent(quint32 number)
{
    if (number == 0)
        return this;
    IBaseDevice* device = GetDevice();
    if (!device)
        return nullptr;
    // Goes by the package number that each unit carries and not by m_components, so a component is
    // found even if it is not in that list.
    for (IIOUnit* unit : device->GetIOUnits())
        if (TIOUnit* candidate = AsIOUnit(unit);
            candidate && candidate->m_packageID == GetID() && candidate->m_componentID == number)
            return candidate;
    return nullptr;
}

quint32 TIOUnit::GetParentUnitId()
{
    IBaseDevice* device = GetDevice();
    if (!device)
        return 0;
    // The link is kept in the parent's list alone, so the search walks the sub-unit lists of the
    // device's units. It runs anew at each call, which matters in loops over many units.
    for (IIOUnit* unit : device->GetIOUnits())
        if (TIOUnit* candidate = AsIOUnit(unit); candidate && candidate != this)
            for (quint32 i = 0; i < candidate->m_subUnits->Size(); ++i)
                if ((*candidate->m_subUnits)[i] == GetID())
                    return candidate->GetID();
    return 0;
}

IIOUnit* TIOUnit::GetParentUnit()
{
    const quint32 number = GetParentUnitId();
    return number ? UnitOfDevice(number) : nullptr;
}

quint32 TIOUnit::GetComponentOwnerId()
{
    IBaseDevice* device = GetDevice();
    if (!device)
        return 0;
    // The same search over the component lists. A package's own entry for itself would not count,
    // since the unit is skipped as a candidate.
    for (IIOUnit* unit : device->GetIOUnits())
        if (TIOUnit* candidate = AsIOUnit(unit); candidate && candidate != this)
            for (quint32 i = 0; i < candidate->m_components->Size(); ++i)
                if ((*candidate->m_components)[i] == GetID())
                    return candidate->GetID();
    return 0;
}

IIOUnit* TIOUnit::GetComponentOwner()
{
    const quint32 number = GetComponentOwnerId();
    return number ? UnitOfDevice(number) : nullptr;
}

IIOUnit* TIOUnit::GetOwnerUnit()
{
    // Goes up one level, sub-unit lists first. The result is never null: a free-standing unit gets
    // itself back, and callers compare with this to see whether there is a real owner.
    if (IIOUnit* parent = GetParentUnit())
        return parent;
    if (IIOUnit* owner = GetComponentOwner())
        return owner;
    return this;
}

// ---- ports and connections -------------------------------------------------------------------

Hwinfo_ns::IHWInterface* TIOUnit::GetHWInterface(quint32 port)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    // Port 0 means "no port" and is not looked up. The search uses the present mode, so a port
    // that exists in one mode can be missing in another.
    return db && part && port ? db->FindInterface(part, port, GetModeBits()) : nullptr;
}

TIOUnit* TIOUnit::ResolveMappedPort(TIOUnit* unit, quint32& port)
{
    if (!unit)
        return nullptr;
    // Leads from a port that a compound unit shows to the child that holds the cable. Example:
    // port 12 with MapUnit 2 and MapPort 5 becomes port 5 of child 2. One level is resolved.
    Hwinfo_ns::IHWInterface* hwInterface = unit->GetHWInterface(port);
    const quint32 mapUnit = MapValue(hwInterface, QStringLiteral("MapUnit"));
    const quint32 mapPort = MapValue(hwInterface, QStringLiteral("MapPort"));
    if (!mapUnit || !mapPort)
        return unit;
    auto* child = dynamic_cast<TIOUnit*>(unit->FindChildUnit(mapUnit));
    // A console makes its sub-units when a port first needs one of them.
    if (!child && unit->GetStripKind() == ConsoleStripKind) {
        unit->InitSubUnits(unit->GetPartInfo());
        child = dynamic_cast<TIOUnit*>(unit->FindChildUnit(mapUnit));
    }
    // The port is rewritten only together with the unit. Null means that the port is mapped but
    // its child does not exist; the callers here take that as a port without a cable that cannot
    // be given one.
    if (child)
        port = mapPort;
    return child;
}

void TIOUnit::ListConnectedUnits(TIOUnit* unit, TObjectsList* list)
{
    if (!unit || !list)
        return;
    // Entries whose peer no longer resolves are left out. The value of a list entry is this unit's
    // port, and its last field is the peer's type.
    for (quint32 i = 0; i < unit->m_connects->Size(); ++i) {
        IKRObject* connection = unit->m_connects->GetKRObject(i);
        const quint32 port = connection ? connection->AsBO()->GetID() : 0;
        IIOUnit* peer = port ? unit->GetConnectedUnit(port) : nullptr;
        IKRObject* object = peer ? peer->AsKRO() : nullptr;
        if (!object)
            continue;
        IQuorEditObject* edit = object->AsEditObject();
        TIOUnit* far = unit->AsIOUnit(peer);
        list->Add(TListObject(edit, qint32(port), edit->GetName(), far ? quint32(far->GetTypeID()) : 0u));
    }
}

TIOUnitPortConnect* TIOUnit::GetConnection(quint32 port)
{
    // The ID of a connection is its port number, so one lookup by ID finds the cable, and a port
    // can hold one at most.
    return port ? dynamic_cast<TIOUnitPortConnect*>(m_connects->GetKRObjectByID(port)) : nullptr;
}

IIOUnit* TIOUnit::GetConnectedUnit(quint32 port)
{
    // The port is a copy, so its rewriting to the child's port does not reach the caller. The peer
    // is looked up through the unit that holds the cable entry.
    TIOUnit* owner = ResolveMappedPort(this, port);
    TIOUnitPortConnect* connection = owner ? owner->GetConnection(port) : nullptr;
    return connection ? owner->UnitOfDevice(connection->GetRemoteUnit()) : nullptr;
}

bool TIOUnit::CanConnect(quint32 port, IIOUnit* other, quint32 otherPort)
{
    TIOUnit* peer = AsIOUnit(other);
    Hwinfo_ns::IHWInterface* own = GetHWInterface(port);
    Hwinfo_ns::IHWInterface* remote = peer ? peer->GetHWInterface(otherPort) : nullptr;
    if (!own || !remote)
        return false;
    // Both ends are asked, as each interface judges by its own rule. Mapped ports are not resolved
    // here; ConnectPart does that before it asks.
    return own->CanConnect(remote, this, peer) && remote->CanConnect(own, peer, this);
}

bool TIOUnit::ConnectPart(quint32 port, IIOUnit* other, quint32 otherPort, bool autoConnected)
{
    TIOUnit* peer = AsIOUnit(other);
    if (!peer || peer == this)
        return false;
    // Resolving rewrites both ports. The numbers the caller used are kept, because each end of the
    // cable remembers them as "MappedPort".
    const quint32 askedPort = port;
    const quint32 askedOtherPort = otherPort;
    // After this step the work is done on the units that really hold the ports, which can be
    // children of this unit and of the peer. Two ports that lead to the same unit are refused.
    TIOUnit* local = ResolveMappedPort(this, port);
    TIOUnit* remote = ResolveMappedPort(peer, otherPort);
    if (!local || !remote || local == remote)
        return false;
    Quorutil_ns::TBAutoLock guard(local->m_connects.get(), true, "TIOUnit::ConnectPart");
    if (TIOUnitPortConnect* existing = local->GetConnection(port)) {
        // A port holds one cable; the same cable again is already in place.
        if (existing->GetRemoteUnit() != remote->GetID() || existing->GetRemotePort() != otherPort)
            return false;
        // Reached for a repeated request and also as the closing call for a new cable, when the
        // peer connects back. That second way is how a newly made mount gets its units assigned to
        // the mixers.
        Hwinfo_ns::IHWInterface* own = local->GetHWInterface(port);
        Hwinfo_ns::IHWInterface* far = remote->GetHWInterface(otherPort);
        // A module mounted on a frame joins the mixers of the units it is mounted on.
        if (own && far && own->HasResource(u"RESOURCE.MOUNT") && far->HasResource(u"RESOURCE.MOUNT")) {
            if (IVirtualMixer* mixer = local->GetVirtualMixer())
                mixer->AssignMountedUnits(local, nullptr);
            if (IVirtualMixer* mixer = remote->GetVirtualMixer())
                mixer->AssignMountedUnits(remote, nullptr);
        }
        return true;
    }
    if (!local->CanConnect(port, remote, otherPort))
        return false;
    // Saved after the checks of this side and before the first change, so a cable refused here
    // leaves no undo entry.
    if (IUndoManager* undo = local->GetUndoManager())
        undo->SaveObject(local->m_connects.get(), QStringLiteral("Connect Part"), QString(), QString());
    auto* connection = dynamic_cast<TIOUnitPortConnect*>(local->m_connects->InsertNewKRObject(quint32(-1)));
    if (!connection)
        return false;
    // Gives the entry its port as ID. This has to happen before the peer is called, since the
    // peer's answering call finds the entry by that port.
    connection->SetConnection(port, remote->GetID(), otherPort);
    connection->SetPropUInt16(QStringLiteral("MappedPort"), quint16(askedPort));
    connection->SetPropBool(QStringLiteral("AutoConnected"), autoConnected);
    // The peer inserts its own entry and calls back. That call finds this side's entry with the
    // same unit and port and returns true, which ends the mutual calls. If the peer refuses, the
    // entry made here goes again, so no cable is left on one side.
    if (!remote->ConnectPart(otherPort, local, port, autoConnected)) {
        local->m_connects->Delete(connection->AsBO());
        return false;
    }
    // The peer was called with the resolved ports and recorded those. If the caller had named a
    // mapped port, that number is entered afterwards.
    if (otherPort != askedOtherPort)
        if (TIOUnitPortConnect* back = remote->GetConnection(otherPort))
            back->SetPropUInt16(QStringLiteral("MappedPort"), quint16(askedOtherPort));
    local->DoAutoConnect(port, remote);
    return true;
}

bool TIOUnit::DisconnectPort(quint32 port)
{
    const quint32 askedPort = port;
    TIOUnit* owner = ResolveMappedPort(this, port);
    TIOUnitPortConnect* connection = owner ? owner->GetConnection(port) : nullptr;
    if (!connection)
        return false;
    Quorutil_ns::TBAutoLock guard(owner->m_connects.get(), true, "TIOUnit::DisconnectPort");
    if (IUndoManager* undo = owner->GetUndoManager())
        undo->SaveObject(owner->m_connects.get(), QStringLiteral("Disconnect Port"), QString(), QString());
    // The remote unit and port are read before the deletion, since the connection is gone after
    // it. Deleting before calling the peer is also what ends the mutual calls: when the peer
    // disconnects in turn, it finds no entry here any more.
    TIOUnit* remote = owner->UnitOfDevice(connection->GetRemoteUnit());
    const quint32 remotePort = connection->GetRemotePort();
    owner->m_connects->Delete(connection->AsBO());
    if (remote)
        remote->DisconnectPort(remotePort);
    // The auto-connect rules belong to this unit's part, so they are asked with the port the
    // caller named and not with the resolved port of a child.
    DoAutoDisconnect(askedPort);
    return true;
}

std::vector<quint32> TIOUnit::AutoConnectPorts(quint32 interfaceNumber)
{
    std::vector<quint32> ports;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!db || !part || !interfaceNumber)
        return ports;
    TObjectsList rule;
    db->ListAutoConnects(part, GetModeBits(), interfaceNumber, &rule);
    for (const TListObject& entry : rule)
        if (entry.GetValue() > 0 && entry.GetValue() <= 0xFFFF)
            ports.push_back(quint32(entry.GetValue()));
    return ports;
}

bool TIOUnit::DoAutoConnect(quint32 interfaceNumber, IIOUnit* other)
{
    TIOUnit* peer = AsIOUnit(other);
    if (!peer)
        return false;
    // Connects the first port of the rule for which the peer has a free matching interface, and
    // stops there. The request is packed with the unit in the upper 16 bits: unit 3 with port 12
    // is 0x3000C. ConnectPart calls this method again for the port it has connected, so a rule can
    // lead on to a further one.
    for (quint32 port : AutoConnectPorts(interfaceNumber)) {
        const quint32 offered = peer->GetCompatibleInterface(GetID() << 16 | port);
        if (offered && !peer->GetConnection(offered))
            return ConnectPart(port, peer, offered, true);
    }
    return false;
}

bool TIOUnit::DoAutoDisconnect(quint32 interfaceNumber)
{
    bool any = false;
    for (quint32 port : AutoConnectPorts(interfaceNumber)) {
        // Resolved in a copy, because DisconnectPort further down expects the unresolved port.
        quint32 mapped = port;
        TIOUnit* owner = ResolveMappedPort(this, mapped);
        TIOUnitPortConnect* connection = owner ? owner->GetConnection(mapped) : nullptr;
        // Only cables marked as made automatically are removed; one that the user plugged into
        // such a port stays. The call stands to the left of the "||", so it is carried out for
        // each port even after an earlier one has succeeded.
        if (connection && connection->IsAutoConnected() && owner->UnitOfDevice(connection->GetRemoteUnit()))
            any = DisconnectPort(port) || any;
    }
    return any;
}

quint32 TIOUnit::GetAutoConnectPort(quint32 interfaceNumber)
{
    const std::vector<quint32> ports = AutoConnectPorts(interfaceNumber);
    return ports.empty() ? 0 : ports.front();
}

quint32 TIOUnit::GetCompatibleInterface(quint32 unitItem)
{
    // The requester is given as one word of unit and port, in the form DoAutoConnect builds. Its
    // interface has to be found first, as it is what the own ports are compared with.
    const TUnitItemIdent ident(unitItem);
    TIOUnit* requester = UnitOfDevice(ident.Unit);
    Hwinfo_ns::IHWInterface* wanted = requester ? requester->GetHWInterface(ident.Item) : nullptr;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!wanted || !db || !part)
        return 0;
    TObjectsList interfaces;
    db->ListInterfaces(part, GetModeBits(), &interfaces, nullptr);
    for (const TListObject& entry : interfaces) {
        const quint32 port = quint32(entry.GetValue());
        quint32 mapped = port;
        // A port whose mapped child does not exist cannot take a cable.
        if (!ResolveMappedPort(this, mapped) || GetConnectedUnit(port))
            continue;
        Hwinfo_ns::IHWInterface* offered = GetHWInterface(port);
        // The first match in the database's order wins. Only this side's rule is asked here;
        // ConnectPart asks both ends before it makes the cable.
        if (offered && offered->CanConnect(wanted, this, requester))
            return port;
    }
    return 0;
}

bool TIOUnit::DisconnectUnit(IIOUnit* other)
{
    // Removes the one cable that GetPortOf finds first. A second cable between the two units needs
    // another call, unless it was connected automatically along with the first.
    const quint32 port = GetPortOf(other);
    if (port == 0)
        return false;
    DisconnectPort(port);
    return true;
}

quint32 TIOUnit::GetPortOf(IIOUnit* other)
{
    TIOUnit* peer = AsIOUnit(other);
    if (!peer)
        return 0;
    Quorutil_ns::TBAutoLock guard(m_connects.get(), false, "TIOUnit::GetPortOf");
    // The unit's own connections are looked through first, which needs no hardware data.
    for (quint32 i = 0; i < m_connects->Size(); ++i)
        if (auto* connection = dynamic_cast<TIOUnitPortConnect*>(m_connects->GetKRObject(i));
            connection && connection->GetRemoteUnit() == peer->GetID())
            return connection->GetID();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!db || !part)
        return 0;
    TObjectsList interfaces;
    db->ListInterfaces(part, GetModeBits(), &interfaces, nullptr);
    // The second search goes over the ports of the part. It finds what the first cannot: a cable
    // that a child holds behind a mapped port, and a cable whose far end is a sub-unit of the unit
    // asked for.
    for (const TListObject& entry : interfaces) {
        const quint32 listed = quint32(entry.GetValue());
        IIOUnit* connected = GetConnectedUnit(listed);
        TIOUnit* connectedUnit = AsIOUnit(connected);
        if (connected && (connected == other || (connectedUnit && connectedUnit->GetParentUnit() == other)))
            return listed;
    }
    return 0;
}

void TIOUnit::RemoveConnects()
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_connects.get(), QStringLiteral("Remove Connects"), QString(), QString());
    Quorutil_ns::TBAutoLock guard(m_connects.get(), true, "TIOUnit::RemoveConnects");
    // Works on entry 0 until the vector is empty, because the peer's disconnecting can remove
    // further entries, such as automatic ones, and would upset a running index.
    while (m_connects->Size() > 0) {
        auto* connection = dynamic_cast<TIOUnitPortConnect*>(m_connects->GetKRObject(0));
        if (!connection) {
            m_connects->Delete(m_connects->GetKRObject(0)->AsBO());
            continue;
        }
        TIOUnit* remote = UnitOfDevice(connection->GetRemoteUnit());
        const quint32 remotePort = connection->GetRemotePort();
        const quint32 peerPort = remote && remote != this ? remote->GetPortOf(this) : 0;
        m_connects->Delete(connection->AsBO());
        if (!remote || remote == this)
            continue;
        // Going through the peer's DisconnectPort also takes along the cables that the peer's part
        // had connected automatically with this one.
        if (peerPort)
            remote->DisconnectPort(peerPort);
        // The peer's end of this cable goes in any case: a cable is never left on one side.
        if (TIOUnitPortConnect* back = remote->GetConnection(remotePort); back && back->GetRemoteUnit() == GetID())
            remote->m_connects->Delete(back->AsBO());
    }
}

void TIOUnit::AddPortLink(qint32 port, quint32 remoteUnit, qint32 remotePort)
{
    // Writes this side alone, without a check, an undo entry or a call to the peer. The caller has
    // to add the matching link at the other unit, or the cable exists on one side only.
    auto* connection = dynamic_cast<TIOUnitPortConnect*>(m_connects->InsertNewKRObject(quint32(-1)));
    if (connection)
        connection->SetConnection(quint32(port), remoteUnit, quint32(remotePort));
}

std::vector<IIOUnit::TPortLink> TIOUnit::GetPortLinks()
{
    std::vector<TPortLink> links;
    // Gives the links in the form AddPortLink takes them: own port, remote unit, remote port.
    // Ports are not resolved, so these are the cables held by this unit itself and not those of
    // its children.
    for (quint32 i = 0; i < m_connects->Size(); ++i)
        if (auto* connection = dynamic_cast<TIOUnitPortConnect*>(m_connects->GetKRObject(i)))
            links.push_back({qint32(connection->GetID()), connection->GetRemoteUnit(), qint32(connection->GetRemotePort())});
    return links;
}

// ---- the fitter's view -----------------------------------------------------------------------

quint32 TIOUnit::GetHostUnitID()
{
    IBaseDevice* device = GetDevice();
    if (!device)
        return 0;
    // Hosting is recorded at the host, so the units' lists of hosted numbers are searched for this
    // one. Units without a configuration part and the unit itself are passed over. 0 means that no
    // other unit hosts it.
    for (IIOUnit* unit : device->GetIOUnits()) {
        Hwinfo_ns::IHWConfigPart* host = unit ? unit->GetConfigPart() : nullptr;
        if (!host || host == static_cast<Hwinfo_ns::IHWConfigPart*>(this))
            continue;
        for (quint32 hosted : unit->GetHostedUnits())
            if (hosted == GetID())
                return host->GetObjectID();
    }
    return 0;
}

QString TIOUnit::GetPortText(qint32 port)
{
    auto* found = dynamic_cast<Hwinfo_ns::THWInterface*>(GetHWInterface(quint32(port)));
    return found ? found->GetPropertyText(QStringLiteral("Name"), nullptr, QString()) : QString();
}

qint32 TIOUnit::GetDemand(bool output)
{
    // These two types answer with a fixed number of inputs and no outputs, without looking at the
    // audio ID providers.
    if (m_typeID == DeEmbedderType1 || m_typeID == DeEmbedderType2)
        return output ? 0 : DeEmbedderInputs;
    IBaseDevice* device = GetDevice();
    const std::vector<IAudioIDProvider*>* providers = device ? device->GetAudioIDProviderList() : nullptr;
    if (!providers)
        return 0;
    IBlockObject* self = static_cast<TKRObject*>(this);
    // While the device fits, its providers are sorted by unit once for all of the fitter's questions.
    if (const std::optional<qint32> demand = TFittingDemands::Find(providers, self, this, output))
        return *demand;
    // The unit's providers are those of the unit itself and of the objects below it.
    auto ofThisUnit = [this, self](IBlockObject* object) {
        if (object == self)
            return true;
        auto* owner = Bo_ns::CachedCast<IKRObject>(object);
        return owner && owner->GetIOUnit() == static_cast<IIOUnit*>(this);
    };
    qint32 channels = 0;
    for (IAudioIDProvider* provider : *providers) {
        if (!provider || provider->IsOutput() != output || !ofThisUnit(provider->GetProvidingObject()))
            continue;
        // A channel's range lies inside its block's range, which counts already.
        IAudioIDProvider* parent = provider->GetParentProvider();
        if (parent && ofThisUnit(parent->GetProvidingObject()))
            continue;
        channels += qint32(provider->GetChannelCount());
    }
    // Provided channels are reported with a negative sign: a unit whose blocks hold 8 and 16
    // channels on the asked side gives -24, and a unit without providers gives 0.
    return -channels;
}

qint32 TIOUnit::GetConstant(const QString& name)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return Hwinfo_ns::HWUndefined;
    // Looked up by type and mode ID, so one name can have different values in different modes. A
    // resource that is not a plain define counts as unset. HWUndefined is therefore a normal
    // answer, and callers have to tell it apart from 0.
    const Hwinfo_ns::TResourceValue value = db->GetPartDefine(m_typeID, GetModeID(), name);
    return value.Kind == Hwinfo_ns::TResourceValue::rvkDefine ? value.Value : Hwinfo_ns::HWUndefined;
}

Hwinfo_ns::IUnitPortManager* TIOUnit::GetConnectedPortManager(quint32 port)
{
    return dynamic_cast<Hwinfo_ns::IUnitPortManager*>(GetConnectedUnit(port));
}

int TIOUnit::ListInterfacesOfType(const QString& typeName, TObjectsList* list, quint32)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::THWPartInfo* part = PartOfType(m_typeID);
    return db && part ? db->ListInterfacesOfType(part, GetModeBits(), typeName, list) : 0;
}

} // namespace Krd_ns

namespace Krd_ns {

using namespace Bo_ns;

// ---- interface queries -------------------------------------------------------------------------

namespace {

// A name matches an empty pattern always; a "*" ends the compared part; any case.
bool MatchesPattern(const QString& name, const QString& pattern)
{
    if (pattern.isEmpty())
        return true;
    // Example: "BWNetSlot*" matches "bwnetslot2", while the same pattern without the star matches
    // nothing but that exact name in any case. Text after the star is ignored, so a pattern that
    // begins with a star matches each name.
    const qsizetype star = pattern.indexOf(u'*');
    if (star < 0)
        return name.compare(pattern, Qt::CaseInsensitive) == 0;
    return name.startsWith(pattern.left(star), Qt::CaseInsensitive);
}

QString InterfaceName(Hwinfo_ns::IHWInterface* hwInterface)
{
    auto* definition = hwInterface ? dynamic_cast<Hwinfo_ns::THWInterface*>(hwInterface->AsHWInfo()) : nullptr;
    return definition ? definition->GetPropertyText(QStringLiteral("Name"), nullptr, QString()) : QString();
}

// The text of a user's interface name without the index that its text form puts first.
QString NameText(TIOUnit::TInterfaceName& entry)
{
    return entry.TBBaseString<16, 0>::GetText();
}

} // namespace

bool TIOUnit::CanConnectType(quint32 port, quint32 partType, const QString& pattern)
{
    Hwinfo_ns::IHWInterface* own = GetHWInterface(port);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::THWPartInfo* part = PartOfType(partType);
    if (!own || !db || !part)
        return false;
    TObjectsList interfaces;
    // Asks about a part type of which no unit need exist, so the type's default mode is used and
    // its port manager stands in for a peer. Only the own interface's rule is asked; a true answer
    // does not yet mean that CanConnect accepts a concrete unit.
    db->ListInterfaces(part, quint32(part->GetDefaultFctBlockBits()), &interfaces, nullptr);
    for (const TListObject& entry : interfaces) {
        Hwinfo_ns::IHWInterface* candidate = db->FindInterface(part, quint32(entry.GetValue()), part->GetDefaultFctBlockBits());
        if (!candidate || !MatchesPattern(InterfaceName(candidate), pattern))
            continue;
        if (own->CanConnect(candidate, this, part->GetUnitPortManager()))
            return true;
    }
    return false;
}

int TIOUnit::CountCompatibleInterfaces(Hwinfo_ns::IHWInterface* hwInterface)
{
    if (!hwInterface)
        return 0;
    int count = 0;
    // No peer is known at this point, so the rule is given null for the other unit's port manager.
    for (quint32 port : ListInterfaceNumbers())
        if (Hwinfo_ns::IHWInterface* own = GetHWInterface(port); own && own->CanConnect(hwInterface, this, nullptr))
            ++count;
    return count;
}

bool TIOUnit::GetNetSlotConnection(IIOUnit*& unit, quint32& port)
{
    // Cleared at once, so the caller gets null in each failing case. The port is written only if
    // the part has a net slot and otherwise keeps its old value. With several slots the first one
    // listed decides, even if it is not connected.
    unit = nullptr;
    TObjectsList netSlots;
    if (ListInterfacesOfType(QStringLiteral("BWNetSlot*"), &netSlots, 0) <= 0 || netSlots.Size() == 0)
        return false;
    const quint32 number = quint32(netSlots.begin()->GetValue());
    quint32 peerPort = 0;
    unit = GetConnectedUnitAndPort(number, peerPort);
    port = unit ? peerPort : 0;
    return unit != nullptr;
}

void TIOUnit::RenewAutoConnects()
{
    // Renewing can add connections to the vector that is walked: take the ports first.
    std::vector<quint32> ports;
    for (quint32 i = 0; i < m_connects->Size(); ++i)
        if (auto* connection = dynamic_cast<TIOUnitPortConnect*>(m_connects->GetKRObject(i)))
            ports.push_back(connection->GetID());
    for (quint32 port : ports)
        if (IIOUnit* peer = GetConnectedUnit(port))
            DoAutoConnect(port, peer);
}

// ---- device notices and channel groups ------------------------------------------------------------

int TIOUnit::GetChannelGroupSRC(quint32 group)
{
    // The result is 0 when no member is on, 1 when all are and 2 for a mixture: three of four
    // channels on give 2. A channel without the "SRC" property counts as a member that is off, so
    // a group with such a channel does not reach 1. A group without members gives 0.
    int members = 0;
    int on = 0;
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TKRObject*>(m_channels->GetKRObject(i));
        if (!channel || channel->GetPropUInt32(QStringLiteral("ChGroup")) != group)
            continue;
        ++members;
        if (channel->HasProperty(QStringLiteral("SRC"), true) && channel->GetPropBool(QStringLiteral("SRC")))
            ++on;
    }
    if (on == 0)
        return 0;
    return on == members ? 1 : 2;
}

bool TIOUnit::SetChannelGroupSRC(quint32 group, bool on)
{
    bool changed = false;
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TKRObject*>(m_channels->GetKRObject(i));
        if (!channel || channel->GetPropUInt32(QStringLiteral("ChGroup")) != group ||
            !channel->HasProperty(QStringLiteral("SRC"), true))
            continue;
        // Channels that already have the wanted state are not written, so the result tells whether
        // at least one channel really changed.
        if (channel->GetPropBool(QStringLiteral("SRC")) != on && channel->SetPropBool(QStringLiteral("SRC"), on))
            changed = true;
    }
    return changed;
}

bool TIOUnit::SetChannelGroupAudioGroup(quint32 group, quint8 value)
{
    bool changed = false;
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TKRObject*>(m_channels->GetKRObject(i));
        if (!channel || channel->GetPropUInt32(QStringLiteral("ChGroup")) != group ||
            !channel->HasProperty(QStringLiteral("AudioGroup"), true))
            continue;
        // One channel that accepts the value is enough for a true result; members without the
        // property are passed over.
        if (channel->SetPropUInt8(QStringLiteral("AudioGroup"), value) == 1)
            changed = true;
    }
    return changed;
}

void TIOUnit::OnDeviceNotice(quint32 code, quint32)
{
    if (code != CascadeNotice || m_typeID != Aes67InterfaceType)
        return;
    // An unset constant and 0 both mean that the part does not ask for the conversion, and the
    // unit's settings are then left alone.
    const qint32 cascade = GetConstant(QStringLiteral("RESOURCE.CASCADE8414"));
    if (cascade == 0 || cascade == Hwinfo_ns::HWUndefined || cascade == qint32(0x7FFFFFFA))
        return;
    // A state of 1 says that the members are all on already, so a repeated notice changes nothing
    // and writes no second trace line.
    if (GetChannelGroupSRC(0) == 1)
        return;
    SetChannelGroupSRC(0, true);
    internal::Trace(TraceInfo, QStringLiteral("Module %1 forced all SRCs due to connection with concentrator")
                                   .arg(GetLabelValue()->GetText()));
}

// ---- interface names --------------------------------------------------------------------------

bool TIOUnit::SetInterfaceLabel(quint32 port, const QString& text)
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_interfaceNames.get(), QStringLiteral("Set interface label"), QString(), QString());
    // The result tells whether the stored names changed. An empty text removes the port's entry,
    // and so does the hardware's own name, which is turned into an empty text below. A port is
    // thus stored only while its name differs from the hardware's.
    QString label = text;
    // A name equal to the hardware name is not stored.
    if (Hwinfo_ns::IHWInterface* hwInterface = GetHWInterface(port); hwInterface && label == InterfaceName(hwInterface))
        label.clear();
    for (quint32 i = 0; i < m_interfaceNames->Size(); ++i) {
        auto& entry = (*m_interfaceNames)[i];
        if (entry.GetIndex() != port)
            continue;
        if (label.isEmpty()) {
            m_interfaceNames->Delete(i);
            return true;
        }
        if (NameText(entry) == label)
            return false;
        (*m_interfaceNames)[i] = TInterfaceName(quint16(port), label);
        return true;
    }
    if (label.isEmpty())
        return false;
    m_interfaceNames->Insert(m_interfaceNames->Size(), TInterfaceName(quint16(port), label));
    return true;
}

QString TIOUnit::GetInterfaceLabel(quint32 port)
{
    // Gives the user's name alone and an empty text where none is stored. GetInterfaceName is the
    // one that falls back to the hardware's name.
    for (quint32 i = 0; i < m_interfaceNames->Size(); ++i)
        if ((*m_interfaceNames)[i].GetIndex() == port)
            return NameText((*m_interfaceNames)[i]);
    return QString();
}

// ---- the default unit, keys and displays -----------------------------------------------------------

IVirtualMixer* TIOUnit::GetVirtualMixer()
{
    // Null tells the callers that the unit sits in no mixer or no device. The key and display
    // methods then find and change nothing.
    if (m_mixerKey == NoMixer)
        return nullptr;
    IBaseDevice* device = GetDevice();
    return device ? device->GetVirtualMixerByKey(m_mixerKey) : nullptr;
}

quint32 TIOUnit::PerStrip(quint32 total)
{
    // Example: 32 keys on a part with 8 strips are 4 per strip. The division drops a remainder,
    // and an unknown part counts as one without strips.
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    const quint32 strips = part ? part->GetStripCount() : 0;
    // A part without strips has nothing per strip.
    return strips ? total / strips : 0;
}

IIOUnit* TIOUnit::GetDefaultUnit()
{
    // A unit that is not a strip with a fader is its own default unit. For the others the mixer is
    // asked by type, so strips of one type in one mixer share a unit. Null means that there is no
    // mixer or that it has no such unit.
    if (GetStripKind() != StripWithFader)
        return this;
    IVirtualMixer* mixer = GetVirtualMixer();
    IIOUnit* found = mixer ? mixer->GetDefaultUnit(m_typeID) : nullptr;
    // Noted as a side effect, because the number is stored with the unit's values. If no default
    // unit is found, the last known number stays.
    if (found && found->AsKRO())
        m_defaultUnitId = quint16(found->AsKRO()->AsBO()->GetID());
    return found;
}

TIOUnit* TIOUnit::DefaultUnitOf()
{
    // Turns "the unit itself" into null, so callers can pass a question on to the result without
    // ending up in the same unit again.
    TIOUnit* found = AsIOUnit(GetDefaultUnit());
    return found == this ? nullptr : found;
}

IKey* TIOUnit::InsertKey(quint32 number, const QString& caption)
{
    if (number == 0)
        return nullptr;
    // The undo copy is taken before the vector changes. The key's ID becomes its number on the
    // unit, which is what the lookups search by, so the caller has to make sure that the number is
    // still free.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(GetKeys(), caption, QString(), QString());
    IKRObject* made = GetKeys()->InsertNewKRObject(quint32(-1));
    if (!made)
        return nullptr;
    made->AsBO()->SetID(number, sidNormal);
    return dynamic_cast<IKey*>(made);
}

IKey* TIOUnit::GetKey(quint32 number)
{
    if (!GetVirtualMixer() || number == 0)
        return nullptr;
    if (IsMetaUnit()) {
        Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
        const quint32 perStrip = part ? PerStrip(part->GetKeyCount()) : 0;
        // A meta unit holds the keys of a single strip, so a number from a later strip is folded
        // back. With 4 keys per strip, key 6 becomes (6 - 1) % 4 + 1 = 2 and key 4 stays 4;
        // subtracting 1 first is what keeps the fourth from turning into 0.
        return perStrip ? dynamic_cast<IKey*>(GetKeys()->GetKRObjectByID((number - 1) % perStrip + 1)) : nullptr;
    }
    // A key of the unit's own is one that was made independent, so it takes precedence over the
    // default unit's key of the same number.
    if (auto* own = dynamic_cast<IKey*>(GetKeys()->GetKRObjectByID(number)))
        return own;
    if (UsesDefaultUnit())
        if (TIOUnit* shared = DefaultUnitOf())
            return shared->GetKey(number);
    return nullptr;
}

IKey* TIOUnit::GetKeyAt(qint32 position)
{
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!GetVirtualMixer() || !part || position < 0 || quint32(position) >= part->GetKeyCount() ||
        quint32(position) >= GetKeys()->Size())
        return nullptr;
    // The position counts from 0 through the stored keys and is not a key number. On a strip that
    // uses a default unit this reaches the unit's own keys and not the shared ones.
    return dynamic_cast<IKey*>(GetKeys()->GetKRObject(quint32(position)));
}

qint32 TIOUnit::GetKeyCount()
{
    return qint32(GetKeys()->Size());
}

IKey* TIOUnit::GetOrAddKey(quint32 number, quint8 noDefault)
{
    if (!GetVirtualMixer() || number == 0)
        return nullptr;
    // noDefault demands the key in this very unit, neither folded nor taken from the default unit.
    // Without it, a strip's missing key is made in the default unit and so appears on the strips
    // that share it.
    if (IsMetaUnit() && !noDefault) {
        Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
        const quint32 perStrip = part ? PerStrip(part->GetKeyCount()) : 0;
        if (!perStrip)
            return nullptr;
        const quint32 folded = (number - 1) % perStrip + 1;
        if (auto* own = dynamic_cast<IKey*>(GetKeys()->GetKRObjectByID(folded)))
            return own;
        return InsertKey(folded, QStringLiteral("Insert UnitKey"));
    }
    if (auto* own = dynamic_cast<IKey*>(GetKeys()->GetKRObjectByID(number)))
        return own;
    // The shared unit is asked with noDefault 0, so a meta unit folds the number to its one strip
    // before it looks for the key or makes it.
    if (UsesDefaultUnit() && !noDefault)
        if (TIOUnit* shared = DefaultUnitOf())
            return shared->GetOrAddKey(number, 0);
    return InsertKey(number, QStringLiteral("Insert UnitKey"));
}

void TIOUnit::ReleaseKey(IKey** key)
{
    // Handing back a key cannot lose settings: DeleteKey refuses one with a function, a label or
    // an access restriction. What goes is a key that was made for a question and stayed empty.
    DeleteKey(key);
}

bool TIOUnit::OwnsKey(IKey* key)
{
    const quint32 number = key && key->AsKRO() ? key->AsKRO()->AsBO()->GetID() : 0;
    return number != 0 && GetKeys()->GetKRObjectByID(number) != nullptr;
}

bool TIOUnit::CanEditKey(IKey* key)
{
    // True only for a key that holds nothing: the function "NoFct", an empty stored label and no
    // access restriction. DeleteKey and, through it, ReleaseKey rely on this test.
    if (!GetVirtualMixer() || !key || !key->AsKRO())
        return false;
    // An independent key goes only through DeleteIndependentKey.
    if (UsesDefaultUnit() && OwnsKey(key))
        return false;
    auto* object = dynamic_cast<TKRObject*>(key->AsKRO());
    if (!object || !key->IsFunction(QStringLiteral("NoFct")))
        return false;
    // The stored label: a key's shown label falls back to a default text.
    if (!object->GetLabelValue()->GetText().isEmpty())
        return false;
    // A key without the access-group property counts as restricted. A new key holds the group
    // set's "none" value 255 (anyone may use it): that restricts nothing either.
    const QString authGroups = QStringLiteral("AuthGroups");
    if (!object->HasProperty(authGroups, true))
        return false;
    const quint32 groups = object->GetPropUInt32(authGroups);
    return groups == 0 || groups == AnyoneAuthGroups;
}

bool TIOUnit::DeleteKey(IKey** key)
{
    if (!key || !*key || !GetVirtualMixer() || !CanEditKey(*key))
        return false;
    const quint32 number = (*key)->AsKRO()->AsBO()->GetID();
    // A key that is not the unit's own lies in the default unit. The undo copy is then taken of
    // that unit's vector, since that is the one that changes.
    if (!OwnsKey(*key)) {
        if (TIOUnit* shared = DefaultUnitOf())
            if (IKRObject* found = shared->GetKeys()->GetKRObjectByID(number)) {
                if (IUndoManager* undo = shared->GetUndoManager())
                    undo->SaveObject(shared->GetKeys(), QStringLiteral("Delete DefaultUnitKey"), QString(), QString());
                shared->GetKeys()->Delete(found->AsBO());
            }
    } else if (IKRObject* found = GetKeys()->GetKRObjectByID(number)) {
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(GetKeys(), QStringLiteral("Delete UnitKey"), QString(), QString());
        GetKeys()->Delete(found->AsBO());
    }
    *key = nullptr;
    return false;
}

bool TIOUnit::InsertIndependentKey(quint32 number)
{
    // Makes sense only for a strip that shares a default unit, and only while it has no key of its
    // own under this number.
    if (!GetVirtualMixer() || IsMetaUnit() || !UsesDefaultUnit() || GetKeys()->GetKRObjectByID(number))
        return false;
    TIOUnit* shared = DefaultUnitOf();
    IKey* source = shared ? shared->GetKey(number) : nullptr;
    auto* sourceObject = source ? dynamic_cast<TKRObject*>(source->AsKRO()) : nullptr;
    if (!sourceObject)
        return false;
    IKey* made = InsertKey(number, QStringLiteral("Insert independent UnitKey"));
    auto* madeObject = made ? dynamic_cast<TKRObject*>(made->AsKRO()) : nullptr;
    if (!madeObject)
        return false;
    madeObject->AssignFrom(sourceObject);
    // The number is set after the copying, because the source can carry another one: with a meta
    // unit as the shared unit and 4 keys per strip, the model for key 6 is key 2, while the copy
    // has to answer to 6.
    madeObject->SetID(number, sidNormal);
    return true;
}

bool TIOUnit::DeleteIndependentKey(quint32 number)
{
    IKRObject* own = number ? GetKeys()->GetKRObjectByID(number) : nullptr;
    // In contrast to DeleteKey, the key's content does not matter here. Once the strip's own key
    // is gone, GetKey finds the default unit's key for this number again.
    if (!GetVirtualMixer() || IsMetaUnit() || !own)
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(GetKeys(), QStringLiteral("Delete independent UnitKey"), QString(), QString());
    GetKeys()->Delete(own->AsBO());
    return true;
}

bool TIOUnit::IsKeyFunctionAllowed(quint8 number, quint16 functionID)
{
    if (number == 0)
        return false;
    // Function 0 is answered before a key is looked up, so this question does not make one.
    if (functionID == 0)
        return true;
    IKey* key = GetOrAddKey(number, 0);
    if (!key)
        return false;
    // The question is put to a real key, which is made for the purpose if need be. The answer is
    // kept in a local because ReleaseKey can delete the key and clear the pointer.
    const bool allowed = key->IsFunctionAllowed(functionID);
    // A key made only for the question goes again.
    ReleaseKey(&key);
    return allowed;
}

int TIOUnit::GetAllKeys(std::vector<IKey*>& keys)
{
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    const quint32 count = part ? part->GetKeyCount() : 0;
    // The keys are appended to what the vector already holds, and the returned number is its full
    // size, earlier entries included.
    keys.reserve(keys.size() + count);
    for (quint32 number = 1; number <= count; ++number)
        if (IKey* key = GetKey(number))
            keys.push_back(key);
    return int(keys.size());
}

TKRObject* TIOUnit::OwnDisplay(quint32 number)
{
    return dynamic_cast<TKRObject*>(m_displays->GetKRObjectByID(number));
}

TKRObject* TIOUnit::GetDisplay(quint32 number)
{
    if (!GetVirtualMixer())
        return nullptr;
    if (IsMetaUnit()) {
        Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
        const quint32 perStrip = part ? PerStrip(part->GetDisplayCount()) : 0;
        return perStrip ? OwnDisplay(number % perStrip) : nullptr;
    }
    // As with the keys, a display of the unit's own stands before the default unit's display with
    // the same number.
    if (TKRObject* own = OwnDisplay(number))
        return own;
    if (UsesDefaultUnit())
        if (TIOUnit* shared = DefaultUnitOf())
            return shared->GetDisplay(number);
    return nullptr;
}

bool TIOUnit::HasOwnDisplay(TKRObject* display)
{
    // Compares the objects and not just the numbers: the default unit's display can have the same
    // number and is still not the unit's own.
    return display && OwnDisplay(display->GetID()) == display;
}

bool TIOUnit::MakeDisplayIndependent(quint32 number, TKRObject*& display)
{
    if (!display || HasOwnDisplay(display) || OwnDisplay(number) || !UsesDefaultUnit())
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_displays.get(), QStringLiteral("Make Display independent"), QString(), QString());
    auto* made = dynamic_cast<TKRObject*>(m_displays->InsertNewKRObject(quint32(-1)));
    if (!made)
        return false;
    // The strip starts with the shared display's content. The number is set afterwards, and the
    // caller's pointer is moved to the new object, so further editing touches this strip alone.
    made->AssignFrom(display);
    made->SetID(number, sidNormal);
    display = made;
    return true;
}

bool TIOUnit::MakeDisplayDefault(TKRObject*& display)
{
    if (!HasOwnDisplay(display) || !UsesDefaultUnit())
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_displays.get(), QStringLiteral("Make Display default"), QString(), QString());
    // Number and replacement are fetched before the deletion, since the caller's pointer refers to
    // the object that goes. The pointer can be null afterwards if the default unit has no display
    // for this number.
    const quint32 number = display->GetID();
    TIOUnit* shared = DefaultUnitOf();
    TKRObject* sharedDisplay = shared ? shared->GetDisplay(number) : nullptr;
    m_displays->Delete(display->AsBO());
    display = sharedDisplay;
    return true;
}

// ---- fader encoders ----------------------------------------------------------------------------

TKRObject* TIOUnit::OwnFaderEncoder(quint32 number)
{
    return dynamic_cast<TKRObject*>(m_faderEncoders->GetKRObjectByID(number));
}

TKRObject* TIOUnit::GetFaderEncoder(quint32 number)
{
    if (IsMetaUnit()) {
        // A meta unit answers from the device's fader encoders, starting at its bus, and does not
        // look into its own vector. The bus is read from "FEBInternal", the value stored in this
        // unit.
        const quint32 bus = GetPropUInt8(QStringLiteral("FEBInternal"));
        Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
        const quint32 perStrip = part ? PerStrip(part->GetEncoderCount()) : 0;
        IBaseDevice* device = GetDevice();
        // Bus 0 asks the device for encoder 0, which is none; so does a part without encoders.
        if (!device || bus == 0 || perStrip == 0)
            return nullptr;
        return dynamic_cast<TKRObject*>(device->GetFaderEncoder(number % perStrip + bus));
    }
    // An encoder of the unit's own comes first; otherwise the default unit is asked, which finds
    // the device's encoder by its bus.
    if (TKRObject* own = OwnFaderEncoder(number))
        return own;
    if (UsesDefaultUnit())
        if (TIOUnit* shared = DefaultUnitOf())
            return shared->GetFaderEncoder(number);
    return nullptr;
}

bool TIOUnit::HasOwnFaderEncoder(quint32 number)
{
    return OwnFaderEncoder(number) != nullptr;
}

bool TIOUnit::InsertIndependentFaderEncoder(quint32 number)
{
    if (HasOwnFaderEncoder(number) || !UsesDefaultUnit())
        return false;
    // The encoder of the unit's bus number serves as the model.
    TKRObject* model = GetFaderEncoder(GetPropUInt8(QStringLiteral("FaderEncoderBus")));
    if (!model)
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_faderEncoders.get(), QStringLiteral("Insert independ. Faderencoder"), QString(), QString());
    auto* made = dynamic_cast<TKRObject*>(m_faderEncoders->InsertNewKRObject(quint32(-1)));
    if (!made)
        return false;
    made->AssignFrom(model);
    made->SetID(number, sidNormal);
    return true;
}

bool TIOUnit::DeleteIndependentFaderEncoder(quint32 number)
{
    TKRObject* own = OwnFaderEncoder(number);
    if (!own || !UsesDefaultUnit())
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_faderEncoders.get(), QStringLiteral("Delete independ. Faderencoder"), QString(), QString());
    // Afterwards GetFaderEncoder finds the default unit's encoder for this number again.
    m_faderEncoders->Delete(own->AsBO());
    return true;
}

// ---- logic ports -------------------------------------------------------------------------------

void TIOUnit::InitLogic(Hwinfo_ns::IHWPartInfo* part, const TOldType& previous)
{
    // Brings the two port vectors in line with the hardware's list: ports that exist under the
    // expected ID are kept, missing ones are made and surplus ones are cut off at the end. Both
    // vectors are saved for undo before anything is changed, also in the case where they are just
    // cleared.
    if (IUndoManager* undo = GetUndoManager()) {
        undo->SaveObject(m_gpos.get(), QStringLiteral("Init Logic"), QString(), QString());
        undo->SaveObject(m_gpis.get(), QStringLiteral("Init Logic"), QString(), QString());
    }
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (IsMetaUnit() || !db || !part) {
        m_gpis->Clear();
        m_gpos->Clear();
        return;
    }
    TObjectsList logics;
    db->ListLogics(part, GetModeBits(), &logics);
    std::set<quint32> reinit;
    {
        TObjectsList ports;
        // The new part can name ports whose labels must not survive a change from a certain old
        // type. The old type's number is padded to four digits, so coming from type 42 the option
        // is "EXCHANGE_0042_REINIT_LOGIC".
        db->ListPartOptions(
            part, GetModeBits(),
            QStringLiteral("EXCHANGE_%1_REINIT_LOGIC").arg(previous.TypeID, 4, 10, QLatin1Char('0')), &ports);
        for (const TListObject& entry : ports)
            reinit.insert(quint32(entry.GetValue()));
    }
    // Labels put aside for this step. Whether the section exists decides between the two label
    // rules in the loop, and it is erased at the end, so that it serves one call only.
    const auto section = m_savedExchangeData.find(QStringLiteral("IOLOGICS"));
    const std::vector<TSavedLogicLabel>* saved =
        section != m_savedExchangeData.end() ? &section->second : nullptr;
    quint32 inputs = 0;
    quint32 outputs = 0;
    for (const TListObject& entry : logics) {
        Hwinfo_ns::IHWLogic* logic = db->FindLogic(part, quint32(entry.GetValue()), quint32(-1));
        auto* definition = logic ? dynamic_cast<Hwinfo_ns::THWLogic*>(logic->GetHWInfo()) : nullptr;
        if (!definition)
            continue;
        const bool output = definition->GetPropUInt32(QStringLiteral("Direction")) != 0;
        const bool fixed = !output && definition->GetPropUInt32(QStringLiteral("FixedLabel")) != 0;
        const quint32 type = definition->GetPropUInt32(QStringLiteral("Type"));
        const quint32 assoc = definition->GetPropUInt32(QStringLiteral("Assoc"));
        TKRObjectVec* ports = output ? m_gpos.get() : m_gpis.get();
        // The IDs follow the database's order, each direction counted separately: the order input,
        // output, input gives 0, 0x8000 and 1. TIOLogic::GetHWLogic finds a port's hardware
        // element by counting in the same way, so a change here needs the same change there.
        const quint32 id = output ? (outputs++ | 0x8000u) : inputs++;
        auto* port = dynamic_cast<TKRObject*>(ports->GetKRObjectByID(id));
        const bool kept = port != nullptr;
        if (!port) {
            port = dynamic_cast<TKRObject*>(ports->InsertNewKRObject(quint32(-1)));
            if (!port)
                continue;
            port->SetID(id, sidNormal);
            if (auto* input = dynamic_cast<TInputLogic*>(port))
                input->SetLogicType(quint8(type));
        }
        QString label = definition->GetLabel();
        // An input with a fixed label takes the hardware's text whatever was saved or kept. The
        // other ports start with that text too and replace it if one of the two rules below
        // applies.
        if (!fixed) {
            if (saved) {
                // A hardware-data update: the labels the user gave stay where the new element is
                // the old one (same type and association); every other port takes the new label.
                const auto match =
                    std::find_if(saved->begin(), saved->end(), [id, type](const TSavedLogicLabel& e) {
                        return e.PortID == id && e.Type == type;
                    });
                if (match != saved->end() && match->Assoc == assoc)
                    label = match->Label;
            } else if (kept && previous.TypeID && !reinit.count(id)) {
                // An exchange keeps a port's label unless the new type re-initialises it; a port
                // the old type did not have starts with its hardware label.
            label = port->GetLabelValue()->GetText();
            }
        }
        port->GetLabelValue()->SetText(label);
    }
    // IDs were given out in rising order, so what exceeds the new counts sits at the end of the
    // vectors. Cutting from the back leaves the positions of the remaining ports alone, and these
    // positions are their link to the hardware.
    while (m_gpis->Size() > inputs)
        m_gpis->Delete(m_gpis->GetKRObject(m_gpis->Size() - 1)->AsBO());
    while (m_gpos->Size() > outputs)
        m_gpos->Delete(m_gpos->GetKRObject(m_gpos->Size() - 1)->AsBO());
    if (section != m_savedExchangeData.end())
        m_savedExchangeData.erase(section);
}

} // namespace Krd_ns

namespace Krd_ns {

using namespace Bo_ns;

// ---- routing entries ---------------------------------------------------------------------------

bool TIOUnit::IsMasterUnit()
{
    // The constant holds a unit number. 0 says that no unit is named as master, and no unit then
    // answers true.
    const quint32 master = GetConst(QStringLiteral("$MASTERUNITID"), nullptr, 0);
    return master != 0 && master == GetID();
}

quint32 TIOUnit::GetRoutingAddress(quint32 port, bool output)
{
    // The next free address on a port is the sum of the channel counts already entered for it:
    // entries of 8 and 16 channels put the next one at 24. This holds because the entries of a
    // port are laid out one behind the other. The master unit counts its address entries, the
    // other units their routings.
    quint32 next = 0;
    if (IsMasterUnit()) {
        // The entry's side is its audio ID's output bit; the word's top byte is the device.
        for (quint32 i = 0; i < m_routingAddrs->Size(); ++i)
            if (auto* entry = dynamic_cast<TKRObject*>(m_routingAddrs->GetKRObject(i));
                entry && ((entry->GetPropUInt32(QStringLiteral("AudioID")) & TAudioID::OutputBit) != 0) == output &&
                entry->GetPropUInt32(QStringLiteral("Port")) == port)
                next += entry->GetPropUInt32(QStringLiteral("Count"));
        return next;
    }
    const QString side = output ? QStringLiteral("PortOut") : QStringLiteral("PortIn");
    for (quint32 i = 0; i < m_routings->Size(); ++i)
        if (auto* entry = dynamic_cast<TKRObject*>(m_routings->GetKRObject(i));
            entry && entry->GetPropUInt32(side) == port)
            next += entry->GetPropUInt32(QStringLiteral("Count"));
    return next;
}

bool TIOUnit::PortFitsRouting(quint32 port, const char* operation)
{
    // The routing entries store ports in 8 bits: a larger port would be cut to another one.
    if (port <= 255)
        return true;
    internal::Trace(TraceDebug, QStringLiteral("IOUnit::%1  - unit-id(%2) port(%3) above 255 refused")
                                    .arg(QLatin1String(operation))
                                    .arg(GetID())
                                    .arg(port));
    return false;
}

quint32 TIOUnit::AddRouting(quint32 count, bool inputSide, quint32 address, quint32 portIn, quint32 portOut)
{
    if (!PortFitsRouting(portIn, "AddRouting") || !PortFitsRouting(portOut, "AddRouting"))
        return 0;
    // The entry starts at the next free address of the side it is added for. The calculation has
    // to come before the insertion, as the new entry would otherwise count itself.
    quint32 base = inputSide ? GetRoutingAddress(portIn, false) : GetRoutingAddress(portOut, true);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (Hwinfo_ns::IHWRouting* window = db && part ? db->FindRouting(part, portIn * 0x10000u + portOut, GetModeBits()) : nullptr)
        if (Hwinfo_ns::IHWInfo* info = window->GetHWInfo(); info && info->GetPropertyManager()) {
            // A window defined by the hardware for this pair of ports replaces both the asked
            // count and the computed address. The pair is looked up as one word: input port 3 and
            // output port 4 give 0x30004.
            count = info->GetPropertyManager()->GetPropUInt32(QStringLiteral("Count"));
            base = info->GetPropertyManager()->GetPropUInt32(QStringLiteral("Offset"));
        }
    auto* entry = dynamic_cast<TKRObject*>(m_routings->InsertNewKRObject(quint32(-1)));
    if (!entry)
        return 0;
    // Taken after the insertion, so the first entry gets the number 1.
    entry->SetID(m_routings->Size(), sidNormal);
    entry->SetPropUInt16(QStringLiteral("Count"), quint16(count));
    entry->SetPropUInt8(QStringLiteral("PortIn"), quint8(portIn));
    entry->SetPropUInt8(QStringLiteral("PortOut"), quint8(portOut));
    // The computed address goes to the side the entry is added for. The address passed in belongs
    // to the opposite side and is left out on the master unit.
    const QString own = inputSide ? QStringLiteral("AddrIn") : QStringLiteral("AddrOut");
    entry->SetPropUInt16(own, quint16(base));
    if (!IsMasterUnit())
        entry->SetPropUInt16(inputSide ? QStringLiteral("AddrOut") : QStringLiteral("AddrIn"), quint16(address));
    return base;
}

quint32 TIOUnit::AddRoutingAddr(quint32 count, quint32 firstAudioID, quint32 address, quint32 port)
{
    if (!PortFitsRouting(port, "AddRoutingAddr"))
        return 0;
    auto* entry = dynamic_cast<TKRObject*>(m_routingAddrs->InsertNewKRObject(quint32(-1)));
    if (!entry)
        return 0;
    // Numbered after the insertion, from 1. GetRoutingAddress adds up these entries on the master
    // unit, so an entry added here moves the next address on its port.
    entry->SetID(m_routingAddrs->Size(), sidNormal);
    entry->SetPropUInt16(QStringLiteral("Count"), quint16(count));
    entry->SetPropUInt32(QStringLiteral("AudioID"), firstAudioID);
    entry->SetPropUInt8(QStringLiteral("Port"), quint8(port));
    entry->SetPropUInt16(QStringLiteral("Addr"), quint16(address));
    return address;
}

void TIOUnit::ClearRouting()
{
    m_routings->Clear();
    m_routingAddrs->Clear();
}

// ---- encoder pots --------------------------------------------------------------------------------

void TIOUnit::UpdateFaderEncoders(Hwinfo_ns::IHWPartInfo* part, bool updateLabels)
{
    if (GetStripKind() == StripWithoutEncoders)
        return;
    const quint32 current = m_encodersProvider->GetCount();
    // The fader state decides how many pots the unit has. Without a fader, each encoder of the
    // part becomes one. While a fader is merely requested, the present number stays, so the pots
    // do not go and come back in between. With a fader in place there are none.
    quint32 wanted = 0;
    if (m_pFaderOffset == PFaderNone)
        wanted = part ? part->GetEncoderCount() : 0;
    else if (m_pFaderOffset == PFaderRequested)
        wanted = current;
    if (current < wanted) {
        // When the number grows, the range is enlarged before the pots are made, because a pot's
        // address is its index inside that range.
        SetEncoderRange(wanted);
        for (quint32 i = 0; i < wanted; ++i)
            UpdateEncoder(part, i, updateLabels);
    } else if (wanted < current) {
        // When it shrinks the order is reversed: the surplus pots go while the range still covers
        // their addresses, and the range follows.
        for (quint32 i = 0; i < current; ++i) {
            if (i < wanted)
                UpdateEncoder(part, i, updateLabels);
            else
                RemoveEncoderPot(i);
        }
        SetEncoderRange(wanted);
    } else {
        SetEncoderRange(wanted);
    }
}

void TIOUnit::SetEncoderRange(quint32 count)
{
    // The pots a sub-unit keeps stay inside the range: outside it their addresses would be
    // another range's.
    for (const TEncoderPot& pot : m_encoderPots)
        count = std::max(count, pot.Index + 1);
    // Example: with pots 0 to 3 still held, a request for 0 becomes 4, and if the range already
    // has 4 addresses nothing happens. Leaving early matters, because setting the range drops the
    // references to its addresses.
    if (count == m_encodersProvider->GetCount())
        return;
    // A range of another size may lie elsewhere: the pots that stay let go of what referred to
    // their old addresses, as the range does.
    if (m_encodersProvider->GetCount() != 0)
        for (TEncoderPot& pot : m_encoderPots)
            pot.Provider->RemoveFromPotIDs();
    m_encodersProvider->SetAddrRange(quint16(count));
}

void TIOUnit::UpdateEncoder(Hwinfo_ns::IHWPartInfo* part, quint32 index, bool)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWEncoder* encoder = db && part ? db->GetEncoder(part, index, GetModeBits()) : nullptr;
    Hwinfo_ns::IHWInfo* info = encoder ? encoder->AsHWInfo() : nullptr;
    IQuorPropertyManager* definition = info ? info->GetPropertyManager() : nullptr;
    // An index without a hardware encoder is passed over, so it gets no pot, and a pot that
    // already exists there stays as it is.
    if (!definition)
        return;
    const quint32 type = definition->GetPropUInt32(QStringLiteral("Type"));
    TEncoderPot* pot = GetEncoderPot(index);
    // A hardware encoder of another type is another pot.
    if (pot && pot->Type != type) {
        RemoveEncoderPot(index);
        pot = nullptr;
    }
    if (!pot) {
        // The pot sits on the base of the unit's range with its index as offset, so its address
        // follows the range when that is moved.
        m_encoderPots.push_back({index, AciPotKind, type,
                                 std::make_unique<TPotProviderID>(static_cast<TKRObject*>(this), AciPotKind,
                                                                  m_encodersProvider->GetBasePtr(), quint16(index)),
                                 QString()});
        // Fetched after the insertion, since push_back can move the elements. For the same reason
        // a pointer from GetEncoderPot must not be kept across a call that adds or removes pots.
        pot = &m_encoderPots.back();
    } else {
        internal::Trace(TraceDebug, QStringLiteral("IOUnit::UpdateEncoder  - unit-id(%1) unit-type(%2), "
                                                   "encoderproviderid(%3) still in list")
                                        .arg(GetID())
                                        .arg(m_typeID)
                                        .arg(pot->Provider->GetAddress()));
    }
    const QString label = definition->GetPropertyText(QStringLiteral("Label"), nullptr, QString());
    // The label can be changed, the fixed label serves where it is empty. GetPotFixLabel hands out
    // the text kept here.
    pot->Label = label.isEmpty() ? definition->GetPropertyText(QStringLiteral("FixLabel"), nullptr, QString()) : label;
    // The device's pot object of the address carries the label the user sees and may change: a
    // new one starts with the hardware's text, an existing one keeps its own.
    const bool existed = pot->Provider->GetEncoder() != nullptr;
    pot->Provider->GetOrCreateEncoder(pot->Label, existed);
}

void TIOUnit::RemoveEncoderPot(quint32 index)
{
    // A sub-unit's pots belong to the unit above it.
    if (m_childId != 0)
        return;
    const auto found =
        std::find_if(m_encoderPots.begin(), m_encoderPots.end(), [index](const TEncoderPot& pot) { return pot.Index == index; });
    if (found == m_encoderPots.end())
        return;
    // What referred to the pot lets go of it, and the device's pot object of its address goes.
    found->Provider->RemoveFromPotIDs();
    m_encoderPots.erase(found);
}

TIOUnit::TEncoderPot* TIOUnit::GetEncoderPot(quint32 index)
{
    for (TEncoderPot& pot : m_encoderPots)
        if (pot.Index == index)
            return &pot;
    return nullptr;
}

quint32 TIOUnit::GetEncoderPotId(quint32 index)
{
    const TEncoderPot* pot = GetEncoderPot(index);
    return pot ? pot->Provider->GetPotID().GetValue() : 0;
}

QString TIOUnit::GetPotFixLabel(quint32 address)
{
    // Compares full addresses and not indexes, so the caller can pass what a reference holds. An
    // address that belongs to none of the unit's pots gives an empty text.
    for (const TEncoderPot& pot : m_encoderPots)
        if (pot.Provider->GetAddress() == address)
            return pot.Label;
    return QString();
}

quint32 TIOUnit::GetEncoderPosition(quint32 index, quint32 kind)
{
    // Counted from 1 among the pots of the same kind and in the order of the list, which is the
    // order in which they were made. 0 says that there is no such pot.
    quint32 position = 0;
    for (const TEncoderPot& pot : m_encoderPots) {
        if (pot.Kind != kind)
            continue;
        ++position;
        if (pot.Index == index)
            return position;
    }
    return 0;
}

quint32 TIOUnit::GetEncoderIndex(quint32 itemID)
{
    // Gives the distance from the first pot ID of the unit's range. The ID has to come from that
    // range: the arithmetic is unsigned, so a smaller one would wrap round to a very large index.
    return itemID - m_encodersProvider->GetPotID().GetValue();
}

void TIOUnit::ClearEncoderPots()
{
    // The number of rounds is limited because RemoveEncoderPot does nothing for a sub-unit; a loop
    // that just waited for the list to become empty would not end there. The range then keeps the
    // size that the remaining pots need.
    const std::size_t rounds = m_encoderPots.size() + 1;
    for (std::size_t i = 0; i < rounds && !m_encoderPots.empty(); ++i)
        RemoveEncoderPot(m_encoderPots.front().Index);
    SetEncoderRange(0);
}

void TIOUnit::ReleaseEncoderPots()
{
    ClearEncoderPots();
    // A sub-unit keeps its pots only while it stays: left behind, what referred to them would
    // name addresses that the next range may take.
    for (TEncoderPot& pot : m_encoderPots)
        pot.Provider->RemoveFromPotIDs();
    m_encoderPots.clear();
    // Now that the list is empty, the range can really go down to 0. For a sub-unit the call
    // inside ClearEncoderPots could not do that, as the pots still held it open.
    SetEncoderRange(0);
}

void TIOUnit::FixEncoderPots()
{
    UpdateFaderEncoders(GetPartInfo(), false);
}

std::vector<quint32> TIOUnit::GetAciPotIDs()
{
    std::vector<quint32> ids;
    for (const TEncoderPot& pot : m_encoderPots)
        if (pot.Kind == AciPotKind)
            ids.push_back(pot.Provider->GetPotID().GetValue());
    return ids;
}

} // namespace Krd_ns

namespace Krd_ns {

// ---- mixer membership --------------------------------------------------------------------------

bool TIOUnit::SetMixerKey(quint8 key)
{
    // With an unchanged key only the base class is called: faders, default unit, child units and
    // consoles stay as they are.
    if (key == m_mixerKey)
        return TKeyCarrier::SetMixerKey(key);
    const qint32 hasFader = GetConstant(QStringLiteral("RESOURCE.HasFader"));
    const bool withFader = hasFader != 0 && hasFader != Hwinfo_ns::HWUndefined;
    // The old mixer gives up the unit's faders and, when no other strip needs it, its default unit.
    if (IVirtualMixer* old = GetVirtualMixer()) {
        // The old mixer has to let go before the key is stored, because GetVirtualMixer looks it
        // up by m_mixerKey and would find the new one afterwards. Offsets below PFaderRequested
        // are places in the old mixer.
        if (withFader && m_pFaderOffset < PFaderRequested) {
            old->DeleteFaders(this);
            // Turns the place into a request, which the new mixer fulfils further down. Without
            // this the unit would carry a position of the old mixer into the new one.
            m_pFaderOffset = PFaderRequested;
        }
        // Asked while the unit still belongs to the old mixer, and still true after the step
        // above, since a requested fader also counts as a strip with fader.
        if (UsesDefaultUnit())
            old->ReleaseDefaultUnit(this);
    }
    const bool stored = TKeyCarrier::SetMixerKey(key);
    // The units that belong to this one sit in the same mixer.
    for (TNumberList* list : {m_subUnits.get(), m_components.get()})
        for (quint32 i = 0; i < list->Size(); ++i)
            if (TIOUnit* child = UnitOfDevice((*list)[i]); child && child != this)
                child->SetMixerKey(key);
    if (IVirtualMixer* now = GetVirtualMixer(); now && withFader && !IsMetaUnit() && m_pFaderOffset == PFaderRequested) {
        // From here on GetVirtualMixer gives the new mixer. It is asked for one fader per strip of
        // the part; meta units and units whose fader is not in the requested state are left out by
        // the condition above.
        Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
        now->InsertFaders(part ? part->GetStripCount() : 0);
    }
    if (IBaseDevice* device = GetDevice())
        if (IConsoleNets* consoles = device->GetConsoleNets())
            consoles->SetConsoleMixer(this, key);
    return stored;
}

} // namespace Krd_ns

namespace Krd_ns {

using namespace Bo_ns;

// ---- labels, interface names and edit copy ----------------------------------------------------

namespace {

// The project's notice before an object is deleted.
constexpr quintptr ProjectNoticeBeforeDeletion = 10;

TObjectsList NameList(const QString& text)
{
    TObjectsList names;
    for (const QString& name : text.split(u','))
        names.Add(TListObject(name.trimmed()));
    return names;
}

} // namespace

bool TIOUnit::IsLabelUniqueInDevice(TIOUnit* unit, const QString& text)
{
    if (!unit)
        return true;
    // The device's unit list: its vector, or the device itself where it keeps its units directly.
    std::vector<TIOUnit*> units;
    IBlockObject* parent = unit->GetParent();
    if (auto* vector = dynamic_cast<TKRObjectVec*>(parent)) {
        for (quint32 i = 0; i < vector->Size(); ++i)
            units.push_back(dynamic_cast<TIOUnit*>(vector->GetKRObject(i)));
    } else if (auto* device = dynamic_cast<IBaseDevice*>(parent)) {
        for (IIOUnit* entry : device->GetIOUnits())
            units.push_back(dynamic_cast<TIOUnit*>(entry));
    } else {
        return true;
    }
    // The comparison respects case, so "Mic" and "MIC" may stand side by side. Units without a
    // label are not compared, and several of them can exist.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    for (TIOUnit* other : units) {
        if (!other || other == unit)
            continue;
        const QString label = other->GetLabelValue()->GetText();
        if (!label.isEmpty() && collator.compare(label, text) == 0)
            return false;
    }
    return true;
}

void TIOUnit::OnLabelChanging(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    const QString before = oldValue.AsText();
    const QString after = newValue.AsText();
    if (!IsLabelUniqueInDevice(this, after)) {
        Quorinfo_ns::QuorInfo().ShowMessageById(MsgLabelNotUnique, QStringLiteral("O"));
        RefuseChange(oldValue, newValue);
        return;
    }
    // The unit's name is part of the names its AES67 streams are announced under.
    const int streams = ListPortSignals(TUnitItemIdent(), sfOutputs | sfAES67 | sfAudio, nullptr);
    // The user is asked only if there are such streams and the unit had a label before; a first
    // label changes no existing announcement. Any answer but yes takes the new text back.
    if (streams > 0 && !before.isEmpty() && after != before &&
        Quorinfo_ns::QuorInfo().ShowMessageById(MsgStreamAnnouncementChanges, QStringLiteral("YN")) !=
            AnswerYes)
        RefuseChange(oldValue, newValue);
}

void TIOUnit::OnLabelChanged(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    if (IKRProject* project = GetProject())
        project->RenameStreamNames(oldValue.AsText(), newValue.AsText(), RenameUnitLabel);
}

QString TIOUnit::GetInterfaceName(quint32 port)
{
    if (port == 0)
        return QString();
    // The user's name comes first, then the hardware's. Port 0 gives an empty text, and a port the
    // part does not have gives the placeholder at the end.
    for (quint32 i = 0; i < m_interfaceNames->Size(); ++i)
        if ((*m_interfaceNames)[i].GetIndex() == port)
            return NameText((*m_interfaceNames)[i]);
    if (Hwinfo_ns::IHWInterface* hwInterface = GetHWInterface(port))
        return InterfaceName(hwInterface);
    return QStringLiteral("(unknown ifc)");
}

QString TIOUnit::GetLabel() const
{
    // Carries the owner's label in front, so it is meant for showing and must not be written back
    // as the unit's label. The stored text is in GetLabelValue. The cast is needed because
    // GetFullLabel is not const.
    return const_cast<TIOUnit*>(this)->GetFullLabel(true);
}

QString TIOUnit::GetDisplayName()
{
    return GetFullLabel(true);
}

bool TIOUnit::GetSearchExclusions(TObjectsList& list)
{
    if (IsMetaUnit())
        return false;
    for (const TListObject& name : NameList(QStringLiteral("Type, LocationID")))
        list.Add(name);
    return true;
}

bool TIOUnit::GetSearchProperties(TObjectsList& list)
{
    const bool searched = TKeyCarrier::GetSearchProperties(list);
    TObjectsList excluded;
    // The base class fills the list first, and the excluded names are then struck out in any case
    // of letters. The walk goes on from what Erase returns, since the erased position is no longer
    // valid. A meta unit has no exclusions and keeps the full list.
    if (GetSearchExclusions(excluded))
        for (auto it = list.begin(); it != list.end();) {
            bool drop = false;
            for (const TListObject& name : excluded)
                drop = drop || it->Caption().compare(name.Caption(), Qt::CaseInsensitive) == 0;
            it = drop ? list.Erase(it) : std::next(it);
        }
    return searched;
}

quint32 TIOUnit::CountObjects()
{
    // A sub-unit counts as 0, since it is part of the unit above it and not an object in its own
    // right.
    return m_childId != 0 ? 0 : TKeyCarrier::CountObjects();
}

void TIOUnit::NotifyRemoval()
{
    if (IKRProject* project = GetProject())
        project->ForwardProjectMessage(ProjectNoticeBeforeDeletion, intptr_t(static_cast<IKRObject*>(this)));
}

void TIOUnit::CopyElements(TKRObjectVec* target, TKRObjectVec* source)
{
    // Replaces the target's content entirely. Each copy is given the ID of its model, because
    // channels, ports and displays are looked up by ID and a number assigned on insertion could
    // differ.
    target->Clear();
    for (quint32 i = 0; i < source->Size(); ++i) {
        IKRObject* original = source->GetKRObject(i);
        IKRObject* copy = original ? target->InsertNewKRObject(quint32(-1)) : nullptr;
        if (!copy)
            continue;
        copy->AsBO()->CopyFrom(original->AsBO(), nullptr);
        copy->AsBO()->SetID(original->AsBO()->GetID(), sidNormal);
    }
}

void TIOUnit::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TIOUnit*>(source);
    if (!other || other == this)
        return;
    // Keys without content go; the copy brings its own keys back below.
    std::vector<IKey*> own;
    // Gathered first, because DeleteKey changes the vector. Keys with a function, a label or a
    // restriction survive this step and are overwritten below only if the source has the same
    // number.
    for (quint32 i = 0; i < GetKeys()->Size(); ++i)
        if (auto* key = dynamic_cast<IKey*>(GetKeys()->GetKRObject(i)))
            own.push_back(key);
    for (IKey* key : own)
        DeleteKey(&key);
    TKRObjectVec* keys = other->GetKeys();
    for (quint32 i = 0; i < keys->Size(); ++i) {
        auto* key = dynamic_cast<IKey*>(keys->GetKRObject(i));
        if (!key || !key->AsKRO())
            continue;
        const quint32 number = key->AsKRO()->AsBO()->GetID();
        // A key that the source holds itself is asked for with noDefault 1. It then lands in this
        // unit, and not in the default unit, where it would change the other strips that share it.
        IKey* target = GetOrAddKey(number, other->OwnsKey(key) ? 1 : 0);
        auto* targetObject = target ? dynamic_cast<TKRObject*>(target->AsKRO()) : nullptr;
        if (targetObject)
            targetObject->AssignFrom(key->AsKRO()->AsEditObject());
    }
    CopyElements(m_channels.get(), other->m_channels.get());
    CopyElements(m_gpis.get(), other->m_gpis.get());
    CopyElements(m_gpos.get(), other->m_gpos.get());
    m_interfaceNames->Assign(other->m_interfaceNames.get());
    CopyElements(m_displays.get(), other->m_displays.get());
    CopyElements(m_faderEncoders.get(), other->m_faderEncoders.get());
    // Through the properties, so that their change handlers run; the label is not taken.
    CopyValuesFrom(
        other,
        NameList(QStringLiteral("DefaultView, AccessView, TFTGroup, LocationID, MaxLevelIn, MaxLevelOut")),
        true);
    // "No fader" is a setting that can be taken over as it is. A position is not, since it names a
    // place that belongs to the source.
    if (other->GetPropUInt8(QStringLiteral("PFader")) == PFaderNone) {
        CopyValuesFrom(other, NameList(QStringLiteral("PFader")), true);
        return;
    }
    // A fader the copy placed or asked for is placed again by the mixer.
    SetPropUInt8(QStringLiteral("PFader"), PFaderRequested);
    if (IVirtualMixer* mixer = GetVirtualMixer())
        mixer->RecalcPhysicalFaders(nullptr);
}

// ---- signal lists ------------------------------------------------------------------------------

namespace {

quint32 InfoValue(Hwinfo_ns::IHWInfo* info, const char* name)
{
    IQuorPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
    return values ? values->GetPropUInt32(QString::fromLatin1(name)) : 0;
}

// The hardware logic element of a GPIO port; null without one.
Hwinfo_ns::IHWInfo* HWLogicOf(IKRObject* port)
{
    auto* logic = dynamic_cast<IIOLogic*>(port);
    Hwinfo_ns::IHWLogic* element = logic ? logic->GetHWLogic() : nullptr;
    return element ? element->GetHWInfo() : nullptr;
}

} // namespace

int TIOUnit::ListSignalPorts(quint32 filter, TObjectsList* list, bool countOnly)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (!db || !part)
        return 0;
    // Counted entries go to a list of their own.
    TObjectsList counted;
    TObjectsList* target = countOnly || !list ? &counted : list;
    const int before = target->Size();
    const quint32 mode = GetModeBits();
    // An association is listed once, also when only counting.
    const auto listed = [&](quint32 assoc) {
        // A caller that only counts but passes a list gets neither associations found in this call
        // nor those its list already holds. That is also why entries are added to the working list
        // even when counting.
        return target->FindByValue(qint32(assoc)) ||
               (list && list != target && list->FindByValue(qint32(assoc)));
    };
    int count = 0;
    // The kinds exclude each other: of interfaces, audio and logic, the first one set in the
    // filter is listed and the others are ignored.
    if (filter & sfInterfaces) {
        count = db->ListInterfaces(part, mode, target, nullptr) - before;
    } else if (filter & sfAudio) {
        TObjectsList channels;
        db->ListChannelsOfPart(part, mode, &channels, nullptr);
        for (const TListObject& entry : channels) {
            Hwinfo_ns::IHWInfo* channel = entry.GetObject<Hwinfo_ns::IHWInfo>();
            const quint32 assoc = InfoValue(channel, "Assoc");
            // Association 0 says that the channel belongs to no port. Several channels of one port
            // share an association and give a single entry.
            if (assoc == 0 || listed(assoc))
                continue;
            ++count;
            target->Add(TListObject(channel, qint32(assoc), QStringLiteral("HWChannel"), 0));
        }
    } else if (filter & sfLogic) {
        TObjectsList logics;
        db->ListLogics(part, mode, &logics);
        for (const TListObject& entry : logics) {
            Hwinfo_ns::IHWInfo* logic = entry.GetObject<Hwinfo_ns::IHWInfo>();
            const bool output = InfoValue(logic, "Direction") != 0;
            // A logic needs its own direction's bit in the filter, so asking for sfLogic without a
            // direction lists nothing.
            if ((output && !(filter & sfOutputs)) || (!output && !(filter & sfInputs)))
                continue;
            const quint32 assoc = InfoValue(logic, "Assoc");
            if (assoc == 0 || listed(assoc))
                continue;
            ++count;
            target->Add(TListObject(logic, qint32(assoc), QStringLiteral("HWLogic"), 0));
        }
    }
    if ((filter & sfConfigurable) && target == list) {
        TObjectsList types;
        db->ListPartOptions(part, mode, QStringLiteral("ConfigurableIntfTypes"), &types);
        // Only what this call added: the entries before it may be another unit's.
        int index = 0;
        for (auto it = list->begin(); it != list->end(); ++index) {
            // The index counts each entry looked at, the erased ones included, so it tells the
            // caller's earlier entries from the new ones even while the list shrinks. With 3
            // entries before the call, the first 3 steps pass over them untouched.
            if (index < before) {
                ++it;
                continue;
            }
            Hwinfo_ns::IHWInfo* info =
                it->IsType(typeid(Hwinfo_ns::IHWInfo)) ? it->GetObject<Hwinfo_ns::IHWInfo>() : nullptr;
            auto* hwInterface = dynamic_cast<Hwinfo_ns::IHWInterface*>(info);
            const QString type = hwInterface ? hwInterface->GetResolvedType(this, nullptr) : QString();
            // An entry stays only if its resolved type is one of the part's configurable types. An
            // entry that is not an interface has an empty type and is erased.
            bool configurable = false;
            for (const TListObject& option : types)
                configurable = configurable ||
                               (!type.isEmpty() && option.Caption().compare(type, Qt::CaseInsensitive) == 0);
            it = configurable ? std::next(it) : list->Erase(it);
        }
    }
    return count;
}

bool TIOUnit::IsLogicInUse(TKRObject* gpi)
{
    auto* providing = dynamic_cast<ILogicIDProviding*>(gpi);
    const ILogicProviderID* provider = providing ? providing->GetLogicProvider(0, false) : nullptr;
    IKRProject* project = GetProject();
    IBaseDevice* device = GetDevice();
    // A port without an offset has no address yet, so no reference can name it.
    if (!provider || !project || !device || provider->GetOffset() == TLogicProviderID::NoOffset)
        return false;
    const quint16 address = provider->GetAddress();
    // A reference names a device logic by the device's ID byte and the address.
    const quint8 deviceID = quint8(device->AsKRO()->AsBO()->GetID());
    const TRegisteredValues* references = project->GetRegisteredValues(1);
    if (!references)
        return false;
    for (IRegisteredValue* value : *references)
        if (auto* reference = dynamic_cast<TLogicID*>(value); reference && reference->IsAssigned() &&
                                                              reference->GetDeviceID() == deviceID &&
                                                              reference->GetAddress() == address)
            return true;
    return false;
}

bool TIOUnit::IsExistingLogic(const TLogicID& reference)
{
    // Three steps, from cheap to costly: an unassigned reference names nothing, one that knows its
    // provider exists, and for the rest the allocated ranges are searched.
    if (!reference.IsAssigned())
        return false;
    if (reference.GetProvider())
        return true;
    // The addresses taken in the reference's domain: its device's, or the project's for 0.
    IKRProject* project = GetProject();
    IBaseDevice* device =
        project && reference.GetDeviceID() ? project->GetDevice(reference.GetDeviceID()) : nullptr;
    IAllocProvider* domain =
        device ? dynamic_cast<IAllocProvider*>(device->AsKRO())
               : (project && !reference.GetDeviceID() ? project->AsAllocProvider() : nullptr);
    if (!domain)
        return false;
    // A range that starts at 100 with 8 addresses covers 100 to 107. The end is added up in 32
    // bits, so a range that reaches the top of the 16-bit addresses does not wrap round to a small
    // end.
    for (ILogicProviderID* range : domain->GetAllocatedLogicRanges()) {
        if (range->GetOffset() == TLogicProviderID::NoOffset)
            continue;
        const quint16 first = range->GetAddress();
        if (reference.GetAddress() >= first && reference.GetAddress() < quint32(first) + range->GetCount())
            return true;
    }
    return false;
}

int TIOUnit::ListPortSignals(const TUnitItemIdent& ident, quint32 filter, TObjectsList* list)
{
    // Item 0 asks for the signals of each port. The unit in the ident is not compared, it appears
    // only in the trace, so the caller has to pick the right unit. Unlike in ListSignalPorts, the
    // kinds in the filter add up here. With a null list the method merely counts.
    const quint32 assoc = ident.Item;
    int count = 0;
    const auto add = [&](IKRObject* port, quint32 flags, const QString& type) {
        ++count;
        if (list)
            list->Add(TListObject(dynamic_cast<IIOLogic*>(port), qint32(flags), type));
    };
    // A port without its hardware element is never listed.
    const auto matches = [assoc](Hwinfo_ns::IHWInfo* element) {
        return element && (assoc == 0 || InfoValue(element, "Assoc") == assoc);
    };
    const auto inputs = [&](quint32 type, const QString& text) {
        // Walks the same vector for plain, error and port inputs; the type in the hardware element
        // decides which of them a port belongs to. Asking for two kinds makes two walks and gives
        // no port twice, as an element has one type.
        for (quint32 i = 0; i < m_gpis->Size(); ++i) {
            auto* gpi = dynamic_cast<TKRObject*>(m_gpis->GetKRObject(i));
            Hwinfo_ns::IHWInfo* element = HWLogicOf(gpi);
            if (!matches(element) || InfoValue(element, "Type") != type)
                continue;
            if ((filter & sfInUse) && !IsLogicInUse(gpi))
                continue;
            add(gpi, sfInputs | sfLogic, text);
        }
    };
    if (filter & sfAudio)
        for (quint32 i = 0; i < m_channels->Size(); ++i) {
            auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetKRObject(i));
            // A channel without its range has no direction to be listed by.
            IAudioIDProvider* provider = channel ? channel->GetChannelProvider() : nullptr;
            if (!provider)
                continue;
            const bool output = provider->IsOutput();
            const quint32 direction = output ? sfOutputs : sfInputs;
            if (!(filter & direction) || (assoc != 0 && channel->GetAssoc() != assoc))
                continue;
            // "In use" means something different for each direction: an output is in use when a
            // routing leads to it, an input when something refers to its audio ID.
            if ((filter & sfInUse) && !(output ? channel->HasOutputRouting() : provider->IsReferenced(false)))
                continue;
            if ((filter & sfAES67) && channel->GetIOType() != IOTypeAES67)
                continue;
            ++count;
            if (list)
                list->Add(TListObject(static_cast<IKRChannel*>(channel), qint32(direction | sfAudio),
                                      QStringLiteral("psfAudio/IKRChannel")));
        }
    if (filter & sfLogic) {
        if (filter & sfInputs)
            inputs(LogicPlainInput, QStringLiteral("psfGPIO/IIOLogic"));
        if (filter & sfOutputs)
            for (quint32 i = 0; i < m_gpos->Size(); ++i) {
                auto* gpo = dynamic_cast<TKRObject*>(m_gpos->GetKRObject(i));
                if (!matches(HWLogicOf(gpo)))
                    continue;
                // An output is in use when its "Source" names a logic that exists. A reference
                // left over from something deleted does not count.
                if (filter & sfInUse) {
                    auto* source = dynamic_cast<TLogicID*>(gpo->GetPropObject(QStringLiteral("Source")));
                    if (!source || !IsExistingLogic(*source))
                        continue;
                }
                add(gpo, sfOutputs | sfLogic, QStringLiteral("psfOutput/IIOLogic"));
            }
    }
    // These inputs and the logic-port inputs below have filter bits of their own and are listed
    // without sfLogic or sfInputs being set.
    if (filter & sfErrorInputs)
        inputs(LogicErrorInput, QStringLiteral("psfError/IIOLogic"));
    if (filter & sfLogicPorts)
        inputs(LogicPortInput, QStringLiteral("psfLogicPort/IIOLogic"));
    if (internal::TraceWanted(TraceDebug))
        internal::Trace(TraceDebug,
                        platform::WideFormat::sprintf(
                            u"IOUnit::ListPortSignals of Ident=%d.%d, Filter=%08X Res-Count: %u",
                            int(ident.Unit), int(ident.Item), filter, unsigned(list ? list->Size() : 0)));
    return count;
}

// ---- levels ------------------------------------------------------------------------------------

QString TIOUnit::LevelText(TIOUnit* unit, qint32 ioType, qint8 maxLevel, bool internalFirst, qint32 level)
{
    // The IO type selects the form of the text. internalFirst turns the chain round, so that an
    // output reads from the internal level to the outside and an input from the outside to the
    // internal level.
    const qint32 t = ioType;
    if (t > 39 || t == 0 || (t >= 8 && t <= 11))
        return platform::WideFormat::sprintf(u"(TODO type=%d, see %s, %d )", t, QStringLiteral("IOUnit"),
                                             4046);
    // These types relate full scale to an analogue level by the channel's maximum level. With a
    // maximum of 15 and a level of -9, an output reads "0dBint=-9dBFS=6dBu" and an input
    // "6dBu=-9dBFS=0dBint".
    if (t >= 3 && t <= 7)
        return internalFirst ? platform::WideFormat::sprintf(u"0dBint=%ddBFS=%ddBu", level, level + maxLevel)
                             : platform::WideFormat::sprintf(u"%ddBu=%ddBFS=0dBint", level + maxLevel, level);
    if (t == 17) {
        const qint32 fullScale = unit ? -qint32(qint8(unit->GetPropInt8(QStringLiteral("MaxLevelIn")))) : -1;
        return platform::WideFormat::sprintf(u"%ddBu=%ddBFS=0dBint", level, fullScale);
    }
    if (t == 24 || t == 25 || t == 27 || t == 28)
        return platform::WideFormat::sprintf(u"%ddBFS = 0dBint", level);
    return internalFirst ? platform::WideFormat::sprintf(u"0dBint=%ddBFS", level)
                         : platform::WideFormat::sprintf(u"%ddBFS=0dBint", level);
}

QString TIOUnit::GetLevelText(IKRChannel* channel, qint32 level)
{
    IKRObject* object = channel ? channel->AsKRO() : nullptr;
    TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
    if (!properties)
        return QStringLiteral("(unknown)");
    return LevelText(this, qint32(properties->GetPropUInt32(QStringLiteral("IOType"))),
                     qint8(properties->GetPropInt8(QStringLiteral("MaxLevel"))),
                     channel->GetAudioID(0).IsOutput(), level);
}

void TIOUnit::OnMaxLevelInChanged()
{
    if (m_typeID != MicLineModuleType)
        return;
    const quint32 found = GetConst(QStringLiteral("RESOURCE.MAX_DBU"), nullptr, 0);
    // Without the part's limit there is nothing to keep the inputs below.
    if (found == 0x7FFFFFFA || found == quint32(Hwinfo_ns::HWUndefined))
        return;
    // The stored word is taken as a signed number. All three values are widened to 64 bits, so the
    // sum and the difference below cannot overflow however large the limit is.
    const qint64 limit = qint32(found);
    const qint64 maxLevel = qint8(quint8(m_maxLevels));
    for (quint32 i = 0; i < m_channels->Size(); ++i) {
        auto* channel = dynamic_cast<TIOChannel*>(m_channels->GetKRObject(i));
        // Applies to inputs alone; outputs and channels without an audio ID range keep their
        // headroom.
        if (!channel || !channel->GetChannelProvider() || channel->GetAudioID(0).IsOutput())
            continue;
        // Headroom and maximum level together must not exceed the limit. With a limit of 24 and a
        // level of 18, a headroom of 9 would reach 27 and is cut to 6, while a headroom of 5
        // stays. Lowering the level again does not raise the headroom back.
        const qint64 headroom = qint8(channel->GetPropInt8(QStringLiteral("Headroom")));
        // The new headroom is below the old one; a limit far below the level would take it under
        // the byte's range, where it would wrap round to a high headroom.
        if (limit < headroom + maxLevel)
            channel->SetPropInt8(QStringLiteral("Headroom"), char(std::max<qint64>(limit - maxLevel, -128)));
    }
}

bool TIOUnit::HasHeadroomDifference(const std::set<quint32>& ioTypes)
{
    // -127 is the mark of a reference not yet taken, so a channel at -127 takes none.
    constexpr qint8 NoReference = -127;
    // Inputs and outputs are compared together, but only those whose IO type is in the given set.
    // The first of them becomes the reference and the first different value ends the search. With
    // no matching channel the result is false.
    TObjectsList channels;
    ListPortSignals(TUnitItemIdent(), sfInputs | sfOutputs | sfAudio, &channels);
    qint8 reference = NoReference;
    for (const TListObject& entry : channels) {
        auto* channel = entry.GetObject<IKRChannel>();
        TQuorPropertyManager* properties = channel ? channel->AsKRO()->AsPropertyManager() : nullptr;
        if (!properties || !ioTypes.count(properties->GetPropUInt32(QStringLiteral("IOType"))))
            continue;
        const qint8 headroom = qint8(properties->GetPropInt8(QStringLiteral("Headroom")));
        if (reference == NoReference)
            reference = headroom;
        else if (headroom != reference)
            return true;
    }
    return false;
}

// ---- output logic sources ----------------------------------------------------------------------

TLogicID TIOUnit::GetOutputLogicSource(quint32 index)
{
    // Output 0 of these two types really belongs to a component or a sub-unit, which is asked for
    // its own output 0 instead.
    if (index == 0 && (m_typeID == PackageSourceType || m_typeID == CentralUnitType)) {
        IIOUnit* part = m_typeID == PackageSourceType ? GetComponent(PackageSourceComponent)
                                                      : FindChildUnit(CentralUnitSourceChild);
        auto* unit = dynamic_cast<TIOUnit*>(part);
        // FindChildUnit and GetComponent can return the unit itself; the comparison keeps the call
        // from going round in a circle. A missing part gives an unassigned ID.
        return unit && unit != this ? unit->GetOutputLogicSource(0) : TLogicID(0u, 0u);
    }
    auto* gpo = index < m_gpos->Size() ? dynamic_cast<TKRObject*>(m_gpos->GetKRObject(index)) : nullptr;
    auto* source = gpo ? dynamic_cast<TLogicID*>(gpo->GetPropObject(QStringLiteral("Source"))) : nullptr;
    return source ? TLogicID(GetProject(), source->GetValue()) : TLogicID(0u, 0u);
}

bool TIOUnit::SetOutputLogicSource(quint32 index, const TLogicID& source)
{
    // Takes the same detour as the getter, so a source is written to the unit from which it is
    // read. If the part is missing, nothing is set and the result is false.
    if (index == 0 && (m_typeID == PackageSourceType || m_typeID == CentralUnitType)) {
        IIOUnit* part = m_typeID == PackageSourceType ? GetComponent(PackageSourceComponent)
                                                      : FindChildUnit(CentralUnitSourceChild);
        auto* unit = dynamic_cast<TIOUnit*>(part);
        return unit && unit != this && unit->SetOutputLogicSource(0, source);
    }
    auto* gpo = index < m_gpos->Size() ? dynamic_cast<TKRObject*>(m_gpos->GetKRObject(index)) : nullptr;
    return gpo && gpo->SetPropUInt32(QStringLiteral("Source"), source.GetValue()) == 1;
}

// ---- DSP-module view and fitter values ---------------------------------------------------------

quint32 TIOUnit::GetDSPCount()
{
    const quint32 count = GetConst(QStringLiteral("RESOURCE.DSP_COUNT"), nullptr, 0);
    // An unset constant is no count: a part without it has no DSPs.
    return count == 0x7FFFFFFA || count == quint32(Hwinfo_ns::HWUndefined) ? 0 : count;
}

Dspfunctions_ns::TDSPModuleChannels TIOUnit::GetDSPChannels()
{
    // One record for the module: its DSPs share their channels.
    Dspfunctions_ns::TDSPModuleChannels channels;
    const quint32 count = GetDSPCount();
    // The keys count the DSPs from 1, so a module with two of them reads "RESOURCE.DSP1_MAX_CH_IN"
    // and "RESOURCE.DSP2_MAX_CH_IN". A count of 0 leaves the record as it was made.
    for (quint32 n = 1; n <= count; ++n) {
        channels.Add(Dspfunctions_ns::TDSPModuleChannels::Inputs,
                     qint32(GetConst(QStringLiteral("RESOURCE.DSP%1_MAX_CH_IN").arg(n), nullptr, 0)));
        channels.Add(Dspfunctions_ns::TDSPModuleChannels::Outputs,
                     qint32(GetConst(QStringLiteral("RESOURCE.DSP%1_MAX_CH_OUT").arg(n), nullptr, 0)));
    }
    return channels;
}

void TIOUnit::FillDSPResource(IDSP* dsp)
{
    IKRObject* object = dsp ? dsp->GetKRObject() : nullptr;
    if (!object)
        return;
    // In the counters' order: code memory (program memory, "PMEM") first, then data memory
    // ("DMEM"); read the other way round, a DSP's data limit would stand in its code column.
    static const char* const Limits[Dspfunctions_ns::TDSPResource::CounterCount] = {
        "MAX_PMEM", "MAX_DMEM", "MAX_SDRAM", "MAX_TICKS", "MAX_COUNT", "IGNORE", "MAX_CH_IN", "MAX_CH_OUT"};
    // The DSP's number on the module is the low byte of its ID, counted from 1 in the keys.
    const quint32 n = (object->AsBO()->GetID() & 0xFF) + 1;
    // An ID with the low byte 1 stands for the second DSP and reads its limits from keys such as
    // "RESOURCE.DSP2_MAX_PMEM". The record is filled completely before it is handed over in one
    // call.
    Dspfunctions_ns::TDSPResource resource;
    for (int i = 0; i < Dspfunctions_ns::TDSPResource::CounterCount; ++i)
        resource.SetAt(
            i, qint32(GetConst(QStringLiteral("RESOURCE.DSP%1_%2").arg(n).arg(QLatin1String(Limits[i])),
                               nullptr, 0)));
    dsp->SetResources(resource);
}

qint32 TIOUnit::GetAudioIDBalance(quint32 kind)
{
    // Kind 0 asks for the inputs, any other value for the outputs.
    return GetDemand(kind != 0);
}

} // namespace Krd_ns
