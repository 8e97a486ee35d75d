#pragma once

#include <cstdint>

namespace Quor::Signalslot {

class ISignal;

// The receiving side of a connection: a bound method a signal may call with two 32-bit arguments.
class ISlot
{
public:
    virtual void Connect(ISignal *signal) = 0;
    virtual void Disconnect(ISignal *signal) = 0;
    virtual int32_t Invoke(int32_t a, int32_t b) = 0;
    // Destroys the slot through its destructor.
    virtual void Release() = 0;
    virtual ~ISlot() = default;
};

} // namespace Quor::Signalslot
