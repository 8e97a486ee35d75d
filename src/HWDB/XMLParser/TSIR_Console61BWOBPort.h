#pragma once
// The interface rule of the keyword "CONSOLE61BWOBPORT".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_Console61BWOBPort : public THWInterfaceRule
{
public:
    TSIR_Console61BWOBPort();
    ~TSIR_Console61BWOBPort() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
