#pragma once
// The interface rule of the keyword "CONSOLE61GNPORT".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_Console61GNPort : public THWInterfaceRule
{
public:
    TSIR_Console61GNPort();
    ~TSIR_Console61GNPort() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
