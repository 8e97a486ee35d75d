#pragma once
// The seven weekday names of a TFT scheme, as one project object.
namespace Krd_ns {

class IKRObject;

class IKRWeekdays
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    virtual ~IKRWeekdays() = default;
};

} // namespace Krd_ns
