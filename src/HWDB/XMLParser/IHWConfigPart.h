#pragma once
// The configuration part of a project object, as the fitter and the
// evaluators reach it; every project object implements it.
#include <QString>

namespace Hwinfo_ns {

class IHWConfigPart
{
public:
    // A constant of the object: a resource of its part definition, then a
    // define of the part definition, then a global constant; 0x7FFFFFFF when
    // none of them holds it.
    virtual qint32 GetConst(const QString& name, quint32 flags) = 0;

protected:
    ~IHWConfigPart() = default;
};

} // namespace Hwinfo_ns
