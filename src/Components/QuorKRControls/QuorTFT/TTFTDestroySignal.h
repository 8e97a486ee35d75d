#pragma once
// The destroy signal of one element: its slots are called once when the element goes.
#include "ISignal.h"

#include <vector>

namespace Quortft {

class TTFTDestroySignal final : public Quor::Signalslot::ISignal
{
public:
    TTFTDestroySignal() = default;
    // Slots still connected are told to let go, so none keeps a dangling signal.
    ~TTFTDestroySignal();
    TTFTDestroySignal(const TTFTDestroySignal&) = delete;
    TTFTDestroySignal& operator=(const TTFTDestroySignal&) = delete;

    void Connect(Quor::Signalslot::ISlot* slot) override;
    void Disconnect(Quor::Signalslot::ISlot* slot) override;

    // Calls every slot connected when it starts and still connected when its turn comes: a slot
    // may release itself or others from inside its call.
    void Fire();
    int SlotCount() const { return int(m_slots.size()); }

private:
    std::vector<Quor::Signalslot::ISlot*> m_slots;
};

} // namespace Quortft
