/*
 * Keeps the state of one fader layer and passes changes on to the objects that depend on it. The
 * constructor builds the address providers and properties, InitNew or DoIOObject fills them, and
 * BeforeDelete gives the addresses up. A new "FaderChID" runs OnFaderChannelChanged, which looks
 * for another channel of the same pool and mixer and has IAudio sync the plug-in lists from it.
 * InsertDSPPlugin, DeleteDSPPlugin and MoveDSPPlugin work the other way round: they record undo,
 * edit m_plugins and call UpdatePool, so that this layer's channel becomes the source.
 */
#include "Layer.h"

#include "DSPFunctionsInfo.h"
#include "DSPPluginIDs.h"
#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IEncoder.h"
#include "IFaderCh.h"
#include "IKRProject.h"
#include "KRProjectFile.h"
#include "PotProviderID.h"

#include "IHWInfoDB.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using Quordspinfo_ns::TDSPPluginID;
using Quordspinfo_ns::TDSPPluginIDs;
using PD = TQuorPropertyData;

const TQuorClassID TLayer::ClassID{0x8F207D7A, 0x5A05, 0x4227, 0xB8, 0xE4, 0x57, 0xBA, 0x63, 0x7A, 0x93, 0x5F};

namespace {

// Finds the registry through the root of the parent's tree. The result is null when there is no
// parent or the root is not a project, so a layer can also be built outside a project.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

// The channel's "Pool" as a byte; a channel without one reads 255.
quint8 PoolOf(IFaderCh* channel)
{
    IKRObject* object = channel ? channel->AsKRO() : nullptr;
    TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
    return properties && properties->HasProperty(QStringLiteral("Pool"), false)
               ? properties->GetPropUInt8(QStringLiteral("Pool"))
               : quint8(255);
}

// Returns 255 when there is no channel or it has no mixer child, the same fallback as GetMixerKey,
// so the two can be compared directly.
quint8 MixerKeyOf(IFaderCh* channel)
{
    IVirtualMixerVirtualChild* child = channel ? channel->AsMixerChild() : nullptr;
    return child ? child->GetMixerKey() : quint8(255);
}

// Order counts: {3, 5} and {5, 3} are different lists, because the plug-ins form an ordered chain.
// Two empty lists are equal.
bool SameList(TDSPPluginIDs& a, TDSPPluginIDs& b)
{
    if (a.Size() != b.Size())
        return false;
    for (quint32 i = 0; i < a.Size(); ++i) {
        if (a[i].GetValue() != b[i].GetValue())
            return false;
    }
    return true;
}

} // namespace

