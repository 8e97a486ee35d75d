// The database's fitters and the fitting handler it hands to each of them.
#include "HWFitter.h"
#include "HWInfoDB.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

IHWFitter* THWInfoDBImpl::CreateFitter(const QString& name)
{
    auto* fitter = dynamic_cast<THWFitter*>(m_fitters.InsertNew(BO_END_POS));
    if (!fitter)
        return nullptr;
    fitter->SetDSRoot(GetActiveDataSet());
    fitter->SetName(name);
    fitter->SetOnFitState(m_fitCallback);
    return fitter;
}

bool THWInfoDBImpl::DeleteFitter(quint32 id)
{
    IBlockObject* fitter = m_fitters.TBOBaseVector::GetByID(id);
    if (!fitter)
        return false;
    m_fitters.Delete(fitter);
    return true;
}

void THWInfoDBImpl::DeleteAllFitters()
{
    m_fitters.ClearWithoutNotify();
}

int THWInfoDBImpl::SetFittingProgressCallback(TFittingProgressCallback callback)
{
    if (callback == m_fitCallback)
        return 0;
    if (m_fitCallback.Code)
        m_fitCallback.Code(m_fitCallback.Data, nullptr, fsDetached, -1);
    m_fitCallback = callback;
    if (m_fitCallback.Code)
        m_fitCallback.Code(m_fitCallback.Data, nullptr, fsAttached, -1);
    return 0;
}

} // namespace Hwinfo_ns
