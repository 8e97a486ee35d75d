#pragma once
// An operator with its two operands: it splits a text at its loosest operator,
// combines the operands' values, or assigns (":") to a property of the object.
#include "Expression.h"

namespace Quorparser {

class TOperator : public TExpression
{
public:
    // text covers the scanned length; the operator stands at position.
    TOperator(IQuorParserBase* parent, const char16_t* text, int length, int position, int index);

    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;

    int GetIndex() const { return m_index; }
    IQuorParserBase* GetLeft() const { return m_left; }
    IQuorParserBase* GetRight() const { return m_right; }

private:
    IQuorParserBase* BuildOperand(int start, int length, quint32 mask);
    IQuorParserBase* AppendReference();
    quint8 Assign(Bo_ns::IQuorClass* object, const QString& context, quint32 flags);

    int m_index;
    IQuorParserBase* m_left = nullptr;
    IQuorParserBase* m_right = nullptr;
};

} // namespace Quorparser
