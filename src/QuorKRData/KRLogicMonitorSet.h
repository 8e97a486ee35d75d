#pragma once
// One named set of logic sources of the project's logic monitor. Stores the
// name and the references only. Main thread only.
#include "KRObject.h"
#include "LogicID.h"

#include "BVIVector.h"

namespace Krd_ns {

class IKRLogicMonitorSet
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::TBVIVector<TLogicID>* GetLogicIDs() = 0;

protected:
    ~IKRLogicMonitorSet() = default;
};

class TKRLogicMonitorSet : public TKRObject, public IKRLogicMonitorSet
{
public:
    // {16FBE0A7-B078-4024-BB6C-C36BD23BD7D6}
    static constexpr Bo_ns::TQuorClassID ClassID{0x16FBE0A7, 0xB078, 0x4024, 0xBB, 0x6C,
                                                 0xC3, 0x6B, 0xD2, 0x3B, 0xD7, 0xD6};
    static constexpr quint32 LogicIDsID = 2;

    explicit TKRLogicMonitorSet(Bo_ns::IBlockObject* parent);
    ~TKRLogicMonitorSet() override;

    // "Values" with "ObjectLabel", then the sources as "&LogicIDs"; every source then reads
    // "Monitored LogicSource".
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Logic Monitor Set"); }

    IKRObject* AsKRO() override { return this; }
    Bo_ns::TBVIVector<TLogicID>* GetLogicIDs() override { return &m_sources; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRLogicMonitorSet"); }

private:
    Bo_ns::TBVIVector<TLogicID> m_sources;
};

} // namespace Krd_ns
