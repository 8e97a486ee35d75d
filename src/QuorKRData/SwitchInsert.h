#pragma once
// A switchable insertion point: its source is an audio ID, optionally governed
// by a selector ("SelectorID"); it provides one stereo signal of the kind
// SwitchInsert. Lives in the audio system's vector "&SwitchInserts". Main thread only.
#include "AudioID.h"
#include "KRXMLObject.h"
#include "SignalProvidingObject.h"

namespace Krd_ns {

class ISwitchInsert
{
public:
    virtual ISignalProvidingObject* AsSignalProvider() = 0;
    virtual IKRObject* AsKRO() = 0;

protected:
    virtual ~ISwitchInsert() = default;
};

class TSwitchInsert : public TKRXMLObject, public TSignalProvidingObject, public ISwitchInsert
{
public:
    // {0B467DBC-74A5-4593-B060-95042F90AD40}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TSwitchInsert(Bo_ns::IBlockObject* parent);
    ~TSwitchInsert() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("SI"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    void InitNew() override;
    void BeforeDelete() override;

    ISignalProvidingObject* AsSignalProvider() override { return this; }
    IKRObject* AsKRO() override { return this; }
    TAudioID& Source() { return m_source; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSwitchInsert"); }

private:
    TAudioID m_source;
};

} // namespace Krd_ns
