#pragma once
// A number, or one of the named constants "$DEFINED" and "$UNDEFINED".
#include "ExpressionBase.h"

namespace Quorparser {

class TLiteral : public TExpressionBase
{
public:
    TLiteral(IQuorParserBase* parent, const char16_t* text, int length, qint32 value);

    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int CollectReferences(Bo_ns::TObjectsList* list, quint32 mask) override;
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;

    qint32 GetValue() const { return m_value; }
    // A digit run as a number: decimal, or hexadecimal after "0x"; the low 32
    // bits of the 64-bit value; kBadNumber when it does not convert.
    static qint32 ConvertNumber(QStringView run);

private:
    qint32 m_value;
};

} // namespace Quorparser
