#pragma once
// One entry of a selector source list: a left and a right audio source, its label and whether a
// page break falls at it. Giving an empty entry its first left source fills in the right source
// and the label. Lives in its list's vector "&SelSources". Main thread only.
#include "AudioID.h"
#include "KRXMLObject.h"

namespace Krd_ns {

class ISelSource
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    virtual ~ISelSource() = default;
};

class TSelSource : public TKRXMLObject, public ISelSource
{
public:
    // {A5C76804-C91B-438E-8C19-3BD12DCDB0B2}
    static const Bo_ns::TQuorClassID ClassID;
    // The data version that gave an entry its "Values" block and "Pagebreak" (8.0.0.66).
    static constexpr qint64 ValuesBlockVersion = 0x08000042;

    explicit TSelSource(Bo_ns::IBlockObject* parent);
    ~TSelSource() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("RI"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    quint32 GetEditObjectFlags() const override { return 1; }
    // Its list's display name, ".", and the entry's label.
    QString GetDisplayName() const override;
    using TKRObject::GetDisplayName;

    IKRObject* AsKRO() override { return this; }

    TAudioID& GetSourceLeft() { return m_left; }
    TAudioID& GetSourceRight() { return m_right; }
    bool HasPagebreak() const { return m_flags & 1; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSelSource"); }

private:
    // Fills in the right source and the label when the entry gets its first left source.
    void OnLeftSourceSet(bool wasAssigned);

    TAudioID m_left;
    TAudioID m_right;
    quint8 m_flags = 0;
    bool m_leftWasAssigned = false;
};

} // namespace Krd_ns
