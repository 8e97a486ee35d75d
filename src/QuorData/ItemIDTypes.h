#pragma once
// Shared small types of the item-ID interfaces.
#include <functional>
#include <set>

namespace Bo_ns {

class IRegisteredValue;
class IItemIDRefBase;
class TRegisteredValues;

// The references a register or provider hands out, as their registered values.
using TRegisteredValueSet = std::set<IRegisteredValue*>;

// Test a provider applies to each of its references when collecting them.
using TItemIDRefPredicate = std::function<bool(IItemIDRefBase*)>;

} // namespace Bo_ns
