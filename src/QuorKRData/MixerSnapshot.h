#pragma once
// A snapshot slot of a device's mixers (list "MXSnap"): the authorisation
// groups that may save it and the mixers it may be loaded into. It never keeps
// a label. Main thread only.
#include "KRObject.h"

namespace Krd_ns {

class IMixerSnapshot
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    virtual ~IMixerSnapshot() = default;
};

class TMixerSnapshot : public TKRObject, public IMixerSnapshot
{
public:
    // {CCBAE196-2C18-4F1B-B4C6-6CB62BE62A10}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TMixerSnapshot(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Mixer Snapshot"); }
    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TMixerSnapshot"); }
};

} // namespace Krd_ns
