/*
 * Keeps a set of ID providers for each schema key and answers searches over it, and beside it a
 * cache linking references to the providers they resolve to. The two are fed separately:
 * registering and unregistering change the sets and tell the change handler, while object events
 * enter, unlink, relink and drop cache entries. A new value arrives as a changing event, which
 * takes the old links away, followed by a changed event, which resolves again. While the suspend
 * count is above zero a changed event merely marks the entry, and the return to zero relinks the
 * marked ones in one pass. Resolving can call back into the register, so an entry pointer is
 * trusted only while m_referenceEdits stands still.
 */
#include "ItemRegister.h"
#include "CachedCast.h"

#include "IItemID.h"
#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IQuorItemIDDef.h"
#include "ItemIDConverter.h"
#include "ItemIDNotice.h"
#include "ListObject.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorClass.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace Bo_ns {

namespace {
// The most references the register that ended last held at once. The next one, a project opened
// after one closed, takes room for as many with its first reference: filled from empty, its slots
// doubled a dozen times on the way up, each doubling entering every reference again.
std::atomic<std::size_t> lastReferencePeak{0};

constexpr quint32 TraceItemDebug = 0x20000005;
constexpr quint32 TraceCacheUpdate = 0x2005;
constexpr quint32 TraceCacheDebug = 0x2006;

// The number of bits to test in a reference that holds a bit set. The schema's converter gives the
// width in bytes, so 2 bytes make 16 bits; without a definition, schema or converter 4 bytes are
// taken, which makes 32.
quint32 bitCount(IItemIDRefBase* reference)
{
    IQuorItemIDDef* def = reference->GetDef();
    const TObjectIDSchema* schema = def ? def->GetSchema() : nullptr;
    const quint32 bytes = schema && schema->Converter ? schema->Converter->GetByteCount(nullptr, nullptr) : 4;
    return bytes * 8;
}

// Relinking a reference reads its object from the first line (the class's table) to beyond its
// interface, which sits about two lines in (value, definition, register and scope around it): all
// of them are asked for, and its cache entry. A prefetch never faults, so lines past the object or
// a stale entry do no harm.
void prefetchReference(const IItemIDRefBase* reference, const void* entry)
{
    // The sum is done on integers because the lines before the interface lie outside what pointer
    // arithmetic on it may reach. Four addresses result: for a reference at 0x1000 they are 0xF80,
    // 0xFC0, 0x1000 and 0x1040.
    constexpr std::uintptr_t Line = 64;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(reference);
    for (std::uintptr_t address = at - 2 * Line; address <= at + Line; address += Line)
        __builtin_prefetch(reinterpret_cast<const void*>(address));
    __builtin_prefetch(entry);
}

// Names the reference a rebuild relinks for the time of its linking, a nested rebuild's inside.
class TRelinking
{
public:
    // The slot's former value is put back when the scope ends, also by an exception. If relinking
    // A starts a rebuild that relinks B, the slot reads A, then B, then A again, and null once A
    // is done.
    TRelinking(IItemIDRefBase*& slot, IItemIDRefBase* reference) : m_slot(slot), m_outer(slot) { slot = reference; }
    ~TRelinking() { m_slot = m_outer; }
    TRelinking(const TRelinking&) = delete;
    TRelinking& operator=(const TRelinking&) = delete;

private:
    IItemIDRefBase*& m_slot;
    IItemIDRefBase* m_outer;
};
} // namespace

TItemRegister::TItemRegister() = default;

TItemRegister::~TItemRegister()
{
    ForgetAllItems();
    // A register that never held a reference leaves the earlier peak standing. The number is just
    // a size hint and publishes no other data, so relaxed order is enough.
    if (m_referencePeak)
        lastReferencePeak.store(m_referencePeak, std::memory_order_relaxed);
}

