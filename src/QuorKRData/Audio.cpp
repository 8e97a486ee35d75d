/*
 * Holds a device's audio elements in typed lists, together with the address providers of its
 * balance pots, and streams, edits and searches them. One static table describes the lists, and
 * construction, streaming and lookup all work from it. Reading only queues the pot clean-up and,
 * for older files, the renumbering of lists; the project runs them after the load. Elements are
 * mostly linked by numbers such as pot addresses, mixer numbers and audio IDs, so a changed ID can
 * break a link without any error. Several edits hand the whole list to the undo manager before
 * they change it.
 */
#include "Audio.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "OutputRouting.h"
#include "BaseDevice.h"
#include "IAllocProvider.h"
#include "IAudioIDProvider.h"
#include "KRObjectVec.h"
#include "IIOUnit.h"
#include <memory>
#include <vector>
#include "FaderCh.h"
#include "IEncoder.h"
#include "IKRProject.h"
#include "ILayer.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "Pot.h"
#include "PotProviderID.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "SoftPot.h"

#include "BlockFilter.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"

#include "WideFormat.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TAudio::ClassID{0xDA9C93AF, 0xCFA1, 0x43FC, 0x8B, 0x52, 0x83, 0xF0, 0xD0, 0x3D, 0x7C, 0x61};

namespace {

// MIDI, VCA fader, Master PGM and Master AUX inputs, in this order.
const TAudioIDCreationInfo ProviderRecords[] = {
    TAudioIDCreationInfo(AT_MIDI, AF_7_1, 16, false),
    TAudioIDCreationInfo(AT_VCA_FADER, AF_7_1, 8, false),
    TAudioIDCreationInfo(AT_MASTER_PGM, AF_7_1, 64, false),
    TAudioIDCreationInfo(AT_MASTER_AUX, AF_7_1, 64, false),
};

// Null passes through, so the result of a failed lookup can be converted without a check.
IBlockObject* BO(IKRObject* object)
{
    return object ? object->AsBO() : nullptr;
}

TKRObject* KROf(IBlockObject* object)
{
    return dynamic_cast<TKRObject*>(object);
}

// The caller picks the value that stands for a missing property or a null object, usually one that
// its comparison treats as no match.
quint32 PropOr(TKRObject* object, const QString& name, quint32 missing)
{
    return object && object->HasProperty(name, false) ? object->GetPropUInt32(name) : missing;
}

} // namespace

// A row's position is also the list's index in m_vectors, while its id is the block ID in the
// stream and the key for GetVector. The two numbers are independent, so a row may not be looked up
// by its id as an index.
const std::array<TAudio::TVectorInfo, TAudio::VectorCount>& TAudio::Vectors()
{
    // In stored order.
    static const std::array<TVectorInfo, VectorCount> vectors = {{
        {SelSourceLists, u"&SelSourceLists", u"SelList", 128,
         {0x83695422, 0x9D38, 0x4CAD, 0xA2, 0xF1, 0x06, 0x0E, 0x66, 0x15, 0xE9, 0xC1}},
        {MuteLogics, u"&MuteLogics", u"MuteLogic", 0,
         {0xC6FAD7C7, 0xE497, 0x47C9, 0x99, 0x23, 0xD0, 0x7D, 0x94, 0xE6, 0xB0, 0x64}},
        {InputPools, u"&InputPools", u"InputPool", 128,
         {0x04632FA0, 0x5580, 0x4C55, 0x80, 0x42, 0x54, 0x27, 0x57, 0x56, 0x20, 0x1E}},
        {Pots, u"&Pots", u"Pot", 0, {0x3CA12E84, 0xCE0B, 0x4498, 0x80, 0x0B, 0x38, 0x29, 0x61, 0x75, 0x10, 0x40}},
        {Faders, u"&Faders", u"Fader", 0, {0x6BB58F80, 0x0100, 0x4C36, 0xA4, 0xCE, 0x19, 0xF5, 0x4B, 0xE7, 0x51, 0xF3}},
        {FaderChs, u"&FaderChs", u"FaderCh", 128,
         {0x872AEC88, 0x12D4, 0x4228, 0x9A, 0x3A, 0xF6, 0xCA, 0xAB, 0xA1, 0xC7, 0x08}},
        {PgmBuses, u"&PgmBuses", u"PgmBus", 0, {0x1BA292F3, 0x5586, 0x41BC, 0xA3, 0x42, 0x6B, 0xDC, 0xA5, 0x04, 0x59, 0xE1}},
        {CleanFeeds, u"&CleanFeeds", u"CleanFeed", 0,
         {0x9DDABF5D, 0x4197, 0x4E33, 0x86, 0x13, 0x27, 0x62, 0xB6, 0xE4, 0x0B, 0x39}},
        {OutputFcts, u"&OutputFcts", u"OF", 0, {0xC4E4A73E, 0xFDBE, 0x486A, 0xA7, 0xCD, 0x97, 0xD4, 0xBE, 0x1B, 0x26, 0xAB}},
        {SuperOutputFcts, u"&SuperOutputFcts", u"SuperOutputFct", 0,
         {0xE4554BEC, 0x7FD8, 0x41C3, 0x81, 0x5E, 0x13, 0xA9, 0x6E, 0xCF, 0x45, 0x1C}},
        {SwitchInserts, u"&SwitchInserts", u"SwitchInsert", 0,
         {0x0B467DBC, 0x74A5, 0x4593, 0xB0, 0x60, 0x95, 0x04, 0x2F, 0x90, 0xAD, 0x40}},
        {OutputRoutings, u"&OutputRoutings", u"OutputRouting", 0,
         {0x25E1711C, 0x710F, 0x4342, 0x8D, 0xC5, 0xFF, 0x9C, 0xCC, 0xF3, 0x1F, 0xA3}},
        {FixedProcs, u"&FixedProcs", u"FixedProc", 0,
         {0x6854FC20, 0xE1B7, 0x4C72, 0x99, 0x43, 0x70, 0xEC, 0x1E, 0x46, 0x03, 0xF1}},
        {Selectors, u"&Selectors", u"Selector", 128,
         {0x5291E945, 0x1666, 0x4776, 0x92, 0x8B, 0xD3, 0xB1, 0x27, 0x14, 0x4A, 0xDA}},
        {SoftPots, u"&SoftPots", u"SoftPot", 128,
         {0x98CBDD48, 0xD03A, 0x4F21, 0x9A, 0xEB, 0x55, 0x54, 0x4A, 0xFC, 0x77, 0xD1}},
        {Downmixes, u"&Downmixes", u"Downmix", 128,
         {0x06574271, 0x6E4D, 0x4CFD, 0xA4, 0x7C, 0x17, 0x8F, 0x38, 0x4A, 0x78, 0x39}},
        {AES67StreamConfigs, u"&AES67StreamConfigs", u"AES67StreamConfig", 0,
         {0x02F9F583, 0xFF05, 0x439C, 0x99, 0x4C, 0xBE, 0xD1, 0x91, 0xF6, 0xE5, 0x21}},
    }};
    return vectors;
}

