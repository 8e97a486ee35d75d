#pragma once
// The interface rule of the keyword "CONSOLE61BWOBPORT1".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_Console61BWOBPort1 : public THWInterfaceRule
{
public:
    TSIR_Console61BWOBPort1();
    ~TSIR_Console61BWOBPort1() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
