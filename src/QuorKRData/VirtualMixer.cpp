/*
 * Builds, stores and takes apart one virtual mixer of a device. The mixer keeps its settings in
 * packed words, small vectors and named properties, while consoles, channels, faders and buses
 * live in vectors of the device and are reached here through redirecting views. An insertion goes
 * into the device's vector, and the new object is then given the mixer's number as its key.
 * Changes to faders, consoles or mounted units lead to a fresh assignment of hardware units to
 * faders. Most edits save an undo step before they touch the data.
 */
#include "VirtualMixer.h"

#include "Audio.h"
#include "AuthGroup.h"
#include "CachedCast.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "ILayer.h"
#include "ISumBus.h"
#include "IMixerSnapshotChannel.h"
#include "AutomixGroup.h"
#include "KRObjRedir.h"
#include "RDConsoleNets.h"
#include "OPMHub.h"
#include "CombinedLogic.h"
#include "DSPFunctionsInfo.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IConsoleNet.h"
#include "IConsoleNets.h"
#include "IDSchemes.h"
#include "IFaderCh.h"
#include "IKRProject.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "IKey.h"
#include "KeyCarrierCollector.h"
#include "LogicProviderID.h"
#include "MixerTimer.h"
#include "PGMRoutingRule.h"
#include "SnapshotLogic.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"
#include "IHWInterface.h"

#include "DSPPlugin.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include <algorithm>
#include <deque>
#include <map>

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

// Works from the parent because it is called in the constructor's initialiser list, before the
// mixer itself is complete. Gives null without a parent or when the root is no project.
TRegisteredValues* Registry(IBlockObject* parent, int kind)
{
    auto* project = parent ? Bo_ns::CachedCast<IKRProject>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(kind) : nullptr;
}

// The device list the mixer's parent vector belongs to.
IBaseDevice* DeviceOfParent(IBlockObject* parent)
{
    // The search starts with the parent itself and stops at the nearest device above it, so the
    // result is the device that directly holds the mixer.
    for (IBlockObject* p = parent; p; p = p->GetParent())
        if (auto* device = dynamic_cast<IBaseDevice*>(p))
            return device;
    return nullptr;
}

// Null when there is no device or its audio object is not a TAudio; the constructor hands that
// null on as the source of a view.
IBOBaseVector* AudioVector(IBaseDevice* device, quint32 id)
{
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    return audio ? audio->GetVector(id) : nullptr;
}

IBOBaseVector* ConsoleVector(IBaseDevice* device)
{
    IConsoleNets* consoles = device ? device->GetConsoleNets() : nullptr;
    return consoles ? dynamic_cast<IBOBaseVector*>(consoles) : nullptr;
}

IKRObject* KRO(IBlockObject* object)
{
    return object ? dynamic_cast<IKRObject*>(object) : nullptr;
}

// The faders of a unit: its part's strips.
quint32 UnitFaderCount(IIOUnit* unit)
{
    // A null unit, a unit that is no TIOUnit and a unit without part information all count as 0
    // strips.
    auto* io = dynamic_cast<TIOUnit*>(unit);
    Hwinfo_ns::IHWPartInfo* part = io ? io->GetPartInfo() : nullptr;
    return part ? part->GetStripCount() : 0;
}

// The property's value; the fallback when the object has no such property or the property gives
// no value (a unit property read from a part constant that the part leaves unset).
quint32 PropOr(IBlockObject* object, const QString& name, quint32 fallback)
{
    auto* properties = object ? dynamic_cast<IQuorPropertyManager*>(object) : nullptr;
    IQuorProperty* property = properties ? properties->FindProperty(name, false) : nullptr;
    // Only probes whether the property delivers anything. The number returned comes from
    // GetPropUInt32, so the type held in this value does not matter here.
    TQuorPropertyData value;
    if (!property || !property->GetValue(value))
        return fallback;
    return properties->GetPropUInt32(name);
}

} // namespace

const TQuorClassID TVirtualMixer::ClassID{0x41B7F251, 0x9CE9, 0x4AC7, 0xAC, 0xFC, 0x90, 0x41, 0xE4, 0x8B, 0x66, 0xAA};

const TObjectIDSchema& TVirtualMixer::Schema()
{
    // Looked up on the first call and kept for all mixers. The pointer is used without a test, so
    // the ID scheme has to be available before the first mixer is constructed.
    static const TObjectIDSchema* schema = FindIDSchema(77, QStringLiteral("Mixer"));
    return *schema;
}

// Sets the mixer up in a fixed order: owned vectors, views on the device's vectors, logic
// providers, the item ID, and finally the properties, which bind to members that must exist by
// then. Parent, device and project may each be missing; the pointers derived from them are then
// null.
TVirtualMixer::TVirtualMixer(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TVirtualMixer"), false, 0),
      m_defaultPlugins(&Quordspinfo_ns::TDSPPlugin::ClassID, AsBO(), DefaultPluginsID, u"Vector", 0),
      m_snapshotOptions(AsBO(), SnapshotOptionsID, u"SnapshotOption", 0),
      m_userRestrictions(AsBO(), UserRestrictionsID, u"UserRestriction", 0),
      m_talkSource1(AsBO(), Registry(parent, 2), QStringLiteral("Talk Source 1")),
      m_talkSource2(AsBO(), Registry(parent, 2), QStringLiteral("Talk Source 2")),
      m_extendChOn(AsBO(), Registry(parent, 1), QStringLiteral("Extend Channel On"), 0),
      m_authLogic1(AsBO(), Registry(parent, 1), QStringLiteral("Auth Logic 1"), 0),
      m_authLogic2(AsBO(), Registry(parent, 1), QStringLiteral("Auth Logic 2"), 0),
      m_snapshotGroup(AsBO(), 16, QString(), 0x20)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"MIXER");
    m_timers = std::make_unique<TKRObjectVec>(&TMixerTimer::ClassID, AsBO(), TimersID,
                                              u"Timer", 0);
    m_pgmRules = std::make_unique<TKRObjectVec>(&TPGMRoutingRule::ClassID, AsBO(),
                                                PGMRulesID, u"PGMRules", 0x80);
    m_combinedLogics = std::make_unique<TKRObjectVec>(&TCombinedLogic::ClassID, AsBO(), CombinedLogicsID,
                                                      u"COMBINEDLOGIC", 0);
    m_automixGroups = std::make_unique<TKRObjectVec>(&TAutomixGroup::ClassID, AsBO(), AutomixGroupsID,
                                                     u"AMXGroup", 0);
    IBaseDevice* device = DeviceOfParent(parent);
    // The views own no objects. They get the mixer as parent and the device's vector as source, so
    // inserting and deleting is done on that vector and not on the view.
    auto view = [this](quint32 id, IBOBaseVector* source) { return std::make_unique<TKRObjRedir>(AsBO(), id, source); };
    m_consoleView = std::make_unique<TRDConsoleNets>(AsBO(), ConsoleViewID, ConsoleVector(device));
    m_faderChView = view(FaderChViewID, AudioVector(device, TAudio::FaderChs));
    m_faderView = view(FaderViewID, AudioVector(device, TAudio::Faders));
    m_busView = view(BusViewID, AudioVector(device, TAudio::PgmBuses));
    m_n1View = view(N1ViewID, AudioVector(device, TAudio::CleanFeeds));
    // Under the mixer, so that it counts the carriers whose mixer key is the mixer's ID.
    m_keyCarriers = std::make_unique<TKeyCarrierCollector>(
        AsBO(), device ? dynamic_cast<TKRObjectVec*>(device->GetVirtualKeyCarriers()) : nullptr, 0);
    m_snapshotLogics = std::make_unique<TKRObjectVec>(&TSnapshotLogic::ClassID, AsBO(),
                                                      SnapshotLogicsID, u"SnapshotLogic", 0x80);
    // Holds the common base address of the mixer functions. Each provider in the loop below gets
    // the pointer to this base and its own index, so the base is stored in one place and a change
    // to it reaches them all.
    m_functionsProvider =
        std::make_unique<TLogicProviderID>(this, MixerFunctionLogicType, MixerFunctionAddresses, false, nullptr);
    for (quint16 i = 0; i < MixerFunctionCount; ++i)
        m_functions.push_back(std::make_unique<TLogicProviderID>(this, MixerFunctionLogicType,
                                                                 m_functionsProvider->GetBasePtr(), i));
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    // Mixer numbers are the device's own: every device has its mixer 0, and a reference finds the
    // mixer of its own device through the device's provider.
    auto* deviceIDs = dynamic_cast<IItemIDProviding*>(parent ? parent->GetParent() : nullptr);
    // Numbers come from the device's provider and the parent vector's ID space. A parent that is
    // no vector, or a grandparent without IDs, leaves the matching argument null.
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), deviceIDs ? deviceIDs->GetItemIDProvider() : nullptr,
                                                 project ? project->AsIR() : nullptr, &Schema(),
                                                 vector ? vector->GetIDSpace() : nullptr);
    DeclareProperties();
    // Registering writes the types' defaults into the members: start from the fixed values.
    m_options = 0;
    m_options2 = 0;
    m_faderWord = InitialFaderWord;
    m_timerWord = 0;
    m_talkAttenuation = 0;
    m_snapshotOption0 = 0;
}