TAudio::TAudio(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0),
      TSignalProvidingObject(AsBO(), ProviderRecords, quint32(std::size(ProviderRecords)))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"AUDIO");
    const auto& vectors = Vectors();
    // The table's class ID tells each list which class its elements have; InsertNew later creates
    // them without naming a class.
    for (quint32 i = 0; i < VectorCount; ++i)
        m_vectors[i] = std::make_unique<TKRObjectVec>(&vectors[i].classID, AsBO(), vectors[i].id,
                                                      vectors[i].element, vectors[i].options);
    // Each balance pot provider starts with a range of one address. DoIOObject stores them by
    // index under fixed names, so the order of BalancePotKinds is part of the file format.
    for (quint32 i = 0; i < BalancePotCount; ++i)
        m_balancePots[i] = std::make_unique<TPotProviderID>(this, BalancePotKinds[i], 1, true, nullptr);
}

TAudio::~TAudio()
{
    // The order is explicit: the separately owned objects go first, then the lists, and the
    // balance pot providers last, so that list elements are destroyed while the providers still
    // exist.
    m_ownStreamConfig.reset();
    m_ownOutputRouting.reset();
    for (auto& vector : m_vectors)
        vector.reset();
    for (auto& provider : m_balancePots)
        provider.reset();
}

void TAudio::BeforeDelete()
{
    TKRObject::BeforeDelete();
    // Gives the addresses back to the domain before the object goes. The object can live on after
    // this call when another one is copied over it; DoIOObject then takes the addresses again.
    for (auto& provider : m_balancePots)
        provider->SetAddrRange(0);
}

TPotProviderID* TAudio::GetBalancePotProvider(quint32 index) const
{
    return index < BalancePotCount ? m_balancePots[index].get() : nullptr;
}

TKRObjectVec* TAudio::GetVector(quint32 id) const
{
    // Searches by block ID and gives null for an unknown one. Callers in this class pass the list
    // constants and use the result without a check, so each constant needs its row in the table.
    const auto& vectors = Vectors();
    for (quint32 i = 0; i < VectorCount; ++i) {
        if (vectors[i].id == id)
            return m_vectors[i].get();
    }
    return nullptr;
}

TKRObjectVec* TAudio::GetVectorOfKind(quint32 kind) const
{
    // The kind is a position in this array: 0 gives OutputFcts, 1 SuperOutputFcts, 2 FixedProcs
    // and 3 Downmixes. From 4 on the result is null, so new kinds belong at the end.
    static const quint32 ids[] = {OutputFcts, SuperOutputFcts, FixedProcs, Downmixes};
    return kind < std::size(ids) ? GetVector(ids[kind]) : nullptr;
}

qint16 TAudio::DoIOVector(TBlockFilter* filter, quint32 id)
{
    const auto& vectors = Vectors();
    for (quint32 i = 0; i < VectorCount; ++i) {
        if (vectors[i].id == id) {
            // The filter's mode decides whether this reads or writes. The block gets the list's
            // own ID, which is what a reader finds in the stream.
            IBlockObject* vector = m_vectors[i].get();
            return filter->DoIONamedBO(vectors[i].name, vector, id);
        }
    }
    return 0;
}

