#pragma once
// An audio address range that an IO unit passes from one of its ports to
// another, kept in the unit's vector "&Routings". Main thread only.
#include "KRObject.h"

namespace Krd_ns {

class IIOUnitRouting
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IIOUnitRouting() = default;
};

class TIOUnitRouting : public TKRObject, public IIOUnitRouting
{
public:
    // {194743AA-E080-427D-A42B-07A866F217DE}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TIOUnitRouting(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIOUnitRouting"); }
};

} // namespace Krd_ns
