#pragma once
// Stands for the value node before an operator when an operand has no value of
// its own; without such a node it owns a literal 0.
#include "ExpressionBase.h"
#include "Literal.h"

#include <memory>

namespace Quorparser {

class TReference : public TExpressionBase
{
public:
    // target: a sibling of the operator, or null.
    TReference(IQuorParserBase* parent, IQuorParserBase* target);

    QString GetText() const override { return m_target->GetText(); }
    IQuorParserBase* GetChild(int index, quint32 mask) const override
    {
        return m_target->GetChild(index, mask);
    }
    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int CollectReferences(Bo_ns::TObjectsList*, quint32) override { return 0; }
    int Format(TParserBuffer&, Bo_ns::IQuorClass*, const QString&, quint32) override { return 0; }

    IQuorParserBase* GetTarget() const { return m_target; }
    bool OwnsTarget() const { return m_own != nullptr; }

private:
    std::unique_ptr<TLiteral> m_own;
    IQuorParserBase* m_target;
};

} // namespace Quorparser
