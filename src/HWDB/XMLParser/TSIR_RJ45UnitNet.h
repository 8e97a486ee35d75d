#pragma once
// The interface rule of the keyword "RJ45UNITNET".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_RJ45UnitNet : public THWInterfaceRule
{
public:
    TSIR_RJ45UnitNet();
    ~TSIR_RJ45UnitNet() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
