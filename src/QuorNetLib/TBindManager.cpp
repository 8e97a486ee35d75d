/*
 * Flattens the adapter list into one TBindAddr per usable IPv4 address and answers lookups on it.
 * The constructor runs Enum once; later changes of the machine's addresses or of the source show
 * only after another Enum. Lookups copy the first match out, so results survive a rebuild, whereas
 * references from GetAt do not.
 */
#include "TBindManager.h"

#include "NetLog.h"
#include "StringUtils.h"

namespace Quornetlib_ns {

TBindManager::TBindManager(bool shortMac, TAdapterSource source) : m_adapters(shortMac, std::move(source))
{
    Enum();
}

void TBindManager::Enum()
{
    m_list.clear();
    m_adapters.Refresh();
    for (int a = 0; a < m_adapters.Count(); ++a) {
        const TAdapter &adapter = m_adapters.At(a);
        for (int j = 0; j < adapter.IPList.size(); ++j) {
            TBindAddr b;
            if (!StrToIP(adapter.IPList.at(j), b.IP))
                b.IP = 0;
            // A missing or unreadable mask does not drop the address. With mask 0, GetBroadcast
            // gives 255.255.255.255.
            if (j >= adapter.MaskList.size() || !StrToIP(adapter.MaskList.at(j), b.Mask))
                b.Mask = 0;
            b.Index = adapter.Index;
            b.MACValue = adapter.MACValue;
            b.Name = adapter.Description;
            if (b.IP != 0) {
                m_list.push_back(b);
                netlog::Log(nmDebug, u"Enum BindInfo: MAC=%08x IP=%s, Name=%s", unsigned(b.MACValue & 0xFFFFFFFFu),
                            adapter.IPList.at(j), b.Name);
            } else {
                netlog::Log(nmDebug, u"Enum BindInfo: MAC=%08x IP=%s, Name=%s - NOT delivered",
                            unsigned(b.MACValue & 0xFFFFFFFFu), adapter.IPList.at(j), b.Name);
            }
        }
    }
}

bool TBindManager::FindByIP(std::uint32_t ip, TBindAddr &out) const
{
    for (const TBindAddr &b : m_list) {
        if (b.IP == ip) {
            out = b;
            return true;
        }
    }
    return false;
}

bool TBindManager::FindByIndex(std::uint32_t index, TBindAddr &out) const
{
    // The loopback entry carries index 0 and would otherwise be found.
    if (index == 0)
        return false;
    for (const TBindAddr &b : m_list) {
        if (b.Index == index) {
            out = b;
            return true;
        }
    }
    return false;
}

const TBindAddr &TBindManager::GetAt(int position) const
{
    // Negative positions also give the last entry.
    if (position < 0 || std::size_t(position) >= m_list.size())
        return m_list.back();
    return m_list[std::size_t(position)];
}

} // namespace Quornetlib_ns