// Both caches are walked before either is cleared, so each Free runs while the entries of the
// other side still exist. The provider sets and reference sets by schema key are left as they are.
void TItemRegister::ForgetAllItems()
{
    m_referenceCache.forEach([](IItemIDRefBase*, TReferenceCacheItem& item) { item.Free(); });
    m_providerCache.forEach([](IItemIDProvider*, TProviderCacheItem& item) { item.Free(); });
    m_referenceCache.clear();
    m_providerCache.clear();
    // An entry pointer held further up the call stack is dead now; the new count makes its holder
    // look the entry up again.
    ++m_referenceEdits;
}

void TItemRegister::SendChange(IItemIDProvider* provider, int event)
{
    if (m_handler)
        m_handler->OnItemRegisterChange(this, provider, event);
}

// Lists the active providers of the definition's schema that its filter, if it has one, accepts in
// this context. Without a definition, a schema or a provider set the list stays untouched.
void TItemRegister::GetProviderList(IBlockObject* context, IQuorItemIDDef* def, TObjectsList& list)
{
    if (!def || !def->GetSchema())
        return;
    const TObjectIDSchema* schema = def->GetSchema();
    const TProviderSet* providers = ProvidersOf(schema->SchemaKey);
    if (!providers)
        return;
    // Room for the whole set is an upper bound, as inactive and filtered providers are skipped
    // below.
    list.Reserve(list.Size() + quint32(providers->size()));
    TObjectIDFilter* filter = def->GetFilter();
    for (IItemIDProvider* provider : *providers) {
        if (!(provider->GetState() & IItemIDProvider::psActive))
            continue;
        if (filter && !filter->Accept(context, provider, schema))
            continue;
        list.Add(TListObject(provider, qint32(provider->GetID()), provider->GetText(context), 0));
    }
    // The set runs in address order, which means nothing to a reader, so the list is put in ID
    // order. Entries the caller had in the list before are sorted in with the new ones.
    list.Sort();
}

// Takes the provider out of the key's set and tells the handler twice: first while a search can
// still find it, then when it is gone. An unknown key or provider sends nothing. The cache entry
// is not touched here; it goes with the provider's destroyed event.
void TItemRegister::UnregisterProvider(uint32_t key, IItemIDProvider* provider)
{
    TProviderSet* providers = ProvidersOf(key);
    if (!providers || !providers->count(provider))
        return;
    SendChange(provider, ireUnregistering);
    const TObjectIDSchema* schema = provider->GetSchema();
    internal::TraceBuilt(TraceItemDebug, [&] {
        return platform::WideFormat::sprintf("ItemProviderID UNREG (%p) of Schema %s",
                                             static_cast<const void*>(provider),
                                             schema ? schema->Name : QString());
    });
    try {
        // The set stays in the map even when this empties it, because m_providerSets keeps a
        // pointer to it.
        providers->erase(provider);
    } catch (...) {
    }
    SendChange(provider, ireUnregistered);
}

// Enters the provider under the key, creating the set on first use. Registering the same provider
// twice leaves one entry in the set but sends the event both times.
void TItemRegister::RegisterProvider(uint32_t key, IItemIDProvider* provider)
{
    TProviderSet* providers = ProvidersOf(key);
    if (!providers) {
        providers = &m_providers[key];
        // Nodes of a std::map do not move when others are added, so the address stored here stays
        // good for later look-ups.
        m_providerSets.insert_or_assign(FlatHashTaggedKey(key), providers);
    }
    providers->insert(provider);
    SendChange(provider, ireRegistered);
    const TObjectIDSchema* schema = provider->GetSchema();
    internal::TraceBuilt(TraceItemDebug, [&] {
        return platform::WideFormat::sprintf("ItemProviderID REG (%p) of Schema %s",
                                             static_cast<const void*>(provider),
                                             schema ? schema->Name : QString());
    });
}

TItemRegister::TProviderSet* TItemRegister::ProvidersOf(uint32_t key)
{
    TProviderSet* const* providers = m_providerSets.find(FlatHashTaggedKey(key));
    return providers ? *providers : nullptr;
}

