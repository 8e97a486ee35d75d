/*
 * Finds the nearest fitter above an object by walking up its parents under the object's lock, and
 * caches it together with a handle that tells whether it still lives.
 */
#include "HWInfoFitObj.h"

#include "IHWFitter.h"
#include "IHWInfo.h"

#include "TBAutoLock.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

IHWFitter* THWInfoFitObj::GetActiveFitter()
{
    IHWInfo* info = GetHWInfo();
    auto* self = info ? dynamic_cast<TBlockObject*>(info->AsBlockObject()) : nullptr;
    if (!self)
        return nullptr;
    Quorutil_ns::TBAutoLock guard(self, true, "THWInfoFitObj::GetActiveFitter");
    // A destroyed fitter must never be handed out again.
    if (m_fitter && m_fitterObject.IsAlive())
        return m_fitter;
    // Cleared first, so that a walk without a result returns null and is repeated next time.
    m_fitter = nullptr;
    m_fitterObject = TBlockObjectHandle();
    for (IBlockObject* p = self->GetParent(); p; p = p->GetParent()) {
        if (auto* fitter = dynamic_cast<IHWFitter*>(p)) {
            m_fitter = fitter;
            m_fitterObject = TBlockObjectHandle(dynamic_cast<TBlockObject*>(p));
            break;
        }
    }
    return m_fitter;
}

} // namespace Hwinfo_ns