TVirtualMixer::~TVirtualMixer()
{
    // The explicit order matters for the functions: they were built with a pointer to the base
    // inside m_functionsProvider, so they have to go before it does.
    m_itemID.reset();
    m_functions.clear();
    m_functionsProvider.reset();
}

// Binds each property name to its storage. Some name a range of bits in a packed word, some an
// object member, and those with tstorLocalStored have no member here and are reached by name only.
// The bit positions fix the meaning of the stored words, so moving one changes how existing data
// is read.
void TVirtualMixer::DeclareProperties()
{
    IBlockObject* self = AsBO();
    auto named = [self](const char16_t* type) { return ttyp(QString::fromUtf16(type), self, nullptr); };
    const ttyp audio(&TAudioID::ClassID, TQuorVarParam());
    const ttyp logic(&TLogicID::ClassID, TQuorVarParam());
    const ttyp text(&TBVarString2::ClassID, TQuorVarParam());
    const ttyp onoff = named(u"ONOFF");
    auto object = [](IQuorClass* value) { return tstor(value); };
    // Reads the base address from the provider at every access instead of keeping a copy. It
    // captures the mixer, so the property must not be used after the mixer is gone.
    taccfct functionsBase;
    functionsBase.Call = [this](PD& out, const TQuorVarParam&) {
        out = PD(static_cast<unsigned short>(m_functionsProvider->GetBase()));
        return true;
    };
    std::vector<TQuorPropertyInfoTypesEx> set;
    set.reserve(64);
    set.push_back({QStringLiteral("MixerFctsProviderID"), *ttypUInt16(), *tstorLocal(), tacc(functionsBase, taccfct()),
                   tpresDefault()});
    set.push_back({QStringLiteral("TalkAttenuation"), *ttypUInt8(), tstor(&m_talkAttenuation, 0, 8), taccDirect(),
                   tpresDefault()});
    set.push_back({QStringLiteral("TalkSource1"), audio, object(&m_talkSource1), taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("TalkSource2"), audio, object(&m_talkSource2), taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("TalkbackMemberID"), named(u"KR5_TALKMEMBER"), *tstorLocalStored(), taccDirect(),
                   tpresDefault()});
    set.push_back({QStringLiteral("ExtendChOn"), logic, object(&m_extendChOn), taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("AuthLogic1"), logic, object(&m_authLogic1), taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("AuthLogic2"), logic, object(&m_authLogic2), taccDirect(), tpresDefault()});
    const char16_t* const byte1[] = {u"PFL1Mix",   u"PFL1Reset",    u"PFL1ResetCh", u"PFL1Return",
                                     u"AFL1FaderOn", u"OptPrepReset", u"ZerodBTop",   u"InvertFader"};
    // The position in the name array is the bit number: ZerodBTop stands at index 6 and so uses
    // mask 0x40 of m_options. The byte is saved as a whole under "Options", hence a name may not
    // be moved or inserted in between.
    for (quint8 bit = 0; bit < 8; ++bit)
        set.push_back({QString::fromUtf16(byte1[bit]), *ttypUInt8(), tstor(&m_options, bit, 1), taccDirect(),
                       tpresDefault()});
    const char16_t* const byte2[] = {u"OptPGM2Follows", u"FaderStartBlocksOffAirOff", u"DJ_PFL",     u"PFL2Mix",
                                     u"PFL2Reset",      u"PFL2ResetCh",               u"PFL2Return", u"AFL2FaderOn"};
    // Same scheme for the second byte: DJ_PFL at index 2 is mask 0x04 of m_options2.
    for (quint8 bit = 0; bit < 8; ++bit)
        set.push_back({QString::fromUtf16(byte2[bit]), *ttypUInt8(), tstor(&m_options2, bit, 1), taccDirect(),
                       tpresDefault()});
    // m_faderWord is shared out without overlap: bits 0 to 3 for the speed, 4 to 8 for the flags,
    // 9 for AutoDim, 10 to 12 and 13 to 15 for the two dim levels. A DefaultDimLevel of 2, for
    // example, is stored as 2 << 10, which is 0x0800.
    set.push_back({QStringLiteral("FaderSpeed"), *ttypUInt8(), tstor(&m_faderWord, 0, 4), taccDirect(), tpresDefault()});
    const char16_t* const faderBits[] = {u"OffAirOffMovesFaderDown", u"AutoMixOn", u"OffAirIgnoreFSOn",
                                         u"SharedChannels", u"FlashOnReady"};
    // The flags start above the four speed bits, so AutoMixOn at index 1 is bit 5, mask 0x20.
    for (quint8 i = 0; i < 5; ++i)
        set.push_back({QString::fromUtf16(faderBits[i]), *ttypUInt8(), tstor(&m_faderWord, quint8(4 + i), 1),
                       taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("AutoDim"), onoff, tstor(&m_faderWord, 9, 1), taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("DefaultDimLevel"), named(u"KR5_DIM_LEVEL_DEFAULT"), tstor(&m_faderWord, 10, 3),
                   taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("LowestDimLevel"), named(u"KR5_DIM_LEVEL"), tstor(&m_faderWord, 13, 3),
                   taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("DimTime1"), named(u"KR5_DIM_TIME_START"), *tstorLocalStored(), taccDirect(),
                   tpresDefault()});
    set.push_back({QStringLiteral("DimTime2"), named(u"KR5_DIM_TIME_LEVEL"), *tstorLocalStored(), taccDirect(),
                   tpresDefault()});
    set.push_back({QStringLiteral("DefaultPalette"), named(u"KR5_PALETTE2"), *tstorLocalStored(), taccDirect(),
                   tpresDefault()});
    set.push_back({QStringLiteral("ACCSelector"), named(u"KR5_SELECTORS_ALL"), *tstorLocalStored(), taccDirect(),
                   tpresDefault()});
    set.push_back({QStringLiteral("SnapshotGroup"), text, object(&m_snapshotGroup), taccDirect(), tpresDefault()});
    const char16_t* const ssopMixer[] = {u"ssopChParamMixer",    u"ssopChAssignMixer",  u"ssopBusRouteMixer",
                                         u"ssopFaderValuesMixer", u"ssopSelectorsMixer", u"ssopFixedProcMixer",
                                         u"ssopPFLOptionsMixer",  u"ssopVoiceMusicAssign"};
    for (quint8 bit = 0; bit < 8; ++bit)
        set.push_back({QString::fromUtf16(ssopMixer[bit]), *ttypUInt8(), tstor(&m_snapshotOption0, bit, 1),
                       taccDirect(), tpresDefault()});
    struct TBits
    {
        const char16_t* name;
        quint8 bit;
        quint8 width;
    };
    // These fields start at bit 10, above the eight mixer flags in bits 0 to 7. ssopLoadMode is
    // three bits wide, 12 to 14, so the next field begins at 15; a load mode of 5 adds 0x5000 to
    // the word.
    const TBits ssop[] = {{u"ssopChParamCh", 10, 1},     {u"ssopBusRouteCh", 11, 1},    {u"ssopLoadMode", 12, 3},
                          {u"ssopChannelName", 15, 1},   {u"ssopVCAAssignment", 16, 1}, {u"ssopSoftPot", 17, 1},
                          {u"ssopSnapshotLogic", 18, 1}, {u"ssopCombinedLogic", 19, 1}};
    for (const TBits& b : ssop)
        set.push_back({QString::fromUtf16(b.name), *ttypUInt8(), tstor(&m_snapshotOption0, b.bit, b.width),
                       taccDirect(), tpresDefault()});
    // The mode takes bits 0 to 2 and the stop flag bit 3: mode 2 with the flag set makes 2 + 8 =
    // 10, and that word is saved as "Options4".
    set.push_back({QStringLiteral("FaderTimerMode"), named(u"KR5_MIXERTIMERMODES"), tstor(&m_timerWord, 0, 3),
                   taccDirect(), tpresDefault()});
    set.push_back({QStringLiteral("FaderTimerStopAtZero"), *ttypUInt32(), tstor(&m_timerWord, 3, 1), taccDirect(),
                   tpresDefault()});
    CreateProperties(set.data(), int(set.size()), FIXED_PROP_GROUP);
}

// ---- persistence --------------------------------------------------------------------------------

