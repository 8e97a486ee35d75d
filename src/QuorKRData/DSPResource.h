#pragma once
// The eight resource counters of a DSP function instance or of what a DSP
// offers, with the arithmetic the fitting does on them. A plain value.
#include <QString>
#include <QtGlobal>

#include <array>

namespace Dspfunctions_ns {

class TDSPResource
{
public:
    enum TCounter : int { MemCode, MemData, MemPlugIn, Ticks, Count, CacheMissTicks, ChIn, ChOut };
    static constexpr int CounterCount = 8;

    qint32 Get(TCounter counter) const { return m_counters[counter]; }
    void Set(TCounter counter, qint32 value) { m_counters[counter] = value; }
    // Indexes at or past the number of counters read 0 and write nothing.
    qint32 At(int index) const;
    void SetAt(int index, qint32 value);
    void Clear() { m_counters.fill(0); }

    TDSPResource operator+(const TDSPResource& other) const;
    TDSPResource operator-(const TDSPResource& other) const;
    TDSPResource& operator+=(const TDSPResource& other);
    // Every counter but CacheMissTicks strictly below (or not above) the other's.
    bool operator<(const TDSPResource& other) const;
    bool operator<=(const TDSPResource& other) const;
    bool operator==(const TDSPResource& other) const = default;

    // 1.0 plus, per counter of the first six, this / limit (1.0 where the limit is 0).
    double RatioSum(const TDSPResource& limits) const;
    // Over the first eight counters (six without channels): (this - used) * (this / limit) where
    // the limit is not 0.
    double WeightedExcess(const TDSPResource& used, const TDSPResource& limits, bool withChannels) const;
    QString ToString() const;

private:
    std::array<qint32, CounterCount> m_counters{};
};

} // namespace Dspfunctions_ns
