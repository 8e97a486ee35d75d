#pragma once
// Keeps the sub-filters of one filter class for reuse, so that a deep or large
// tree does not allocate one filter object per block. The lowest free slot is
// taken, so the slots in use are the nesting levels of the trees in progress.
// A filter class that can be renewed for another block (RenewFor, Retire)
// stays built in its slot: one filter per nesting level, not one per block.
//
// Threads: the slot mask changes only by atomic operations (a lock per block
// cost more than the rest of taking a slot); several threads may take slots
// of one cache at once, each filter is used by one thread.

#include <QtGlobal>

#include <atomic>
#include <bit>
#include <memory>
#include <new>
#include <thread>

namespace Bo_ns {

class TBlockFilter;

template <class BFType, int MAX_BF_CACHE_SIZE> class TBlockFilterCache
{
    static_assert(MAX_BF_CACHE_SIZE > 0 && MAX_BF_CACHE_SIZE <= 64, "the in-use mask has 64 bits");

public:
    ~TBlockFilterCache()
    {
        for (int i = 0; i < MAX_BF_CACHE_SIZE; ++i) {
            if (m_built[i])
                std::launder(static_cast<BFType*>(m_slots[i]))->~BFType();
            ::operator delete(m_slots[i], std::align_val_t(alignof(BFType)));
        }
    }

    // The process-wide cache of this filter class, made on first use.
    static TBlockFilterCache* Instance()
    {
        if (TBlockFilterCache* cache = s_instance.load(std::memory_order_acquire))
            return cache;
        while (s_making.test_and_set(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TBlockFilterCache* cache = s_instance.load(std::memory_order_acquire);
        if (!cache) {
            cache = new TBlockFilterCache;
            s_instance.store(cache, std::memory_order_release);
        }
        s_making.clear(std::memory_order_release);
        return cache;
    }

    // Frees every slot; a later use makes the cache anew. Only while no
    // filter of the class is in use (the end of the data core).
    static void Destroy()
    {
        delete s_instance.exchange(nullptr);
        s_making.clear();
    }

    // A sub-filter of parent in the lowest free slot, or null when all are taken.
    BFType* NewFilter(TBlockFilter* parent)
    {
        const int index = GetFreeID();
        if (index >= MAX_BF_CACHE_SIZE)
            return nullptr;
        void*& storage = m_slots[index];
        BFType* filter;
        try {
            if constexpr (Renewable) {
                if (m_built[index]) {
                    filter = std::launder(static_cast<BFType*>(storage));
                    filter->RenewFor(parent);
                    filter->SetCacheIndex(index);
                    return filter;
                }
            }
            {
                if (!storage)
                    storage = ::operator new(sizeof(BFType), std::align_val_t(alignof(BFType)));
                filter = new (storage) BFType(parent);
                m_built[index] = Renewable;
            }
        } catch (...) {
            SetUsed(false, index);
            throw;
        }
        filter->SetCacheIndex(index);
        return filter;
    }

    void ReleaseFilter(BFType* filter)
    {
        filter->OnRelease();
        const int index = filter->GetCacheIndex();
        if constexpr (Renewable)
            filter->Retire();
        else
            filter->~BFType();
        SetUsed(false, index);
    }

    // A sub-filter of parent from the cache; with all slots taken (a very
    // deep tree) the block gets a filter of its own.
    static BFType* NewSubFilter(BFType* parent)
    {
        if (BFType* cached = Instance()->NewFilter(parent))
            return cached;
        return new BFType(static_cast<TBlockFilter*>(parent));
    }

    // Gives back a filter of NewSubFilter.
    static void ReleaseSubFilter(BFType* sub)
    {
        if (sub->GetCacheIndex() >= 0)
            Instance()->ReleaseFilter(sub);
        else
            sub->Release();
    }

    quint64 UsedMask() const { return m_used.load(std::memory_order_acquire); }
    const void* SlotStorage(int index) const { return m_slots[index]; }

private:
    static constexpr quint64 AllSlots =
        MAX_BF_CACHE_SIZE == 64 ? ~quint64(0) : (quint64(1) << MAX_BF_CACHE_SIZE) - 1;

    // The lowest free slot, marked used; MAX_BF_CACHE_SIZE when all are taken.
    int GetFreeID()
    {
        quint64 used = m_used.load(std::memory_order_relaxed);
        for (;;) {
            const quint64 free = ~used & AllSlots;
            if (!free)
                return MAX_BF_CACHE_SIZE;
            const int index = std::countr_zero(free);
            if (m_used.compare_exchange_weak(used, used | (quint64(1) << index), std::memory_order_acquire,
                                             std::memory_order_relaxed))
                return index;
        }
    }

    void SetUsed(bool used, int index)
    {
        if (index < 0 || index >= MAX_BF_CACHE_SIZE)
            return;
        if (used)
            m_used.fetch_or(quint64(1) << index, std::memory_order_acquire);
        else
            m_used.fetch_and(~(quint64(1) << index), std::memory_order_release);
    }

    static constexpr bool Renewable = requires(BFType* filter, TBlockFilter* parent) {
        filter->RenewFor(parent);
        filter->Retire();
    };

    void* m_slots[MAX_BF_CACHE_SIZE] = {};
    // A slot's built filter; each flag is only touched by the thread holding its slot.
    bool m_built[MAX_BF_CACHE_SIZE] = {};
    std::atomic<quint64> m_used{0};

    static inline std::atomic<TBlockFilterCache*> s_instance{nullptr};
    static inline std::atomic_flag s_making = ATOMIC_FLAG_INIT;
};

} // namespace Bo_ns
