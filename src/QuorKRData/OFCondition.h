#pragma once
// One condition of an output function: a logic source that selects it, two
// audio sources with their levels and two pots. The first condition (ID 0)
// is the function's default and takes no logic source. Main thread only.
#include "KRXMLObject.h"

#include "RegisteredValue.h"
#include "ttyp.h"

namespace Krd_ns {

class IOutputFct;

// The project's registry of the reference kind (1 logic, 2 audio, 3 pot) for an object made under the parent.
Bo_ns::TRegisteredValues* ReferenceRegistry(Bo_ns::IBlockObject* parent, int kind);
// Gives the target's reference property of the name the source's value, as a reference assignment.
void AssignReference(Bo_ns::TQuorPropertyManager* target, Bo_ns::TQuorPropertyManager* source, const QString& name);
// The type of a logic-reference property of the owner with its label and logic-ID options, and
// of a pot-reference property of the scheme with its label; both take the project's register of
// their kind as the owner's creation context.
Bo_ns::ttyp LogicReferenceType(Bo_ns::IBlockObject* owner, const QString& label, quint32 options = 2);
Bo_ns::ttyp PotReferenceType(Bo_ns::IBlockObject* owner, const QString& scheme, const QString& label);

class IOFCondition
{
public:
    virtual IKRObject* AsKRObject() = 0;
    // The output function that holds the condition; null outside one.
    virtual IOutputFct* GetOutputFct() = 0;

protected:
    ~IOFCondition() = default;
};

class TOFCondition : public TKRXMLObject, public IOFCondition
{
public:
    // {E6DD2E0B-A118-441D-BA92-AD9834E11843}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE6DD2E0B, 0xA118, 0x441D, 0xBA, 0x92, 0xAD,
                                                 0x98,       0x34,   0xE1, 0x18, 0x43};
    // Data older than this holds the properties without a "Values" block.
    static constexpr quint32 ValuesBlockVersion = 0x08000200;

    explicit TOFCondition(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override;
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;
    bool IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate) override;

    IKRObject* AsKRObject() override { return this; }
    IOutputFct* GetOutputFct() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TOFCondition"); }
};

} // namespace Krd_ns
