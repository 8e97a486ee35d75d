#pragma once
// The flat list of the machine's local IPv4 addresses, rebuilt from the
// adapter list on every Enum (nothing is cached between calls).
#include "TAdapterList.h"
#include "TBindAddr.h"

#include <vector>

namespace Quornetlib_ns {

class TBindManager
{
public:
    explicit TBindManager(bool shortMac, TAdapterSource source = {});

    void Enum();
    bool FindByIP(std::uint32_t ip, TBindAddr &out) const;
    // Index 0 never matches.
    bool FindByIndex(std::uint32_t index, TBindAddr &out) const;
    // A position past the end gives the last entry; the list must not be empty.
    const TBindAddr &GetAt(int position) const;
    int Count() const { return int(m_list.size()); }
    void SetSource(TAdapterSource source) { m_adapters.SetSource(std::move(source)); }

private:
    std::vector<TBindAddr> m_list;
    TAdapterList m_adapters;
};

} // namespace Quornetlib_ns
