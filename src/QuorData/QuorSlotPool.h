#pragma once
// Slots of one size, carved from blocks of 64 KiB, for objects that come and go by the thousand
// together: the properties of a project's objects are made on opening and freed on closing, all
// of one size, and an allocation of the heap each made both the heap's work. A block goes back
// to the heap when its last slot is given back, except one that stays for the next ones.
#include <atomic>
#include <cstddef>

namespace Bo_ns {

class TQuorSlotPool
{
public:
    static constexpr std::size_t BlockBytes = 64 * 1024;

    // Slots of at least the given size (rounded up to the strictest fundamental alignment).
    explicit TQuorSlotPool(std::size_t slotSize);
    // Frees every block, whether or not its slots were given back.
    ~TQuorSlotPool();
    TQuorSlotPool(const TQuorSlotPool&) = delete;
    TQuorSlotPool& operator=(const TQuorSlotPool&) = delete;

    std::size_t SlotSize() const { return m_slotSize; }
    std::size_t SlotsPerBlock() const { return m_slotsPerBlock; }
    // Throws std::bad_alloc when no block can be had.
    void* Take();
    // A slot of this pool's, taken and not given back since.
    void Give(void* slot) noexcept;
    std::size_t BlockCount() const;

private:
    struct TSlot;
    struct TBlock;
    class TGuard;

    TBlock* NewBlock();
    void List(TBlock* block);
    void Unlist(TBlock* block);

    // Held for a few instructions at a time, by each take and give of every property of a project
    // being opened or closed: a flag taken by one atomic exchange costs a fraction of a mutex's
    // lock and unlock, and a thread that finds it taken yields until it is free.
    mutable std::atomic<bool> m_busy{false};
    const std::size_t m_slotSize;
    const std::size_t m_slotsPerBlock;
    // The blocks with a free slot, the one used last first.
    TBlock* m_open = nullptr;
    // Every block, for the pool's end.
    TBlock* m_all = nullptr;
    std::size_t m_blocks = 0;
};

} // namespace Bo_ns
