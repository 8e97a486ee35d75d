#pragma once
// A word or quoted text; its value in text mode is its own text.
#include "ExpressionBase.h"

namespace Quorparser {

class TStringLiteral : public TExpressionBase
{
public:
    TStringLiteral(IQuorParserBase* parent, const char16_t* text, int length);

    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int CollectReferences(Bo_ns::TObjectsList* list, quint32 mask) override;
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;

private:
    QString m_copy;
};

} // namespace Quorparser
