#pragma once
// The configuration part of a project object, as the fitter and the
// evaluators reach it; every project object implements it. The fitter's
// queries answer as a plain object does unless the unit says otherwise.
#include "IBlockObject.h"

#include <QString>

namespace Hwinfo_ns {

class IHWConfigPart
{
public:
    // A constant of the object: a resource of its part definition, then a
    // define of the part definition, then a global constant; 0x7FFFFFFF when
    // none of them holds it.
    virtual qint32 GetConst(const QString& name, quint32 flags) = 0;

    // The object's identity: its sibling ID as a block object.
    virtual quint32 GetObjectID()
    {
        auto* object = dynamic_cast<Bo_ns::IBlockObject*>(this);
        return object ? object->GetID() : 0;
    }
    // The object's name text, as messages show it.
    virtual QString GetDisplayText() { return QString(); }
    virtual QString GetPortText(qint32) { return QString(); }
    // The unit that hosts this one; 0 when none.
    virtual quint32 GetHostUnitID() { return 0; }
    virtual qint32 GetCoreDistance() { return 0; }
    // The channels the unit needs in one direction, negated (a demand).
    virtual qint32 GetDemand(bool) { return 0; }

protected:
    ~IHWConfigPart() = default;
};

} // namespace Hwinfo_ns
