#pragma once
// The container owned by an edit object, named after it in traces.
#include "TQuorECContainerKR5Base.h"

namespace Bo_ns {
class IQuorEditObject;
}

class TQuorKR5_ECC_EOOwned : public TQuorECContainerKR5Base
{
public:
    explicit TQuorKR5_ECC_EOOwned(Bo_ns::IQuorEditObject* owner) : m_owner(owner) {}

    // "NO EO-OWNER ECC" without owner; else the owner's name and the container's address.
    QString GetName() override;

private:
    Bo_ns::IQuorEditObject* m_owner;
};
