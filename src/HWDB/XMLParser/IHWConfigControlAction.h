#pragma once
// What the evaluators call on a configuration-control action: assignments go
// to the control bound to the action instead of a property manager.
#include <QString>

namespace Hwinfo_ns {

class IHWConfigControlAction
{
public:
    // Sets the published property of the bound control named by the last
    // segment of the name (leading "$" dropped); always answers 1.
    virtual int SetValue(const QString& name, qint32 value) = 0;

protected:
    ~IHWConfigControlAction() = default;
};

} // namespace Hwinfo_ns