TLayer::TLayer(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_insertSource(AsBO(), AudioRegistry(parent), QStringLiteral("Source"), 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"LAYER");
    // The plug-in list and all providers have to exist before CreateProperties, since the property
    // descriptions below capture raw pointers to the providers and the channel event works on
    // m_plugins.
    m_plugins = std::make_unique<TDSPPluginIDs>(AsBO(), PluginsID, u"DSPFct", 0);
    // Only this provider holds a base of its own. The three made in the loop share it through
    // GetBasePtr and differ by their offset i, so with a base of 100 fader start is 100, PFL 101
    // and fader function 102.
    m_baseLogic = std::make_unique<TLogicProviderID>(this, FaderStartType, LogicCount, false, nullptr);
    const quint8 types[] = {FaderStartType, PFLType, FaderFctType};
    std::unique_ptr<TLogicProviderID>* bound[] = {&m_faderStartLogic, &m_pflLogic, &m_faderFctLogic};
    for (quint16 i = 0; i < LogicCount; ++i)
        *bound[i] = std::make_unique<TLogicProviderID>(this, types[i], m_baseLogic->GetBasePtr(), i);
    // The address comes with InitNew or from the stored value.
    m_pot = std::make_unique<TPotProviderID>(this, PotType, 0, true, nullptr);

    // Builds a read-only accessor: the getter computes the address at each call and the setter is
    // left empty. A derived provider whose offset is NoOffset reads as 0 instead of an address.
    auto address = [](const TLogicProviderID* provider, bool base) {
        taccfct get;
        get.Call = [provider, base](PD& out, const TQuorVarParam&) {
            quint16 first = 0;
            if (base)
                first = provider->GetBase();
            else if (provider->GetOffset() != TLogicProviderID::NoOffset)
                first = provider->GetAddress();
            out = PD(quint16(first));
            return true;
        };
        return tacc(std::move(get), taccfct());
    };
    // Runs the code in phase 2 only, when the property already holds its new value;
    // OnFaderChannelChanged depends on that because it reads the reference back.
    auto after = [](std::function<void()> code) {
        return tacc(TPropEventFn(), [code](IQuorProperty*, const PD&, const PD&, int phase) {
            if (phase == 2)
                code();
        });
    };
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("BaseLogicProviderID"), *ttypUInt16(), *tstorLocal(),
         address(m_baseLogic.get(), true), tpresDefault()},
        {QStringLiteral("FS_ProviderID"), *ttypUInt16(), *tstorLocal(),
         address(m_faderStartLogic.get(), false), tpresDefault()},
        {QStringLiteral("PFLProviderID"), *ttypUInt16(), *tstorLocal(), address(m_pflLogic.get(), false),
         tpresDefault()},
        {QStringLiteral("FaderFctProviderID"), *ttypUInt16(), *tstorLocal(),
         address(m_faderFctLogic.get(), false), tpresDefault()},
        {QStringLiteral("FaderChID"), ttyp(QStringLiteral("KR5_FADERCHS_VM"), AsBO(), nullptr),
         *tstorLocalStored(), after([this] { OnFaderChannelChanged(); }), tpresDefault()},
        {QStringLiteral("InsertSource"),
         ttyp(QStringLiteral("KR5_AUDIOID"), AsBO(),
              TQuorVarParam(PD(static_cast<void*>(AudioRegistry(parent))), PD(QStringLiteral("Source")),
                            PD(quint32(0)))),
         tstor(static_cast<IQuorClass*>(&m_insertSource)), after([this] { m_insertSource.SetSubChannel(0); }),
         tpresDefault()},
        {QStringLiteral("PotProviderID"), ttyp(&TPotProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(m_pot.get())), tacc(tacc::taDirect, tacc::taNone), tpresDefault()},
    };
    // The size comes from the array itself, so a property added to the set needs no count changed
    // here.
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TLayer::~TLayer()
{
    // The derived logic providers point into m_baseLogic through GetBasePtr, so they must be gone
    // before it is freed. The reverse order would leave them with a dangling pointer.
    m_plugins.reset();
    m_pot.reset();
    m_faderFctLogic.reset();
    m_pflLogic.reset();
    m_faderStartLogic.reset();
    m_baseLogic.reset();
}

// ---- persistence --------------------------------------------------------------------------------

qint16 TLayer::DoIOObject(TBlockFilter* filter)
{
    // One routine both reads and writes, with the filter's mode deciding the direction. The values
    // go through "values" between BeginIOBlock and EndIOBlock, while "filter" stays at the outer
    // level for the named objects that follow.
    const bool reading = filter->GetMode() == bfmRead;
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // The three derived providers follow the base: only its address word is stored.
    m_baseLogic->DoIOBase(values, u"BaseLogicProviderID");
    if (IQuorProperty* channel = FindProperty(QStringLiteral("FaderChID"), false))
        values->DoIOProperty(channel);
    values->DoIOValue(u"InsertSource", &m_insertSource);
    m_pot->DoIOBase(values, u"PotProviderID");
    EndIOBlock(values);
    // With bffValuesOnly the plug-ins and the audio ranges are left out. CopyFrom relies on this:
    // it streams the values alone and then copies the plug-ins itself.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* plugins = m_plugins.get();
        filter->DoIONamedBO(u"DSPFcts", plugins, PluginsID);
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    // A loaded layer always owns its pot address.
    if (reading)
        m_pot->SetAddrRange(1);
    return state;
}

void TLayer::CopyFrom(IBlockObject* source, const TBlockFilterVersion* version)
{
    // A source that is null, of another type or this layer itself is left to the base class; the
    // streaming below needs two different layers.
    auto* other = dynamic_cast<TLayer*>(source);
    if (!other || other == this) {
        TKRObject::CopyFrom(source, version);
        return;
    }
    // The other layer's settings and plug-ins, never its logic, pot and audio addresses: copied,
    // they would name two layers at once.
    TBlockFilterVersion own = version ? *version : ProjectFileVersion();
    // The stream is read back at once, so the version to read is set to the version being written.
    // Otherwise the reader could interpret fresh data by the rules of an older file.
    own.ReadFileVersion = own.FileVersion;
    const quint16 flags = quint16(bffNoStreamHeader | bffNoCompression | bffValuesOnly);
    TQuorMemoryStream stream(1024);
    {
        TBinaryFilter32 writer(&stream, flags, &own);
        // A failed write returns before this layer has been touched.
        if (writer.Write(u"LAYER", other) >= iosError)
            return;
    }
    stream.seek(0);
    // Reading goes through DoIOObject and overwrites the base address and the pot value, so both
    // are saved first and put back after the read.
    const quint16 logic = m_baseLogic->GetBase();
    const quint16 pot = m_pot->GetValue();
    const bool ownPot = m_pot->GetCount() != 0 && m_pot->HasOwnBase();
    const quint32 options = GetOptions();
    // boKeepIDOnRead applies to this one read. The layer must keep its sibling ID, since its
    // letter is derived from it, and the former options are restored right afterwards.
    SetOptions(options | boKeepIDOnRead);
    {
        TBinaryFilter32 reader(&stream, flags, &own);
        reader.Read(u"LAYER", this);
    }
    SetOptions(options);
    m_baseLogic->SetBase(logic, false, false);
    // The saved pot value is written back only if the pot had a range and a base of its own before
    // the copy; without them there was no address to keep.
    if (ownPot)
        m_pot->SetRaw(pot);
    m_plugins->CopyFrom(static_cast<const TBVVector<TDSPPluginID>*>(other->m_plugins.get()));
}

