#pragma once
// The machine's network adapters with their IPv4 addresses, the loopback
// pseudo adapter first. The platform's list comes from a source that tests
// replace.
#include "TAdapter.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace Quornetlib_ns {

// One adapter as the platform reports it.
struct TAdapterRecord
{
    QString Name;
    QString Description;
    std::uint32_t Index = 0;
    std::uint32_t Type = kIfTypeOther;
    std::array<std::uint8_t, 6> Address{};
    std::vector<std::pair<QString, QString>> Addresses; // dotted IP and mask texts, in list order
};

// Fills the records; false with errno set when the platform could not answer.
using TAdapterSource = std::function<bool(std::vector<TAdapterRecord> &records)>;

class TAdapterList
{
public:
    explicit TAdapterList(bool shortMac, TAdapterSource source = {});

    void Refresh();
    int Count() const { return int(m_adapters.size()); }
    const TAdapter &At(int position) const { return m_adapters.at(std::size_t(position)); }
    bool ShortMAC() const { return m_shortMac; }
    void SetSource(TAdapterSource source) { m_source = std::move(source); }

    // The machine's adapters through getifaddrs (loopback interfaces left out: the pseudo adapter
    // stands for them; an adapter without an IPv4 address reports "0.0.0.0").
    static bool SystemAdapters(std::vector<TAdapterRecord> &records);

private:
    std::vector<TAdapter> m_adapters;
    bool m_shortMac;
    TAdapterSource m_source;
};

} // namespace Quornetlib_ns