// The sequence of calls is the stored layout, so a block moved here no longer meets its place in
// existing files. The returned state covers the values block only; the results of the lists are
// not merged into it.
qint16 TAudio::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    if (reading) {
        // A copy over a live audio system first runs its BeforeDelete, which gave the balance
        // pots' addresses up: each takes its one address again, or the address read below would
        // belong to no provider and the pot clean-up would delete its pot.
        for (auto& provider : m_balancePots)
            if (provider->GetCount() == 0)
                provider->SetAddrRange(1);
    }
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    m_balancePots[0]->DoIOBase(values, u"Bal1LPotProviderID");
    m_balancePots[1]->DoIOBase(values, u"Bal1RPotProviderID");
    m_balancePots[2]->DoIOBase(values, u"Bal2LPotProviderID");
    m_balancePots[3]->DoIOBase(values, u"Bal2RPotProviderID");
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        // Blocks 5, 17 and 20 of older files hold nothing that is kept.
        auto skip = [&](quint32 id) {
            // Peeking leaves the stream where it is when the old block is absent, so newer files
            // pass through unchanged. Nothing is done while writing.
            if (reading && filter->PeekBlockID() == id)
                filter->SkipBlock(id, false);
        };
        DoIOVector(filter, SelSourceLists);
        DoIOVector(filter, MuteLogics);
        DoIOVector(filter, InputPools);
        skip(5);
        for (quint32 id : {Pots, Faders, FaderChs, PgmBuses, CleanFeeds, OutputFcts, SuperOutputFcts, SwitchInserts})
            DoIOVector(filter, id);
        skip(17);
        DoIOVector(filter, OutputRoutings);
        DoIOVector(filter, FixedProcs);
        skip(20);
        DoIOVector(filter, Selectors);
        DoIOVector(filter, SoftPots);
        // The audio ID providers have their place between the soft pots and the downmixes, which
        // is why the last two lists are not part of a common loop.
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
        DoIOVector(filter, Downmixes);
        DoIOVector(filter, AES67StreamConfigs);
    }
    if (reading) {
        // Both repairs wait until the load is over, because they look at objects outside this one:
        // the clean-up compares pots with the providers registered in their domain. Without a
        // project neither is queued.
        if (IKRProject* project = GetProject()) {
            project->AddAfterLoadProcOnce(PotCleanUpOrder, {&TAudio::CleanUpPots, this});
            if (filter->IsFileVersionBelow(SelectorUpgradeOrder))
                project->AddAfterLoadProc(SelectorUpgradeOrder, {&TAudio::UpgradeSelectorLists, this});
        }
    }
    return state;
}

// Deletes pots whose ID no registered provider has as its address, then soft pots without a pot of
// the same ID. Each deletion is traced and added to the project's pending message.
void TAudio::CleanUpPots(void* data)
{
    auto* audio = static_cast<TAudio*>(data);
    // An audio system that is gone by now (one of a list element read past the list's end) is
    // asked for without a call through the object itself.
    if (!IBlockObject::IsBlockObject(static_cast<IBlockObject*>(static_cast<TKRObject*>(audio))))
        return;
    TKRObjectVec* pots = audio->GetVector(Pots);
    // The addresses of the pots' domain, gathered once rather than searched for every pot. A
    // deletion may take providers with it: the next pot gathers them again.
    IAllocProvider* domain = nullptr;
    std::unordered_set<quint32> provided;
    // A pot without an address or a domain counts as having no provider. The gathered set belongs
    // to one domain and is rebuilt when the next pot lies in another one.
    const auto hasProvider = [&](TPot* pot) {
        IAllocProvider* own = pot->HasPotAddress() ? pot->GetPotDomain() : nullptr;
        if (!own)
            return false;
        if (own != domain) {
            domain = own;
            provided.clear();
            for (IPotProviderID* provider : own->GetRegisteredPotProviders())
                provided.insert(provider->GetAddress());
        }
        return provided.count(pot->GetID()) != 0;
    };
    // The index moves on only when an element stays, because a deletion brings the next element to
    // the same position.
    for (quint32 i = 0; i < pots->Size();) {
        IBlockObject* element = pots->GetByIndex(i);
        auto* pot = dynamic_cast<TPot*>(element);
        QString line;
        // ID 0 is tested first, since such a pot can only be named in the message by its label.
        if (pot && pot->GetID() == 0) {
            line = platform::WideFormat::sprintf(u"Pot %s had no ID. Deleted.", pot->GetLabel());
        } else if (pot && !hasProvider(pot)) {
            line = platform::WideFormat::sprintf(u"Pot %d had no provider. Deleted.", pot->GetID());
        } else {
            // Elements that are no TPot are kept as well.
            ++i;
            continue;
        }
        internal::Trace(TracePotCleanUp, line);
        // The open tells the user what its checks deleted.
        if (IKRProject* project = audio->GetProject())
            project->GetPendingMessage() += line + QStringLiteral("\r\n");
        // By the vector's own pointer; a pot the vector keeps all the same is passed over, so that
        // the walk always ends.
        const quint32 before = pots->Size();
        pots->Delete(element);
        // Forgetting the domain forces the set to be gathered again, so no address of a provider
        // that went with the pot is still counted.
        domain = nullptr;
        if (pots->Size() == before)
            ++i;
    }
    // The soft pots come second on purpose: when pot 7 has just been deleted above, soft pot 7 no
    // longer finds its partner and goes too.
    TKRObjectVec* softPots = audio->GetVector(SoftPots);
    for (quint32 i = 0; i < softPots->Size();) {
        IBlockObject* softPot = softPots->GetByIndex(i);
        if (!softPot || pots->GetByID(softPot->GetID())) {
            ++i;
            continue;
        }
        const QString line =
            platform::WideFormat::sprintf(u"SoftPot %d had no provider. Deleted.", softPot->GetID());
        internal::Trace(TracePotCleanUp, line);
        if (IKRProject* project = audio->GetProject())
            project->GetPendingMessage() += line + QStringLiteral("\r\n");
        const quint32 before = softPots->Size();
        softPots->Delete(softPot);
        if (softPots->Size() == before)
            ++i;
    }
}

