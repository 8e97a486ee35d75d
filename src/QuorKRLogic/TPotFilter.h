#pragma once
// The pot types of pot (encoder) address providers, and a set of them in 32 bits (member n is
// bit n), as the pot picker and the pot lists choose providers by them.
#include <QtGlobal>

#include <initializer_list>

enum TPotType : quint32 {
    ptNone = 0,
    ptModule = 1,
    ptACI = 2,
    ptChannel = 3,
    ptCleanFeed = 4,
    ptGlobal = 5,
    ptSoftware = 6,
    ptBalance1L = 16,
    ptBalance2L = 17,
    ptBalance1R = 18,
    ptBalance2R = 19,
    ptMainEncoder = 20,
    ptOBEncoder = 21,
    ptFaderEncoder = 22,
    ptUpDown = 23,
    ptFader = 24,
    ptLFader = 25,
};

class TPotFilter
{
public:
    TPotFilter() = default;
    TPotFilter(std::initializer_list<TPotType> types)
    {
        for (TPotType type : types)
            *this << type;
    }
    TPotFilter& operator<<(TPotType type)
    {
        m_bits |= Bit(type);
        return *this;
    }
    // Kinds beyond 31 are in no filter.
    bool Contains(quint32 kind) const { return (m_bits & Bit(kind)) != 0; }
    quint32 GetBits() const { return m_bits; }

private:
    static quint32 Bit(quint32 kind) { return kind < 32 ? 1u << kind : 0u; }
    quint32 m_bits = 0;
};
