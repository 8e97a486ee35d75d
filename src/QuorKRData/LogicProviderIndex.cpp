/*
 * Answers address lookups from one hash map per domain, kept only while a scope object stands.
 * Find fetches a domain's map through IndexOf, which makes it on first use and checks two counters
 * on each call: a changed address generation drops the maps of all domains, a changed list version
 * refills just one.
 */
#include "LogicProviderIndex.h"
#include "ILogicProviderID.h"
#include "LogicProviderID.h"

#include <memory>

namespace Krd_ns {

namespace {

// Counts the changes of any logic provider's address; an index made at another count is made afresh.
quint64 g_addressGeneration = 0;
std::unique_ptr<TLogicProviderIndex> g_index;
int g_depth = 0;

} // namespace

TLogicProviderIndex::TScope::TScope()
{
    m_outermost = g_depth++ == 0;
    if (m_outermost)
        g_index = std::make_unique<TLogicProviderIndex>();
}

TLogicProviderIndex::TScope::~TScope()
{
    --g_depth;
    if (m_outermost)
        g_index.reset();
}

void TLogicProviderIndex::AddressesChanged()
{
    ++g_addressGeneration;
}

TLogicProviderIndex::TDomainIndex& TLogicProviderIndex::IndexOf(IAllocProvider* domain)
{
    if (m_generation != g_addressGeneration) {
        m_domains.clear();
        m_generation = g_addressGeneration;
    }
    const TLogicProviderList& list = domain->GetRegisteredLogicProviders();
    TDomainIndex& index = m_domains[domain];
    // A new entry holds a null list pointer, so it is filled even when the list's version is 0.
    if (index.list == &list && index.version == list.Version())
        return index;
    index.list = &list;
    index.version = list.Version();
    index.byAddress.clear();
    index.byAddress.reserve(list.size());
    // An offset of 0xFFFF would wrap to base - 1 (0x0100 gives 0x00FF) and occupy an address the
    // provider does not have.
    for (ILogicProviderID* provider : list)
        if (provider->GetOffset() != TLogicProviderID::NoOffset)
            index.byAddress.emplace(provider->GetAddress(), provider); // the first one stays
    return index;
}

ILogicProviderID* TLogicProviderIndex::Find(IAllocProvider* domain, quint16 address, bool& answered)
{
    // Null with answered true is final: no provider has the address.
    answered = g_index != nullptr && domain != nullptr;
    if (!answered)
        return nullptr;
    const TDomainIndex& index = g_index->IndexOf(domain);
    const auto at = index.byAddress.find(address);
    return at == index.byAddress.end() ? nullptr : at->second;
}

} // namespace Krd_ns