// Searches the key's set for an active provider with this ID. Where several share the ID, the
// scope tells them apart through IDPathMatch; with a null scope the first in the set's pointer
// order is returned.
IItemIDProvider* TItemRegister::FindProvider(const TObjectIDSchema* schema, IItemIDRefBase* scope,
                                             uint32_t id)
{
    if (!schema)
        return nullptr;
    const TProviderSet* providers = ProvidersOf(schema->SchemaKey);
    if (!providers)
        return nullptr;
    for (IItemIDProvider* provider : *providers) {
        if (!(provider->GetState() & IItemIDProvider::psActive) || provider->GetID() != id)
            continue;
        if (scope && !provider->IDPathMatch(scope))
            continue;
        return provider;
    }
    return nullptr;
}

IItemIDProvider* TItemRegister::FindProviderByType(const QString& typeName, uint32_t id)
{
    TBaseQuorDataTypeDef* typeDef = GetQuorClassBroker()->GetDataTypeDef(typeName);
    // The cast gives null both for a name without a type and for a type that is no item-ID
    // definition, so either ends in a null result.
    auto* def = dynamic_cast<IQuorItemIDDef*>(typeDef);
    return def ? FindProvider(def->GetSchema(), nullptr, id) : nullptr;
}

TRegisteredValues* TItemRegister::GetReferenceSet(const TObjectIDSchema* schema)
{
    if (!schema)
        return nullptr;
    // The first request for a key creates an empty set, so null is returned only for a missing
    // schema. The pointer stays valid as further keys are added, since map nodes do not move.
    return &m_references[schema->SchemaKey];
}

// Lists the item-ID types whose schema key has a provider set, with the set's size as the value,
// inactive providers counted. Several types can share a key: two types on one key with 3 providers
// give two entries of value 3, or just the first of them when distinct is set. A key whose
// providers have all left still appears, with value 0.
void TItemRegister::GetSchemaList(TObjectsList& list, bool distinct)
{
    std::set<uint32_t> listed;
    for (const auto& [typeName, typeDef] : GetQuorClassBroker()->GetImpl().dataTypeDefs) {
        auto* def = dynamic_cast<IQuorItemIDDef*>(typeDef);
        if (!def || !def->GetSchema())
            continue;
        const uint32_t key = def->GetSchema()->SchemaKey;
        const TProviderSet* providers = ProvidersOf(key);
        if (!providers)
            continue;
        if (distinct && !listed.insert(key).second)
            continue;
        list.Add(TListObject(def, qint32(providers->size()), typeName, 0));
    }
}

// Appends the active providers without filter or sorting. The result is the size of the whole set,
// so with 5 providers of which 2 are inactive it is 5 while 3 entries are added.
uint32_t TItemRegister::GetProviderEntries(const TObjectIDSchema* schema, TObjectsList& list)
{
    if (!schema)
        return 0;
    const TProviderSet* providers = ProvidersOf(schema->SchemaKey);
    if (!providers)
        return 0;
    for (IItemIDProvider* provider : *providers)
        if (provider->GetState() & IItemIDProvider::psActive)
            list.Add(TListObject(provider, qint32(provider->GetID()), provider->GetText(nullptr), 0));
    return uint32_t(providers->size());
}

// Returns the first active provider that accept agrees to, in the set's pointer order. The
// callback runs in the middle of a walk over the set, so it must not unregister the provider it is
// given.
IItemIDProvider* TItemRegister::FindProviderIf(const TObjectIDSchema* schema,
                                               const std::function<bool(IItemIDProvider*)>& accept)
{
    const TProviderSet* providers = schema ? ProvidersOf(schema->SchemaKey) : nullptr;
    if (!providers)
        return nullptr;
    for (IItemIDProvider* provider : *providers)
        if ((provider->GetState() & IItemIDProvider::psActive) && accept(provider))
            return provider;
    return nullptr;
}

void TItemRegister::SetChangeHandler(IItemRegisterChangeHandler* handler)
{
    if (handler == m_handler)
        return;
    // The old handler hears of its detachment while it is still the current one, so it has to be
    // alive at this point. Both handler events carry a null provider.
    if (m_handler)
        m_handler->OnItemRegisterChange(this, nullptr, ireHandlerDetached);
    m_handler = handler;
    if (m_handler)
        m_handler->OnItemRegisterChange(this, nullptr, ireHandlerAttached);
}

