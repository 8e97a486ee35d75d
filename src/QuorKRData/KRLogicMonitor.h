#pragma once
// The project's logic monitor (its child "LogicMonitor"): named sets of
// logic sources to watch. Main thread only.
#include "KRObject.h"

#include <memory>

namespace Krd_ns {

class TKRObjectVec;

class IKRLogicMonitor
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRObjectVec* GetMonitorSets() = 0;

protected:
    ~IKRLogicMonitor() = default;
};

class TKRLogicMonitor : public TKRObject, public IKRLogicMonitor
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static constexpr quint32 BlockID = 12;
    static constexpr quint32 SetsID = 2;

    explicit TKRLogicMonitor(Bo_ns::IBlockObject* parent);
    ~TKRLogicMonitor() override;

    // An empty "Values" block, then the sets as "&MonitorSets".
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetMonitorSets() override { return m_sets.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRLogicMonitor"); }

private:
    std::unique_ptr<TKRObjectVec> m_sets;
};

} // namespace Krd_ns
