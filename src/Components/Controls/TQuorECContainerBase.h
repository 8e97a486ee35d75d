#pragma once
// The registry of the controllers of one place of the user interface. It owns
// none of them; its activation hooks do nothing here and are the frames'.
#include "IQuorEC_Container.h"

#include <memory>
#include <set>

class TQuorEditControllerBase;

struct TQuorECContainerData
{
    std::set<TQuorEditControllerBase *> Controllers;
};

class TQuorECContainerBase : public IQuorEC_Container
{
public:
    TQuorECContainerBase();
    ~TQuorECContainerBase() override;
    TQuorECContainerBase(const TQuorECContainerBase &) = delete;
    TQuorECContainerBase &operator=(const TQuorECContainerBase &) = delete;

    bool RegisterController(IQuorEditController *controller) override;
    bool UnregisterController(IQuorEditController *controller) override;
    uint32_t GetControllerCount() override;
    uint32_t GetControllers(Bo_ns::TObjectsList *list) override;
    void ReleaseControllers() override;
    IQuorEditClipboard *GetClipboard() override { return nullptr; }
    QString GetName() override;
    void ActivateControllers(IQuorEditController *) override {}
    void DeactivateControllers(IQuorEditController *) override {}

    bool Contains(const TQuorEditControllerBase *controller) const;
    // The registered controllers in address order.
    const std::set<TQuorEditControllerBase *> &Controllers() const { return m_data->Controllers; }

private:
    std::unique_ptr<TQuorECContainerData> m_data;
};
