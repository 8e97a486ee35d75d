#pragma once
// The interface rule of the keyword "APC_INTERLINK".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_APC_Interlink : public THWInterfaceRule
{
public:
    TSIR_APC_Interlink();
    ~TSIR_APC_Interlink() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