// Tells the handler alone; the sets and the cached links stay as they are.
void TItemRegister::NotifyProviderChanged(IItemIDProvider* provider)
{
    SendChange(provider, ireActivated);
}

// Suspensions nest. From the starting count of 1, switching on gives 2, switching off gives 1 and
// nothing happens, and switching off again gives 0 and starts the rebuild.
void TItemRegister::SetNoIDCheck(bool on)
{
    m_suspend += on ? 1 : -1;
    if (m_suspend == 0)
        Rebuild();
}

bool TItemRegister::IsNoIDCheck() const
{
    return m_suspend > 0;
}

// Relinks the references whose entries are marked, leaving unmarked ones alone. Relinking may
// start a nested rebuild, suspend the cache again or drop references, so each step checks its
// entry afresh.
void TItemRegister::Rebuild()
{
    // With profiling on, the log times the rebuild: after a project's read it relinks every reference.
    std::optional<Quorinfo_ns::TFunctionProf> profile;
    if (Quorinfo_ns::InfoFormatterReady)
        profile.emplace(u"TItemRegister::SetNoIDCheck - IDP<->IID Cache Update");
    // The references to relink are gathered first: relinking reaches providers and references
    // beyond this register, and the cache's slots must stay put under a walk over them.
    // Their entries are kept beside them, valid while no reference entry comes or goes.
    struct TPending
    {
        IItemIDRefBase* reference;
        TReferenceCacheItem* entry;
    };
    std::vector<TPending> pending;
    pending.reserve(m_referenceCache.size());
    m_referenceCache.forEach([&](IItemIDRefBase* reference, TReferenceCacheItem& item) {
        if (item.NeedsRebuild())
            pending.push_back({reference, &item});
    });
    // The counter only rises, so once it differs from this value the kept entry pointers are out
    // of use for the rest of the pass and each entry is looked up.
    const quint64 gathered = m_referenceEdits;
    // The references lie all over the heap and are cold by now, and so are their entries after the
    // walk over the whole cache: each is asked for some way ahead, so that the misses overlap
    // instead of stalling one by one.
    constexpr std::size_t Ahead = 8;
    for (std::size_t at = 0; at < pending.size(); ++at) {
        // With 20 pending, step 0 asks for number 8 and step 11 for number 19; the first eight are
        // not asked for ahead, and the last eight steps ask for nothing.
        if (at + Ahead < pending.size())
            prefetchReference(pending[at + Ahead].reference, pending[at + Ahead].entry);
        IItemIDRefBase* reference = pending[at].reference;
        TReferenceCacheItem* item =
            m_referenceEdits == gathered ? pending[at].entry : m_referenceCache.find(reference);
        // The reference may have been destroyed or relinked by an earlier step. This test has to
        // come before the reference is used, as its pointer may be dead.
        if (!item || !item->NeedsRebuild())
            continue;
        // Cleared before any linking, so that a nested rebuild does not gather this reference a
        // second time.
        item->SetNeedsRebuild(false);
        IQuorClass* quorClass = reference->AsQuorClass();
        if (IsNoIDCheck() || CachedCast<IItemIDRefBase>(quorClass) != reference) {
            // Suspended again meanwhile, or not the entry its own events would find: they go the long way.
            OnItemEvent(quorClass, inReferenceChanging);
            // The event may have moved or dropped the entry, hence the new look-up. If the cache
            // is suspended, the changed event below sets the mark again and the reference waits
            // for the next rebuild.
            if ((item = m_referenceCache.find(reference)))
                item->SetNeedsRebuild(false);
            OnItemEvent(quorClass, inReferenceChanged);
            continue;
        }
        // What the changing and changed events of the reference do, on the entry at hand instead of
        // three look-ups of it.
        item->UnlinkAll();
        // A mark left standing would make GetCachedProvider answer null for this reference and the
        // next rebuild link it again.
        item->SetNeedsRebuild(false);
        const TRelinking relinking(m_relinking, reference);
        LinkReference(reference, item);
    }
    internal::TraceBuilt(TraceCacheUpdate, [&] {
        return QStringLiteral("IDPCache Update IDPs(%1) IIDs(%2)")
            .arg(m_providerCache.size())
            .arg(m_referenceCache.size());
    });
}