// ---- names --------------------------------------------------------------------------------------

IFader* TLayer::GetOwningFader()
{
    // The direct parent is the vector of layers, so the fader is two levels up. A layer that is
    // not in such a vector yields null, which the callers test.
    IBlockObject* vector = GetParent();
    return dynamic_cast<IFader*>(vector ? vector->GetParent() : nullptr);
}

QString TLayer::GetDisplayName()
{
    IFader* fader = GetOwningFader();
    IKRObject* object = fader ? fader->AsKRO() : nullptr;
    const QString label = object ? object->AsEditObject()->GetName() : QString();
    // For a fader named "Fader 3" the layer with ID 1 is called "Fader 3B". Without a fader only
    // the letter remains.
    return label + GetLetter();
}

QString TLayer::GetLabel() const
{
    // The casts are needed because GetLabelValue and GetDisplayName are not const; nothing is
    // changed here.
    const QString& stored = const_cast<TLayer*>(this)->GetLabelValue()->GetTextRef();
    return stored.isEmpty() ? const_cast<TLayer*>(this)->GetDisplayName() : stored;
}

bool TLayer::GetSearchProperties(TObjectsList& list)
{
    list.Clear();
    // The names are split at the comma alone, so trimmed() has to remove the blank in front of the
    // second one.
    for (const QString& name : QStringLiteral("FaderChID, InsertSource").split(u','))
        list.Add(TListObject(name.trimmed()));
    return true;
}

// ---- life cycle ---------------------------------------------------------------------------------

void TLayer::InitNew()
{
    TKRObject::InitNew();
    const TAudioIDCreationInfo insert(InsertKind, InsertFormat, InsertChannels, false);
    // The audio range must be created before GetAudioID is asked for its first address, from which
    // the insert source then starts.
    GetProviders()->InitProviders(&insert, 1, GetDevice());
    if (TAudioID* first = GetAudioID(0, 0))
        m_insertSource.SetFromAudioID(*first);
    // The pot needs its single address before an encoder can be found or created for it.
    m_pot->SetAddrRange(1);
    m_pot->GetOrCreateEncoder(GetDisplayName(), false);
}

void TLayer::BeforeDelete()
{
    // References to the three logic addresses are dropped and the audio and pot ranges given back
    // while the layer is still intact; the base class takes its turn last.
    m_faderStartLogic->RemoveReferences();
    m_pflLogic->RemoveReferences();
    m_faderFctLogic->RemoveReferences();
    GetProviders()->RemoveAllProviders();
    m_pot->SetAddrRange(0);
    TKRObject::BeforeDelete();
}

void TLayer::OnIDChanged(quint32 oldID, quint32 newID)
{
    TKRObject::OnIDChanged(oldID, newID);
    // Naming the new object gives it an ID before its members exist.
    if (!m_pot)
        return;
    // A layer without audio ranges yet, as before InitNew has made them, has no first address to
    // take over.
    if (GetProviderCount() > 0) {
        if (TAudioID* first = GetAudioID(0, 0))
            m_insertSource.SetFromAudioID(*first);
    }
    // The pot is named after the layer, and so after its letter.
    IEncoder* encoder = m_pot->GetEncoder();
    IKRObject* pot = encoder ? encoder->AsKRO() : nullptr;
    if (!pot)
        return;
    // The pot is saved under its old name, so this must come before SetName. An ID going from 1 to
    // 2, for example, turns the ending B into C.
    RecordUndo(pot->AsBO(), QStringLiteral("Update Fader Pot. Label"));
    pot->AsEditObject()->SetName(GetDisplayName());
}

