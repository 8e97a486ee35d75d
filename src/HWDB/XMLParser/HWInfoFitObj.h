#pragma once
// What every fit part and fit connection carries: the way to the fitter that
// owns it, found through the parent chain and cached while it lives.
#include "BlockObject.h"

namespace Hwinfo_ns {

class IHWFitter;
class IHWInfo;

class IHWInfoFitObj
{
public:
    virtual IHWFitter* GetActiveFitter() = 0;
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWInfoFitObj() = default;
};

class THWInfoFitObj : public IHWInfoFitObj
{
public:
    // The first fitter among the object's ancestors; null when none.
    IHWFitter* GetActiveFitter() override;

protected:
    ~THWInfoFitObj() = default;

private:
    IHWFitter* m_fitter = nullptr;
    Bo_ns::TBlockObjectHandle m_fitterObject;
};

} // namespace Hwinfo_ns
