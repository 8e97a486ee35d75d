#pragma once
// One constant of a data set.
#include <QString>

namespace Hwinfo_ns {

class IHWInfo;

class IHWDefine
{
public:
    virtual IHWInfo* AsHWInfo() = 0;
    // With a "." in the name: whether its text before the first "." equals
    // the upper-cased namespace; without one: whether the namespace is empty.
    virtual bool IsInNamespace(const QString& nameSpace) = 0;

protected:
    ~IHWDefine() = default;
};

} // namespace Hwinfo_ns
