/*
 * Holds a fader channel's settings as named properties over packed members and keeps what depends
 * on them in step. A property write runs in two phases: handlers may refuse or prepare for it in
 * the first, and adjust sub-channels, extra sources, labels or the clean-feed bus in the second.
 * DoIOObject fills many of the same members directly, past those handlers, and so does the needed
 * follow-up itself. The clean-feed bus and the carrying fader are not stored; both are found by
 * searching the device's lists for this channel.
 */
#include "FaderCh.h"
#include "IBaseDevice.h"

#include "ICleanFeedBus.h"
#include "ISumBus.h"
#include "CachedCast.h"

#include "IMixerSnapshotChannel.h"
#include <memory>
#include "GlobalData.h"
#include "IDSchemes.h"
#include "IEncoder.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "PotProviderID.h"
#include "ValuePresentation.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "BlockFilterRefSystem.h"
#include "IItemIDRefBase.h"
#include "IQuorApp.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <utility>

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

const TQuorClassID TFaderCh::ClassID{0x872AEC88, 0x12D4, 0x4228, 0x9A, 0x3A, 0xF6, 0xCA, 0xAB, 0xA1, 0xC7, 0x08};

namespace {

// The extra sources have a property group of their own, so that RebuildMCSourceProperties can drop
// and remake them without touching the fixed properties.
const QString MCSourcesGroupName = QStringLiteral("MC_SOURCES");

// Works from the parent's root and not from the channel, because the constructor's member
// initializers call it while the channel is still being built. Kind 1 is used for the logic
// references and kind 2 for the audio references; the result is null without a parent or when the
// root is no project.
TRegisteredValues* ProjectRegistry(IBlockObject* parent, int kind)
{
    auto* project = parent ? Bo_ns::CachedCast<IKRProject>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(kind) : nullptr;
}

// The reference to the provider's first source: its device's number above the 16-bit address,
// as every logic reference names a source.
quint32 FirstLogicID(TLogicProviderID* provider)
{
    // Zero is the value for no reference, so a missing provider, or one without an offset yet,
    // yields an empty reference and not a wrong address.
    if (!provider || provider->GetOffset() == TLogicProviderID::NoOffset)
        return 0;
    return provider->GetLogicID().GetValue();
}

// MIDI counts as a master kind here, together with the program and aux masters. Such sources do
// not set the channel's stereo option by their format, and a clean-feed channel does not accept
// them. OnSourceChanged tests the two real masters by itself and leaves MIDI out.
bool IsMasterKind(quint32 kind)
{
    return kind == AT_MIDI || kind == AT_MASTER_PGM || kind == AT_MASTER_AUX;
}

TAudioID* AudioOf(const PD& value)
{
    return dynamic_cast<TAudioID*>(value.GetObject());
}

// Null passes through, so callers can wrap a search such as FindCleanFeedBus directly and test
// just the final result.
TKRObject* KROf(IBlockObject* object)
{
    return dynamic_cast<TKRObject*>(object);
}

// The object types of the member-object properties, the same for every channel: borrowed by each
// channel's descriptions rather than copied with a class record of their own. Marked shared once,
// here, as a borrowed type is.
ttyp* SharedObjectType(const TQuorClassID* classID)
{
    auto* type = new ttyp(classID, TQuorVarParam());
    type->SetPrivateClassInfo(false);
    return type;
}

ttyp* LabelType()
{
    // Made on first use and never deleted, because the properties of every channel borrow this one
    // type. The same holds for the audio and logic types below.
    static ttyp* const type = SharedObjectType(&TBVarString2::ClassID);
    return type;
}

ttyp* AudioType()
{
    static ttyp* const type = SharedObjectType(&TAudioID::ClassID);
    return type;
}

ttyp* LogicType()
{
    static ttyp* const type = SharedObjectType(&TLogicID::ClassID);
    return type;
}

// A logic provider's address as its provider-ID property gives it: none while it has no offset.
quint32 ProviderAddress(const TLogicProviderID* provider)
{
    return provider->GetOffset() != TLogicProviderID::NoOffset ? quint32(provider->GetAddress()) : 0u;
}

} // namespace

const TObjectIDSchema& TFaderCh::Schema()
{
    // The schema is looked up once and then reused by all channels. The pointer is dereferenced
    // unchecked, so the schema must be registered before the first channel is made.
    static const TObjectIDSchema* schema = FindIDSchema(7, QStringLiteral("Fader Channel"));
    return *schema;
}

