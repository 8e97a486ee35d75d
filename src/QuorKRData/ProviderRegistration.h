#pragma once
// How logic and pot (encoder) providers enter and leave a domain's lists (the
// allocated ranges, the registered providers). Each list the provider stands in
// remembers its domain: a provider leaves only the lists it entered, and one
// that moves to another domain leaves the old one before it enters the new one.
// The callers keep their own traces and notices.
#include "FirstFitRange.h"
#include "IAllocProvider.h"

#include <utility>

namespace Krd_ns {

// Places a range of size addresses at the first gap of the domain's list of
// allocated ranges (listOf), which is put in order first: the search from
// address 1 on, below the domain's limit (limitOf), takes a range's base from
// baseOf. leave takes the range out of the list it stands in first; place gets
// the base found. A full domain leaves the base as it is.
template <class List, class BaseOf, class Leave, class Place>
void AllocateFirstGap(IAllocProvider* domain, List& (IAllocProvider::*listOf)(),
                      quint32 (IAllocProvider::*limitOf)(), quint32 size, BaseOf baseOf, Leave leave,
                      Place place)
{
    if (!domain)
        return;
    leave();
    List& ranges = (domain->*listOf)();
    SortRangesByAddress(ranges);
    quint16 candidate = 1;
    if (!FindFirstFitFromOne(candidate, size, (domain->*limitOf)(), ranges, baseOf))
        return;
    place(candidate);
}

// Enters the provider into the domain's list that listOf names, calling leave
// first where it still stands in another domain's; beforeEnter sees the list
// just before the provider goes in. The list entered, or null where there is
// no domain or the list holds the provider already.
template <class Provider, class List, class Leave, class BeforeEnter>
List* EnterDomainList(Provider* provider, IAllocProvider* domain, IAllocProvider*& enteredIn,
                      List& (IAllocProvider::*listOf)(), Leave leave, BeforeEnter beforeEnter)
{
    if (!domain)
        return nullptr;
    if (enteredIn && enteredIn != domain)
        leave();
    List& list = (domain->*listOf)();
    if (list.Holds(provider, enteredIn == domain))
        return nullptr;
    beforeEnter(std::as_const(list));
    // A provider bound to another's base word cannot tell the list when its address moves.
    list.Enter(provider, provider->HasOwnBase());
    enteredIn = domain;
    return &list;
}

template <class Provider, class List, class Leave>
List* EnterDomainList(Provider* provider, IAllocProvider* domain, IAllocProvider*& enteredIn,
                      List& (IAllocProvider::*listOf)(), Leave leave)
{
    return EnterDomainList(provider, domain, enteredIn, listOf, leave, [](const List&) {});
}

// Takes the provider out of the list of the domain it entered and forgets that
// domain. The list left, or null where it stood in none or the list no longer
// held it.
template <class Provider, class List>
List* LeaveDomainList(Provider* provider, IAllocProvider*& enteredIn, List& (IAllocProvider::*listOf)())
{
    IAllocProvider* const domain = enteredIn;
    if (!domain)
        return nullptr;
    enteredIn = nullptr;
    List& list = (domain->*listOf)();
    return ListRemove(list, provider) ? &list : nullptr;
}

} // namespace Krd_ns
