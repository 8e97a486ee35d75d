/*
 * Lets a fitter reach a unit's configuration part, part info and ranking figures, and add
 * connections to it, through pure virtual calls.
 */
#pragma once
// The fitter's picture of one hardware unit.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWConfigPart;
class IHWFitConnect;
class IHWInfo;
class IHWPartInfo;

class IHWFitPart
{
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual quint32 GetComplexity() = 0;
    virtual qint32 GetErrorRank() = 0;
    virtual bool IsBuiltFrom(IHWConfigPart* part) = 0;
    virtual IHWConfigPart* GetConfigPart() = 0;
    virtual IHWPartInfo* GetPartInfo() = 0;
    virtual quint32 GetFctBits() = 0;
    virtual bool AddConnection(IHWFitConnect* connection) = 0;

protected:
    // Protected and non-virtual, so outside code cannot delete a part through this interface.
    ~IHWFitPart() = default;
};

} // namespace Hwinfo_ns
