#include "TBaseSlot.h"

#include "ISignal.h"
#include "TSlotData.h"

namespace Quor::Signalslot {

TBaseSlot::TBaseSlot(const char *name) : m_data(std::make_unique<TSlotData>(name)) {}

TBaseSlot::~TBaseSlot()
{
    DisconnectAll();
}

void TBaseSlot::Connect(ISignal *signal)
{
    if (!signal)
        return;
    // Only a new signal is told, so a signal that calls back into Connect ends the exchange here.
    if (m_data->signals.insert(signal).second)
        signal->Connect(this);
}

void TBaseSlot::Disconnect(ISignal *signal)
{
    if (!signal)
        return;
    if (m_data->signals.erase(signal) != 0)
        signal->Disconnect(this);
}

void TBaseSlot::DisconnectAll()
{
    while (!m_data->signals.empty()) {
        ISignal *first = *m_data->signals.begin();
        Disconnect(first);
        // An override that kept the signal must not make this loop forever.
        TBaseSlot::Disconnect(first);
    }
}

const char *TBaseSlot::Name() const
{
    return m_data->name;
}

bool TBaseSlot::IsConnected(const ISignal *signal) const
{
    return m_data->signals.count(const_cast<ISignal *>(signal)) != 0;
}

int TBaseSlot::SignalCount() const
{
    return int(m_data->signals.size());
}

} // namespace Quor::Signalslot
