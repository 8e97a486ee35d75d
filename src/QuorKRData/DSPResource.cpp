/*
 * Does counter-by-counter arithmetic and comparison on resource sets, and reduces a demand against
 * limits to one number for scoring. The sums and comparisons run over the whole counter array,
 * while the two scoring methods divide by a second resource's counters and handle a zero limit
 * themselves. Operands are left unchanged except by SetAt and +=.
 */
#include "DSPResource.h"

namespace Dspfunctions_ns {

qint32 TDSPResource::At(int index) const
{
    // The range test comes before the cast to size_t, since a negative index would otherwise
    // become a huge one.
    return index >= 0 && index < CounterCount ? m_counters[size_t(index)] : 0;
}

void TDSPResource::SetAt(int index, qint32 value)
{
    if (index >= 0 && index < CounterCount)
        m_counters[size_t(index)] = value;
}

TDSPResource TDSPResource::operator+(const TDSPResource& other) const
{
    TDSPResource sum = *this;
    sum += other;
    return sum;
}

TDSPResource TDSPResource::operator-(const TDSPResource& other) const
{
    TDSPResource difference;
    // Counters may go negative here: 10 free minus 15 needed gives -5, which stays visible as a
    // shortfall.
    for (int i = 0; i < CounterCount; ++i)
        difference.m_counters[size_t(i)] = m_counters[size_t(i)] - other.m_counters[size_t(i)];
    return difference;
}

TDSPResource& TDSPResource::operator+=(const TDSPResource& other)
{
    for (int i = 0; i < CounterCount; ++i)
        m_counters[size_t(i)] += other.m_counters[size_t(i)];
    return *this;
}

// This is a partial order: with one counter lower and another higher, neither a < b nor b < a
// holds, so it does not suit sorted containers.
bool TDSPResource::operator<(const TDSPResource& other) const
{
    for (int i = 0; i < CounterCount; ++i) {
        if (i != CacheMissTicks && !(m_counters[size_t(i)] < other.m_counters[size_t(i)]))
            return false;
    }
    return true;
}

bool TDSPResource::operator<=(const TDSPResource& other) const
{
    for (int i = 0; i < CounterCount; ++i) {
        if (i != CacheMissTicks && m_counters[size_t(i)] > other.m_counters[size_t(i)])
            return false;
    }
    return true;
}

double TDSPResource::RatioSum(const TDSPResource& limits) const
{
    double sum = 1.0;
    // Relies on CacheMissTicks being the last of the first six enumerators, so the channel
    // counters stay out. Six counters at half their limits give 1.0 + 6 * 0.5 = 4.0.
    for (int i = 0; i <= CacheMissTicks; ++i) {
        const qint32 limit = limits.m_counters[size_t(i)];
        sum += limit != 0 ? double(m_counters[size_t(i)]) / double(limit) : 1.0;
    }
    return sum;
}

double TDSPResource::WeightedExcess(const TDSPResource& used, const TDSPResource& limits, bool withChannels) const
{
    const int count = withChannels ? CounterCount : CacheMissTicks + 1;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const qint32 limit = limits.m_counters[size_t(i)];
        if (limit == 0)
            continue;
        const double demand = double(m_counters[size_t(i)]);
        // With demand 30, used 10 and limit 100 this adds 20 * 0.3 = 6; with used 50 it adds -6,
        // so terms can cancel out.
        sum += (demand - double(used.m_counters[size_t(i)])) * (demand / double(limit));
    }
    return sum;
}

QString TDSPResource::ToString() const
{
    return QString::asprintf("#%3d MCPI:%5d MDPI:%5d MPlug:%5d Ticks:%5d(%d) CIn:%3d COut:%3d", m_counters[Count],
                             m_counters[MemCode], m_counters[MemData], m_counters[MemPlugIn], m_counters[Ticks],
                             m_counters[CacheMissTicks], m_counters[ChIn], m_counters[ChOut]);
}

} // namespace Dspfunctions_ns
