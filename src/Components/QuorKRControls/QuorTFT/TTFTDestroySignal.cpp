/*
 * Keeps a list of connected slots and invokes them when fired; connecting and disconnecting update
 * both sides, the list here first and then the slot.
 */
#include "TTFTDestroySignal.h"

#include "ISlot.h"

#include <algorithm>

namespace Quortft {

TTFTDestroySignal::~TTFTDestroySignal()
{
    while (!m_slots.empty()) {
        Quor::Signalslot::ISlot* slot = m_slots.back();
        m_slots.pop_back();
        // The slot's own Disconnect calls back here and finds nothing left to remove.
        slot->Disconnect(this);
    }
}

void TTFTDestroySignal::Connect(Quor::Signalslot::ISlot* slot)
{
    if (!slot || std::find(m_slots.begin(), m_slots.end(), slot) != m_slots.end())
        return;
    m_slots.push_back(slot);
    slot->Connect(this);
}

void TTFTDestroySignal::Disconnect(Quor::Signalslot::ISlot* slot)
{
    const auto it = std::find(m_slots.begin(), m_slots.end(), slot);
    if (it == m_slots.end())
        return;
    // Erased before the slot is told, so its call back into Disconnect finds nothing and the
    // recursion ends.
    m_slots.erase(it);
    slot->Disconnect(this);
}

void TTFTDestroySignal::Fire()
{
    // Iterates a copy because an invoked slot may connect or disconnect others. With A and B
    // connected, if A removes B, the lookup in m_slots skips B; a slot added meanwhile waits for
    // the next Fire.
    const std::vector<Quor::Signalslot::ISlot*> slots = m_slots;
    for (Quor::Signalslot::ISlot* slot : slots)
        if (std::find(m_slots.begin(), m_slots.end(), slot) != m_slots.end())
            slot->Invoke(0, 0);
}

} // namespace Quortft