// ---- fader channel and pool ---------------------------------------------------------------------

IFaderCh* TLayer::GetFaderChannel()
{
    // An unassigned reference, a missing provider and an owner that is no fader channel all end in
    // null, so callers need only one test.
    IItemIDRefBase* reference = GetItemIDRefProperty(QStringLiteral("FaderChID"));
    IItemIDProvider* provider = reference && reference->IsAssigned() ? reference->GetProvider(0) : nullptr;
    return provider ? dynamic_cast<IFaderCh*>(provider->GetOwner()) : nullptr;
}

bool TLayer::IsNoPool(IFaderCh* channel)
{
    // "No pool" is the scheme's DefaultID, or 0 if the scheme is not found. A null channel reads
    // as 255 and need not match that, so the callers rule out null first.
    const TObjectIDSchema* schema = FindIDSchema(PoolScheme);
    return PoolOf(channel) == (schema ? schema->DefaultID : 0);
}

void TLayer::OnFaderChannelChanged()
{
    IFaderCh* channel = GetFaderChannel();
    if (!channel) {
        // Without a channel there is nothing to insert into, so the list is emptied. A channel
        // without a pool, by contrast, leaves the list as it is.
        m_plugins->Clear();
        return;
    }
    if (IsNoPool(channel))
        return;
    const quint8 key = MixerKeyOf(channel);
    const quint8 pool = PoolOf(channel);
    IVirtualMixerVirtualChild* child = channel->AsMixerChild();
    IBaseDevice* device = GetDevice();
    IAudio* audio = device ? device->GetAudio() : nullptr;
    IBOBaseVector* faders = device ? device->GetFaderList() : nullptr;
    if (!child || !child->GetVirtualMixer() || !audio || !faders)
        return;
    // The mixer's faders: those of the device that carry its key, in device order.
    for (quint32 i = 0; i < faders->Size(); ++i) {
        auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
        IVirtualMixerVirtualChild* faderChild = fader ? fader->AsMixerChild() : nullptr;
        IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
        if (!faderChild || faderChild->GetMixerKey() != key || !layers)
            continue;
        for (quint32 j = 0; j < layers->Size(); ++j) {
            auto* layer = dynamic_cast<TLayer*>(layers->GetByIndex(j));
            IFaderCh* other = layer ? layer->GetFaderChannel() : nullptr;
            // Layers on the same channel, this one included, are skipped because they cannot
            // supply the pool's existing list. The key is compared as well as the pool, since
            // equal pool numbers in different mixers are separate pools.
            if (!other || other == channel || MixerKeyOf(other) != key || PoolOf(other) != pool)
                continue;
            // The pool's list, this layer's included, follows that channel's.
            audio->SyncPoolProcessings(other);
            // The first match is enough, as one sync covers the pool. If no other channel matches,
            // the layer keeps its list.
            return;
        }
    }
}

// The direction is the opposite of OnFaderChannelChanged: this layer's own channel is handed over,
// so its freshly edited list wins.
void TLayer::UpdatePool()
{
    IFaderCh* channel = GetFaderChannel();
    if (!channel || IsNoPool(channel))
        return;
    IBaseDevice* device = GetDevice();
    if (IAudio* audio = device ? device->GetAudio() : nullptr)
        audio->SyncPoolProcessings(channel);
}

// ---- DSP plug-ins -------------------------------------------------------------------------------

quint32 TLayer::GetDSPPluginCount(quint8 type)
{
    // The same type may occur more than once: {4, 7, 4} gives 2 for type 4.
    quint32 count = 0;
    for (quint32 i = 0; i < m_plugins->Size(); ++i) {
        if ((*m_plugins)[i].GetValue() == type)
            ++count;
    }
    return count;
}

// Appends without an undo entry or a pool update; InsertDSPPlugin is the variant that does both.
IQuorEditObject* TLayer::AddDSPPlugin(TDSPPluginID plugin)
{
    return m_plugins->Insert(BO_END_POS, plugin);
}

bool TLayer::RemoveDSPPluginOfType(TDSPPluginID plugin)
{
    for (quint32 i = 0; i < m_plugins->Size(); ++i) {
        if ((*m_plugins)[i].GetValue() == plugin.GetValue()) {
            // Only the first match goes: removing 4 from {4, 7, 4} leaves {7, 4}. Returning at
            // once also avoids going on with an index that has shifted.
            m_plugins->Delete(i);
            return true;
        }
    }
    return false;
}

