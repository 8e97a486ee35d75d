#pragma once
// A candidate logic source seen as the target side of a link: any kind of source links (free
// kind), an unassigned one needs no admission, and its side belongs to the device that provides
// it. Lives only for one check. Main thread only.
#include "ILinkTarget.h"
#include "ILogicID.h"

namespace Krd_ns {

class TLogicLinkTarget final : public ILinkTarget
{
public:
    explicit TLogicLinkTarget(ILogicID* candidate) : m_candidate(candidate) {}
    quint8 GetKindByte() override { return 0; }
    bool IsFreeKind() override { return true; }
    bool NeedsAdmission() override { return m_candidate && m_candidate->GetSourceKind() != 0; }
    IBaseDevice* GetOwnerDevice() override { return m_candidate ? m_candidate->GetDevice() : nullptr; }

private:
    ILogicID* m_candidate;
};

} // namespace Krd_ns
