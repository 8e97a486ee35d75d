#pragma once
// The interface rule of the keyword "EXTENSIONSLOT7348".
#include "HWInterfaceRule.h"

namespace Hwinfo_ns {

class TSIR_ExtensionSlot7348 : public THWInterfaceRule
{
public:
    TSIR_ExtensionSlot7348();
    ~TSIR_ExtensionSlot7348() override;

    QString Resolve(quint32 ownPort, THWInterface* port, IUnitPortManager* context,
                    IUnitPortManager* counterpart) override;
};

} // namespace Hwinfo_ns