qint16 TVirtualMixer::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    // A pointer of its own for the values block, opened by BeginIOBlock and closed by EndIOBlock.
    // The named sub-blocks further down go through the filter that was passed in, so the two must
    // not be mixed up.
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // Serves properties without a member of their own and single fields of m_faderWord, which is
    // stored field by field. A name that is not declared is passed over without an error.
    auto property = [&](const char16_t* name) {
        if (IQuorProperty* p = FindProperty(QString::fromUtf16(name), false))
            values->DoIOProperty(p);
    };
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    values->DoIOValue(u"TalkSource1", &m_talkSource1);
    values->DoIOValue(u"TalkSource2", &m_talkSource2);
    values->DoIOUInt8(u"TalkAttenuation", m_talkAttenuation);
    property(u"TalkbackMemberID");
    values->DoIOUInt8(u"Options", m_options);
    m_functionsProvider->DoIOBase(values, u"MixerFctsProviderID");
    values->DoIOUInt8(u"Options2", m_options2);
    values->DoIOValue(u"AuthLogic1", &m_authLogic1);
    values->DoIOValue(u"AuthLogic2", &m_authLogic2);
    values->DoIOValue(u"SnapshotGroup", &m_snapshotGroup);
    values->DoIOValue(u"ExtendChOn", &m_extendChOn);
    for (const char16_t* name : {u"DimTime2", u"DimTime1", u"FaderSpeed", u"OffAirOffMovesFaderDown", u"AutoMixOn",
                                 u"OffAirIgnoreFSOn", u"SharedChannels", u"AutoDim", u"DefaultDimLevel",
                                 u"LowestDimLevel", u"ACCSelector", u"DefaultPalette"})
        property(name);
    values->DoIOUInt32(u"Options4", m_timerWord);
    EndIOBlock(values);
    // A filter for values only stops here: the sub-blocks, and with them the snapshot options, are
    // neither read nor written.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        // The properties work on m_snapshotOption0, while the block stores the vector. The member
        // is therefore copied to element 0 before writing, growing an empty vector to one entry,
        // and copied back after reading, with 0 for an empty vector.
        if (!reading) {
            if (m_snapshotOptions.Size() == 0)
                m_snapshotOptions.Resize(1);
            m_snapshotOptions[0] = m_snapshotOption0;
        }
        auto block = [filter](const char16_t* name, IBlockObject* object, quint32 id) {
            filter->DoIONamedBO(name, object, id);
        };
        block(u"&SnapshotOptions", &m_snapshotOptions, SnapshotOptionsID);
        block(u"&Timers", m_timers.get(), TimersID);
        block(u"&Defaults", &m_defaultPlugins, DefaultPluginsID);
        block(u"&SnapshotLogics", m_snapshotLogics.get(), SnapshotLogicsID);
        block(u"&PGMRoutingRules", m_pgmRules.get(), PGMRulesID);
        block(u"&UserRestricts", &m_userRestrictions, UserRestrictionsID);
        block(u"&CombinedLogics", m_combinedLogics.get(), CombinedLogicsID);
        block(u"&AMXGroups", m_automixGroups.get(), AutomixGroupsID);
        if (reading)
            m_snapshotOption0 = m_snapshotOptions.Size() > 0 ? m_snapshotOptions[0] : 0;
    }
    if (reading) {
        // Files below this version get the same three automix groups that InitDefaults gives a new
        // mixer.
        if (filter->IsFileVersionBelow(FixedVersionAutomixGroups))
            m_automixGroups->Resize(3);
        if (filter->IsFileVersionBelow(FixedVersionPalette)) {
            if (IKRProject* project = GetProject())
                project->AddAfterLoadProcOnce(FixedVersionPalette,
                                              {[](void* data) {
                                                   // The pointer was stored as an IBlockObject and has
                                                   // to be turned back into exactly that type. Casting
                                                   // the void pointer straight to TVirtualMixer would
                                                   // give a wrong address when the base does not lie at
                                                   // the start of the object.
                                                   auto* object = static_cast<IBlockObject*>(data);
                                                   // The procedure runs after loading, when the mixer
                                                   // may no longer exist, so the pointer is tested as a
                                                   // block object before its type is asked for.
                                                   if (auto* mixer = IBlockObject::IsBlockObject(object)
                                                                         ? dynamic_cast<TVirtualMixer*>(object)
                                                                         : nullptr)
                                                       mixer->InitDefaultPalette();
                                               },
                                               static_cast<IBlockObject*>(this)});
        }
    }
    return state;
}

void TVirtualMixer::OnAfterIO(TBlockFilter* filter)
{
    TKRXMLObject::OnAfterIO(filter);
}

// ---- creation -----------------------------------------------------------------------------------

void TVirtualMixer::InitNew()
{
    TKRXMLObject::InitNew();
    // The number has to be there first: the snapshot range, the mixer key of the three buses and
    // the label are all derived from the mixer's IDs.
    m_itemID->AssignNewID();
    InitDefaults();
    InitSnapshotLoadability();
    InitDimDefaults();
    InitDefaultPalette();
    const struct
    {
        quint32 type;
        quint32 number;
    } buses[] = {{2, 0}, {0, 0}, {0, 1}};
    // A new mixer starts with one bus of type 2 and two of type 0, numbered 0 and 1. When
    // InsertBus finds no bus vector the entry is skipped and the mixer is still created.
    for (const auto& b : buses) {
        auto* bus = dynamic_cast<IQuorPropertyManager*>(InsertBus());
        if (!bus)
            continue;
        bus->SetPropUInt8(QStringLiteral("BusNumber"), quint8(b.number));
        bus->SetPropUInt8(QStringLiteral("BusType"), quint8(b.type));
        bus->SetPropUInt8(QStringLiteral("BusNumber"), quint8(b.number));
    }
    // IDs count from 0 and labels from 1, so the mixer with ID 0 becomes "Mixer 1". The snapshot
    // group is still empty at this point and therefore takes the same text in SetLabel.
    SetLabel(QStringLiteral("Mixer %1").arg(GetID() + 1));
    IBaseDevice* device = GetDevice();
    quint32 mask = 0;
    for (IIOUnit* unit : device ? device->GetIOUnits() : std::vector<IIOUnit*>{}) {
        auto* io = dynamic_cast<TIOUnit*>(unit);
        if (!io || io->GetDSPCount() == 0)
            continue;
        const quint32 value = io->GetConst(QStringLiteral("RESOURCE.DSP_PLUGIN_MASK"), nullptr, 0);
        // Both 0 and 0x7FFFFFFF count as no usable mask, and the search goes on with the next DSP
        // unit. The first usable mask wins.
        if (value != 0 && value != 0x7FFFFFFF) {
            mask = value;
            break;
        }
    }
    // The mask serves only as a yes or no; its bits do not choose the plug-ins. A mask other than
    // 0 can only come from a unit of the device, so the device is known to exist inside this
    // block.
    if (mask != 0) {
        const struct
        {
            quint16 function;
            quint8 instance;
        } plugins[] = {{10, 1}, {10, 2}, {10, 3}, {10, 4}, {21, 1}, {21, 2}};
        for (const auto& p : plugins) {
            auto* plugin = dynamic_cast<Quordspinfo_ns::IDSPPlugin*>(m_defaultPlugins.InsertNew(BO_END_POS));
            if (!plugin)
                continue;
            plugin->Init(p.function, p.instance);
            // Each instance has defaults of its own in the catalogue (the four EQ bands differ);
            // instance n is the catalogue's n-th entry.
            const Dspfunctions_ns::TDSPFunction* function =
                Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(p.function, device->GetDSPNumber());
            // Without a catalogue entry the plug-in stays as Init left it. The test for instance 0
            // protects the index below, where 1 is subtracted.
            if (!function || p.instance == 0)
                continue;
            // Limits the copy to the size of the catalogue's table. Rows count from 0 and
            // instances from 1, so instance 3 takes its words from row 2.
            const quint32 words = std::min<quint32>(function->ParamWords, Dspfunctions_ns::TDSPFunction::MaxParamWords);
            for (quint32 word = 0; word < words; ++word)
                plugin->SetParamLong(word, function->ParamWordTable[p.instance - 1u][word]);
        }
    }
}

bool TVirtualMixer::UpdateHWData(quint32 oldVersion, quint32 newVersion)
{
    Quorinfo_ns::OPMStepDetail(GetLabelValue()->GetText(), 1);
    InitDefaults();
    UpdateHWDataTree(oldVersion, newVersion);
    return true;
}

// Runs for a new mixer and again at every hardware data update. Restrictions and combined logic
// labels are filled in only for entries that are new, so the user's settings in the older ones
// remain; the snapshot flags and the fader speed at the end are written each time.
void TVirtualMixer::InitDefaults()
{
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    TObjectsList terms(nullptr, QStringLiteral("CommonRestrictions"));
    if (db)
        db->ListKeyTerms(QStringLiteral("CommonRestrictions"), &terms, nullptr);
    const quint32 former = m_userRestrictions.Size();
    // The vector only grows. With 10 entries before and 12 terms now, the loop handles terms 10
    // and 11 and leaves the first ten entries alone; with fewer terms than entries nothing
    // happens.
    if (former < quint32(terms.Size())) {
        m_userRestrictions.Resize(quint32(terms.Size()));
        // The feature number is the term's value and not its position in the list. The vector is
        // resized first because SetRestriction refuses an ordinary feature beyond its end.
        for (int i = int(former); i < terms.Size(); ++i)
            SetRestriction(quint32(terms[i].GetValue()), AnyUserGroup, true);
    }
    m_timers->Resize(GetConst(QStringLiteral("MAX_MIXER_TIMERS"), nullptr, 0));
    m_timers->RecalcIDs(0);
    m_automixGroups->Resize(3);
    const quint32 combined = GetConst(QStringLiteral("MAX_COMBINED_LOGICS"), nullptr, 0);
    // Remembers the old size so that only added logics are labelled. Growing from 8 to 10 names
    // "Combined Logic 9" and "Combined Logic 10" and keeps the labels the user gave to the first
    // eight.
    const quint32 before = m_combinedLogics->Size();
    m_combinedLogics->Resize(combined);
    m_combinedLogics->RecalcIDs(0);
    for (quint32 i = before; i < m_combinedLogics->Size(); ++i)
        if (IKRObject* logic = m_combinedLogics->GetKRObject(i))
            logic->GetLabelValue()->SetText(QStringLiteral("Combined Logic %1").arg(i + 1));
    // Sets bits 0, 1, 2 and 10 of the snapshot option word, together 0x0407, and leaves its other
    // bits as they are.
    for (const char* name : {"ssopChParamMixer", "ssopChAssignMixer", "ssopBusRouteMixer", "ssopChParamCh"})
        SetPropUInt8(QString::fromLatin1(name), 1);
    SetPropUInt8(QStringLiteral("FaderSpeed"), 7);
}

