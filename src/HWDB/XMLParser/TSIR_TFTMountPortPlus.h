#pragma once
// The interface rule of the keyword "TFTMOUNTPORTPLUS".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_TFTMountPortPlus : public THWInterfaceRule
{
public:
    TSIR_TFTMountPortPlus();
    ~TSIR_TFTMountPortPlus() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
