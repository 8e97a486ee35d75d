/*
 * Keeps a service's interface ids in a set and its state as a bit mask, both in a private struct
 * that is created with the service and lives as long as it.
 */
#include "TQuorAppServiceBase.h"

#include <set>

namespace Quorapp {

struct TQuorAppServiceData
{
    std::set<Bo_ns::TQuorClassID> InterfaceIDs;
    uint32_t State = 0;
};

TQuorAppServiceBase::TQuorAppServiceBase() : m_serviceData(std::make_unique<TQuorAppServiceData>()) {}

// Defaulted here because deleting the data needs the complete struct, which the header only
// declares.
TQuorAppServiceBase::~TQuorAppServiceBase() = default;

bool TQuorAppServiceBase::Init(IQuorApp*, const Bo_ns::TQuorClassID&)
{
    return false;
}

bool TQuorAppServiceBase::Exit(IQuorApp*, const Bo_ns::TQuorClassID&)
{
    return false;
}

bool TQuorAppServiceBase::AddInterfaceID(const Bo_ns::TQuorClassID& id)
{
    // An id is held once: adding it again answers false, and a single removal then drops it.
    return m_serviceData->InterfaceIDs.insert(id).second;
}

bool TQuorAppServiceBase::RemoveInterfaceID(const Bo_ns::TQuorClassID& id)
{
    return m_serviceData->InterfaceIDs.erase(id) != 0;
}

bool TQuorAppServiceBase::SupportsInterface(const Bo_ns::TQuorClassID& id)
{
    return m_serviceData->InterfaceIDs.count(id) != 0;
}

uint32_t TQuorAppServiceBase::GetState()
{
    return m_serviceData->State;
}

void TQuorAppServiceBase::SetState(uint32_t bits, bool on)
{
    // Bits outside the mask keep their value: state 5 with bits 1 switched off becomes 4.
    if (on)
        m_serviceData->State |= bits;
    else
        m_serviceData->State &= ~bits;
}

} // namespace Quorapp