// Marks a block of the device's mixer snapshots as loadable to this mixer. Mixer k gets the IDs
// above 6k up to 6k + 6, so mixer 1 gets 7 to 12. Mixer 0 instead goes up to the number of
// snapshots and so reaches into the blocks of the others.
void TVirtualMixer::InitSnapshotLoadability()
{
    const std::vector<IKRObject*> snapshots = MixerSnapshots();
    const quint32 k = GetID();
    const quint32 lower = 6 * k;
    const quint32 upper = k != 0 ? 6 * k + 6 : quint32(snapshots.size());
    const quint32 bit = m_itemID->GetID();
    for (IKRObject* snapshot : snapshots) {
        const quint32 id = snapshot->AsBO()->GetID();
        // The lower bound is exclusive and the upper inclusive, which makes snapshot IDs count
        // from 1. An item ID of 32 or more has no bit in the 32-bit property, and shifting by it
        // would be undefined.
        if (id <= lower || id > upper || bit >= 32)
            continue;
        auto* properties = snapshot->AsPropertyManager();
        // The bit is added to the old value, because other mixers keep their own bits in the same
        // property.
        properties->SetPropUInt32(QStringLiteral("LoadableTo"),
                                  properties->GetPropUInt32(QStringLiteral("LoadableTo")) | (1u << bit));
    }
}

void TVirtualMixer::InitDimDefaults()
{
    const struct
    {
        const char* property;
        const char* define;
        quint32 fallback;
    } dims[] = {{"DefaultDimLevel", "$LUMI_LEVEL.LUM_DIMMED", 2},
                {"LowestDimLevel", "$LUMI_LEVEL.LUM_OFF", 0},
                {"DimTime1", "$DIM_TIME.DT_60MIN", 60},
                {"DimTime2", "$DIM_TIME.DT_1MIN", 1}};
    // The fallback serves twice: when the define is not found, and when it yields 0x7FFFFFFF,
    // which is treated as no value here as well. DimTime1, for example, then becomes 60.
    for (const auto& d : dims) {
        const quint32 value = GetConst(QString::fromLatin1(d.define), nullptr, d.fallback);
        SetPropUInt32(QString::fromLatin1(d.property), value == 0x7FFFFFFF ? d.fallback : value);
    }
}

void TVirtualMixer::InitDefaultPalette()
{
    SetPropUInt32(QStringLiteral("DefaultPalette"), 0);
}

// ---- project object -----------------------------------------------------------------------------

bool TVirtualMixer::SetLabel(const QString& text)
{
    // Has to be asked before anything changes, since it compares the present label with the
    // present group. After the new label is set, a group that followed the old one could look like
    // a separate name.
    const bool follows = SnapshotGroupFollowsLabel();
    IUndoManager* undo = GetUndoManager();
    // The state is saved before it is known whether anything will change; the step is discarded
    // below when both texts turn out to be the same, so no empty undo step remains.
    if (undo)
        undo->SaveObject(AsBO(), QStringLiteral("Set"), QStringLiteral("Label"), QString());
    bool changed = false;
    // The group was set up for 16 characters, so only that much of the label is compared. A
    // 20-character label whose first 16 already stand in the group is no change.
    if (follows && m_snapshotGroup.GetText() != text.left(16)) {
        m_snapshotGroup.SetText(text);
        changed = true;
    }
    if (GetLabelValue()->GetText() != text) {
        GetLabelValue()->SetText(text);
        changed = true;
    }
    if (!changed && undo)
        undo->DiscardLastSaved();
    return changed;
}

// The caller passes the address of a member to get the name of that part. An address that is
// neither talk source, null included, gives the mixer's own label.
QString TVirtualMixer::GetDisplayName(const void* subObject)
{
    if (subObject == static_cast<const void*>(&m_talkSource1))
        return QStringLiteral("Mixing Functions.Talk Source 1");
    if (subObject == static_cast<const void*>(&m_talkSource2))
        return QStringLiteral("Mixing Functions.Talk Source 2");
    return GetLabel();
}

QString TVirtualMixer::GetQualifiedLabel(bool withDevice)
{
    IBaseDevice* device = withDevice ? GetDevice() : nullptr;
    if (!device || !device->AsKRO())
        return GetLabel();
    return device->AsKRO()->GetLabelValue()->GetText() + QLatin1Char('.') + GetLabel();
}

// The names travel as one comma-separated entry and must match the names declared in
// DeclareProperties.
bool TVirtualMixer::GetSearchProperties(TObjectsList& list)
{
    list.Add(TListObject(QStringLiteral("TalkSource1, TalkSource2, ExtendChOn, AuthLogic1, AuthLogic2")));
    return true;
}

quint32 TVirtualMixer::CountObjects()
{
    return 1 + TKRXMLObject::CountObjects();
}

quint32 TVirtualMixer::GetTreeFlags()
{
    IBaseDevice* device = GetDevice();
    return device && device->GetDeviceKind() == 7 ? 4 : 5;
}

// The same child has a different number depending on the device kind. On kind 7 the numbers 0 to 3
// give consoles, fader channels, faders and key carriers. On other devices consoles have no place
// in the tree, and 4, 5 and 6 give fader channels, faders and key carriers; every other number
// gives null.
IBlockObject* TVirtualMixer::GetTreeChild(int kind)
{
    IBaseDevice* device = GetDevice();
    const int shift = device && device->GetDeviceKind() == 7 ? 0 : 2;
    switch (kind - shift) {
    case 0: return shift == 0 ? m_consoleView.get() : nullptr;
    case 1: return shift == 0 ? m_faderChView.get() : nullptr;
    case 2: return shift == 0 ? m_faderView.get() : m_faderChView.get();
    case 3: return shift == 0 ? GetKeyCarriers() : m_faderView.get();
    case 4: return shift == 0 ? nullptr : GetKeyCarriers();
    default: return nullptr;
    }
}

IBlockObject* TVirtualMixer::GetKeyCarriers()
{
    return m_keyCarriers->AsBO();
}

IItemIDProvider* TVirtualMixer::GetItemIDProvider()
{
    return m_itemID.get();
}

// With base set, the index is ignored and the provider of the common base address is returned.
// Otherwise an index past the last function gives null.
ILogicProviderID* TVirtualMixer::GetLogicProvider(quint32 index, bool base)
{
    if (base)
        return m_functionsProvider.get();
    return index < MixerFunctionCount && index < m_functions.size() ? m_functions[index].get() : nullptr;
}

quint16 TVirtualMixer::GetMixerFunctionBase()
{
    return m_functionsProvider->GetBase();
}

quint32 TVirtualMixer::GetFaderCount()
{
    return m_faderView->GetCount();
}

// Removes what the mixer holds in the device's vectors before the mixer itself goes. The views
// shrink with each deletion, so the loops take the first item again and again instead of counting
// an index upwards.
void TVirtualMixer::BeforeDelete()
{
    // A console the device refuses to delete ends the loop instead of hanging the program.
    while (m_consoleView->GetCount() > 0 && ConsoleVector(GetDevice())) {
        const quint32 before = m_consoleView->GetCount();
        RemoveConsole(0);
        if (m_consoleView->GetCount() >= before)
            break;
    }
    auto first = [](TKRRedirector<IBOBaseVector>* view) {
        return dynamic_cast<IBlockObject*>(view->GetItem(0));
    };
    // The view only finds the channel; the deletion is done on the device's vector, which holds
    // it.
    if (TBOBaseVector* channels = DeviceVector(TAudio::FaderChs))
        while (IBlockObject* channel = m_faderChView->GetCount() ? first(m_faderChView.get()) : nullptr)
            channels->Delete(channel);
    // Type 0 stands for the whole PFL/PGM/AUX vector here, as DeleteBus only tells 3 from the
    // smaller types. The ID is the one in the device's vector. A refused deletion ends the loop,
    // which would otherwise meet the same bus forever.
    while (IBlockObject* bus = m_busView->GetCount() ? first(m_busView.get()) : nullptr)
        if (!DeleteBus(bus->GetID(), 0))
            break;
    while (IBlockObject* bus = m_n1View->GetCount() ? first(m_n1View.get()) : nullptr)
        if (!DeleteBus(bus->GetID(), 3))
            break;
    if (TBOBaseVector* faders = DeviceVector(TAudio::Faders))
        while (IBlockObject* fader = m_faderView->GetCount() ? first(m_faderView.get()) : nullptr)
            faders->Delete(fader);
    // Done while the providers still exist, so that the references to the functions are dropped
    // before the destructor clears them.
    for (auto& function : m_functions)
        function->RemoveReferences();
    // The mixer's virtual keys go with it; a carrier that refuses ends the loop.
    while (m_keyCarriers->GetKeyCount() > 0) {
        IKey* key = m_keyCarriers->GetKeyAt(0);
        if (!m_keyCarriers->DeleteKey(&key))
            break;
    }
    // Comes after the key loop because the collector finds the mixer's carriers by its ID.
    m_itemID->Release();
    TKRXMLObject::BeforeDelete();
}

