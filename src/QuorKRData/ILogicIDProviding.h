#pragma once
// An object that owns logic providers: its ranges, or its single sources.
#include <QtGlobal>

namespace Krd_ns {

class ILogicProviderID;

class ILogicIDProviding
{
public:
    // With rangesOnly, the number of address ranges; else the number of sources.
    virtual quint32 GetLogicProviderCount(bool rangesOnly) = 0;
    // The provider of the index; null past the count.
    virtual ILogicProviderID* GetLogicProvider(quint32 index, bool rangesOnly) = 0;

protected:
    ~ILogicIDProviding() = default;
};

} // namespace Krd_ns
