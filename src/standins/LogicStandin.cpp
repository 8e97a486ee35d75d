#include "LogicStandin.h"

#include "BlockFilter.h"

namespace Krd_ns {

namespace {

template <class List>
bool FirstFit(quint16& candidate, quint32 size, quint32 limit, const List& ranges, const std::set<quint32>* excluded)
{
    for (auto* range : ranges) {
        const quint32 base = range->GetBaseAddress();
        if (base >= 0x2000)
            continue;
        if (base + range->GetCount() >= candidate) {
            if (base >= candidate + size && candidate + size < limit) {
                if (!excluded || !excluded->count(candidate))
                    break;
            }
            candidate = quint16(base + range->GetCount());
        }
    }
    while (excluded && excluded->count(candidate))
        ++candidate;
    return candidate + size < (limit & 0xFFFF);
}

} // namespace

bool FindFreeAddressRange(quint16& candidate, quint32 size, quint32 limit, const TLogicProviderList& ranges,
                          const std::set<quint32>* excluded)
{
    return FirstFit(candidate, size, limit, ranges, excluded);
}

bool FindFreeEncoderRange(quint16& candidate, quint32 size, quint32 limit, const TPotProviderList& ranges,
                          const std::set<quint32>* excluded)
{
    return FirstFit(candidate, size, limit, ranges, excluded);
}

const Bo_ns::TQuorClassID* TKRLogicMonitor::ClassID()
{
    static const Bo_ns::TQuorClassID id{0x5E0C1A31, 0x6F2B, 0x4C57, 0x9A, 0x12, 0x43, 0x7D, 0x2E, 0x11, 0x80, 0x0C};
    return &id;
}

TKRLogicMonitor::TKRLogicMonitor(Bo_ns::IBlockObject* parent) : TKRObject(parent, 12, false, 0)
{
    SetClassInfo(ClassID(), Bo_ns::TQuorVarParam());
}

qint16 TKRLogicMonitor::DoIOObject(Bo_ns::TBlockFilter* filter)
{
    return filter->GetIOState();
}

} // namespace Krd_ns