// ---- helpers ------------------------------------------------------------------------------------

TAudio* TVirtualMixer::Audio()
{
    IBaseDevice* device = GetDevice();
    return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// Null when the device, its audio or the vector is missing. Callers treat that as nothing to do
// and return without an undo step.
TBOBaseVector* TVirtualMixer::DeviceVector(quint32 audioVector)
{
    TAudio* audio = Audio();
    return audio ? audio->GetVector(audioVector) : nullptr;
}

// Has to be called before the change, since it records the object as it is at that moment. Without
// an undo manager the edit goes on and simply cannot be undone.
void TVirtualMixer::SaveUndo(IBlockObject* object, const QString& action, const QString& item, const QString& text)
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(object, action, item, text);
}

// An undefined constant yields 0. The restriction methods compare the result only with features of
// 0xFFFF and above, so a missing constant matches none of them.
quint32 TVirtualMixer::FeatureConst(const char* name)
{
    return GetConst(QString::fromLatin1(name), nullptr, 0);
}

std::vector<IKRObject*> TVirtualMixer::MixerSnapshots()
{
    std::vector<IKRObject*> list;
    IBaseDevice* device = GetDevice();
    IBOBaseVector* snapshots = device ? device->GetMixerSnapshotList() : nullptr;
    for (quint32 i = 0; snapshots && i < snapshots->Size(); ++i)
        if (IKRObject* snapshot = KRO(snapshots->GetByIndex(i)))
            list.push_back(snapshot);
    return list;
}

// The type with ID 1 belongs to the project's global data. A restriction stored in it therefore
// holds for the whole project and not just for this mixer.
IKRObject* TVirtualMixer::ChannelSnapshotType()
{
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* types = global ? global->GetSnapshotTypes() : nullptr;
    return types ? types->GetKRObjectByID(1) : nullptr;
}

// Sets or clears one group's bit in the AuthGroup mask of every object in the list and tells
// whether at least one mask changed. With a mask of 0x5, setting group 1 writes 0x7 and gives
// true; doing it again writes nothing and gives false.
bool TVirtualMixer::SetAuthGroupBit(const std::vector<IKRObject*>& objects, quint32 group, bool set)
{
    bool changed = false;
    const quint32 bit = 1u << (group & 31);
    for (IKRObject* object : objects) {
        auto* properties = object->AsPropertyManager();
        const quint32 old = properties->GetPropUInt32(QStringLiteral("AuthGroup"));
        const quint32 now = set ? old | bit : old & ~bit;
        if (now != old && properties->SetPropUInt32(QStringLiteral("AuthGroup"), now) == 1)
            changed = true;
    }
    return changed;
}

// ---- buses --------------------------------------------------------------------------------------

IBlockObject* TVirtualMixer::InsertBus()
{
    TBOBaseVector* buses = DeviceVector(TAudio::PgmBuses);
    if (!buses)
        return nullptr;
    SaveUndo(m_busView.get(), QStringLiteral("Insert PFL/PGM/AUX Bus"));
    IBlockObject* bus = buses->InsertNew(BO_END_POS);
    if (!bus)
        return nullptr;
    // The bus was added at the end, so its ID is its position: the fifth bus gets ID 4. This
    // relies on the IDs being free of gaps, which DeleteBus restores after each deletion.
    bus->SetID(buses->Size() - 1, sidQuiet);
    // This key is what ties the bus to the mixer; the vector itself holds the buses of all mixers
    // of the device.
    if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(bus))
        child->SetMixerKey(GetMixerNumber());
    if (auto* sum = dynamic_cast<ISumBus*>(bus)) {
        sum->UpdateAudioProvider();
        sum->SetBusFormat(1);
    }
    return bus;
}

// Adds a clean feed of the given format at the end of the device's vector and links it to a source
// channel. The source may be null, or may have no ID provider; CFSource is then 0, which
// GetInsertableN1Count reads as a feed without a source.
IBlockObject* TVirtualMixer::InsertN1Bus(quint32 format, IFaderCh* source)
{
    TBOBaseVector* buses = DeviceVector(TAudio::CleanFeeds);
    if (!buses)
        return nullptr;
    SaveUndo(m_n1View.get(), QStringLiteral("Insert N-1"));
    IBlockObject* bus = buses->InsertNew(BO_END_POS);
    if (!bus)
        return nullptr;
    buses->RecalcIDs(0);
    if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(bus))
        child->SetMixerKey(GetMixerNumber());
    if (auto* sum = dynamic_cast<ISumBus*>(bus)) {
        sum->UpdateAudioProvider();
        sum->SetBusFormat(format);
    }
    auto* properties = dynamic_cast<IQuorPropertyManager*>(bus);
    IItemIDProviding* providing = source ? source->AsItemIDProviding() : nullptr;
    IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
    if (properties)
        properties->SetPropUInt32(QStringLiteral("CFSource"), provider ? provider->GetID() : 0);
    return bus;
}

// The ID is the position in the device's vector, not in the mixer's view, and type 3 alone selects
// the clean feeds. A type above 3 or an unknown ID gives false and changes nothing.
bool TVirtualMixer::DeleteBus(quint32 id, quint32 type)
{
    const bool n1 = type == 3;
    if (type > 3)
        return false;
    TBOBaseVector* buses = DeviceVector(n1 ? TAudio::CleanFeeds : TAudio::PgmBuses);
    IBlockObject* bus = buses ? buses->GetByID(id) : nullptr;
    if (!bus)
        return false;
    SaveUndo(buses, n1 ? QStringLiteral("Delete CF Bus") : QStringLiteral("Delete PFL/PGM/AUX Bus"));
    // The source link is cleared while the bus still exists, and after the undo step is saved, so
    // that the saved state still holds the old source.
    if (n1)
        if (auto* properties = dynamic_cast<IQuorPropertyManager*>(bus))
            properties->SetPropUInt32(QStringLiteral("CFSource"), 0);
    buses->Delete(bus);
    // Closes the gap in the IDs. Without it, deleting bus 0 of 0, 1 and 2 would leave 1 and 2, and
    // the next InsertBus would hand out ID 2 a second time.
    buses->RecalcIDs(0);
    return true;
}

void TVirtualMixer::ListBuses(TObjectsList* list)
{
    m_busView->AddItemsToList(list);
    m_n1View->AddItemsToList(list);
}

// Tells how many of the requested clean feeds can still be added. The limits are applied one after
// another, each working on the count the one before left, and the message names the last limit
// that was met. When no limit is met the message is left untouched, so the caller has to
// initialise it.
qint32 TVirtualMixer::GetInsertableN1Count(quint32& message, qint32 requested, bool byChannel, IFaderCh* excluded)
{
    // Signed and wide, because the subtractions below may go under zero when more buses exist than
    // the limit allows.
    qint64 n = requested;
    // The mixer's device is its allocation provider.
    IAllocProvider* alloc = GetAllocProvider();
    if (alloc) {
        const quint32 each = GetConst(QStringLiteral("CLEANFEED_PROVIDERID_COUNT"), nullptr, 0);
        // Addresses are granted for the whole request or not at all: when the ranges for all
        // requested feeds do not fit, the count drops to 0 and not to the number that would fit.
        if (!alloc->CanAllocateLogicRanges(each, quint32(requested))) {
            n = 0;
            message = MsgNoLogicAddresses;
        }
        if (!alloc->CanAllocatePotRanges(1, quint32(requested))) {
            n = 0;
            message = MsgNoPotAddresses;
        }
    }
    qint64 existing = 0;
    TBOBaseVector* n1 = DeviceVector(TAudio::CleanFeeds);
    TBOBaseVector* channels = DeviceVector(TAudio::FaderChs);
    IItemIDProviding* excludedIDs = excluded ? excluded->AsItemIDProviding() : nullptr;
    const quint32 excludedID =
        excludedIDs && excludedIDs->GetItemIDProvider() ? excludedIDs->GetItemIDProvider()->GetID() : 0;
    // Counts over the whole device, as the DSP limits are shared by its mixers. By channel, only
    // feeds with a source count, and the excluded channel's own feed is left out, so it does not
    // stand in the way of its replacement.
    for (quint32 i = 0; n1 && i < n1->Size(); ++i) {
        if (!byChannel) {
            ++existing;
            continue;
        }
        const quint32 source = PropOr(n1->GetByIndex(i), QStringLiteral("CFSource"), 0);
        if (source != 0 && source != excludedID && channels)
            ++existing;
    }
    const qint64 maxCleanFeeds = GetConst(QStringLiteral("RESOURCE.MAX_CLEANFEEDS"), nullptr, 0);
    // With a limit of 10, 8 existing and 4 requested, 12 reaches the limit and 2 remain. A request
    // that fills the limit exactly keeps its count but sets the message as well.
    if (n + existing >= maxCleanFeeds) {
        n = maxCleanFeeds - existing;
        message = MsgNoCleanFeedDSP;
    }
    TBOBaseVector* buses = DeviceVector(TAudio::PgmBuses);
    const qint64 b = buses ? buses->Size() : 0;
    const qint64 maxBuses = GetConst(QStringLiteral("RESOURCE.MAX_BUSES"), nullptr, 0);
    // Clean feeds and the other buses share this second limit. With room for 16, 8 feeds, 7 buses
    // and 2 still wanted, 17 reaches it and 1 remains.
    if (existing + b + n >= maxBuses) {
        n = maxBuses - (existing + b);
        message = MsgNoBusDSP;
    }
    // Turns a negative remainder, which arises when the device already exceeds a limit, into 0.
    return qint32(std::max<qint64>(n, 0));
}

