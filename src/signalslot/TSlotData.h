#pragma once

#include <set>

namespace Quor::Signalslot {

class ISignal;

// What a slot knows of its connections: the signals (ordered by pointer, no duplicates) and its name.
class TSlotData
{
public:
    explicit TSlotData(const char *name) : name(name) {}

    std::set<ISignal *> signals;
    const char *name;
};

} // namespace Quor::Signalslot