// Brings the IDs of older files to the present numbering: selector lists move up by one, and the
// mute logics and downmixes are renumbered.
void TAudio::UpgradeSelectorLists(void* data)
{
    auto* audio = static_cast<TAudio*>(data);
    if (!IBlockObject::IsBlockObject(audio->AsBO()))
        return;
    // From the last to the first, so that no two lists share an ID on the way.
    TKRObjectVec* lists = audio->GetVector(SelSourceLists);
    // With IDs 0, 1 and 2 the steps are 2 to 3, 1 to 2 and 0 to 1, each into a free number.
    // Walking forward, 0 would become 1 while the next list still had it.
    for (quint32 i = lists->Size(); i-- > 0;) {
        if (IBlockObject* list = lists->GetByIndex(i))
            list->SetID(list->GetID() + 1, 0);
    }
    audio->GetVector(MuteLogics)->RecalcIDs(0);
    audio->GetVector(Downmixes)->RecalcIDs(1);
}

IBlockObject* TAudio::GetOutputFct(quint32 id)
{
    return BO(GetVector(OutputFcts)->GetByID(id));
}

IBlockObject* TAudio::GetSelector(quint32 id)
{
    return BO(GetVector(Selectors)->GetByID(id));
}

IEncoder* TAudio::GetPot(quint32 id)
{
    return dynamic_cast<IEncoder*>(GetVector(Pots)->GetByID(id));
}

// Makes sure each balance pot provider with an address has a pot whose ID is that address;
// CleanUpPots relies on the same link. A pot that exists is reused and only labelled again, so
// repeated calls add nothing.
void TAudio::CreateBalancePots()
{
    for (const auto& provider : m_balancePots) {
        const quint16 address = provider->GetAddress();
        // A pot without an address would only be deleted again after the next load.
        if (address == 0)
            continue;
        IBlockObject* pot = BO(GetVector(Pots)->GetKRObjectByID(address));
        if (!pot) {
            pot = InsertPot();
            if (!pot)
                continue;
            // The list has given the new pot an ID of its own choice; without this line the pot
            // would not belong to its provider.
            pot->SetID(address, sidNormal);
        }
        if (auto* object = dynamic_cast<TKRObject*>(pot))
            object->SetLabel(provider->GetKindName());
    }
}

IBlockObject* TAudio::InsertPot()
{
    TKRObjectVec* pots = GetVector(Pots);
    // The undo manager needs the list as it was, so it is saved before the insertion.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(pots, QStringLiteral("Insert Pot"), QString(), QString());
    return pots->InsertNew(BO_END_POS);
}

TFaderCh* TAudio::InsertFaderCh(quint32 id)
{
    TKRObjectVec* channels = GetVector(FaderChs);
    // A project without this constant reads 0 and accepts no fader channel. The refusal comes
    // before the undo save, so a failed call leaves no undo step.
    const quint32 limit = GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), this, 0);
    if (channels->Size() >= limit)
        return nullptr;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(channels, QStringLiteral("Insert"), QString(), QString());
    auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(BO_END_POS));
    // The wanted ID is a request: 0 means none, and an ID already in use is not taken, so the
    // channel keeps the one the list gave it. Callers that depend on the ID must read it back.
    if (channel && id != 0 && channel->GetID() != id && !channels->GetByID(id))
        channel->SetID(id, 0);
    return channel;
}

bool TAudio::DeleteFaderCh(quint32 id)
{
    TKRObjectVec* channels = GetVector(FaderChs);
    IBlockObject* channel = BO(channels->GetByID(id));
    // An unknown ID ends here, before an undo step is recorded for a deletion that does not
    // happen.
    if (!channel)
        return false;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(channels, QStringLiteral("Delete"), QString(), QString());
    channels->Delete(channel);
    return true;
}

// Counts the occupied layer slots of all faders. The walk must stay the same as in
// GetFaderOfLayer, whose index runs from 0 to this count minus 1.
quint32 TAudio::CountFaderLayers()
{
    quint32 count = 0;
    TKRObjectVec* faders = GetVector(Faders);
    for (quint32 i = 0; i < faders->Size(); ++i) {
        auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
        for (quint32 l = 0; fader && l < LayersPerFader; ++l) {
            if (fader->GetLayers()->GetByID(l))
                ++count;
        }
    }
    return count;
}

// Finds the occupied layer with the given running number, fader by fader. If the first fader has
// layers 0 and 1 and the second only layer 1, index 1 gives the first fader with layer 1, and
// index 2 the second with layer 1. When nothing is found, the layer argument stays untouched.
IFader* TAudio::GetFaderOfLayer(quint32 index, quint32& layer)
{
    TKRObjectVec* faders = GetVector(Faders);
    for (quint32 i = 0; i < faders->Size(); ++i) {
        auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
        for (quint32 l = 0; fader && l < LayersPerFader; ++l) {
            if (!fader->GetLayers()->GetByID(l))
                continue;
            // Empty slots were skipped above, so only occupied ones use up the index.
            if (index-- == 0) {
                layer = l;
                return fader;
            }
        }
    }
    return nullptr;
}

// Counts distinct layer numbers rather than layers: a fader with layers 0 and 1 and another with
// layer 0 give 2 here, but 3 in CountFaderLayers. Layer numbers at or above the device limit are
// ignored, and a missing limit gives 0.
quint32 TAudio::CountUsedFaderLayers()
{
    const quint32 limit = GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_FADER_LAYERS"), this, 0);
    std::set<quint32> used;
    TKRObjectVec* faders = GetVector(Faders);
    for (quint32 i = 0; i < faders->Size(); ++i) {
        auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
        for (quint32 l = 0; fader && l < LayersPerFader && l < limit; ++l) {
            if (fader->GetLayers()->GetByID(l))
                used.insert(l);
        }
    }
    return quint32(used.size());
}

