#pragma once
// A snapshot logic of a virtual mixer: a logic source stored with the
// mixer's snapshots. It takes only plain logic sources: fader functions and
// keys of the "UserDefined" function. Lives in the mixer's "SnapshotLogic"
// vector. Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class ISnapshotLogic
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~ISnapshotLogic() = default;
};

class TSnapshotLogic : public TKRXMLObject, public ISnapshotLogic
{
public:
    // {73A05223-7A56-48E5-8E64-AE25A112AB4F}
    static constexpr Bo_ns::TQuorClassID ClassID{0x73A05223, 0x7A56, 0x48E5, 0x8E, 0x64,
                                                 0xAE, 0x25, 0xA1, 0x12, 0xAB, 0x4F};

    explicit TSnapshotLogic(Bo_ns::IBlockObject* parent);

    // "Values" with "SourceID", then the label as "ObjectLabel".
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("SLX"); }
    bool IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate) override;

    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSnapshotLogic"); }
};

} // namespace Krd_ns
