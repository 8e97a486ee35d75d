#pragma once
// Finding a domain's logic provider by address without a walk of its list per reference. A walk
// that only reads the project (the checks after an open) asks for the provider of every logic
// reference, several times each; the list of a device holds thousands of providers. While a scope
// stands, the first provider of each address is taken from an index made once per domain; a change
// of the list (an entry, a removal, a reordering) or of any logic provider's address or offset
// makes the index afresh. Main thread only, as the lists are.
#include "IAllocProvider.h"

#include <QtGlobal>

#include <unordered_map>

namespace Krd_ns {

class ILogicProviderID;

class TLogicProviderIndex
{
public:
    // The index answers while one stands; scopes nest, the outermost one's index serves.
    class TScope
    {
    public:
        TScope();
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        bool m_outermost = false;
    };

    // The first provider of the domain's registered providers at that address, as a walk of the
    // list finds it; answered is false where no scope stands and the caller walks the list itself.
    static ILogicProviderID* Find(IAllocProvider* domain, quint16 address, bool& answered);
    // A logic provider's address, offset or domain changed: what the index holds may be wrong.
    static void AddressesChanged();

private:
    struct TDomainIndex
    {
        const TLogicProviderList* list = nullptr;
        quint64 version = 0;
        std::unordered_map<quint16, ILogicProviderID*> byAddress;
    };
    TDomainIndex& IndexOf(IAllocProvider* domain);

    std::unordered_map<IAllocProvider*, TDomainIndex> m_domains;
    quint64 m_generation = 0;
};

} // namespace Krd_ns
