#pragma once
// A device's table of part resources: what its hardware parts provide, asked for by part and key.

#include "ResourceValue.h"

#include <QString>

namespace Krd_ns {

class IPartResources
{
public:
    virtual Hwinfo_ns::TResourceValue GetPartResource(quint32 partID, const QString& key, quint32 selector) = 0;
    virtual Hwinfo_ns::TResourceValue GetResource(quint32 resourceID) = 0;

protected:
    ~IPartResources() = default;
};

} // namespace Krd_ns
