#pragma once
// The interface rule of the keyword "MADI_INTERLINK".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_MADI_Interlink : public THWInterfaceRule
{
public:
    TSIR_MADI_Interlink();
    ~TSIR_MADI_Interlink() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
