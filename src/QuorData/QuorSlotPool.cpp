#include "QuorSlotPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

namespace Bo_ns {

struct TQuorSlotPool::TSlot
{
    TSlot* next;
};

// At the start of its block, so that a slot finds its block by its address alone.
struct TQuorSlotPool::TBlock
{
    TBlock* prevOpen = nullptr;
    TBlock* nextOpen = nullptr;
    TBlock* prevAll = nullptr;
    TBlock* nextAll = nullptr;
    TSlot* free = nullptr;      // slots given back
    std::size_t used = 0;       // slots taken and not given back
    std::size_t untouched = 0;  // slots from here on were never taken
    bool open = false;
};

// The pool's flag taken for a scope.
class TQuorSlotPool::TGuard
{
public:
    explicit TGuard(std::atomic<bool>& busy) : m_busy(busy)
    {
        while (m_busy.exchange(true, std::memory_order_acquire)) {
            do
                std::this_thread::yield();
            while (m_busy.load(std::memory_order_relaxed));
        }
    }
    ~TGuard() { m_busy.store(false, std::memory_order_release); }
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

private:
    std::atomic<bool>& m_busy;
};

namespace {

constexpr std::size_t roundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// A block's links in one of the two lists, by the members that hold them.
template <typename B> void pushFront(B*& head, B* block, B* B::*prev, B* B::*next)
{
    block->*prev = nullptr;
    block->*next = head;
    if (head)
        head->*prev = block;
    head = block;
}

template <typename B> void unlink(B*& head, B* block, B* B::*prev, B* B::*next)
{
    if (block->*prev)
        (block->*prev)->*next = block->*next;
    else
        head = block->*next;
    if (block->*next)
        (block->*next)->*prev = block->*prev;
    block->*prev = block->*next = nullptr;
}

// Where the slots begin: past the block's header, on a cache line.
constexpr std::size_t FirstSlot = 64;

} // namespace

TQuorSlotPool::TQuorSlotPool(std::size_t slotSize)
    : m_slotSize(roundUp(slotSize < sizeof(TSlot) ? sizeof(TSlot) : slotSize, alignof(std::max_align_t))),
      m_slotsPerBlock((BlockBytes - FirstSlot) / m_slotSize)
{
    static_assert(sizeof(TBlock) <= FirstSlot);
}

TQuorSlotPool::~TQuorSlotPool()
{
    while (TBlock* block = m_all) {
        m_all = block->nextAll;
        block->~TBlock();
        std::free(block);
    }
}

TQuorSlotPool::TBlock* TQuorSlotPool::NewBlock()
{
    void* memory = std::aligned_alloc(BlockBytes, BlockBytes);
    if (!memory)
        throw std::bad_alloc();
    auto* block = new (memory) TBlock;
    pushFront(m_all, block, &TBlock::prevAll, &TBlock::nextAll);
    ++m_blocks;
    return block;
}

void TQuorSlotPool::List(TBlock* block)
{
    block->open = true;
    pushFront(m_open, block, &TBlock::prevOpen, &TBlock::nextOpen);
}

void TQuorSlotPool::Unlist(TBlock* block)
{
    block->open = false;
    unlink(m_open, block, &TBlock::prevOpen, &TBlock::nextOpen);
}

void* TQuorSlotPool::Take()
{
    if (m_slotsPerBlock == 0)
        throw std::bad_alloc();
    TGuard guard(m_busy);
    TBlock* block = m_open;
    if (!block) {
        block = NewBlock();
        List(block);
    }
    void* slot;
    if (block->free) {
        slot = block->free;
        block->free = block->free->next;
    } else {
        slot = reinterpret_cast<char*>(block) + FirstSlot + block->untouched * m_slotSize;
        ++block->untouched;
    }
    if (++block->used == m_slotsPerBlock)
        Unlist(block);
    return slot;
}

void TQuorSlotPool::Give(void* slot) noexcept
{
    if (!slot)
        return;
    auto* block = reinterpret_cast<TBlock*>(reinterpret_cast<std::uintptr_t>(slot) & ~std::uintptr_t(BlockBytes - 1));
    TGuard guard(m_busy);
    auto* given = static_cast<TSlot*>(slot);
    given->next = block->free;
    block->free = given;
    --block->used;
    if (!block->open)
        List(block);
    // An empty block stays only while no other has room.
    if (block->used == 0 && (block->prevOpen || block->nextOpen)) {
        Unlist(block);
        unlink(m_all, block, &TBlock::prevAll, &TBlock::nextAll);
        --m_blocks;
        block->~TBlock();
        std::free(block);
    }
}

std::size_t TQuorSlotPool::BlockCount() const
{
    TGuard guard(m_busy);
    return m_blocks;
}

} // namespace Bo_ns
