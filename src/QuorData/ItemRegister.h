#pragma once
// The directory of one data world's item-ID providers and references, with a
// two-way cache between providers and the references resolving to them. The
// cache is suspended (count starts at 1) until the owner's data is complete;
// SetNoIDCheck(false) at count 0 rebuilds it in one pass. Main thread only;
// providers and references must leave before their register.
#include "FlatHashMap.h"
#include "IDCacheItem.h"
#include "IItemRegister.h"
#include "RegisteredValues.h"

#include <map>
#include <set>

namespace Bo_ns {

// A provider gathers the references to it, many for a common one, and they are
// only ever walked all or looked up one by one: a hashed set spares them a tree
// node each. A reference's few providers stay ordered: its first is its cached one. A rebuild
// links the references as it walks the register's map of them, so a set takes its keys in the
// map's order and is placed apart from it.
template <> struct TIDCacheLinks<IItemIDProvider, IItemIDRefBase>
{
    using type = TFlatHashSet<IItemIDRefBase*, FlatHashSecondMix>;
};

class TItemRegister : public IItemRegister
{
public:
    using TProviderCacheItem = TIDCacheItem<IItemIDProvider, IItemIDRefBase>;
    using TReferenceCacheItem = TIDCacheItem<IItemIDRefBase, IItemIDProvider>;

    // Events handed to the change handler.
    enum : int
    {
        ireRegistered = 1,
        ireActivated = 2,
        ireUnregistering = 3,
        ireUnregistered = 4,
        ireHandlerAttached = 5,
        ireHandlerDetached = 6,
    };

    TItemRegister();
    ~TItemRegister() override;

    TItemRegister(const TItemRegister&) = delete;
    TItemRegister& operator=(const TItemRegister&) = delete;

    void GetProviderList(IBlockObject* context, IQuorItemIDDef* def, TObjectsList& list) override;
    void UnregisterProvider(uint32_t key, IItemIDProvider* provider) override;
    void RegisterProvider(uint32_t key, IItemIDProvider* provider) override;
    IItemIDProvider* FindProvider(const TObjectIDSchema* schema, IItemIDRefBase* scope, uint32_t id) override;
    IItemIDProvider* FindProviderByType(const QString& typeName, uint32_t id) override;
    TRegisteredValues* GetReferenceSet(const TObjectIDSchema* schema) override;
    void GetSchemaList(TObjectsList& list, bool distinct) override;
    uint32_t GetProviderEntries(const TObjectIDSchema* schema, TObjectsList& list) override;
    IItemIDProvider* FindProviderIf(const TObjectIDSchema* schema,
                                    const std::function<bool(IItemIDProvider*)>& accept) override;
    void SetChangeHandler(IItemRegisterChangeHandler* handler) override;
    void NotifyProviderChanged(IItemIDProvider* provider) override;
    void SetNoIDCheck(bool on) override;
    bool IsNoIDCheck() const override;
    void OnItemEvent(IQuorClass* object, int code) override;
    void OnReferenceEvent(IItemIDRefBase* reference, int code) override;
    uint32_t GetReferences(IItemIDProvider* provider, TRegisteredValueSet& set) override;
    IItemIDProvider* GetCachedProvider(IItemIDRefBase* reference) override;

    // Whether the cache marks the reference for relinking (for tests).
    bool NeedsRebuild(IItemIDRefBase* reference) const;

    // Drops the cache entries of every provider and reference at once, for a register whose data
    // goes next as a whole: each of them, as it is destroyed, then finds nothing to take out (one
    // by one, erasing them is much of a close). Look-ups after it resolve by search.
    void ForgetAllItems();

private:
    void SendChange(IItemIDProvider* provider, int event);
    // Links the reference to what it resolves to; its entry, when the caller holds it, is taken as long
    // as no reference entry has come or gone since.
    void LinkReference(IItemIDRefBase* reference, TReferenceCacheItem* entry = nullptr);
    void Rebuild();
    using TProviderSet = std::set<IItemIDProvider*>;
    // The providers entered under the key, null when none ever was.
    TProviderSet* ProvidersOf(uint32_t key);

    IItemRegisterChangeHandler* m_handler = nullptr;
    // Every provider and reference of the data world has an entry; a rebuild walks all references,
    // which an array of slots holds in a few cache lines each where a node map missed on each.
    TReferenceCacheItem::OtherCache m_providerCache;
    TProviderCacheItem::OtherCache m_referenceCache;
    std::map<uint32_t, TProviderSet> m_providers;
    // Each key's set in m_providers, found in one probe where the tree took a miss per level on every
    // look-up of a reference. A key stays once entered, so its set does not move. Keyed by
    // FlatHashTaggedKey.
    TFlatHashMap<quint64, TProviderSet*> m_providerSets;
    std::map<uint32_t, TRegisteredValues> m_references;
    int m_suspend = 1;
    // Counts the reference entries that come and go: a held entry is valid while the count stays.
    quint64 m_referenceEdits = 0;
    // The most reference entries held at once, handed on to the next register at the end.
    std::size_t m_referencePeak = 0;
    // The reference a rebuild relinks: its links are gone, so its cached provider is none.
    IItemIDRefBase* m_relinking = nullptr;
};

} // namespace Bo_ns
