#pragma once
// Objects of a class made and freed by the ten thousand with a project (its properties, their ID
// references) come from a pool of slots of the class's size rather than from the heap one by
// one. A class takes this as a base naming itself; a derived class of another size, or an array,
// is given memory by the heap as usual.
#include "QuorSlotPool.h"

#include <cstddef>
#include <new>

namespace Bo_ns {

template <class T> class TSlotPooled
{
public:
    static void* operator new(std::size_t size)
    {
        return size == sizeof(T) ? Slots().Take() : ::operator new(size);
    }
    static void operator delete(void* object, std::size_t size) noexcept
    {
        if (size == sizeof(T))
            Slots().Give(object);
        else
            ::operator delete(object);
    }

private:
    // Never destroyed: objects held by process-wide ones go after the statics' end.
    static TQuorSlotPool& Slots()
    {
        static TQuorSlotPool* const pool = new TQuorSlotPool(sizeof(T));
        return *pool;
    }
};

} // namespace Bo_ns
