#pragma once
// The interface rule of the keyword "TFTMOUNTPORT".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_TFTMountPort : public THWInterfaceRule
{
public:
    TSIR_TFTMountPort();
    ~TSIR_TFTMountPort() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
