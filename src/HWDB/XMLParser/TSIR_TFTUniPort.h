#pragma once
// The interface rule of the keyword "TFTUNIPORT".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_TFTUniPort : public THWInterfaceRule
{
public:
    TSIR_TFTUniPort();
    ~TSIR_TFTUniPort() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
