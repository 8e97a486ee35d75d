#pragma once

namespace Quor::Signalslot {

class ISlot;

// The sending side of a connection. A signal keeps its receivers in its own list and answers a
// slot's own Connect/Disconnect calls, which may reach it again while it is inside its own
// Connect or Disconnect. It must outlive its slots or disconnect them first.
class ISignal
{
public:
    virtual void Connect(ISlot *slot) = 0;
    virtual void Disconnect(ISlot *slot) = 0;

protected:
    ~ISignal() = default;
};

} // namespace Quor::Signalslot