// Adds links and removes none, so the old ones must be gone before: the changing event or the
// rebuild sees to that. A reference without an entry is skipped, and one that is neither a bit set
// nor a plain ID gets no links.
void TItemRegister::LinkReference(IItemIDRefBase* reference, TReferenceCacheItem* entry)
{
    // A provider's look-up may enter or drop references, which moves the entries: the one at hand
    // serves only while none did, else it is found again.
    quint64 edits = m_referenceEdits;
    const auto link = [&](IItemIDProvider* provider) {
        if (!entry || edits != m_referenceEdits) {
            entry = m_referenceCache.find(reference);
            edits = m_referenceEdits;
        }
        // The look-up itself made the reference leave the cache, so there is nothing left to link.
        if (!entry)
            return false;
        entry->Link(provider, true);
        return true;
    };
    if (!entry && !(entry = m_referenceCache.find(reference)))
        return;
    IQuorClass* quorClass = reference->AsQuorClass();
    // Bit sets are tested first, which decides for an object that offers both interfaces.
    if (auto* bits = CachedCast<IItemIDBits>(quorClass)) {
        const quint32 n = bitCount(reference);
        // The bit's position is what gets resolved. With a width of 8 and bits 0 and 3 set,
        // GetProvider is asked for 0 and for 3, giving two links at most; a bit without a provider
        // is passed over.
        for (quint32 bit = 0; bit < n; ++bit) {
            if (!bits->IsBitSet(bit))
                continue;
            if (IItemIDProvider* provider = reference->GetProvider(bit); provider && link(provider)) {
                internal::TraceBuilt(TraceCacheDebug, [&] {
                    return platform::WideFormat::sprintf(
                        "IDPCache IID(%p) add ref IDP(%p, %s)", static_cast<const void*>(reference),
                        static_cast<const void*>(provider), provider->GetText(nullptr));
                });
            }
        }
    } else if (CachedCast<IItemID>(quorClass)) {
        // A plain ID stands for one provider, so one look-up gives its single link or none.
        if (IItemIDProvider* provider = reference->GetProvider(0); provider && link(provider)) {
            internal::TraceBuilt(TraceCacheDebug, [&] {
                return platform::WideFormat::sprintf(
                    "IDPCache IID(%p) add ref IDD(%p, %s)", static_cast<const void*>(reference),
                    static_cast<const void*>(provider), provider->GetText(nullptr));
            });
        }
    }
}

// Sorts events by code. Provider events are handled here, reference events go on to
// OnReferenceEvent, and an unknown code or an object of the wrong interface is ignored.
void TItemRegister::OnItemEvent(IQuorClass* object, int code)
{
    switch (code) {
    case inProviderConstructed: {
        auto* provider = CachedCast<IItemIDProvider>(object);
        if (!provider)
            return;
        internal::TraceBuilt(TraceCacheDebug, [&] {
            return platform::WideFormat::sprintf("IDPCache register IDP(%p, %s)",
                                                 static_cast<const void*>(provider),
                                                 provider->GetText(nullptr));
        });
        // A repeated construction event for a held address keeps the entry, but its links are
        // dropped and it is marked.
        auto [item, added] = m_providerCache.try_emplace(provider);
        if (added) {
            *item = TProviderCacheItem(&m_referenceCache, provider);
        } else {
            item->UnlinkAll();
            item->SetNeedsRebuild(true);
        }
        return;
    }
    case inProviderDestroyed: {
        auto* provider = CachedCast<IItemIDProvider>(object);
        TProviderCacheItem* item = provider ? m_providerCache.find(provider) : nullptr;
        if (!item)
            return;
        // The links go first, so that no reference's entry keeps pointing to the provider once it
        // is gone. The trace below still asks the provider for its text, so the event must arrive
        // while it can answer.
        item->UnlinkAll();
        internal::TraceBuilt(TraceCacheDebug, [&] {
            return platform::WideFormat::sprintf("IDPCache unregister IDP(%p, %s)",
                                                 static_cast<const void*>(provider),
                                                 provider->GetText(nullptr));
        });
        m_providerCache.erase(provider);
        return;
    }
    case inReferenceConstructed:
    case inReferenceDestroying:
    case inReferenceChanging:
    case inReferenceChanged:
        if (auto* reference = CachedCast<IItemIDRefBase>(object))
            OnReferenceEvent(reference, code);
        return;
    default:
        return;
    }
}