// Counts the buses of one type, for one mixer or, with a mixer ID of 255, for all of them.
quint32 TAudio::CountBuses(quint32 busType, quint8 mixerID)
{
    quint32 count = 0;
    std::set<quint32> numbers;
    TKRObjectVec* buses = GetVector(PgmBuses);
    for (quint32 i = 0; i < buses->Size(); ++i) {
        TKRObject* bus = KROf(buses->GetByIndex(i));
        if (!bus || PropOr(bus, QStringLiteral("BusType"), 0xFFFFFFFF) != busType)
            continue;
        if (mixerID != 255 && PropOr(bus, QStringLiteral("MixerID"), 255) != mixerID)
            continue;
        // Buses of type 2 that share a number count as one: the numbers 1, 1 and 3 give 2. With
        // 255 as the mixer ID, equal numbers on different mixers fall together as well.
        if (busType == 2)
            numbers.insert(PropOr(bus, QStringLiteral("BusNumber"), 0));
        else
            ++count;
    }
    return count + quint32(numbers.size());
}

IBlockObject* TAudio::InsertSoftPot()
{
    return GetVector(SoftPots)->InsertNew(BO_END_POS);
}

bool TAudio::DeleteSoftPot(quint32 id)
{
    TKRObjectVec* pots = GetVector(SoftPots);
    IBlockObject* pot = BO(pots->GetByID(id));
    if (!pot)
        return false;
    pots->Delete(pot);
    return true;
}

// Creates the audio system's own object of a list's class on first request. It is held beside the
// list, not in it, so searches, counts and streaming of the list do not see it. The pointer
// returned stays owned by this class.
IBlockObject* TAudio::OwnObject(std::unique_ptr<IQuorClass>& own, quint32 vectorID)
{
    if (!own) {
        const auto& vectors = Vectors();
        for (const TVectorInfo& info : vectors) {
            if (info.id != vectorID)
                continue;
            TQuorClassInfo* classInfo = nullptr;
            // The class comes from the table row, so it is the class of the list's elements. A
            // failed creation leaves the holder empty, and the next request tries again.
            own.reset(GetQuorClassBroker()->CreateObject(&info.classID, AsBO(), classInfo, false));
        }
    }
    return dynamic_cast<IBlockObject*>(own.get());
}

IBlockObject* TAudio::GetOutputRouting(quint32 id)
{
    // Asking for OwnID may create the object; any other ID is only looked up and can give null.
    if (id == OwnID)
        return OwnObject(m_ownOutputRouting, OutputRoutings);
    return BO(GetVector(OutputRoutings)->GetByID(id));
}

IBlockObject* TAudio::GetAES67StreamConfig(quint32 id)
{
    if (id == OwnID)
        return OwnObject(m_ownStreamConfig, AES67StreamConfigs);
    return BO(GetVector(AES67StreamConfigs)->GetByID(id));
}

// Sets the bus numbering that GetBusIndex and GetBusByIndex share: mixer by mixer in the device's
// order, within a mixer the PGM buses before the clean feeds, and within a list by position. If
// one mixer has two PGM buses and one clean feed, that clean feed has index 2 and the next mixer
// starts at 3.
std::vector<IBlockObject*> TAudio::BusesInOrder()
{
    std::vector<IBlockObject*> order;
    IBaseDevice* device = GetDevice();
    if (!device)
        return order;
    for (IVirtualMixer* mixer : device->GetVirtualMixers()) {
        const quint32 key = mixer->GetMixerNumber();
        for (quint32 id : {PgmBuses, CleanFeeds}) {
            TKRObjectVec* buses = GetVector(id);
            for (quint32 i = 0; i < buses->Size(); ++i) {
                TKRObject* bus = KROf(buses->GetByIndex(i));
                // A bus whose mixer number fits none of the device's mixers gets no place in the
                // order and therefore no index.
                if (bus && PropOr(bus, QStringLiteral("MixerID"), 255) == key)
                    order.push_back(bus->AsBO());
            }
        }
    }
    return order;
}

qint32 TAudio::GetBusIndex(IBlockObject* bus)
{
    // The order is built anew for each request, so an index holds only until buses or mixers
    // change. A null bus or one outside the order gives -1.
    const std::vector<IBlockObject*> order = BusesInOrder();
    const auto at = std::find(order.begin(), order.end(), bus);
    return bus && at != order.end() ? qint32(at - order.begin()) : -1;
}

IBlockObject* TAudio::GetBusByIndex(quint32 index)
{
    const std::vector<IBlockObject*> order = BusesInOrder();
    return index < order.size() ? order[index] : nullptr;
}

void TAudio::SetPoolDefaultView(IItemIDProvider* pool, quint32 viewID)
{
    if (!pool)
        return;
    TKRObjectVec* channels = GetVector(FaderChs);
    for (quint32 i = 0; i < channels->Size(); ++i) {
        TKRObject* channel = KROf(channels->GetByIndex(i));
        // The pool is matched through the channel's reference object, not by comparing numbers, so
        // a channel without a "Pool" reference is passed over.
        auto* reference = channel ? dynamic_cast<IItemIDRefBase*>(channel->GetPropObject(QStringLiteral("Pool")))
                                  : nullptr;
        if (reference && pool->IsReferencedBy(reference))
            channel->SetPropUInt32(QStringLiteral("DefaultView"), viewID);
    }
}

