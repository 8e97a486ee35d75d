#pragma once
// The audio address range of one port of an IO unit, kept in the unit's
// vector "&RoutingAddrs". Main thread only.
#include "KRObject.h"

namespace Krd_ns {

class IIOUnitRoutingAddr
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IIOUnitRoutingAddr() = default;
};

class TIOUnitRoutingAddr : public TKRObject, public IIOUnitRoutingAddr
{
public:
    // {9AC0ED12-0BBC-47BC-A635-1EB31CD77490}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TIOUnitRoutingAddr(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TIOUnitRoutingAddr"); }
};

} // namespace Krd_ns
