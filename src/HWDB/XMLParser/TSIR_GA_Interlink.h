#pragma once
// The interface rule of the keyword "GA_INTERLINK".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_GA_Interlink : public THWInterfaceRule
{
public:
    TSIR_GA_Interlink();
    ~TSIR_GA_Interlink() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
