#pragma once
// The interface rule of the keyword "TFTADAPTERPORT".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_TFTAdapterPort : public THWInterfaceRule
{
public:
    TSIR_TFTAdapterPort();
    ~TSIR_TFTAdapterPort() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
