#pragma once
// The allocation domain of logic and pot addresses: a project object that
// keeps the lists of ranges and providers of its domain, the two address
// limits and two read-shift flags. Base of the devices and of the project
// root. The lists do not own their elements. Main thread only.
#include "IAllocProvider.h"
#include "KRObject.h"

namespace Krd_ns {

class TAllocProvider : public TKRObject, public IAllocProvider
{
public:
    static constexpr quint32 PotAddressLimit = 512;
    // The logic address limit of a domain whose project defines none.
    static constexpr quint32 HWUndefinedLimit = 0x7FFFFFFF;
    static constexpr quint32 TraceLifetime = 0x2005;

    TAllocProvider(Bo_ns::IBlockObject* parent, quint32 id, bool flag, quint32 options);
    ~TAllocProvider() override;

    bool CanAllocateLogicRanges(quint32 size, quint32 count) override;
    bool CanAllocatePotRanges(quint32 size, quint32 count) override;
    TLogicProviderList& GetAllocatedLogicRanges() override { return m_logicRanges; }
    TLogicProviderList& GetRegisteredLogicProviders() override { return m_logicProviders; }
    bool GetLogicReadShift() override { return m_logicReadShift != 0; }
    void SetLogicReadShift(bool on) override { m_logicReadShift = on ? 1 : 0; }
    TPotProviderList& GetRegisteredPotProviders() override { return m_potProviders; }
    TPotProviderList& GetAllocatedPotRanges() override { return m_potRanges; }
    bool GetPotReadShift() override { return m_potReadShift != 0; }
    void SetPotReadShift(bool on) override { m_potReadShift = on ? 1 : 0; }
    void RepairPotRanges() override;
    quint32 GetLogicAddressLimit() override { return m_logicAddressLimit; }
    quint32 GetPotAddressLimit() override { return PotAddressLimit; }

private:
    quint32 m_logicAddressLimit = 0;
    TLogicProviderList m_logicRanges;
    TLogicProviderList m_logicProviders;
    TPotProviderList m_potRanges;
    TPotProviderList m_potProviders;
    quint8 m_logicReadShift = 0;
    quint8 m_potReadShift = 0;
};

} // namespace Krd_ns
