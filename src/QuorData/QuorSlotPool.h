#pragma once
// Slots of one size, carved from blocks of 64 KiB, for objects that come and go by the thousand
// together: the properties of a project's objects are made on opening and freed on closing, all
// of one size, and an allocation of the heap each made both the heap's work. A block goes back
// to the heap when its last slot is given back, except one that stays for the next ones.
#include <cstddef>
#include <mutex>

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

    TBlock* NewBlock();
    void List(TBlock* block);
    void Unlist(TBlock* block);

    mutable std::mutex m_lock;
    const std::size_t m_slotSize;
    const std::size_t m_slotsPerBlock;
    // The blocks with a free slot, the one used last first.
    TBlock* m_open = nullptr;
    // Every block, for the pool's end.
    TBlock* m_all = nullptr;
    std::size_t m_blocks = 0;
};

} // namespace Bo_ns
