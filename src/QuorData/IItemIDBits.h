#pragma once
// A bit set of item-ID providers: bit n names the provider with ID n.
#include "ItemIDTypes.h"

#include <cstdint>

namespace Bo_ns {

class IItemIDRefBase;
class IItemIDProvider;

class IItemIDBits
{
public:
    virtual bool CollectIfReferences(IItemIDProvider* provider, TRegisteredValueSet& set) = 0;
    virtual IItemIDRefBase* AsItemIDRefBase() = 0;
    virtual const IItemIDRefBase* AsItemIDRefBase() const = 0;
    virtual void SetBit(uint32_t n) = 0;
    virtual void MoveBit(uint32_t from, uint32_t to) = 0;
    virtual void ClearBit(uint32_t n) = 0;
    virtual bool IsBitSet(uint32_t n) const = 0;

protected:
    virtual ~IItemIDBits() = default;
};

} // namespace Bo_ns
