#pragma once
// The interface rule of the keyword "CONSOLE61GNPORT2".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_Console61GNPort2 : public THWInterfaceRule
{
public:
    TSIR_Console61GNPort2();
    ~TSIR_Console61GNPort2() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
