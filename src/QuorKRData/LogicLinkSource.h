#pragma once
// A logic reference seen as the source side of a link: the side that takes a candidate, owned
// by the device of the reference's owner. Lives only for one check. Main thread only.
#include "ILinkSource.h"
#include "ILogicID.h"

namespace Krd_ns {

class TLogicLinkSource final : public ILinkSource
{
public:
    explicit TLogicLinkSource(ILogicID* reference) : m_reference(reference) {}
    IBaseDevice* GetOwnerDevice() override { return m_reference ? m_reference->GetOwnerDevice() : nullptr; }

private:
    ILogicID* m_reference;
};

} // namespace Krd_ns
