#pragma once
// A GPO of an IO unit: a hardware output driven by one logic source of the
// device, its "Source". Main thread only.
#include "IOLogic.h"

namespace Krd_ns {

class TOutputLogic : public TIOLogic
{
public:
    // {80621B8A-6013-41D2-B65B-3DDA29EE83BB}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TOutputLogic(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("GPO"); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TOutputLogic"); }
};

} // namespace Krd_ns
