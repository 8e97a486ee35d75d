#pragma once
// The channel counts a DSP module offers or its DSPs use: [0] inputs and
// [1] outputs, shared by all DSPs of one module. A plain value.
#include <QtGlobal>

#include <array>

namespace Dspfunctions_ns {

class TDSPModuleChannels
{
public:
    static constexpr int Inputs = 0;
    static constexpr int Outputs = 1;

    TDSPModuleChannels() = default;
    TDSPModuleChannels(qint32 inputs, qint32 outputs) : m_counts{inputs, outputs} {}
    virtual ~TDSPModuleChannels() = default;
    TDSPModuleChannels(const TDSPModuleChannels&) = default;
    TDSPModuleChannels& operator=(const TDSPModuleChannels&) = default;

    int GetCount() const { return m_count; }
    // Indexes outside 0-1 read 0 and change nothing.
    qint32 Get(int index) const;
    void Set(int index, qint32 value);
    // The new count; 0 for an index outside 0-1.
    qint32 Add(int index, qint32 value);
    // Each count strictly below the other's.
    bool AllLess(const TDSPModuleChannels& other) const;
    bool operator==(const TDSPModuleChannels& other) const { return m_counts == other.m_counts; }

    // 1.0 plus, per count, this / capacity (1.0 where the capacity is 0).
    virtual double RatioSum(const TDSPModuleChannels& capacity) const;
    // Per count with a capacity: (this - used) * (this / capacity); 0.0 as soon as a used count
    // exceeds its capacity.
    virtual double WeightedExcess(const TDSPModuleChannels& used, const TDSPModuleChannels& capacity) const;

private:
    std::array<qint32, 2> m_counts{};
    int m_count = 2;
};

} // namespace Dspfunctions_ns
