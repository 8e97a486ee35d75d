#pragma once
// One operating mode of a part definition.
#include <QString>

namespace Hwinfo_ns {

class IHWInfo;

class IHWPartMode
{
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // The "altdescription" of the lowest active function block that has one;
    // false when none has, leaving the text as given when no active block exists.
    virtual bool GetAltDescription(QString& text) = 0;

protected:
    ~IHWPartMode() = default;
};

} // namespace Hwinfo_ns