quint32 TAudio::CountSelectorOutputRoutings()
{
    quint32 count = 0;
    TKRObjectVec* routings = GetVector(OutputRoutings);
    for (quint32 i = 0; i < routings->Size(); ++i) {
        TKRObject* routing = KROf(routings->GetByIndex(i));
        // Only the kind of the provider behind "Source" decides; a routing without a source of
        // that type is not counted.
        auto* source = routing ? dynamic_cast<TAudioID*>(routing->GetPropObject(QStringLiteral("Source"))) : nullptr;
        if (source && (source->GetProviderKind() == AT_SWITCH_INS || source->GetProviderKind() == AT_SELECTOR))
            ++count;
    }
    return count;
}

bool TAudio::IsCleanFeedSource(IFaderCh* channel)
{
    IKRObject* object = channel ? channel->AsKRO() : nullptr;
    if (!object)
        return false;
    const quint32 id = object->AsBO()->GetID();
    TKRObjectVec* buses = GetVector(CleanFeeds);
    for (quint32 i = 0; i < buses->Size(); ++i) {
        // "CFSource" holds the ID of a fader channel, so the channel is compared by its ID and not
        // by pointer.
        if (PropOr(KROf(buses->GetByIndex(i)), QStringLiteral("CFSource"), 0) == id)
            return true;
    }
    return false;
}

// Counts clean feeds fed by a fader channel other than the given one. With the sources 3, 5, 5 and
// 0 and channel 3 the result is 2, provided channel 5 exists. A null channel excludes none.
quint32 TAudio::CountCleanFeedsWithOtherSource(IFaderCh* channel)
{
    IKRObject* object = channel ? channel->AsKRO() : nullptr;
    const quint32 id = object ? object->AsBO()->GetID() : 0;
    quint32 count = 0;
    TKRObjectVec* buses = GetVector(CleanFeeds);
    TKRObjectVec* channels = GetVector(FaderChs);
    for (quint32 i = 0; i < buses->Size(); ++i) {
        const quint32 source = PropOr(KROf(buses->GetByIndex(i)), QStringLiteral("CFSource"), 0);
        // The lookup leaves out a source whose fader channel has since been deleted.
        if (source != 0 && source != id && channels->GetByID(source))
            ++count;
    }
    return count;
}

// ---- IO channels and selector source lists ---------------------------------------------------

IKRChannel* TAudio::FindIOChannelOfOutputRouting(IBlockObject* routing, quint32 unitID)
{
    // Only a device of kind 7 is searched; any other gives null, as does a missing routing or
    // device.
    IBaseDevice* device = GetDevice();
    if (!routing || !device || device->GetDeviceKind() != 7)
        return nullptr;
    TObjectsList found;
    device->FindObjects(unitID, IBaseDevice::ObjectSearchChannels, found);
    // An output routing has the audio address of its destination as its ID, and that number is
    // what the sub-channels are compared with.
    const quint32 destination = routing->GetID();
    for (const TListObject& entry : found) {
        auto* channel = dynamic_cast<TIOChannel*>(entry.GetObject<IKRObject>());
        // Routings feed outputs: an input of the same address is another signal.
        if (!channel || !channel->IsOutput())
            continue;
        // Unit 0 stands for any unit. Otherwise the channel's own unit must have the wanted ID,
        // and a channel without a unit is rejected.
        if (unitID != 0) {
            IIOUnit* unit = channel->GetIOUnit();
            if (!unit || !unit->AsKRO() || unit->AsKRO()->AsBO()->GetID() != unitID)
                continue;
        }
        // All sub-channels are tried, so a stereo channel is also found through the address of its
        // right side.
        const quint32 count = channel->GetSubChannelCount();
        for (quint32 k = 0; k < count; ++k)
            if (channel->GetSubChannelAudioID(k) == destination)
                return channel;
    }
    return nullptr;
}

IKRChannel* TAudio::FindIOChannelOfAnyOutputRouting(quint32 unitID)
{
    TKRObjectVec* routings = GetVector(OutputRoutings);
    // The first routing in list order that leads to a channel decides.
    for (quint32 i = 0; i < routings->Size(); ++i)
        if (IKRChannel* channel = FindIOChannelOfOutputRouting(routings->GetByIndex(i), unitID))
            return channel;
    return nullptr;
}

TFaderCh* TAudio::FindFaderChOfChannel(IBlockObject* channelObject)
{
    // The pointer is checked before the cast, because dynamic_cast reads the object and needs it
    // to be alive.
    if (!channelObject || !IBlockObject::IsBlockObject(channelObject))
        return nullptr;
    auto* channel = dynamic_cast<TIOChannel*>(channelObject);
    if (!channel)
        return nullptr;
    // The whole value is compared, sub-channel included, so only a fader channel fed from the
    // channel's first sub-channel matches.
    const quint32 first = channel->GetAudioID(0).GetValue();
    TKRObjectVec* channels = GetVector(FaderChs);
    for (quint32 i = 0; i < channels->Size(); ++i) {
        auto* faderCh = dynamic_cast<TFaderCh*>(channels->GetByIndex(i));
        if (faderCh && faderCh->Source().GetValue() == first)
            return faderCh;
    }
    return nullptr;
}

