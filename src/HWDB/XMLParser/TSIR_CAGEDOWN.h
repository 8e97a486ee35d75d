#pragma once
// The interface rule of the keyword "CAGEDOWN".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_CAGEDOWN : public THWInterfaceRule
{
public:
    TSIR_CAGEDOWN();
    ~TSIR_CAGEDOWN() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
