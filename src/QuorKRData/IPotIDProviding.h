#pragma once
// An object whose pot addresses come from a pot address provider of its own.
#include <QtGlobal>

namespace Krd_ns {

class IPotProviderID;

class IPotIDProviding
{
public:
    virtual quint32 GetPotProviderCount() = 0;
    // The provider; with base, objects that keep no base provider of their own answer none.
    virtual IPotProviderID* GetPotProvider(bool base) = 0;

protected:
    ~IPotIDProviding() = default;
};

} // namespace Krd_ns