quint32 TAudio::MakeAudioID(IKRChannel* channel, quint8 subChannel)
{
    ISignalProvidingObject* providing = channel ? channel->AsSignalProvidingObject() : nullptr;
    IAudioIDProvider* provider =
        providing && providing->GetProviderCount() ? providing->GetProvider(0) : nullptr;
    // The mask clears the low part of the first provider's address and the sub-channel is put
    // there, so it must fit into the cleared bits. Without a provider the result is 0.
    return provider ? ((provider->GetFirstAddress() & TAudioID::AddressMask) | subChannel) : 0;
}

QString TAudio::GetDisplayName(IBlockObject* outputRouting)
{
    IKRChannel* channel = FindIOChannelOfOutputRouting(outputRouting, 0);
    auto* object = channel ? dynamic_cast<TKRObject*>(channel->AsKRO()) : nullptr;
    // A routing that leads to no IO channel falls back to the audio system's own display name.
    return object ? object->GetLabel() : GetDisplayName();
}

// Adds up the entries of all selector lists; AddAudioIDToSelectorSourceList holds this sum against
// the overall limit.
quint32 TAudio::CountSelectorSources()
{
    quint32 count = 0;
    TKRObjectVec* lists = GetVector(SelSourceLists);
    for (quint32 i = 0; i < lists->Size(); ++i)
        if (auto* list = dynamic_cast<ISelSourceList*>(lists->GetByIndex(i)))
            count += list->GetSources()->Size();
    return count;
}

namespace {

// Takes one matching entry out of a list and reports whether there was one; a null list counts as
// no match. The caller's name is used only for the trace.
bool RemoveFromList(ISelSourceList* list, const TAudioID& audioID, const char16_t* caller)
{
    IKRObject* source = list ? list->FindSourceEntry(audioID) : nullptr;
    if (!source)
        return false;
    internal::Trace(TAudio::TraceSelectorLists,
                    QStringLiteral("%1: Remove AudioID(%2) from SelectorSourceList: %3")
                        .arg(QString::fromUtf16(caller))
                        .arg(audioID.GetAddress(), 0, 16)
                        .arg(list->AsKRO()->GetLabelValue()->GetText()));
    TKRObjectVec* sources = list->GetSources();
    sources->Delete(source->AsBO());
    // The remaining entries are numbered again so that the deletion leaves no gap in their IDs.
    sources->RecalcIDs(0);
    return true;
}

} // namespace

void TAudio::RemoveAudioIDFromAllSelectorSourceLists(const TAudioID& audioID)
{
    TKRObjectVec* lists = GetVector(SelSourceLists);
    for (quint32 i = 0; i < lists->Size(); ++i)
        RemoveFromList(dynamic_cast<ISelSourceList*>(lists->GetByIndex(i)), audioID,
                       u"TAudio::RemoveAudioIDFromAllSelectorSourceLists");
}

bool TAudio::RemoveAudioIDFromSelectorSourceList(const TAudioID& audioID, quint32 position)
{
    TKRObjectVec* lists = GetVector(SelSourceLists);
    // The position is the index in the list of lists, not a list ID:
    // AddAudioIDToSelectorSourceList gives the list at position 0 the ID 1.
    if (position >= lists->Size())
        return false;
    return RemoveFromList(dynamic_cast<ISelSourceList*>(lists->GetByIndex(position)), audioID,
                          u"TAudio::RemoveAudioIDFromSelectorSourceList");
}

// Appends an entry to the list at a position, or first makes the list when the position is just
// past the end. With two lists, position 2 makes a third one with ID 3 and the label "RS 3", and
// position 3 is refused.
bool TAudio::AddAudioIDToSelectorSourceList(const TAudioID& audioID, quint32 position)
{
    TKRObjectVec* lists = GetVector(SelSourceLists);
    const quint32 count = lists->Size();
    if (position > count)
        return false;
    ISelSourceList* list = nullptr;
    if (position == count) {
        // The overall limit only holds back another list; a list that exists takes the entry.
        const quint32 limit = GetConst(QStringLiteral("RESOURCE.MAX_SEL_SOURCES_OVERALL"), this, 0);
        if (CountSelectorSources() >= limit)
            return false;
        IBlockObject* made = lists->InsertNew(BO_END_POS);
        list = dynamic_cast<ISelSourceList*>(made);
        if (!list) {
            // An object that is no selector source list is taken out again, so the refused call
            // leaves the lists as they were.
            if (made)
                lists->Delete(made);
            return false;
        }
        made->SetID(position + 1, 0);
        list->AsKRO()->GetLabelValue()->SetText(QStringLiteral("RS %1").arg(position + 1));
    } else {
        list = dynamic_cast<ISelSourceList*>(lists->GetByIndex(position));
    }
    TKRObjectVec* sources = list ? list->GetSources() : nullptr;
    auto* source = sources ? dynamic_cast<TSelSource*>(sources->InsertNew(BO_END_POS)) : nullptr;
    if (!source)
        return false;
    sources->RecalcIDs(0);
    source->GetSourceLeft().SetFromAudioID(audioID);
    // Left and right start from the same audio ID. Only a stereo provider moves the right side to
    // sub-channel 1; for other formats both sides carry the same signal.
    TAudioID right = audioID.Detached();
    if (audioID.GetProviderFormat() == AF_STEREO)
        right.SetSubChannel(1);
    source->GetSourceRight().SetFromAudioID(right);
    source->AsKRO()->GetLabelValue()->SetText(audioID.GetDisplayName(true, false, false, false));
    return true;
}