quint32 TVirtualMixer::CountSurroundBuses()
{
    quint32 n = 0;
    for (auto* view : {m_busView.get(), m_n1View.get()})
        for (quint32 i = 0; i < view->GetCount(); ++i)
            if (auto* bus = dynamic_cast<ISumBus*>(view->GetItem(i)); bus && bus->GetBusFormat() == 2)
                ++n;
    return n;
}

// ---- faders, channels, consoles ------------------------------------------------------------------

IFader* TVirtualMixer::InsertFaders(quint32 count)
{
    TBOBaseVector* faders = DeviceVector(TAudio::Faders);
    if (!faders)
        return nullptr;
    SaveUndo(m_faderView.get(), QStringLiteral("Insert Faders"));
    IFader* first = nullptr;
    // A fader that cannot be made is skipped and the loop goes on, so fewer than count may be
    // added. The result is the first one made, or null when there is none.
    for (quint32 i = 0; i < count; ++i) {
        IBlockObject* made = faders->InsertNew(BO_END_POS);
        auto* fader = made ? dynamic_cast<IFader*>(made) : nullptr;
        if (!fader)
            continue;
        if (IVirtualMixerVirtualChild* child = fader->AsMixerChild())
            child->SetMixerKey(GetMixerNumber());
        if (!first)
            first = fader;
    }
    // The units are matched to faders by position in the mixer's view, so new faders can give
    // units a fader that had none before.
    RecalcPhysicalFaders(nullptr);
    return first;
}

// Removes as many faders as the unit has strips, taken from the end of the mixer's list and not by
// their link to the unit. Returns 0 when done; with fewer faders than strips, or without a fader
// vector, it deletes nothing and returns the present number.
quint32 TVirtualMixer::DeleteFaders(IIOUnit* unit)
{
    const quint32 k = UnitFaderCount(unit);
    const quint32 have = m_faderView->GetCount();
    if (have < k)
        return have;
    TBOBaseVector* faders = DeviceVector(TAudio::Faders);
    if (!faders)
        return have;
    SaveUndo(m_faderView.get(), QStringLiteral("Delete Faders"));
    for (quint32 i = 0; i < k; ++i) {
        // Read anew in each round because the view has become shorter by the fader just deleted.
        const quint32 count = m_faderView->GetCount();
        if (auto* last = count ? dynamic_cast<IBlockObject*>(m_faderView->GetItem(count - 1)) : nullptr)
            faders->Delete(last);
    }
    // The unit may still be mounted on its console at this point, so it is excluded by name;
    // otherwise it would be given a fader again.
    RecalcPhysicalFaders(unit);
    return 0;
}


// Adds a channel at the given position in the device's vector, not in the mixer's view. Gives null
// when the device has no audio, or when the channels of all its mixers together have reached the
// limit.
IFaderCh* TVirtualMixer::AddFaderChannel(quint32 position)
{
    TAudio* audio = Audio();
    IBaseDevice* device = GetDevice();
    if (!audio || !device)
        return nullptr;
    TBOBaseVector* channels = audio->GetVector(TAudio::FaderChs);
    const quint32 limit = GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), nullptr, 0);
    if (!channels || channels->Size() >= limit)
        return nullptr;
    SaveUndo(channels, QStringLiteral("Insert"));
    IBlockObject* made = channels->InsertNew(position);
    auto* channel = made ? dynamic_cast<IFaderCh*>(made) : nullptr;
    if (channel && channel->AsMixerChild())
        channel->AsMixerChild()->SetMixerKey(GetMixerNumber());
    // A device with input pools puts the channel in pool 1, or in none when there is no pool 1.
    TBOBaseVector* pools = audio->GetVector(TAudio::InputPools);
    auto* properties = made ? dynamic_cast<IQuorPropertyManager*>(made) : nullptr;
    // A device without pools keeps the property as the new channel has it. If there are pools but
    // none with ID 1, the pool scheme's default ID is written.
    if (channel && properties && pools && pools->Size() > 0) {
        auto* first = dynamic_cast<IItemIDProviding*>(pools->GetByID(1));
        IItemIDProvider* provider = first ? first->GetItemIDProvider() : nullptr;
        static const TObjectIDSchema* poolSchema = FindIDSchema(78, QStringLiteral("Pool"));
        const quint32 none = poolSchema ? poolSchema->DefaultID : 0;
        properties->SetPropUInt32(QStringLiteral("Pool"), provider ? provider->GetID() : none);
    }
    return channel;
}

// Creates a console for this mixer. Should the new object not be a console net, it is returned as
// made, without key or label.
IBlockObject* TVirtualMixer::AddConsole()
{
    IBOBaseVector* consoles = ConsoleVector(GetDevice());
    if (!consoles)
        return nullptr;
    IBlockObject* made = consoles->InsertNew(BO_END_POS);
    auto* console = made ? dynamic_cast<IConsoleNet*>(made) : nullptr;
    if (!console)
        return made;
    if (IVirtualMixerVirtualChild* child = console->AsVirtualMixerChild())
        child->SetMixerKey(GetMixerNumber());
    if (auto* unit = dynamic_cast<TIOUnit*>(console->GetConsoleUnit())) {
        // The console and its unit carry separate keys. RecalcPhysicalFaders reads the one of the
        // unit, so leaving it out would keep the console's units from getting this mixer's faders.
        unit->SetMixerKey(GetMixerNumber());
        unit->SetLabel(QStringLiteral("Console %1").arg(consoles->GetIndexOf(made) + 1));
    }
    return made;
}

bool TVirtualMixer::DeleteFaderChannel(quint32 id)
{
    TAudio* audio = Audio();
    return audio && audio->DeleteFaderCh(id);
}

// The index is a position in the mixer's view. The faders are assigned anew even if nothing was
// removed, since the units that fed them may have changed.
void TVirtualMixer::RemoveConsole(quint32 index)
{
    IBaseDevice* device = GetDevice();
    auto* console = dynamic_cast<IBlockObject*>(m_consoleView->GetItem(index));
    if (device && console)
        device->DeleteConsoleNet(console);
    RecalcPhysicalFaders(nullptr);
}

quint32 TVirtualMixer::CountMultiChannelFaderChannels()
{
    quint32 n = 0;
    // A channel without the MultiChannel property counts as a multi-channel one, because the
    // fallback is 1.
    for (quint32 i = 0; i < m_faderChView->GetCount(); ++i)
        if (PropOr(dynamic_cast<IBlockObject*>(m_faderChView->GetItem(i)), QStringLiteral("MultiChannel"), 1) != 0)
            ++n;
    return n;
}

// ---- layers -------------------------------------------------------------------------------------

namespace {

// The layers of a fader in slot order: slot number and layer object.
template <class F> void ForEachLayer(IFader* fader, F visit)
{
    // The visitor returns true to stop early. A null fader, a fader without layers and an empty
    // entry are passed over without a call.
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    for (quint32 i = 0; layers && i < layers->Size(); ++i)
        if (IBlockObject* layer = layers->GetByIndex(i))
            if (visit(layer))
                return;
}

} // namespace

quint32 TVirtualMixer::CountAssignedLayers()
{
    quint32 n = 0;
    for (quint32 i = 0; i < m_faderView->GetCount(); ++i)
        ForEachLayer(dynamic_cast<IFader*>(m_faderView->GetItem(i)), [&](IBlockObject*) {
            ++n;
            return false;
        });
    return n;
}

