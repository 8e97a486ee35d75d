#pragma once
// The interface rule of the keyword "CONSOLE61BWPORT1".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_Console61BWPort1 : public THWInterfaceRule
{
public:
    TSIR_Console61BWPort1();
    ~TSIR_Console61BWPort1() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
