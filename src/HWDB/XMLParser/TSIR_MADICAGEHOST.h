#pragma once
// The interface rule of the keyword "MADICAGEHOST".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_MADICAGEHOST : public THWInterfaceRule
{
public:
    TSIR_MADICAGEHOST();
    ~TSIR_MADICAGEHOST() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
