#pragma once
// The interface rule of the keyword "CONSOLE61BWPORT".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_Console61BWPort : public THWInterfaceRule
{
public:
    TSIR_Console61BWPort();
    ~TSIR_Console61BWPort() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
