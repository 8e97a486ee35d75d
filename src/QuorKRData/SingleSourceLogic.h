#pragma once
// The frame of the small logic objects of a device that offer one logic
// source of their own (logic delay, clock logic, selector logic): the
// provider, allocated and registered at once in the device's domain, answered
// whatever is asked, and every reference to it cleared before deletion.
// Main thread only.
#include "ILogicIDProviding.h"
#include "KRObject.h"

#include <memory>

namespace Krd_ns {

class TLogicProviderID;

class TSingleSourceLogic : public TKRObject, public ILogicIDProviding
{
public:
    TSingleSourceLogic(Bo_ns::IBlockObject* parent, quint32 kind);
    ~TSingleSourceLogic() override;

    // Each reference to the output is cleared as an undo step.
    void BeforeDelete() override;
    // Bit 0: the auto-label pass stores the default label when the label is empty.
    quint32 GetEditObjectFlags() const override { return 1; }

    quint32 GetLogicProviderCount(bool) override { return 1; }
    ILogicProviderID* GetLogicProvider(quint32, bool) override;

protected:
    TLogicProviderID* Provider() const { return m_provider.get(); }

private:
    std::unique_ptr<TLogicProviderID> m_provider;
};

} // namespace Krd_ns
