#pragma once
// dynamic_cast with its answer remembered per virtual table. A cast between the
// interfaces of the project classes walks a deep hierarchy of multiple bases and
// compares type names on every step; a tree of objects makes the same casts on
// each object of a class. The answer depends only on the object's virtual table
// (which gives its complete type, the place of the source in it, and, while it is
// being made or destroyed, the part already made) and on the two types: so the
// first cast of each table is made by dynamic_cast and the later ones add the
// offset found then. Results are those of dynamic_cast, in every phase of an
// object's life. One cache per thread and pair of types, no lock. A table
// stays in the cache for the process's life: classes of a library that is
// unloaded again must not be cast through it.
#include "FlatHashMap.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Bo_ns {

namespace cached_cast_detail {

// The offset of the cast's result from the source, or NoResult.
inline constexpr std::ptrdiff_t NoResult = PTRDIFF_MIN;

template <typename To, typename From> std::ptrdiff_t Offset(From *object)
{
    To *result = dynamic_cast<To *>(object);
    return result ? reinterpret_cast<const char *>(result) - reinterpret_cast<const char *>(object) : NoResult;
}

} // namespace cached_cast_detail

// dynamic_cast<To*>(object), for polymorphic From.
template <typename To, typename From> To *CachedCast(From *object)
{
    static_assert(std::is_polymorphic_v<From>, "the source has a virtual table");
    using namespace cached_cast_detail;
    if (!object)
        return nullptr;
    using TSource = std::remove_cv_t<From>;
    using TTarget = std::remove_cv_t<To>;
    // Keyed by the table's address as a number: the tables of a program's classes lie side by
    // side in a few pages, which the placement of pointer keys (by page, then by place in the
    // page, made for heap objects) would crowd into a few long runs of slots.
    thread_local TFlatHashMap<std::uintptr_t, std::ptrdiff_t> offsets;
    // The virtual table pointer opens every polymorphic object.
    const std::uintptr_t table = *reinterpret_cast<const std::uintptr_t *>(object);
    auto [offset, added] = offsets.try_emplace(table);
    if (added)
        *offset = Offset<TTarget>(const_cast<TSource *>(object));
    if (*offset == NoResult)
        return nullptr;
    return reinterpret_cast<To *>(reinterpret_cast<char *>(const_cast<TSource *>(object)) + *offset);
}

} // namespace Bo_ns
