#pragma once
// A list of newer-generation broadcasts, the form in which device lists cross
// the automation interface; its owner names its elements.

#include "UDPMsgV6.h"

#include "BaseObjectVector.h"

namespace Kestralib_ns {

class TUDPMsgsV6 : public Bo_ns::TBaseObjectVector<TUDPMsgV6>
{
public:
    TUDPMsgsV6(Bo_ns::IBlockObject *parent, quint32 id, const char16_t *elemName, quint32 options = 0)
        : TBaseObjectVector(&UDPMsgV6ClassID, parent, id, elemName, options)
    {
    }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TUDPMsgsV6"); }
};

} // namespace Kestralib_ns