// Finds the n-th occupied layer slot, counted from 0 over the mixer's faders in order. If the
// first fader uses slots 0 and 2 and the second slot 1, then n = 1 gives the first fader with slot
// 2, and n = 2 the second with slot 1. Past the end it gives null and slot 0.
IFader* TVirtualMixer::GetFaderOfLayerSlot(quint32 n, quint32& slot)
{
    const quint32 slotCount = GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_FADER_LAYERS"), nullptr, 4);
    quint32 seen = 0;
    for (quint32 i = 0; i < m_faderView->GetCount(); ++i) {
        auto* fader = dynamic_cast<IFader*>(m_faderView->GetItem(i));
        IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
        for (quint32 s = 0; layers && s < slotCount; ++s) {
            // The slot is the layer's ID and not its index in the vector, so empty slots are
            // stepped over and do not count.
            if (!layers->GetByID(s))
                continue;
            if (seen++ == n) {
                slot = s;
                return fader;
            }
        }
    }
    slot = 0;
    return nullptr;
}

// Fills the list in the same fader order that LayerIndexOf counts in. Each entry carries the
// layer's ID and its running number, and the old content of the list is dropped.
quint32 TVirtualMixer::ListLayers(TObjectsList* list)
{
    if (!list)
        return 0;
    list->Clear();
    quint32 n = 0;
    for (quint32 i = 0; i < m_faderView->GetCount(); ++i)
        ForEachLayer(dynamic_cast<IFader*>(m_faderView->GetItem(i)), [&](IBlockObject* layer) {
            list->Add(TListObject(dynamic_cast<IQuorEditObject*>(layer), qint32(layer->GetID()), QString(), n++));
            return false;
        });
    return n;
}

// Counts the layers before the wanted one, which is its running number in ListLayers. A layer that
// is not found, or null, gives the total number of layers, so the caller has to compare the result
// with CountAssignedLayers.
quint32 TVirtualMixer::LayerIndexOf(ILayer* layer)
{
    quint32 n = 0;
    auto* wanted = dynamic_cast<IBlockObject*>(layer);
    for (quint32 i = 0; i < m_faderView->GetCount(); ++i) {
        bool found = false;
        ForEachLayer(dynamic_cast<IFader*>(m_faderView->GetItem(i)), [&](IBlockObject* each) {
            if (each == wanted)
                return found = true;
            ++n;
            return false;
        });
        if (found)
            return n;
    }
    return n;
}

// ---- physical faders and units ------------------------------------------------------------------

void TVirtualMixer::RecalcPhysicalFaders(IIOUnit* excluded)
{
    // Writes into each mounted unit the item ID of the fader its first strip controls. It first
    // collects the units of every console, then walks the faders of every mixer of the device, and
    // finally serves the units that borrow a neighbour's fader.
    IBaseDevice* device = GetDevice();
    IBOBaseVector* consoles = ConsoleVector(device);
    if (!device || !consoles)
        return;
    // Key: the console unit's mixer key above the console's position. The units mounted on the
    // console unit, each with the port at which it is mounted.
    struct TMounted
    {
        IIOUnit* unit;
        qint32 port;
    };
    std::map<quint32, std::vector<TMounted>> units;
    for (quint32 i = 0; i < consoles->Size(); ++i) {
        auto* console = dynamic_cast<IConsoleNet*>(consoles->GetByIndex(i));
        IIOUnit* head = console ? console->GetConsoleUnit() : nullptr;
        if (!head)
            continue;
        auto* io = dynamic_cast<TIOUnit*>(head);
        // Mixer key 1 and console position 2 make 0x10002. As the map is sorted by key, the
        // consoles of one mixer come out in their device order, which the running sum below
        // depends on.
        const quint32 key = (quint32(io ? io->GetMixerKey() : 255) << 16) | i;
        TObjectsList list;
        console->GetSubMountedUnits(head, &list, true);
        std::vector<TMounted>& entry = units[key];
        for (const TListObject& item : list)
            // The console lists its units as project objects.
            if (auto* unit = dynamic_cast<IIOUnit*>(item.GetObject<IKRObject>()); unit && unit != head)
                entry.push_back({unit, qint32(item.GetData())});
    }
    for (IVirtualMixer* mixer : device->GetVirtualMixers()) {
        IKRRedirector* faders = mixer->GetFaders();
        if (!faders)
            continue;
        quint32 f = 0;
        // f is the first fader not yet covered and moves on only when a unit is placed. The limit
        // on the passes ends the loop when no unit begins at f.
        for (int pass = 0; pass < 128 && f < faders->GetCount(); ++pass) {
            auto* fader = dynamic_cast<IFader*>(faders->GetItem(f));
            const quint8 key = fader && fader->AsMixerChild() ? fader->AsMixerChild()->GetMixerKey() : 255;
            IItemIDProviding* ids = fader ? fader->AsItemIDProviding() : nullptr;
            const quint32 itemID = ids && ids->GetItemIDProvider() ? ids->GetItemIDProvider()->GetID() : 0;
            bool placed = false;
            // The running sum goes on over the consoles of the mixer.
            quint32 s = 0;
            for (auto& [entryKey, list] : units) {
                if ((entryKey >> 16) != key)
                    continue;
                for (const TMounted& mounted : list) {
                    IIOUnit* unit = mounted.unit;
                    auto* io = dynamic_cast<TIOUnit*>(unit);
                    // Units skipped here do not add to the sum either, so the following units move
                    // up and take their faders.
                    if (!io || unit == excluded || unit->IsMetaUnit() || unit->GetChildId() != 0 ||
                        PropOr(io, QStringLiteral("HasFader"), 1) == 0)
                        continue;
                    const quint32 count = UnitFaderCount(unit);
                    // s is the number of strips before this unit. With units of 4 and 8 strips,
                    // the first pass places the first unit at fader 0 and sets f to 4; the second
                    // pass reaches s = 4 at the second unit, gives it fader 4 and sets f to 12.
                    if (s == f) {
                        io->SetPropUInt8(QStringLiteral("PFader"), quint8(itemID));
                        f += count;
                        placed = true;
                        break;
                    }
                    s += count;
                }
                if (placed)
                    break;
            }
        }
    }
    // A unit marked for it takes the fader of its neighbour: the unit mounted on the same host
    // that many ports before its own.
    for (auto& [entryKey, list] : units) {
        for (const TMounted& mounted : list) {
            auto* io = dynamic_cast<TIOUnit*>(mounted.unit);
            if (!io || mounted.unit == excluded)
                continue;
            // This part runs after all units with strips are placed, because it copies their
            // result. It touches only units whose PFader holds the request value and whose
            // distance is at least 1.
            const qint32 diff = qint32(PropOr(io, QStringLiteral("DiffPFaderAssoc"), 1));
            if (diff < 1 || PropOr(io, QStringLiteral("PFader"), 1) != TIOUnit::PFaderRequested ||
                io->GetPartMode() == 1)
                continue;
            quint32 hostPort = 0;
            auto* host = dynamic_cast<TIOUnit*>(io->GetConnectedUnitAndPort(quint32(mounted.port), hostPort));
            // Computed with sign, so that a distance larger than the port number is recognised:
            // port 1 minus 2 gives -1 and no partner. Port 5 with a distance of 1 leads to the
            // unit at port 4.
            const qint64 partnerPort = qint64(hostPort) - diff;
            IIOUnit* partner = host && partnerPort >= 0 ? host->GetConnectedUnit(quint32(partnerPort)) : nullptr;
            auto* partnerIO = dynamic_cast<TIOUnit*>(partner);
            io->SetPropUInt8(QStringLiteral("PFader"),
                             partnerIO ? quint8(PropOr(partnerIO, QStringLiteral("PFader"), 1)) : TIOUnit::PFaderNone);
        }
    }
}

// Gives this mixer's shared unit of a part type and creates it on first demand. An existing unit
// must match both the type and the mixer key, as all mixers of the device use the same number
// range.
IIOUnit* TVirtualMixer::GetDefaultUnit(quint32 typeID)
{
    IBaseDevice* device = GetDevice();
    if (!device || typeID == 0)
        return nullptr;
    Quorutil_ns::TBAutoLock guard(this, true, "TVirtualMixer::GetDefaultUnit");
    // A unit made outside the meta range (the range is full) asks for its default unit while it
    // is set up: it gets none instead of making one more unit for every ask.
    if (m_makingDefaultUnit)
        return nullptr;
    quint32 freeNumber = 0;
    // Goes downwards, so the highest free number is the one remembered. Zero means none found, and
    // the counter is unsigned, so FirstDefaultUnit has to stay above 0 for the loop to end.
    for (quint32 number = LastDefaultUnit; number >= FirstDefaultUnit; --number) {
        IIOUnit* unit = device->GetUnit(number);
        auto* found = dynamic_cast<TIOUnit*>(unit);
        if (found && found->GetPartType() == typeID && found->GetMixerKey() == GetMixerNumber())
            return found;
        if (!unit && freeNumber == 0)
            freeNumber = number;
    }
    // Set only around the insertion, which can lead back into this method. It has to be cleared
    // again on every way out, or no further default unit would be made.
    m_makingDefaultUnit = true;
    IIOUnit* made = device->InsertIOUnit(typeID, freeNumber);
    auto* unit = dynamic_cast<TIOUnit*>(made);
    if (unit) {
        unit->SetMixerKey(GetMixerNumber());
        // A default unit names itself as its default unit, using the ID it received at insertion.
        unit->SetPropUInt16(QStringLiteral("DefaultUnitId"), quint16(unit->GetID()));
    }
    m_makingDefaultUnit = false;
    if (!unit)
        return made;
    Quorinfo_ns::QuorInfo().Print(0x2005, "%s Default Unit %x created for type %d", "TVirtualMixer::GetDefaultUnit",
                                  unit->GetID(), typeID);
    return unit;
}

