#include "AllocProvider.h"

#include "LogicProviderID.h"
#include "PotProviderID.h"

#include "TQuorInfoFormatter.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Krd_ns {

namespace {

bool Covers(IPotProviderID* q, IPotProviderID* p)
{
    const quint32 address = p->GetAddress();
    const quint32 base = *q->GetBasePtr();
    return base <= address && address < base + q->GetCount();
}

// The first range after position i that covers the range at i, or null.
IPotProviderID* FirstCover(const TPotProviderList& ranges, size_t i)
{
    for (size_t j = i + 1; j < ranges.size(); ++j) {
        if (Covers(ranges[j], ranges[i]))
            return ranges[j];
    }
    return nullptr;
}

// Each once, in the order first met.
void AddOnce(std::vector<IPotProviderID*>& set, IPotProviderID* range)
{
    if (std::find(set.begin(), set.end(), range) == set.end())
        set.push_back(range);
}

// The owners of the ranges, one entry a range, taken before any owner is
// called: an owner that clears or rebuilds its pot ranges deletes them, so a
// range of the set may be gone by the time its turn comes.
std::vector<IFixEncoders*> OwnersOf(const std::vector<IPotProviderID*>& set)
{
    std::vector<IFixEncoders*> owners;
    owners.reserve(set.size());
    for (IPotProviderID* range : set) {
        if (IFixEncoders* owner = range->AsFixEncoders())
            owners.push_back(owner);
    }
    return owners;
}

// Whether count ranges of size addresses fit next to the ranges as they stand:
// each range found is excluded from the next search.
template <class List, class Search>
bool CanAllocate(quint32 size, quint32 count, quint32 limit, const List& ranges, Search search)
{
    std::set<quint32> excluded;
    bool result = true;
    for (quint32 n = 0; n < count && result; ++n) {
        quint16 candidate = 1;
        result = search(candidate, size, limit, ranges, &excluded);
        if (result) {
            for (quint32 a = 0; a < size; ++a)
                excluded.insert(quint32(candidate) + a);
        }
    }
    return result;
}

} // namespace

TAllocProvider::TAllocProvider(Bo_ns::IBlockObject* parent, quint32 id, bool flag, quint32 options)
    : TKRObject(parent, id, flag, options)
{
    Quorinfo_ns::QuorInfo().Print(TraceLifetime, u"IAllocProvider(%p)", quintptr(static_cast<IAllocProvider*>(this)));
    // A missing constant reads as the lookup's undefined value; the range search then takes its low
    // 16 bits.
    m_logicAddressLimit = GetConst(QStringLiteral("RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), nullptr, HWUndefinedLimit);
    // Their providers tell them of every change of an address or size.
    m_logicRanges.TrackOrder();
    m_potRanges.TrackOrder();
}

TAllocProvider::~TAllocProvider()
{
    // Providers that outlive the domain must not leave a list that is gone.
    for (TLogicProviderList* list : {&m_logicRanges, &m_logicProviders}) {
        const TLogicProviderList held = *list;
        for (ILogicProviderID* provider : held)
            if (TLogicProviderID* own = provider->AsLogicProviderID())
                own->DetachFrom(this);
    }
    Quorinfo_ns::QuorInfo().Print(TraceLifetime, u"~IAllocProvider(%p)", quintptr(static_cast<IAllocProvider*>(this)));
}

bool TAllocProvider::CanAllocateLogicRanges(quint32 size, quint32 count)
{
    return CanAllocate(size, count, GetLogicAddressLimit(), m_logicRanges, &FindFreeAddressRange);
}

bool TAllocProvider::CanAllocatePotRanges(quint32 size, quint32 count)
{
    return CanAllocate(size, count, GetPotAddressLimit(), m_potRanges, &FindFreeEncoderRange);
}

void TAllocProvider::RepairPotRanges()
{
    // A collision with an up/down TFT element drops the element's range first.
    SortPotRanges(m_potRanges);
    std::vector<IPotProviderID*> set;
    for (size_t i = 0; i < m_potRanges.size(); ++i) {
        IPotProviderID* p = m_potRanges[i];
        IPotProviderID* q = FirstCover(m_potRanges, i);
        if (q && (p->GetKind() == IPotProviderID::KindTFTUpDown || q->GetKind() == IPotProviderID::KindTFTUpDown))
            AddOnce(set, p->GetKind() == IPotProviderID::KindTFTUpDown ? p : q);
    }
    for (IPotProviderID* range : set)
        range->SetAddrRange(0);
    for (IFixEncoders* owner : OwnersOf(set))
        owner->FixEncoderLinks();
    set.clear();

    // Every collision left makes both owners clear and rebuild their ranges.
    SortPotRanges(m_potRanges);
    for (size_t i = 0; i < m_potRanges.size(); ++i) {
        if (IPotProviderID* q = FirstCover(m_potRanges, i)) {
            AddOnce(set, m_potRanges[i]);
            AddOnce(set, q);
        }
    }
    const std::vector<IFixEncoders*> owners = OwnersOf(set);
    for (IFixEncoders* owner : owners)
        owner->FixEncoders();
    for (IFixEncoders* owner : owners)
        owner->FixEncoderLinks();
}

} // namespace Krd_ns
