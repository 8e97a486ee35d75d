#pragma once
// An object whose logic sources read differently: its display name for one
// of its providers, where the plain display name would name them all alike.
#include <QString>

namespace Krd_ns {

class ILogicProviderID;

class ILogicSourceNaming
{
public:
    virtual QString GetSourceDisplayName(ILogicProviderID* provider) = 0;

protected:
    ~ILogicSourceNaming() = default;
};

} // namespace Krd_ns