// Called when a unit stops using its default unit. The default unit is deleted only if no other
// ordinary unit of this mixer refers to the same DefaultUnitId.
void TVirtualMixer::ReleaseDefaultUnit(IIOUnit* unit)
{
    auto* leaving = dynamic_cast<TIOUnit*>(unit);
    IBaseDevice* device = GetDevice();
    if (!device || !leaving)
        return;
    const quint32 shared = PropOr(leaving, QStringLiteral("DefaultUnitId"), 1);
    for (IIOUnit* entry : device->GetIOUnits()) {
        auto* other = dynamic_cast<TIOUnit*>(entry);
        if (other && other != leaving && !other->IsMetaUnit() && other->GetMixerKey() == GetMixerNumber() &&
            PropOr(other, QStringLiteral("DefaultUnitId"), 1) == shared)
            return;
    }
    IIOUnit* found = GetDefaultUnit(leaving->GetPartType());
    if (!found || !found->AsKRO())
        return;
    SaveUndo(device->AsKRO() ? device->AsKRO()->AsBO() : nullptr, QStringLiteral("Delete DefaultUnit"));
    device->DeleteIOUnit(found->AsKRO()->AsBO()->GetID());
}

// Gives the mixer's key to all units mounted directly or indirectly on the given one and tells
// whether a key changed. The starting unit's own key is not touched. The collected pointer must be
// null or point to a std::set of IIOUnit pointers, since it is cast without a check.
bool TVirtualMixer::AssignMountedUnits(IIOUnit* unit, void* collected)
{
    auto* start = dynamic_cast<TIOUnit*>(unit);
    IBaseDevice* device = GetDevice();
    if (!device || !start)
        return false;
    IKRProject* project = GetProject();
    // While the hardware database is being updated the walk is put off: the unit is noted and
    // handled later by ProcessPendingUnits.
    if (project && project->IsHWDBUpdating()) {
        AddPendingUnit(unit);
        return false;
    }
    auto* set = static_cast<std::set<IIOUnit*>*>(collected);
    bool changed = false;
    // Every unit reachable through interfaces that mount one unit on another joins the mixer.
    std::set<quint32> seen{start->GetID()};
    std::deque<TIOUnit*> pending{start};
    while (!pending.empty()) {
        TIOUnit* current = pending.front();
        pending.pop_front();
        TKRObjectVec* connects = current->GetConnects();
        for (quint32 i = 0; i < connects->Size(); ++i) {
            auto* connection = dynamic_cast<TIOUnitPortConnect*>(connects->GetKRObject(i));
            Hwinfo_ns::IHWInterface* own = connection ? current->GetHWInterface(connection->GetID()) : nullptr;
            if (!own || !own->HasResource(u"RESOURCE.MOUNT"))
                continue;
            auto* mounted = dynamic_cast<TIOUnit*>(device->GetUnit(connection->GetRemoteUnit()));
            // A unit already seen is not queued again, so the walk ends even when connections lead
            // back to where they came from.
            if (!mounted || !seen.insert(mounted->GetID()).second)
                continue;
            if (mounted->GetMixerKey() != GetMixerNumber() && mounted->SetMixerKey(GetMixerNumber()))
                changed = true;
            // Every unit reached is reported, including those that already had the right key.
            if (set)
                set->insert(mounted);
            pending.push_back(mounted);
        }
    }
    return changed;
}

void TVirtualMixer::AddPendingUnit(IIOUnit* unit)
{
    if (unit)
        m_pendingUnits.insert(unit);
}

void TVirtualMixer::ProcessPendingUnits()
{
    std::set<IIOUnit*> collected;
    // Works on a copy of its own, because AssignMountedUnits may put units back into
    // m_pendingUnits during the loop. The member is cleared explicitly since moving from it does
    // not guarantee an empty set.
    const std::set<IIOUnit*> pending = std::move(m_pendingUnits);
    m_pendingUnits.clear();
    // A unit reached from an earlier one is skipped, as that walk has already gone through
    // everything mounted on it.
    for (IIOUnit* unit : pending)
        if (!collected.count(unit))
            AssignMountedUnits(unit, &collected);
}

// ---- user restrictions --------------------------------------------------------------------------

bool TVirtualMixer::SetRestriction(quint32 feature, quint32 group, bool set)
{
    // Features from 0xFFFF upwards have no entry in the vector. The two known ones are kept as
    // AuthGroup bits on snapshot objects, and any other is refused. For these the result tells
    // whether something changed, while the ordinary features below give true even when the mask
    // stays the same.
    if (feature >= 0xFFFF) {
        if (feature == FeatureConst("UserRestrictionFeature.urcSaveMX"))
            return SetAuthGroupBit(MixerSnapshots(), group, set);
        if (feature == FeatureConst("UserRestrictionFeature.urcSaveCh")) {
            IKRObject* type = ChannelSnapshotType();
            return type && SetAuthGroupBit({type}, group, set);
        }
        return false;
    }
    if (feature >= m_userRestrictions.Size())
        return false;
    QString groupText = QStringLiteral("AUTHGROUPANY");
    if (group != AnyUserGroup) {
        // The group's own text, as its "Auth group" number names it.
        IKRProject* project = GetProject();
        Bo_ns::IItemRegister* reg = project ? project->AsIR() : nullptr;
        Bo_ns::IItemIDProvider* provider = reg ? reg->FindProvider(TAuthGroup::Schema(), nullptr, group) : nullptr;
        groupText = provider ? provider->GetText(AsBO()) : QStringLiteral("Auth group %1").arg(group);
    }
    // Saved before the mask is changed. The text ends in 1 for setting and 0 for clearing.
    SaveUndo(&m_userRestrictions, QStringLiteral("Set Restriction"), QStringLiteral("FeatureID_%1").arg(feature),
             groupText + (set ? QStringLiteral(" 1") : QStringLiteral(" 0")));
    quint16& mask = m_userRestrictions[feature];
    const quint16 bit = quint16(1u << (group & 31));
    // Clearing removes just this bit. Taking away the last single group leaves 0 and does not
    // bring back the entry for any group.
    if (!set) {
        mask = quint16(mask & ~bit);
        return true;
    }
    mask = quint16(mask | bit);
    // Single groups and the entry for any group exclude each other. Setting group 3 in a mask of
    // 0x8000 first gives 0x8008 and then 0x0008, while setting AnyUserGroup clears the eight
    // lowest groups.
    if (group < AnyUserGroup)
        mask = quint16(mask & ~0x8000u);
    else if (group == AnyUserGroup)
        mask = quint16(mask & ~0x00FFu);
    return true;
}

// Tests exactly the bit of the group asked for. A restriction stored under AnyUserGroup is not
// reported for a single group, so a caller interested in both has to ask twice.
bool TVirtualMixer::IsRestricted(quint32 feature, quint32 group)
{
    const quint32 bit = 1u << (group & 31);
    if (feature < 0xFFFF)
        return feature < m_userRestrictions.Size() && (m_userRestrictions[feature] & bit) != 0;
    // The value 0xFFFF asks whether the group is restricted in at least one of the mixer's
    // ordinary features.
    if (feature == 0xFFFF) {
        for (quint32 i = 0; i < m_userRestrictions.Size(); ++i)
            if (m_userRestrictions[i] & bit)
                return true;
        return false;
    }
    IKRObject* holder = nullptr;
    if (feature == FeatureConst("UserRestrictionFeature.urcSaveMX")) {
        IBaseDevice* device = GetDevice();
        IBOBaseVector* snapshots = device ? device->GetMixerSnapshotList() : nullptr;
        // SetRestriction writes the bit to all mixer snapshots of the device, so the one with ID 1
        // is read on behalf of them all.
        holder = snapshots ? KRO(snapshots->GetByID(1)) : nullptr;
    } else if (feature == FeatureConst("UserRestrictionFeature.urcSaveCh")) {
        holder = ChannelSnapshotType();
    }
    return holder && (holder->AsPropertyManager()->GetPropUInt32(QStringLiteral("AuthGroup")) & bit) != 0;
}

// Decides whether SetLabel may overwrite the snapshot group. The shorter length of the two texts
// is compared, and the match may lie anywhere in the label: group "Studio" follows label "Studio
// A", group "News" does not. If either text is empty, the group counts as following.
bool TVirtualMixer::SnapshotGroupFollowsLabel()
{
    const QString label = GetLabelValue()->GetText();
    const QString group = m_snapshotGroup.GetText();
    const qsizetype m = std::min(label.size(), group.size());
    return m == 0 || label.contains(group.left(m));
}

} // namespace Krd_ns
