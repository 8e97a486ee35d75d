/*
 * Holds a pair of channel counts behind index checks and weighs a demand against a capacity; the
 * block split in DSPProcessBlock.cpp uses AllLess to test whether a block's channels still fit.
 */
#include "DSPModuleChannels.h"

namespace Dspfunctions_ns {

qint32 TDSPModuleChannels::Get(int index) const
{
    return index >= 0 && index < m_count ? m_counts[size_t(index)] : 0;
}

void TDSPModuleChannels::Set(int index, qint32 value)
{
    if (index >= 0 && index < m_count)
        m_counts[size_t(index)] = value;
}

qint32 TDSPModuleChannels::Add(int index, qint32 value)
{
    if (index < 0 || index >= m_count)
        return 0;
    m_counts[size_t(index)] += value;
    return m_counts[size_t(index)];
}

bool TDSPModuleChannels::AllLess(const TDSPModuleChannels& other) const
{
    for (int i = 0; i < m_count; ++i) {
        if (!(m_counts[size_t(i)] < other.m_counts[size_t(i)]))
            return false;
    }
    return true;
}

double TDSPModuleChannels::RatioSum(const TDSPModuleChannels& capacity) const
{
    double sum = 1.0;
    for (int i = 0; i < m_count; ++i) {
        const qint32 limit = capacity.m_counts[size_t(i)];
        // 8 of 32 inputs and 4 outputs of a capacity of 0 give 1.0 + 0.25 + 1.0 = 2.25.
        sum += limit != 0 ? double(m_counts[size_t(i)]) / double(limit) : 1.0;
    }
    return sum;
}

double TDSPModuleChannels::WeightedExcess(const TDSPModuleChannels& used, const TDSPModuleChannels& capacity) const
{
    double sum = 0.0;
    for (int i = 0; i < m_count; ++i) {
        const qint32 limit = capacity.m_counts[size_t(i)];
        if (used.m_counts[size_t(i)] > limit)
            return 0.0;
        if (limit == 0)
            continue;
        const double demand = double(m_counts[size_t(i)]);
        // Demand 8, used 4 and capacity 32 add (8 - 4) * 8 / 32 = 1.0; the term is negative where
        // used exceeds the demand.
        sum += (demand - double(used.m_counts[size_t(i)])) * (demand / double(limit));
    }
    return sum;
}

} // namespace Dspfunctions_ns