void TLayer::CopyDSPPluginsFrom(ILayer* other)
{
    auto* layer = dynamic_cast<TLayer*>(other);
    // A list that already equals the other one changes nothing and records nothing.
    if (!layer || layer == this || SameList(*m_plugins, *layer->m_plugins))
        return;
    // Undo is recorded here, but UpdatePool is not called: the method takes over another layer's
    // list and starts no new sync.
    RecordUndo(m_plugins.get(), QStringLiteral("UpdatePoolProcessings"));
    m_plugins->CopyFrom(static_cast<const TBVVector<TDSPPluginID>*>(layer->m_plugins.get()));
}

IBVBaseVector* TLayer::GetDSPPlugins()
{
    return m_plugins.get();
}

bool TLayer::IsDSPPluginExcluded(quint8 type)
{
    const quint32 mask = GetConst(QStringLiteral("RESOURCE.DSP_PLUGIN_MASK"), this, 0);
    const Dspfunctions_ns::TDSPFunction* function =
        Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(type, mask);
    // A type that is unknown under the current mask counts as excluded, whereas a missing hardware
    // database excludes nothing.
    if (!function)
        return true;
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    if (!db)
        return false;
    TObjectsList terms;
    db->ListKeyTerms(QStringLiteral("ExclFaderProc") + function->Name, &terms, nullptr);
    for (const TListObject& term : terms) {
        // A term that names no plug-in number excludes nothing.
        const qint32 value = term.GetValue();
        // The range test must precede the cast to quint8. Without it a term of 260 would wrap to 4
        // and exclude on account of the wrong plug-in.
        if (value >= 0 && value <= 0xFF && GetDSPPluginCount(quint8(value)) != 0)
            return true;
    }
    return false;
}

bool TLayer::InsertDSPPlugin(quint32 position, TDSPPluginID plugin)
{
    // A position past the end would be refused by the list: nothing to record or update.
    if (position != BO_END_POS && position > m_plugins->Size())
        return false;
    RecordUndo(m_plugins.get(), QStringLiteral("Insert DSP Plugin"));
    m_plugins->Insert(position, plugin);
    UpdatePool();
    return true;
}

bool TLayer::DeleteDSPPlugin(quint32 position)
{
    // An empty list refuses every position. Returning before RecordUndo keeps a refused call from
    // leaving an undo entry.
    if (position >= m_plugins->Size())
        return false;
    RecordUndo(m_plugins.get(), QStringLiteral("Remove DSP Plugin"));
    m_plugins->Delete(position);
    UpdatePool();
    return true;
}

bool TLayer::MoveDSPPlugin(quint32 from, quint32 to)
{
    const quint32 size = m_plugins->Size();
    // The list refuses positions past its end by throwing; they change nothing here.
    if (from >= size || to >= size)
        return false;
    // A move onto itself counts as done, but records no undo and triggers no sync.
    if (from == to)
        return true;
    RecordUndo(m_plugins.get(), QStringLiteral("Sort DSP Plugins"));
    m_plugins->Move(from, to, 1);
    UpdatePool();
    return true;
}

// ---- mixer, logic and pot providers -------------------------------------------------------------

quint8 TLayer::GetMixerKey()
{
    // The key is read from the fader at each call and not stored in the layer, so it follows the
    // fader's mixer. Without a fader it is 255.
    IFader* fader = GetOwningFader();
    IVirtualMixerVirtualChild* child = fader ? fader->AsMixerChild() : nullptr;
    return child ? child->GetMixerKey() : quint8(255);
}

IVirtualMixer* TLayer::GetVirtualMixer()
{
    IFader* fader = GetOwningFader();
    IVirtualMixerVirtualChild* child = fader ? fader->AsMixerChild() : nullptr;
    return child ? child->GetVirtualMixer() : nullptr;
}

TLogicProviderID* TLayer::GetLogicProvider(quint32 kind, bool base)
{
    // With base set, kind is ignored. The pointers returned stay owned by the layer and end with
    // it.
    if (base)
        return m_baseLogic.get();
    switch (kind) {
    case 0:
        return m_faderStartLogic.get();
    case 1:
        return m_pflLogic.get();
    case 2:
        return m_faderFctLogic.get();
    default:
        return nullptr;
    }
}

IPotProviderID* TLayer::GetPotProvider(bool)
{
    return m_pot.get();
}

void TLayer::RecordUndo(IBlockObject* object, const QString& caption)
{
    // Without an undo manager the caller's edit still goes ahead, just unrecorded.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(object, caption, QString(), QString());
}

} // namespace Krd_ns
