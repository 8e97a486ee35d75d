#pragma once
// A named resource value with the condition under which it holds.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWInfo;

class IHWResource
{
public:
    virtual ~IHWResource() = default;
    virtual IHWInfo* GetHWInfo() = 0;
    // The database's ID of the resource's name, computed once and kept.
    virtual qint32 GetHash() = 0;
};

} // namespace Hwinfo_ns