// ---- pool processings ---------------------------------------------------------------------------

namespace {

// The layer that carries the channel, or null.
ILayer* LayerOf(IFaderCh* channel)
{
    // GetFader reports the channel's layer through slot, which is then the ID to look up on that
    // fader. A channel on no fader ends in null.
    quint32 slot = 0;
    IFader* fader = channel ? channel->GetFader(slot) : nullptr;
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    return layers ? dynamic_cast<ILayer*>(layers->GetByID(slot)) : nullptr;
}

// "Pool" read as a byte; a channel without it reads 255.
quint8 PoolByteOf(IFaderCh* channel)
{
    // Channels without the property share the value 255, so SyncPoolProcessings sees them as
    // having equal pools.
    TKRObject* object = channel ? KROf(BO(channel->AsKRO())) : nullptr;
    return object && object->HasProperty(QStringLiteral("Pool"), false)
               ? object->GetPropUInt8(QStringLiteral("Pool"))
               : quint8(255);
}

quint8 MixerKeyOfChannel(IFaderCh* channel)
{
    // A channel without a mixer child reads 255, which equals the key of other such channels.
    IVirtualMixerVirtualChild* child = channel ? channel->AsMixerChild() : nullptr;
    return child ? child->GetMixerKey() : quint8(255);
}

} // namespace

// Copies the DSP plug-ins of the channel's layer to the layers of all other fader channels with
// the same mixer key and pool. The copy goes one way, so the given channel must already hold the
// wanted settings; if it lies on no layer, nothing happens.
void TAudio::SyncPoolProcessings(IFaderCh* channel)
{
    ILayer* source = LayerOf(channel);
    if (!source)
        return;
    const quint8 key = MixerKeyOfChannel(channel);
    const quint8 pool = PoolByteOf(channel);
    TKRObjectVec* channels = GetVector(FaderChs);
    for (quint32 i = 0; i < channels->Size(); ++i) {
        auto* other = dynamic_cast<IFaderCh*>(channels->GetByIndex(i));
        if (!other || other == channel || MixerKeyOfChannel(other) != key || PoolByteOf(other) != pool)
            continue;
        if (ILayer* target = LayerOf(other))
            target->CopyDSPPluginsFrom(source);
    }
}

// Pairs or splits an IO channel and brings what refers to it into line: its entries in the first
// two selector lists, the fader channels fed by it and the wizard data.
bool TAudio::SetIOChannelStereo(IKRChannel* channel, bool stereo)
{
    auto* ioChannel = channel ? dynamic_cast<TIOChannel*>(channel->AsKRO()) : nullptr;
    IAudioIDProvider* provider = ioChannel ? ioChannel->GetChannelProvider() : nullptr;
    TIOUnit* unit = ioChannel ? ioChannel->GetUnit() : nullptr;
    // A channel that cannot be paired or split keeps its selector list entries.
    if (!provider || !unit || !unit->CanSetChannelStereo(ioChannel, stereo))
        return false;
    // The ID is read before the switch, since the entries were stored under it and the provider
    // may differ afterwards.
    const TAudioID before = ioChannel->GetAudioID(0);
    RemoveAudioIDFromSelectorSourceList(before, 0);
    RemoveAudioIDFromSelectorSourceList(before, 1);
    const bool result = unit->SetChannelStereo(ioChannel, stereo);
    // The pair's left channel, which the unit may have handed back in place of the given one.
    const TAudioID left = ioChannel->GetAudioID(0);
    const TAudioID right = ioChannel->GetAudioID(1);
    IBaseDevice* device = GetDevice();
    TQuorPropertyManager* deviceProperties = device ? device->AsKRO()->AsPropertyManager() : nullptr;
    const QString wizMode = QStringLiteral("WizMode");
    // Guided mode is the default: a device without the property counts as guided, and only a
    // stored value of 0 turns it off. Without a device it is off.
    const bool guided = device && (!deviceProperties || !deviceProperties->HasProperty(wizMode, true) ||
                                   deviceProperties->GetPropInt32(wizMode) != 0);
    TKRObjectVec* channels = GetVector(FaderChs);
    for (quint32 i = 0; i < channels->Size();) {
        auto* faderCh = dynamic_cast<TFaderCh*>(channels->GetByIndex(i));
        if (!faderCh) {
            ++i;
            continue;
        }
        // In guided mode the fader channel fed by the right side is deleted, because the pair
        // reaches the desk through the left one. This is tested before the provider comparison
        // below, so that it is not marked as stereo instead.
        if (stereo && guided && faderCh->Source().GetValue() == right.GetValue()) {
            if (IUndoManager* undo = GetUndoManager())
                undo->SaveObject(channels, QStringLiteral("Delete"), QString(), QString());
            channels->Delete(static_cast<IBlockObject*>(faderCh));
            // No step forward here: the next channel has moved to this index.
            continue;
        }
        // A fader channel counts as fed by the pair when its source has the same provider,
        // whichever sub-channel it names.
        if (TAudioID::IsSameProvider(faderCh->Source(), left))
            faderCh->SetPropUInt8(QStringLiteral("Stereo"), stereo ? 1 : 0);
        ++i;
    }
    // The wizard data is refreshed last, when the fader channels are already in their final state,
    // and only if the unit made the change.
    if (result && guided)
        if (auto* base = dynamic_cast<TBaseDevice*>(device))
            base->RefreshWizardData();
    return result;
}

} // namespace Krd_ns
