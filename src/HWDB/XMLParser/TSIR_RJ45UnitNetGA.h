#pragma once
// The interface rule of the keyword "RJ45UNITNETGA".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_RJ45UnitNetGA : public THWInterfaceRule
{
public:
    TSIR_RJ45UnitNetGA();
    ~TSIR_RJ45UnitNetGA() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
