#pragma once
// The target side of a link between devices as a project object checks it: the candidate source
// of a logic reference, or a device link's other end. Main thread only.
#include <QtGlobal>

namespace Krd_ns {

class IBaseDevice;

class ILinkTarget
{
public:
    virtual quint8 GetKindByte() = 0;
    // A target of free kind links to any source.
    virtual bool IsFreeKind() = 0;
    // Whether the owners must admit the link.
    virtual bool NeedsAdmission() = 0;
    // The device that offers the target; null when it belongs to none.
    virtual IBaseDevice* GetOwnerDevice() = 0;

protected:
    ~ILinkTarget() = default;
};

} // namespace Krd_ns
