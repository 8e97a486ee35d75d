#pragma once
// The fitter's picture of one link between ports of two units.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWFitPart;
class IHWInfo;
class THWConfigConnect;

class IHWFitConnect
{
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual bool IsOnStandby() = 0;
    virtual bool IsEnd(IHWFitPart* part, qint32 port) = 0;
    virtual bool Matches(const THWConfigConnect* record) = 0;
    virtual bool IsSame(IHWFitConnect* other) = 0;
    virtual IHWFitPart* GetNearerEnd() = 0;

protected:
    ~IHWFitConnect() = default;
};

} // namespace Hwinfo_ns
