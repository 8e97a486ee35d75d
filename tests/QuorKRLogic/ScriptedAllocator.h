#pragma once
// An allocation provider for the controller tests: it answers whether logic and pot ranges are
// free as the test says.
#include "IAllocProvider.h"

namespace krlogictest {

// An allocator that answers as the test says.
class TScriptedAllocator : public Krd_ns::IAllocProvider
{
public:
    virtual ~TScriptedAllocator() = default;
    bool CanAllocateLogicRanges(quint32, quint32) override { return logic; }
    bool CanAllocatePotRanges(quint32, quint32) override { return pots; }
    Krd_ns::TLogicProviderList& GetAllocatedLogicRanges() override { return m_logic; }
    Krd_ns::TLogicProviderList& GetRegisteredLogicProviders() override { return m_logic; }
    bool GetLogicReadShift() override { return false; }
    void SetLogicReadShift(bool) override {}
    Krd_ns::TPotProviderList& GetRegisteredPotProviders() override { return m_pots; }
    Krd_ns::TPotProviderList& GetAllocatedPotRanges() override { return m_pots; }
    bool GetPotReadShift() override { return false; }
    void SetPotReadShift(bool) override {}
    void RepairPotRanges() override {}
    quint32 GetLogicAddressLimit() override { return 0; }
    quint32 GetPotAddressLimit() override { return 0; }

    bool logic = true;
    bool pots = true;

private:
    Krd_ns::TLogicProviderList m_logic;
    Krd_ns::TPotProviderList m_pots;
};

} // namespace krlogictest
