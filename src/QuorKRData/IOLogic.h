#pragma once
// The common base of the general-purpose logic ports of an IO unit: a port
// finds its hardware description by its position in its unit's GPI or GPO
// vector. Main thread only.
#include "KRObject.h"

namespace Hwinfo_ns {
class IHWLogic;
}

namespace Krd_ns {

class TIOUnit;

class IIOLogic
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Hwinfo_ns::IHWLogic* GetHWLogic() = 0;

protected:
    ~IIOLogic() = default;
};

class TIOLogic : public TKRObject, public IIOLogic
{
public:
    explicit TIOLogic(Bo_ns::IBlockObject* parent);

    // Always carries the unit's label in front, whatever the flag says.
    QString GetFullLabel(bool withParent);
    // The hardware definition's "Label", "?" without one; with the flag, after the unit's label.
    QString GetFullHWLabel(bool withParent);

    IKRObject* AsKRO() override { return this; }
    // Of the unit's module logics for its mode, the one whose rank among those of the port's
    // direction equals the port's index in its vector.
    Hwinfo_ns::IHWLogic* GetHWLogic() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIOLogic"); }
    TIOUnit* GetUnit();
};

} // namespace Krd_ns
