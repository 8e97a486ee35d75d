#pragma once

#include "ISlot.h"

#include <memory>

namespace Quor::Signalslot {

class ISignal;
class TSlotData;

// Connection bookkeeping of a slot: the set of signals it is connected to, so that a destroyed
// slot leaves none of them with a dangling receiver. Used from one thread at a time, no locks.
class TBaseSlot : public ISlot
{
public:
    // `name` is a constant text kept for diagnostics; it is not copied.
    explicit TBaseSlot(const char *name);
    ~TBaseSlot() override;
    TBaseSlot(const TBaseSlot &) = delete;
    TBaseSlot &operator=(const TBaseSlot &) = delete;

    void Connect(ISignal *signal) override;
    void Disconnect(ISignal *signal) override;

    const char *Name() const;
    bool IsConnected(const ISignal *signal) const;
    int SignalCount() const;

protected:
    // Disconnects from every signal, smallest pointer first, through the virtual Disconnect.
    // The base destructor runs it too, but by then only the base's Disconnect is reached: a
    // derived slot that overrides Disconnect calls this in its own destructor.
    void DisconnectAll();

private:
    std::unique_ptr<TSlotData> m_data;
};

} // namespace Quor::Signalslot
