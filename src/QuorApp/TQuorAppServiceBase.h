#pragma once
// Base of every application service: the set of interface ids it answers for
// and its state bits. Init and Exit answer false, so a service that does not
// override them never counts as started. Main thread only; takes no lock.
#include "IQuorAppService.h"

#include <memory>

namespace Quorapp {

struct TQuorAppServiceData;

class TQuorAppServiceBase : public IQuorAppService
{
public:
    TQuorAppServiceBase();
    ~TQuorAppServiceBase() override;
    TQuorAppServiceBase(const TQuorAppServiceBase&) = delete;
    TQuorAppServiceBase& operator=(const TQuorAppServiceBase&) = delete;

    bool Init(IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool AddInterfaceID(const Bo_ns::TQuorClassID& id) override;
    bool RemoveInterfaceID(const Bo_ns::TQuorClassID& id) override;
    bool SupportsInterface(const Bo_ns::TQuorClassID& id) override;
    uint32_t GetState() override;
    void SetState(uint32_t bits, bool on) override;
    IQuorAppService* GetService() override { return this; }

private:
    std::unique_ptr<TQuorAppServiceData> m_serviceData;
};

} // namespace Quorapp