// Handles the life of a reference's entry. It can be called directly by a caller that already
// holds the reference interface, which saves the cast in OnItemEvent.
void TItemRegister::OnReferenceEvent(IItemIDRefBase* reference, int code)
{
    if (!reference)
        return;
    switch (code) {
    case inReferenceConstructed: {
        internal::TraceBuilt(TraceCacheDebug, [&] {
            return platform::WideFormat::sprintf("IDPCache register IID %p",
                                                 static_cast<const void*>(reference));
        });
        if (m_referenceCache.empty())
            m_referenceCache.reserve(lastReferencePeak.load(std::memory_order_relaxed));
        auto [item, added] = m_referenceCache.try_emplace(reference);
        // Entering a key may move the slots, so entry pointers taken earlier count as stale from
        // here on, even if the key was already there.
        ++m_referenceEdits;
        if (added) {
            *item = TReferenceCacheItem(&m_providerCache, reference);
            m_referencePeak = std::max(m_referencePeak, m_referenceCache.size());
        } else {
            item->UnlinkAll();
            item->SetNeedsRebuild(true);
        }
        return;
    }
    case inReferenceDestroying: {
        TReferenceCacheItem* item = m_referenceCache.find(reference);
        if (!item)
            return;
        item->UnlinkAll();
        internal::TraceBuilt(TraceCacheDebug, [&] {
            return platform::WideFormat::sprintf("IDPCache unregister IID %p",
                                                 static_cast<const void*>(reference));
        });
        m_referenceCache.erase(reference);
        ++m_referenceEdits;
        return;
    }
    case inReferenceChanging: {
        // Old links may stay while suspended: the changed event marks the entry, and the rebuild
        // unlinks it before linking anew.
        if (IsNoIDCheck())
            return;
        if (TReferenceCacheItem* item = m_referenceCache.find(reference))
            item->UnlinkAll();
        return;
    }
    case inReferenceChanged: {
        TReferenceCacheItem* item = m_referenceCache.find(reference);
        if (!item)
            return;
        if (IsNoIDCheck()) {
            item->SetNeedsRebuild(true);
            return;
        }
        // For a value going from 5 to 9, the changing event has dropped the link to provider 5 and
        // this call adds the one to provider 9.
        LinkReference(reference);
        return;
    }
    default:
        return;
    }
}

// Adds the provider's linked references to the set. The result is the size of the whole set,
// including what the caller had in it before.
uint32_t TItemRegister::GetReferences(IItemIDProvider* provider, TRegisteredValueSet& set)
{
    const TProviderCacheItem* item = m_providerCache.find(provider);
    if (item)
        item->ForEachLink([&](IItemIDRefBase* reference) { set.insert(reference->AsRegisteredValue()); });
    return uint32_t(set.size());
}

// Null means that the cache has no answer, not that no provider exists. That covers an unknown
// reference, a marked one whose links may be outdated, and one without links.
IItemIDProvider* TItemRegister::GetCachedProvider(IItemIDRefBase* reference)
{
    // A bit set being relinked may already have links for its lower bits, and the first of those
    // must not pass for the answer to a later bit.
    if (reference == m_relinking)
        return nullptr;
    const TReferenceCacheItem* item = m_referenceCache.find(reference);
    if (!item || item->NeedsRebuild())
        return nullptr;
    return item->FirstLink();
}

bool TItemRegister::NeedsRebuild(IItemIDRefBase* reference) const
{
    const TReferenceCacheItem* item = m_referenceCache.find(reference);
    return item && item->NeedsRebuild();
}

} // namespace Bo_ns