TFaderCh::TFaderCh(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TFaderCh"), true, 0),
      m_source(AsBO(), ProjectRegistry(parent, 2), QStringLiteral("Source")),
      m_remoteSource(AsBO(), ProjectRegistry(parent, 2), QStringLiteral("Remote Source")),
      m_monitorLeft(AsBO(), ProjectRegistry(parent, 2), QStringLiteral("MonitorBus Left Source")),
      m_monitorRight(AsBO(), ProjectRegistry(parent, 2), QStringLiteral("MonitorBus Right Source")),
      m_micSource(AsBO(), ProjectRegistry(parent, 2), QStringLiteral("MicSource")),
      m_altSource(AsBO(), ProjectRegistry(parent, 2), QStringLiteral("Source")),
      m_altLabel(AsBO(), LabelMaxLength, QString(), 0x20),
      m_lampSource(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Lamp Source 1")),
      m_readySignal(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Ready Signal")),
      m_muteCondition(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Mute Condition")),
      m_channelOn(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Channel On")),
      m_channelOff(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Channel Off")),
      m_voiceOn(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Voice On")),
      m_voiceOff(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Voice Off")),
      m_preAmpControl(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("PreAmpControl")),
      m_lampSource2(AsBO(), ProjectRegistry(parent, 1), QStringLiteral("Lamp Source 2")),
      m_mcSources(AsBO(), ProjectRegistry(parent, 2), MCSourcesID, u"MCSource", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    auto* vector = CachedCast<IBOBaseVector>(parent);
    // Without a project or a parent vector, null goes in place of the registry or the ID space.
    // The provider itself always exists, so InitNew and BeforeDelete can use it unchecked.
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr, &Schema(),
                                                 vector ? vector->GetIDSpace() : nullptr);
    // The base provider has to be made first: the four derived ones are built on its base pointer,
    // at offsets 0 to 3.
    m_baseLogic = std::make_unique<TLogicProviderID>(this, 3, 4, false, nullptr);
    const quint8 types[] = {3, 5, 4, 23};
    std::unique_ptr<TLogicProviderID>* derived[] = {&m_faderStartLogic, &m_pflLogic, &m_faderFctLogic,
                                                    &m_faderFct2Logic};
    // The index i is both the offset and the position in the two lists above, so fader start has
    // type 3 at offset 0, PFL type 5 at offset 1, and the two function providers types 4 and 23 at
    // offsets 2 and 3. GetLogicProvider uses the same numbering; reordering one list alone would
    // mix up the signals.
    for (quint16 i = 0; i < 4; ++i)
        *derived[i] = std::make_unique<TLogicProviderID>(this, types[i], m_baseLogic->GetBasePtr(), i);
    m_pot = std::make_unique<TPotProviderID>(this, ChannelPotType, 1, true, nullptr);
    // Has to follow the providers above, since the accessors it binds read the base, the derived
    // addresses and the pot through those pointers.
    DeclareProperties();
    SetElemName(u"FADERCH");
    // Registering the properties writes their types' defaults into the members: start cleared.
    m_options = 0;
    m_logicFcts = 0;
    m_amxOptions = 0;
    m_muteLogic = 0;
    m_combinedLogic = 0;
    // Bits 0 and 1 are LF1 and LF2, so a new channel starts with both on and with the reset,
    // phantom-power and AGC bits off.
    m_options2 = 0x03;
}

TFaderCh::~TFaderCh()
{
    m_itemID.reset();
    m_pot.reset();
}

// Builds the channel's fixed property table in two parts: accessors that exist once for the class,
// and a list of descriptions that binds them to this channel's members. Properties without
// handlers use taccDirect and touch their storage alone.
void TFaderCh::DeclareProperties()
{
    IBlockObject* self = AsBO();
    // Makes a type from its name, looked up on behalf of this channel; the three object types
    // below are shared between channels instead.
    auto named = [self](const QString& type) { return ttyp(type, self, nullptr); };
    const ttyp onoff = named(QStringLiteral("ONOFF"));
    ttyp* const label = LabelType();
    ttyp* const audio = AudioType();
    ttyp* const logicID = LogicType();
    auto object = [](IQuorClass* value) { return tstor(value); };
    const tpres* halfDB = GetPresentation(TPresentation::PresHalfDB);
    const tpres* unitDB = GetPresentation(TPresentation::PresUnitDB);
    const tpres* steps = GetPresentation(TPresentation::PresLevelSteps);
    const tpres* audioText = GetPresentation(TPresentation::PresAudioID);
    const tpres* logicText = GetPresentation(TPresentation::PresLogicID);
    auto pres = [](const tpres* p) { return const_cast<tpres*>(p); };

    // The accessors and change handlers of a channel's properties, made once for the class and
    // given the channel each property is bound to: every channel shares them, with their
    // parameter lists, instead of holding callables of its own.
    struct TClassAccess
    {
        // All these members have the same type, and the initializer below fills them by position.
        // A new accessor must be added at the same place in both lists; a swapped pair would still
        // compile and bind the wrong handler to a property.
        tacc label, multiChannel, cleanFeed, stereo, hasAltSource, source;
        tacc baseLogic, faderStartLogic, pflLogic, faderFctLogic, faderFct2Logic, channelPot;
        tacc defaultAnalogGain, amxWeight, quorMode, specialInfo, muteLogic1, muteLogic2;
    };
    // The lambda runs once, when the first channel is built. Its callables capture nothing and get
    // the channel as their first argument, which is what allows all channels to share them.
    static const TClassAccess& shared = *[] {
        using C = TFaderCh;
        auto logic = [](TPropObjectAccessFn get, TPropObjectAccessFn set) {
            return tacc::OfClass(taccfct::OfClass(get), taccfct::OfClass(set));
        };
        // The empty second function leaves the property without a setter, as for the provider
        // addresses, which are derived from other state.
        auto readOnly = [](TPropObjectAccessFn get) { return tacc::OfClass(taccfct::OfClass(get), taccfct()); };
        // The bits of the two mute logic properties, the same for every channel.
        const TQuorVarParam first(PD(quint8(1)));
        // These parameters choose the bit in GetMuteLogicBit and SetMuteLogicBit: 1 gives mask
        // 0x01 and 2 gives mask 0x02.
        const TQuorVarParam second(PD(quint8(2)));
        // Never destroyed: properties of channels still alive at the process's end may be asked.
        return new TClassAccess{
            tacc::OfClass(nullptr,
                          [](void* c, IQuorProperty*, const PD&, const PD&, int phase) {
                              // Phase 2 comes after the new value is stored, so the handler can
                              // read the new label from the channel itself.
                              if (phase == 2)
                                  static_cast<C*>(c)->OnLabelChanged();
                          }),
            tacc::OfClass(
                [](void* c, IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
                    // Phase 1 comes while the old value is still in place, the point at which a
                    // change can be refused. An alternative source and multi-channel operation
                    // exclude each other: this check guards one direction, and the one on
                    // HasAltSource guards the other.
                    if (phase == 1 && (static_cast<C*>(c)->m_options & OptHasAltSource))
                        RefuseChange(oldValue, newValue);
                },
                [](void* c, IQuorProperty*, const PD&, const PD& newValue, int phase) {
                    if (phase == 2)
                        static_cast<C*>(c)->OnMultiChannelChanged(newValue);
                }),
            tacc::OfClass(
                [](void* c, IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
                    // Asked before the option bit changes, because RefuseCleanFeed compares the
                    // wanted value with the present state.
                    if (phase == 1 && static_cast<C*>(c)->RefuseCleanFeed(newValue))
                        RefuseChange(oldValue, newValue);
                },
                [](void* c, IQuorProperty*, const PD&, const PD& newValue, int phase) {
                    if (phase == 2)
                        static_cast<C*>(c)->OnCleanFeedChanged(newValue);
                }),
            tacc::OfClass(nullptr,
                          [](void* c, IQuorProperty*, const PD&, const PD& newValue, int phase) {
                              if (phase == 2)
                                  static_cast<C*>(c)->OnStereoChanged(newValue);
                          }),
            tacc::OfClass(
                [](void* c, IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
                    // The counterpart of the MultiChannel check: as long as that option is on, an
                    // alternative source cannot be switched on.
                    if (phase == 1 && (static_cast<C*>(c)->m_options & OptMultiChannel))
                        RefuseChange(oldValue, newValue);
                },
                [](void* c, IQuorProperty*, const PD&, const PD& newValue, int phase) {
                    if (phase == 2)
                        static_cast<C*>(c)->OnHasAltSourceChanged(newValue);
                }),
            tacc::OfClass(
                [](void* c, IQuorProperty*, const PD&, const PD& newValue, int phase) {
                    // Must run in phase 1, since OnSourceChanging acts just for the first source
                    // and recognizes it by m_source still being unassigned.
                    if (phase == 1)
                        static_cast<C*>(c)->OnSourceChanging(newValue);
                },
                [](void* c, IQuorProperty*, const PD&, const PD&, int phase) {
                    if (phase == 2)
                        static_cast<C*>(c)->OnSourceChanged();
                }),
            readOnly([](void* c, PD& out, const TQuorVarParam&) {
                out = PD(quint32(static_cast<C*>(c)->m_baseLogic->GetBase()));
                return true;
            }),
            readOnly([](void* c, PD& out, const TQuorVarParam&) {
                out = PD(ProviderAddress(static_cast<C*>(c)->m_faderStartLogic.get()));
                return true;
            }),
            readOnly([](void* c, PD& out, const TQuorVarParam&) {
                out = PD(ProviderAddress(static_cast<C*>(c)->m_pflLogic.get()));
                return true;
            }),
            readOnly([](void* c, PD& out, const TQuorVarParam&) {
                out = PD(ProviderAddress(static_cast<C*>(c)->m_faderFctLogic.get()));
                return true;
            }),
            readOnly([](void* c, PD& out, const TQuorVarParam&) {
                out = PD(ProviderAddress(static_cast<C*>(c)->m_faderFct2Logic.get()));
                return true;
            }),
            readOnly([](void* c, PD& out, const TQuorVarParam&) {
                // The pot has a single address, read straight from its base; it has no derived
                // providers like those of the logic signals.
                out = PD(quint32(*static_cast<C*>(c)->m_pot->GetBasePtr()));
                return true;
            }),
            // Signed bytes read back with their sign.
            logic(
                [](void* c, PD& out, const TQuorVarParam&) {
                    out = PD(char(static_cast<C*>(c)->m_defaultAnalogGain));
                    return true;
                },
                [](void* c, PD& in, const TQuorVarParam&) {
                    // The value goes through int to qint8 so that a negative gain keeps its sign;
                    // the property's type limits it to -20 to 70.
                    static_cast<C*>(c)->m_defaultAnalogGain = qint8(int(in));
                    return true;
                }),
            // Bits 0-7 of the AMX options.
            logic(
                [](void* c, PD& out, const TQuorVarParam&) {
                    // The low byte is taken as signed before it is widened: a stored 0xFD reads
                    // back as -3 and not as 253.
                    out = PD(char(qint8(static_cast<C*>(c)->m_amxOptions & 0xFF)));
                    return true;
                },
                [](void* c, PD& in, const TQuorVarParam&) {
                    quint32& options = static_cast<C*>(c)->m_amxOptions;
                    // Only the low byte is replaced, because the group, passive and on bits live
                    // higher up in the same word. The cast to quint8 matters: -3 becomes 0xFD,
                    // whereas a sign-extended 0xFFFFFFFD would set all the upper bits as well.
                    options = (options & ~0xFFu) | quint8(qint8(int(in)));
                    return true;
                }),
            readOnly([](void* c, PD& out, const TQuorVarParam& p) { return static_cast<C*>(c)->GetQuorModeProp(out, p); }),
            readOnly(
                [](void* c, PD& out, const TQuorVarParam& p) { return static_cast<C*>(c)->GetSpecialInfoProp(out, p); }),
            tacc::OfClass(
                taccfct::OfClass([](void* c, PD& v, const TQuorVarParam& p) { return static_cast<C*>(c)->GetMuteLogicBit(v, p); },
                                 first),
                taccfct::OfClass([](void* c, PD& v, const TQuorVarParam& p) { return static_cast<C*>(c)->SetMuteLogicBit(v, p); },
                                 first)),
            tacc::OfClass(
                taccfct::OfClass([](void* c, PD& v, const TQuorVarParam& p) { return static_cast<C*>(c)->GetMuteLogicBit(v, p); },
                                 second),
                taccfct::OfClass([](void* c, PD& v, const TQuorVarParam& p) { return static_cast<C*>(c)->SetMuteLogicBit(v, p); },
                                 second)),
        };
    }();
    // The handlers cast this pointer from void back to TFaderCh, so it must be the TFaderCh
    // address itself. With several base classes, a pointer to one of the bases may differ from it,
    // and the cast would not correct that.
    const void* const channel = this;
    auto bound = [channel](const tacc& access) { return access.BoundTo(channel); };

    // Each row gives name, type, storage, access and presentation. The numbers in tstor are the
    // first bit and the bit count: MultiChannel at bit 2 and Stereo at bit 4 of m_options make
    // 0x14 when both are on. The Opt masks used elsewhere test the same byte, so positions and
    // masks must change together. MicControl and PreAmpControl are two names for one member, and
    // writing either changes both.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("MixerID"), named(QStringLiteral("KR5_MIXER")), tstor(&m_mixerKey, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), label, object(static_cast<IQuorClass*>(GetLabelValue())), bound(shared.label),
         tpresDefault()},
        {QStringLiteral("AltLabel"), label, object(static_cast<IQuorClass*>(&m_altLabel)), taccDirect(),
         tpresDefault()},
        {QStringLiteral("DefaultView"), named(QStringLiteral("KR5_TFT_VIEW_FADER")), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
        {QStringLiteral("Pool"), named(QStringLiteral("KR5_INPUTPOOL")), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Pagebreak"), onoff, tstor(&m_options, 1, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("MultiChannel"), onoff, tstor(&m_options, 2, 1), bound(shared.multiChannel), tpresDefault()},
        {QStringLiteral("CleanFeed"), onoff, tstor(&m_options, 3, 1), bound(shared.cleanFeed), tpresDefault()},
        {QStringLiteral("Stereo"), *ttypUInt8(), tstor(&m_options, 4, 1), bound(shared.stereo), tpresDefault()},
        {QStringLiteral("OnStart"), onoff, tstor(&m_options, 5, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("AutoOff"), onoff, tstor(&m_options, 6, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("HasAltSource"), onoff, tstor(&m_options, 7, 1), bound(shared.hasAltSource), tpresDefault()},
        {QStringLiteral("TimerReset"), onoff, tstor(&m_logicFcts, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Voice"), onoff, tstor(&m_logicFcts, 1, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("PGM1"), onoff, tstor(&m_logicFcts, 2, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("AutoOffAir"), onoff, tstor(&m_logicFcts, 3, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("AutoPFL"), onoff, tstor(&m_logicFcts, 4, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("SoloEffectReturn"), onoff, tstor(&m_logicFcts, 5, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("SnapshotType"), named(QStringLiteral("KR5_SNAPTYPE_CH")), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
        {QStringLiteral("FaderStart"), *ttypUInt8(), tstor(&m_faderStart, 0, 8), taccDirect(), pres(steps)},
        {QStringLiteral("RoutingRule"), named(QStringLiteral("KR5_PGMROUTING")), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("LF1"), onoff, tstor(&m_options2, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("LF2"), onoff, tstor(&m_options2, 1, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("FF1OnReset"), onoff, tstor(&m_options2, 2, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("FF2OnReset"), onoff, tstor(&m_options2, 3, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("PhantomPower"), onoff, tstor(&m_options2, 4, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("FreezeAGC"), onoff, tstor(&m_options2, 5, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultAnalogGain"), ttyp(PD::VT_I1, qint8(0), qint8(-20), qint8(70)), *tstorLocal(),
         bound(shared.defaultAnalogGain), pres(unitDB)},
        {QStringLiteral("CombinedLogic"), named(QStringLiteral("KR5_COMBILOGICBITS")), tstor(&m_combinedLogic, 0, 8), taccDirect(),
         tpresDefault()},
        {QStringLiteral("MuteLogic"), named(QStringLiteral("KR5_MUTELOGICBITS")), tstor(&m_muteLogic, 0, 8), taccDirect(),
         tpresDefault()},
        {QStringLiteral("MicSource"), audio, object(&m_micSource), taccDirect(), pres(audioText)},
        {QStringLiteral("MicControl"), logicID, object(&m_preAmpControl), taccDirect(), pres(logicText)},
        {QStringLiteral("Source"), audio, object(&m_source), bound(shared.source), pres(audioText)},
        {QStringLiteral("BaseLogicProviderID"), *ttypUInt16(), *tstorLocal(), bound(shared.baseLogic), tpresDefault()},
        {QStringLiteral("FaderStartProviderID"), *ttypUInt16(), *tstorLocal(), bound(shared.faderStartLogic),
         tpresDefault()},
        {QStringLiteral("PFLProviderID"), *ttypUInt16(), *tstorLocal(), bound(shared.pflLogic), tpresDefault()},
        {QStringLiteral("FaderFctProviderID"), *ttypUInt16(), *tstorLocal(), bound(shared.faderFctLogic),
         tpresDefault()},
        {QStringLiteral("FaderFct2ProviderID"), *ttypUInt16(), *tstorLocal(), bound(shared.faderFct2Logic),
         tpresDefault()},
        {QStringLiteral("ChannelPotProviderID"), *ttypUInt16(), *tstorLocal(), bound(shared.channelPot), tpresDefault()},
        // Choosing the alternative source has no further effect.
        {QStringLiteral("AltSource"), audio, object(&m_altSource), taccDirect(), pres(audioText)},
        {QStringLiteral("AMXOn"), onoff, tstor(&m_amxOptions, 28, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("AMXPassive"), onoff, tstor(&m_amxOptions, 20, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("AMXGroup"), named(QStringLiteral("KR5_AMX_GROUP")), tstor(&m_amxOptions, 16, 2), taccDirect(),
         tpresDefault()},
        // Bits 0-7 of the AMX options.
        {QStringLiteral("AMXWeight"), ttyp(PD::VT_I1, qint8(0), qint8(-30), qint8(30)), *tstorLocal(),
         bound(shared.amxWeight), pres(halfDB)},
        {QStringLiteral("QuorMode"), *ttypBool(), *tstorLocal(), bound(shared.quorMode), tpresDefault()},
        {QStringLiteral("LampSource"), logicID, object(&m_lampSource), taccDirect(), pres(logicText)},
        {QStringLiteral("ReadySignal"), logicID, object(&m_readySignal), taccDirect(), pres(logicText)},
        {QStringLiteral("MuteCondition"), logicID, object(&m_muteCondition), taccDirect(), pres(logicText)},
        {QStringLiteral("LampSource2"), logicID, object(&m_lampSource2), taccDirect(), pres(logicText)},
        {QStringLiteral("ChannelOn"), logicID, object(&m_channelOn), taccDirect(), pres(logicText)},
        {QStringLiteral("ChannelOff"), logicID, object(&m_channelOff), taccDirect(), pres(logicText)},
        {QStringLiteral("VoiceOn"), logicID, object(&m_voiceOn), taccDirect(), pres(logicText)},
        {QStringLiteral("VoiceOff"), logicID, object(&m_voiceOff), taccDirect(), pres(logicText)},
        {QStringLiteral("PreAmpControl"), logicID, object(&m_preAmpControl), taccDirect(), pres(logicText)},
        {QStringLiteral("SpecialInfo"), *ttypUInt8(), *tstorLocal(), bound(shared.specialInfo), tpresDefault()},
        {QStringLiteral("Color"), named(QStringLiteral("KR5_COLOR")), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("MuteLogic_1"), *ttypUInt8(), *tstorLocal(), bound(shared.muteLogic1), tpresDefault()},
        {QStringLiteral("MuteLogic_2"), *ttypUInt8(), *tstorLocal(), bound(shared.muteLogic2), tpresDefault()},
        {QStringLiteral("Icon"), named(QStringLiteral("KR5_RES_PICTURE")), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Category"), named(QStringLiteral("KR5_CATEGORY")), *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    // The count comes from the array itself, so a new row needs no other change here. All rows go
    // into the fixed group, apart from the extra sources' group, which is rebuilt at run time.
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- persistence --------------------------------------------------------------------------------

qint16 TFaderCh::DoIOObject(TBlockFilter* filter)
{
    // One sequence of calls serves reading and writing, with the filter's mode deciding the
    // direction. The corrections at the end apply to reading alone.
    const bool reading = filter->GetMode() == bfmRead;
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // A filter with no use for properties is spared their look-up.
    const bool withProperties = !TBlockFilterRefSystem::IgnoresProperties(values);
    // The named properties lie apart from the channel: fetched together, their cache misses
    // overlap instead of following one another through the pass.
    if (withProperties)
        for (const TOwnPropertyMemo& memo : m_namedProperties)
            __builtin_prefetch(memo.Hint());
    // The name and the index into m_namedProperties must belong together, as the index picks the
    // memo that speeds up the look-up of that name. A property that is not found is left out of
    // the pass.
    auto property = [&](const QString& name, TNamedProperty which) {
        if (!withProperties)
            return;
        if (IQuorProperty* p = FindProperty(name, m_namedProperties[which]))
            values->DoIOProperty(p);
    };
    // The mixer key comes first, because the routing rule and combined logic read further down
    // refer to items of that mixer. Binding them right after the key gives them their scope before
    // their own values arrive.
    property(QStringLiteral("MixerID"), npMixerID);
    BindMixerReferences();
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    // Just the base address passes through the filter; the four derived logic addresses have no
    // entries of their own.
    m_baseLogic->DoIOBase(values, u"BaseLogicProviderID");
    values->DoIOValue(u"SourceID", &m_source);
    values->DoIOValue(u"MonitorBusSrcL_ID", &m_monitorLeft);
    values->DoIOValue(u"MonitorBusSrcR_ID", &m_monitorRight);
    values->DoIOValue(u"LampSourceID", &m_lampSource);
    values->DoIOValue(u"ReadySignalID", &m_readySignal);
    values->DoIOValue(u"MuteConditionID", &m_muteCondition);
    property(QStringLiteral("MuteLogic"), npMuteLogic);
    values->DoIOUInt8(u"LogicFcts.Value", m_logicFcts);
    // The whole option byte goes straight to the member, so no property handler runs: nothing is
    // refused, no bus is made and no source list is resized while loading.
    values->DoIOUInt8(u"Options.Value", m_options);
    values->DoIOUInt8(u"Options2.Value", m_options2);
    values->DoIOUInt8(u"FaderStart", m_faderStart);
    values->DoIOUInt8(u"GlobalResourceID", m_globalResourceID);
    values->DoIOValue(u"LampSource2ID", &m_lampSource2);
    values->DoIOValue(u"RemoteSrcID", &m_remoteSource);
    m_pot->DoIOBase(values, u"ChannelPotProviderID");
    values->DoIOValue(u"MicSource", &m_micSource);
    values->DoIOValue(u"ChannelOnID", &m_channelOn);
    values->DoIOValue(u"ChannelOffID", &m_channelOff);
    values->DoIOValue(u"VoiceOnID", &m_voiceOn);
    values->DoIOValue(u"VoiceOffID", &m_voiceOff);
    property(QStringLiteral("Pool"), npPool);
    property(QStringLiteral("DefaultView"), npDefaultView);
    values->DoIOValue(u"PreAmpControl", &m_preAmpControl);
    property(QStringLiteral("SnapshotType"), npSnapshotType);
    property(QStringLiteral("RoutingRule"), npRoutingRule);
    values->DoIOInt8(u"DefaultAnalogGain", m_defaultAnalogGain);
    property(QStringLiteral("CombinedLogic"), npCombinedLogic);
    values->DoIOValue(u"AltSource", &m_altSource);
    values->DoIOValue(u"AltLabel", &m_altLabel);
    values->DoIOUInt32(u"AMXOptions.Value", m_amxOptions);
    property(QStringLiteral("Color"), npColor);
    property(QStringLiteral("Icon"), npIcon);
    property(QStringLiteral("Category"), npCategory);
    EndIOBlock(values);
    // The extra sources are an object below the channel, not a value, and are left out of a pass
    // that asks for values only.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* sources = &m_mcSources;
        filter->DoIONamedBO(u"&MCSources", sources, MCSourcesID);
    }
    if (reading) {
        // Repeats what OnStereoChanged would have done, since the stereo bit was read without its
        // handler: 0 for a stereo channel, 255 for the others.
        m_source.SetPreferredSubChannel(IsStereo() ? 0 : 255);
        // For files older than this version the page-break bit is cleared, whatever the option
        // byte held.
        if (filter->IsFileVersionBelow(PagebreakVersion))
            m_options &= quint8(~OptPagebreak);
        // In these older files the clean-feed option is worked out from the buses: a channel that
        // a bus names as its source has it. This waits until after the load because the search
        // needs the device's bus list and the channels' IDs in place.
        if (filter->IsFileVersionBelow(CleanFeedVersion)) {
            if (IKRProject* project = GetProject())
                project->AddAfterLoadProc(quint32(CleanFeedVersion),
                                          {&TFaderCh::CleanFeedAfterLoad, AsBO()});
        }
        // The members were filled past their properties, so the property side is told to take up
        // the new values.
        ReloadValues();
    }
    return state;
}

void TFaderCh::CleanFeedAfterLoad(void* data)
{
    // Asked before anything of it is touched: the check of the read device may have deleted the
    // channel with its unit since the read queued this.
    auto* object = static_cast<IBlockObject*>(data);
    // The queue was given the block-object pointer, so the void pointer may be cast back to just
    // that type; the cast to the channel follows once the object is known to be alive.
    auto* channel = IBlockObject::IsBlockObject(object) ? dynamic_cast<TFaderCh*>(object) : nullptr;
    // The bit is set directly and not through SetCleanFeed, which would go on to connect a bus
    // although one already refers to this channel.
    if (channel && channel->FindCleanFeedBus())
        channel->m_options |= OptCleanFeed;
}

void TFaderCh::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    // The number of extra sources is known once their list has been read, so their properties
    // cannot be made any earlier for a loaded channel.
    RebuildMCSourceProperties();
}

// ---- life cycle ---------------------------------------------------------------------------------

void TFaderCh::InitNew()
{
    // Sets up what a loaded channel would get from its file: an ID, default signals, a pot and a
    // snapshot type. Nothing here runs for a channel that is read.
    TKRXMLObject::InitNew();
    m_itemID->AssignNewID();
    if (IBaseDevice* device = GetDevice()) {
        if (TLogicProviderID* ready = device->GetDeviceLogicProvider(28))
            m_readySignal.SetValue(FirstLogicID(ready));
        // Unless the device is in WizMode, the two lamps follow the channel's own function
        // signals. A device without that property counts as not being in the mode, so the defaults
        // apply there too.
        if (!DeviceFlag(QStringLiteral("WizMode"), false)) {
            m_lampSource.SetValue(FirstLogicID(m_faderFctLogic.get()));
            m_lampSource2.SetValue(FirstLogicID(m_faderFct2Logic.get()));
        }
    }
    // The pot is created with the present label; later label changes reach it through
    // OnLabelChanged.
    m_pot->GetOrCreateEncoder(GetLabelValue()->GetText(), false);
    // A project with channel snapshot types gives a new channel the first of them.
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* snapshotTypes = global ? global->GetSnapshotTypes() : nullptr;
    if (snapshotTypes && snapshotTypes->Size() > 0)
        SetPropUInt32(QStringLiteral("SnapshotType"), 1);
}

// Undoes the channel's ties to the rest of the device while the channel can still be identified.
// Buses and snapshot entries know it by its ID, so both steps must come before the item ID is
// released, and the base class comes last.
void TFaderCh::BeforeDelete()
{
    RemoveCleanFeedBus();
    if (IBaseDevice* device = GetDevice()) {
        if (IBOBaseVector* entries = device->GetMixerSnapshotChannelList()) {
            for (quint32 i = 0; i < entries->Size(); ++i) {
                // Every entry is asked to drop the channel's ID, not just the first match, so that
                // none keeps an ID that may later be given to another channel.
                if (auto* entry = dynamic_cast<IMixerSnapshotChannel*>(entries->GetByIndex(i)))
                    entry->RemoveChannel(GetID());
            }
        }
    }
    m_faderStartLogic->RemoveReferences();
    m_pflLogic->RemoveReferences();
    m_faderFctLogic->RemoveReferences();
    m_faderFct2Logic->RemoveReferences();
    // An address range of 0 gives up the pot's address.
    m_pot->SetAddrRange(0);
    m_itemID->Release();
    TKRXMLObject::BeforeDelete();
}

IItemIDProvider* TFaderCh::GetItemIDProvider()
{
    return m_itemID.get();
}

IPotProviderID* TFaderCh::GetPotProvider(bool base)
{
    // The pot provider has no separate base provider, so a request for the base gets null.
    return base ? nullptr : m_pot.get();
}

TLogicProviderID* TFaderCh::GetLogicProvider(quint32 index, bool base)
{
    // For the base provider the index plays no part. Otherwise the index equals the offset given
    // in the constructor, and anything above 3 yields null.
    if (base)
        return m_baseLogic.get();
    switch (index) {
    case 0:
        return m_faderStartLogic.get();
    case 1:
        return m_pflLogic.get();
    case 2:
        return m_faderFctLogic.get();
    case 3:
        return m_faderFct2Logic.get();
    default:
        return nullptr;
    }
}

// ---- mixer --------------------------------------------------------------------------------------

IVirtualMixer* TFaderCh::GetVirtualMixer()
{
    // Key 255 means that the channel belongs to no mixer. The mixer is looked up on each call, so
    // callers must allow for null even when a key is set.
    IBaseDevice* device = GetDevice();
    return device && m_mixerKey != 255 ? device->GetVirtualMixerByKey(m_mixerKey) : nullptr;
}

// Moves the channel to another mixer along with what hangs on it. The property must be written
// first, because the two calls after it find the mixer through m_mixerKey. The result is also true
// when the key was already set, in which case nothing is rebound.
bool TFaderCh::SetMixerKey(quint8 key)
{
    RecordUndo(AsBO(), QStringLiteral("Set"), QStringLiteral("MixerID"), QString::number(key));
    if (key == m_mixerKey)
        return true;
    SetPropUInt8(QStringLiteral("MixerID"), key);
    BindMixerReferences();
    EnsureSnapshotChannel();
    return true;
}

void TFaderCh::BindMixerReferences()
{
    // Without a mixer the scope is null, and it is still set, so that no reference keeps the scope
    // of a mixer the channel has left.
    auto* providing = dynamic_cast<IItemIDProviding*>(GetVirtualMixer());
    IItemIDProvider* scope = providing ? providing->GetItemIDProvider() : nullptr;
    // These three name items that are numbered per mixer, so the same ID can mean another item in
    // another mixer. AMXGroup is bound here although DoIOObject has no separate entry for it,
    // since its bits travel inside the AMX options.
    const std::pair<QString, TNamedProperty> names[] = {{QStringLiteral("RoutingRule"), npRoutingRule},
                                                        {QStringLiteral("CombinedLogic"), npCombinedLogic},
                                                        {QStringLiteral("AMXGroup"), npAMXGroup}};
    for (const auto& [name, which] : names) {
        if (IItemIDRefBase* reference = GetItemIDRefProperty(name, m_namedProperties[which]))
            reference->SetScope(scope);
    }
}

// Gives the channel an entry in the device's snapshot list and writes the channel's ID and mixer
// key into it. An entry that maps no other channel is reused before a new one is inserted, so
// repeated calls do not make the list grow.
void TFaderCh::EnsureSnapshotChannel()
{
    IBaseDevice* device = GetDevice();
    IBOBaseVector* entries = device ? device->GetMixerSnapshotChannelList() : nullptr;
    if (!entries)
        return;
    IMixerSnapshotChannel* found = nullptr;
    for (quint32 i = 0; i < entries->Size() && !found; ++i) {
        auto* entry = dynamic_cast<IMixerSnapshotChannel*>(entries->GetByIndex(i));
        if (entry && !entry->MapsOtherChannel(GetID()))
            found = entry;
    }
    if (!found) {
        // Recorded on the list and before the insertion, so that undo can bring back the list
        // without the new entry.
        RecordUndo(entries->GetBlockObject(), QStringLiteral("Insert SnapshotCHannel"), QString(), QString());
        IBlockObject* added = entries->InsertNew(BO_END_POS);
        const quint32 limit = GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), this, 0);
        // Looks for the lowest free ID from 1 up: with 1, 2 and 4 taken, the new entry gets 3. The
        // second test lets the entry keep an ID it already holds when that is the lowest one. With
        // a limit of 0 the loop does not run, and the entry keeps the ID it was inserted with.
        for (quint32 id = 1; added && id <= limit; ++id) {
            if (!entries->GetByID(id) || entries->GetByID(id) == added) {
                added->SetID(id, 0);
                break;
            }
        }
        found = dynamic_cast<IMixerSnapshotChannel*>(added);
    }
    if (found)
        found->SetMixerChannel(GetID(), m_mixerKey);
}

// ---- clean feed ---------------------------------------------------------------------------------

IBOBaseVector* TFaderCh::CleanFeedBuses()
{
    // Null without a device, which the searches below take as an empty list.
    IBaseDevice* device = GetDevice();
    return device ? device->GetCleanFeedBusList() : nullptr;
}

bool TFaderCh::BusRefersToMe(IBlockObject* bus)
{
    TKRObject* object = KROf(bus);
    // A bus names its channel by ID in CFSource, where 0 means that it serves none. The property
    // is checked for first, as the list may hold objects that lack it.
    return object && object->HasProperty(QStringLiteral("CFSource"), false) &&
           object->GetPropUInt32(QStringLiteral("CFSource")) == GetID();
}

IBlockObject* TFaderCh::FindCleanFeedBus()
{
    IBOBaseVector* buses = CleanFeedBuses();
    if (!buses)
        return nullptr;
    // The first bus that names this channel wins; with no match, or no list, the result is null.
    for (quint32 i = 0; i < buses->Size(); ++i) {
        IBlockObject* bus = buses->GetByIndex(i);
        if (BusRefersToMe(bus))
            return bus;
    }
    return nullptr;
}

bool TFaderCh::CleanFeedCapacity(IBlockObject* forChannel)
{
    IVirtualMixer* mixer = GetVirtualMixer();
    quint32 message = 0;
    // A channel without a mixer has no capacity at all. The message number that comes back is
    // dropped, since just the yes or no matters here. The channel passed in may be null, which
    // asks about the mixer in general.
    return mixer && mixer->GetInsertableN1Count(message, 1, false, dynamic_cast<IFaderCh*>(forChannel)) >= 1;
}

bool TFaderCh::RefuseCleanFeed(const PD& newValue)
{
    // Switching off, or keeping on, is always allowed.
    if (quint32(newValue) != 1 || IsCleanFeed())
        return false;
    return !CleanFeedCapacity(AsBO());
}

void TFaderCh::OnCleanFeedChanged(const PD& newValue)
{
    // SetCleanFeed looks after the bus itself, because its caller may want the bus kept; without
    // this test the bus would already be gone by then.
    if (m_settingCleanFeed)
        return;
    // A change made through the property itself ends here with the default handling: on finds or
    // makes a bus, off removes it.
    if (quint32(newValue) == 1)
        ConnectCleanFeedBus();
    else
        RemoveCleanFeedBus();
}

// Finds a bus for the channel in three steps: one that already names it, else the first free one,
// else a new one from the mixer. False means that none of the three was to be had.
bool TFaderCh::ConnectCleanFeedBus()
{
    IBOBaseVector* buses = CleanFeedBuses();
    IBlockObject* chosen = nullptr;
    for (quint32 i = 0; buses && i < buses->Size(); ++i) {
        IBlockObject* bus = buses->GetByIndex(i);
        TKRObject* object = KROf(bus);
        if (!object)
            continue;
        if (BusRefersToMe(bus)) {
            chosen = bus;
            break;
        }
        // A free bus is remembered but does not end the loop, since a later one may already name
        // this channel. With CFSource values 0, 0 and 7, channel 7 gets the third bus and channel
        // 9 the first.
        if (!chosen && object->GetPropUInt32(QStringLiteral("CFSource")) == 0)
            chosen = bus;
    }
    if (!chosen) {
        if (IVirtualMixer* mixer = GetVirtualMixer())
            chosen = mixer->InsertN1Bus(IsStereo() ? 1 : 0, this);
    }
    TKRObject* bus = KROf(chosen);
    if (!bus)
        return false;
    bus->SetPropUInt32(QStringLiteral("CFSource"), GetID());
    bus->SetPropUInt8(QStringLiteral("BusType"), 3);
    // A reused bus may still have the format of its former channel, so the format is set here as
    // well: 1 for stereo, 0 otherwise, the same values as for a new bus.
    if (auto* cleanFeed = dynamic_cast<ICleanFeedBus*>(chosen))
        cleanFeed->AsSumBus()->SetBusFormat(IsStereo() ? 1 : 0);
    return true;
}

void TFaderCh::RemoveCleanFeedBus()
{
    IBlockObject* bus = FindCleanFeedBus();
    if (!bus)
        return;
    // On a device with WizType set the bus is kept and only set free, by writing 0 as its source.
    // Everywhere else it is deleted from the list.
    if (DeviceFlag(QStringLiteral("WizType"), false)) {
        KROf(bus)->SetPropUInt32(QStringLiteral("CFSource"), 0);
        return;
    }
    // The list cannot be null at this point, since the bus was just found in it. The undo record
    // has to come before the deletion.
    IBOBaseVector* buses = CleanFeedBuses();
    RecordUndo(buses->GetBlockObject(), QStringLiteral("Delete CF"), QString(), QString());
    buses->Delete(bus);
}

void TFaderCh::DisconnectCleanFeedBus()
{
    // Frees the bus but leaves it in the list, where ConnectCleanFeedBus can pick it up again for
    // any channel.
    if (TKRObject* bus = KROf(FindCleanFeedBus()))
        bus->SetPropUInt32(QStringLiteral("CFSource"), 0);
}

// Switches the option and lets the caller choose what becomes of the bus when it goes off:
// deleted, or just disconnected. Returns false when the option already has the wanted state.
bool TFaderCh::SetCleanFeed(bool on, bool deleteBus)
{
    if (on == IsCleanFeed())
        return false;
    // The flag must enclose just the property write. Left on, it would stop later changes of the
    // property from handling the bus.
    m_settingCleanFeed = true;
    SetPropUInt8(QStringLiteral("CleanFeed"), on ? 1 : 0);
    m_settingCleanFeed = false;
    if (on)
        ConnectCleanFeedBus();
    else if (deleteBus)
        RemoveCleanFeedBus();
    else
        DisconnectCleanFeedBus();
    return true;
}

// ---- property events ----------------------------------------------------------------------------

void TFaderCh::OnSourceChanging(const PD& newValue)
{
    // Takes over label and stereo from the first source a channel gets. It does nothing when a
    // source is already there, so replacing a source keeps what the user has set; clean-feed
    // channels and those with an alternative source are left alone too.
    TAudioID* candidate = AudioOf(newValue);
    if (IsCleanFeed() || m_altSource.IsAssigned() || m_source.IsAssigned() || !candidate ||
        candidate->IsUnassigned())
        return;
    if (GetLabelValue()->GetText().isEmpty())
        SetPropText(QStringLiteral("Label"), candidate->GetDisplayName(true, false, false, false));
    // A source of format 1 makes the channel stereo, any other makes it mono. This write runs
    // OnStereoChanged, so the preferred sub-channel is already right when the new source is
    // stored.
    if (!IsMasterKind(candidate->GetProviderKind()))
        SetPropUInt8(QStringLiteral("Stereo"), candidate->GetProviderFormat() == 1 ? 1 : 0);
}

void TFaderCh::OnSourceChanged()
{
    const quint32 kind = m_source.GetProviderKind();
    // The program and aux masters always turn the stereo option off. For other sources, a stereo
    // channel on a format 1 source starts at that source's first sub-channel.
    if (kind == AT_MASTER_PGM || kind == AT_MASTER_AUX)
        SetPropUInt8(QStringLiteral("Stereo"), 0);
    else if (IsStereo() && m_source.GetProviderFormat() == 1)
        m_source.SetSubChannel(0);
}

void TFaderCh::OnStereoChanged(const PD& newValue)
{
    // Stereo prefers sub-channel 0; 255 states no preference.
    m_source.SetPreferredSubChannel(quint32(newValue) == 1 ? 0 : 255);
}

void TFaderCh::OnMultiChannelChanged(const PD& newValue)
{
    // Switching multi-channel on drops the alternative source, as the two exclude each other.
    // Switching it off empties the list of extra sources.
    if (quint32(newValue) == 1)
        m_altSource.Clear();
    ResizeMCSources(quint32(newValue) != 0 ? MCSourceCount : 0);
}

void TFaderCh::OnHasAltSourceChanged(const PD& newValue)
{
    if (quint32(newValue) == 0)
        m_altSource.Clear();
    // Both directions leave the channel without extra sources: they belong to multi-channel
    // operation, which cannot be on when this option changes.
    ResizeMCSources(0);
}

void TFaderCh::ResizeMCSources(quint32 count)
{
    m_mcSources.Resize(count);
    for (quint32 i = 0; i < m_mcSources.Size(); ++i) {
        TAudioID& entry = m_mcSources[i];
        // Entry 0 prefers sub-channel 0, entry 1 sub-channel 1, and so on. The names start over
        // from the first if there are more entries than names.
        entry.SetPreferredSubChannel(quint8(i));
        entry.SetLabel(QString::fromUtf16(AudioChannelNames[i % AudioChannelNames.size()].Long));
    }
    // The properties point at the list's entries themselves, so each resize must end in a rebuild;
    // otherwise they would refer to entries that are gone.
    RebuildMCSourceProperties();
}

void TFaderCh::RebuildMCSourceProperties()
{
    // The old group goes first, so a repeated call does not declare the same names twice. An empty
    // list ends here and leaves the channel without the group.
    RemoveGroup(MCSourcesGroupName);
    if (m_mcSources.Size() == 0)
        return;
    SetGroupID(MCSourcesGroupName, MCSourcesGroup);
    const tpres* audioText = GetPresentation(TPresentation::PresAudioID);
    for (quint32 i = 0; i < m_mcSources.Size(); ++i) {
        // The names count from 0, as in MCSOURCE_0, and each property stores into the list entry
        // of the same index.
        TQuorPropertyInfoTypesEx description(QStringLiteral("MCSOURCE_%1").arg(i),
                                             ttyp(&TAudioID::ClassID, TQuorVarParam()),
                                             tstor(static_cast<IQuorClass*>(&m_mcSources[i])), *taccDirect(),
                                             const_cast<tpres*>(audioText));
        CreateProperty(description, MCSourcesGroupName);
    }
}

void TFaderCh::OnLabelChanged()
{
    // A channel pot the user has not named otherwise follows the channel.
    IEncoder* pot = m_pot->GetEncoder();
    // The pot's name is read from its Label property if it has one, else from its label value.
    if (auto* object = pot ? dynamic_cast<TKRObject*>(pot->AsKRO()) : nullptr) {
        const QString current = object->HasProperty(QStringLiteral("Label"), false)
                                    ? object->GetPropertyText(QStringLiteral("Label"), nullptr, QString())
                                    : object->GetLabelValue()->GetText();
        // An empty name, or one starting with the prefix, counts as automatic. Renaming the
        // channel to Guest makes the pot's name "Pot. Guest", and the prefix lets the next change
        // replace it again, while a pot the user called Filter keeps its name.
        if (current.isEmpty() || current.startsWith(QStringLiteral("Pot.")))
            object->SetLabel(QStringLiteral("Pot. ") + GetLabelValue()->GetText());
    }
    // Unlike the pot, the clean-feed bus takes over each new label, whatever it was called before.
    if (TKRObject* bus = KROf(FindCleanFeedBus()))
        bus->SetPropText(QStringLiteral("Label"), GetLabel());
}

bool TFaderCh::GetMuteLogicBit(PD& value, const TQuorVarParam& params)
{
    // Without a usable bit number the value stays as it came in, and the call still counts as
    // handled.
    if (params.Count() < 1 || !PD::IsIntegralType(params[0].GetType()))
        return true;
    // The number counts from 1 and wraps after 8: 1 gives 0x01, 2 gives 0x02 and 9 gives 0x01
    // again. The result is the masked bit and not 0 or 1, so with m_muteLogic at 0x03 the second
    // property reads 2.
    const quint8 bit = quint8(1u << ((quint32(params[0]) - 1u) % 8));
    value = PD(quint8(m_muteLogic & bit));
    return true;
}

bool TFaderCh::SetMuteLogicBit(PD& value, const TQuorVarParam& params)
{
    if (params.Count() < 1 || !PD::IsIntegralType(params[0].GetType()))
        return true;
    const quint8 bit = quint8(1u << ((quint32(params[0]) - 1u) % 8));
    const bool on = quint32(value) != 0;
    // The bit is written to both masks, each starting from its own old value, so their other bits
    // survive. With MuteLogic at 0x01 and CombinedLogic at 0x04, switching bit 2 on gives 0x03 and
    // 0x06. The first letter of the name tells which member to start from.
    for (const QString& name : {QStringLiteral("MuteLogic"), QStringLiteral("CombinedLogic")}) {
        const quint8 bits = name.startsWith(u'M') ? m_muteLogic : m_combinedLogic;
        SetPropUInt8(name, on ? quint8(bits | bit) : quint8(bits & ~bit));
    }
    return true;
}

bool TFaderCh::GetQuorModeProp(PD& value, const TQuorVarParam&)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // False both without an application object and when its mode is 0.
    value = PD(app && app->GetQuorMode() > 0);
    return true;
}

bool TFaderCh::GetSpecialInfoProp(PD& value, const TQuorVarParam&)
{
    value = PD(GetSpecialInfo());
    return true;
}

// Sums up the channel's present state as bits, worked out anew on each call: 0x01 master source,
// 0x02 VCA fader, 0x08 plain input, 0x10 no room for another clean feed, 0x20 automix on in the
// mixer. A plain input on a mixer with automix on and room left gives 0x28.
quint8 TFaderCh::GetSpecialInfo()
{
    quint8 info = 0;
    const quint32 kind = m_source.GetProviderKind();
    if (IsMasterKind(kind))
        info |= 0x01;
    if (kind == AT_VCA_FADER)
        info |= 0x02;
    // Either the main source or the microphone source is enough to set this bit.
    if (m_source.IsPlainInput() || (m_micSource.IsAssigned() && m_micSource.IsPlainInput()))
        info |= 0x08;
    IVirtualMixer* mixer = GetVirtualMixer();
    // Set just for a channel that is not yet a clean feed and has a mixer. Without the mixer test,
    // a channel on no mixer would be reported as out of room, because its capacity counts as none.
    if (mixer && !IsCleanFeed() && !CleanFeedCapacity(nullptr))
        info |= 0x10;
    if (mixer) {
        TKRObject* object = dynamic_cast<TKRObject*>(mixer->AsKRO());
        if (object && object->HasProperty(QStringLiteral("AutoMixOn"), false) &&
            object->GetPropBool(QStringLiteral("AutoMixOn")))
            info |= 0x20;
    }
    return info;
}

// ---- sources and copies -------------------------------------------------------------------------

bool TFaderCh::AcceptsAudioSource(const TAudioID& target, const TAudioID& candidate)
{
    // Checks the channel's own rules first and leaves the rest to the base class, which has the
    // last word on any source that passes them.
    const quint32 kind = candidate.GetProviderKind();
    if (IsCleanFeed() && IsMasterKind(kind))
        return false;
    if (kind == AT_SELECTOR || kind == AT_SWITCH_INS)
        return false;
    // The target is recognized by address, so the caller must pass the channel's own member and
    // not a copy of it. Kind 0 passes this test, so that an empty value can still clear the
    // microphone source.
    if (&target == &m_micSource && kind != 0 && !candidate.IsPlainInput())
        return false;
    // A signal of another device is never a channel's source.
    return TKRXMLObject::AcceptsAudioSource(target, candidate);
}

void TFaderCh::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TFaderCh*>(source);
    // An object of another class, or the channel itself, changes nothing.
    if (!other || other == this)
        return;
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    // References to signals and to the device's items are taken over within one device only, as
    // they would point to something else in another. The label and the plain options are copied in
    // either case.
    if (GetDevice() && GetDevice() == other->GetDevice()) {
        m_source.AssignFromEditObject(&other->m_source);
        m_remoteSource.AssignFromEditObject(&other->m_remoteSource);
        m_muteCondition.SetValue(other->m_muteCondition.GetValue());
        m_channelOn.SetValue(other->m_channelOn.GetValue());
        m_channelOff.SetValue(other->m_channelOff.GetValue());
        m_voiceOn.SetValue(other->m_voiceOn.GetValue());
        m_voiceOff.SetValue(other->m_voiceOff.GetValue());
        m_preAmpControl.SetValue(other->m_preAmpControl.GetValue());
        TObjectsList names;
        QString list = QStringLiteral("Pool, DefaultView, SnapshotType");
        // The routing rule is an item of the mixer, bound by BindMixerReferences, so its ID has
        // the same meaning for both channels only when they share the mixer. The mixer key is
        // compared here, not copied.
        if (m_mixerKey == other->m_mixerKey)
            list += QStringLiteral(", RoutingRule");
        list += QStringLiteral(", MuteLogic");
        // Splitting at the comma leaves the blank in front of each name, which trimmed() removes
        // before the name is used.
        for (const QString& name : list.split(u','))
            names.Add(TListObject(name.trimmed()));
        CopyValuesFrom(other, names, false);
    }
    // The option bytes are copied whole and directly into the members, without the checks and
    // follow-up of the single properties, hence the reload at the end.
    m_logicFcts = other->m_logicFcts;
    m_options = other->m_options;
    m_options2 = other->m_options2;
    m_amxOptions = other->m_amxOptions;
    m_faderStart = other->m_faderStart;
    SetPropInt8(QStringLiteral("DefaultAnalogGain"), char(other->m_defaultAnalogGain));
    TObjectsList combined;
    combined.Add(TListObject(QStringLiteral("CombinedLogic")));
    CopyValuesFrom(other, combined, true);
    ReloadValues();
}

bool TFaderCh::GetSearchProperties(TObjectsList& list)
{
    static const QString names = QStringLiteral(
        "MixerID, Label, AltLabel, DefaultVIew, Pool, Pagebreak, MultiCHannel, CleanFeed, Stereo, OnStart, AutoOff, "
        "HasAltSource, TimerReset, Voice, PGM1, AutoOffAir,AutoPFL, SoloEffectReturn, SnapshotType, FaderStart, "
        "RoutingRule, LF1, LF2, FF1Onreset, FF2Onreset, PhantomPower, DefaultAnalogGain, CombinedLogic, MuteLogic, "
        "MicSource, MicControl,Source, AltSource, AMXOn, AMXPassive, AMXGroup, AMXWeight, LamPSource, ReadySignal, "
        "MuteCOndition, LampSource2, CHannelOn, CHannelOff, VoiceOn, VOiceOff, PreAmpControl, Color");
    // The names are separated by a comma with or without a blank, and trimming makes both forms
    // equal. The list is a selection: a new property has to be added here by hand to be searched.
    for (const QString& name : names.split(u','))
        list.Add(TListObject(name.trimmed()));
    return true;
}

IFader* TFaderCh::GetFader(quint32& layer)
{
    // The layer is 0 both for a channel on the first layer and for one on no fader, so a caller
    // must test the returned pointer before using it.
    layer = 0;
    IBaseDevice* device = GetDevice();
    IBOBaseVector* faders = device ? device->GetFaderList() : nullptr;
    for (quint32 i = 0; faders && i < faders->Size(); ++i) {
        auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
        if (!fader)
            continue;
        for (quint32 l = 0; l < 4; ++l) {
            // The fader resolves its layer's stored ID to a channel, and both sides are compared
            // as the same interface type. The search stops at the first match, which suffices
            // because TFader::SetChannel takes a channel off its old layer before placing it on a
            // new one.
            if (fader->GetChannel(l) == static_cast<IFaderCh*>(this)) {
                layer = l;
                return fader;
            }
        }
    }
    return nullptr;
}

QString TFaderCh::GetColumnText(TFaderCh* channel, int column)
{
    // The upper limit belongs to the name table below, which has 37 entries for columns 0 to 36. A
    // column added there needs this limit raised as well; otherwise it stays empty.
    if (!channel || column < 0 || column > 36)
        return QString();
    auto text = [channel](const char16_t* name) { return channel->GetPropertyText(QString::fromUtf16(name), nullptr, QString()); };
    switch (column) {
    case 0:
    case 1:
        return channel->IsStereo() ? QStringLiteral("Stereo") : QString();
    case 2:
        return text(u"Pool");
    case 3:
        return channel->IsCleanFeed() ? QStringLiteral("N-1") : QString();
    case 26:
        return channel->m_altSource.GetDisplayName(true, true, false, false);
    case 30:
        // This column joins two properties, which is why its place in the table is empty.
        return QStringLiteral("%1, %2").arg(text(u"AMXOn"), text(u"AMXGroup"));
    default:
        break;
    }
    // The position in the table is the column number. Columns answered by the switch above hold
    // null, to keep the later names in place.
    static const char16_t* const names[] = {
        nullptr, nullptr, nullptr, nullptr, u"DefaultAnalogGain", u"PhantomPower", u"MultiChannel", u"RoutingRule",
        u"DefaultView", u"FaderStart", u"OnStart", u"AutoOff", u"SnapshotType", u"MuteLogic", u"TimerReset",
        u"AutoOffAir", u"Voice", u"AutoPFL", u"PGM1", u"SoloEffectReturn", u"LF1", u"LF2", u"FF1OnReset",
        u"FF2OnReset", u"CombinedLogic", u"HasAltSource", nullptr, u"AltLabel", u"MicSource", u"MicControl", nullptr,
        u"AMXPassive", u"AMXWeight", u"Color", u"FreezeAGC", u"Category", u"Icon"};
    return names[column] ? text(names[column]) : QString();
}

// ---- helpers ------------------------------------------------------------------------------------

bool TFaderCh::DeviceFlag(const QString& name, bool missing)
{
    IBaseDevice* device = GetDevice();
    IKRObject* object = device ? device->AsKRO() : nullptr;
    TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
    // The caller decides what a missing device or property means, so a device that lacks the flag
    // is treated the way each call site needs.
    if (!properties || !properties->HasProperty(name, true))
        return missing;
    return properties->GetPropUInt8(name) != 0;
}

void TFaderCh::RecordUndo(IBlockObject* object, const QString& caption, const QString& property,
                          const QString& value)
{
    // Without an undo manager the change goes ahead unrecorded, so callers need no test of their
    // own.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(object, caption, property, value);
}

} // namespace Krd_ns
