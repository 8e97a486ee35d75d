#pragma once
// The allocation domain of logic and pot provider IDs: a device, or the
// project for project-level providers. The lists do not own their elements;
// providers enter and leave them themselves. Main thread only.
#include "ProviderList.h"

#include <QtGlobal>

namespace Krd_ns {

class ILogicProviderID;
class IPotProviderID;

using TLogicProviderList = TProviderList<ILogicProviderID>;
using TPotProviderList = TProviderList<IPotProviderID>;

class IAllocProvider
{
public:
    virtual bool CanAllocateLogicRanges(quint32 size, quint32 count) = 0;
    virtual bool CanAllocatePotRanges(quint32 size, quint32 count) = 0;
    virtual TLogicProviderList& GetAllocatedLogicRanges() = 0;
    virtual TLogicProviderList& GetRegisteredLogicProviders() = 0;
    virtual bool GetLogicReadShift() = 0;
    virtual void SetLogicReadShift(bool on) = 0;
    virtual TPotProviderList& GetRegisteredPotProviders() = 0;
    virtual TPotProviderList& GetAllocatedPotRanges() = 0;
    virtual bool GetPotReadShift() = 0;
    virtual void SetPotReadShift(bool on) = 0;
    virtual void RepairPotRanges() = 0;
    virtual quint32 GetLogicAddressLimit() = 0;
    virtual quint32 GetPotAddressLimit() = 0;

protected:
    ~IAllocProvider() = default;
};

} // namespace Krd_ns
