#pragma once
// A text token: blanks and any other text. In text mode it stands for the text
// from its first character to the end of the expression that holds it, which is
// what an assignment's right side relies on.
#include "ExpressionBase.h"

namespace Quorparser {

class TWhitespace : public TExpressionBase
{
public:
    // end: the end of the holding expression's text.
    TWhitespace(IQuorParserBase* parent, const char16_t* text, int length, const char16_t* end);

    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int CollectReferences(Bo_ns::TObjectsList* list, quint32 mask) override;
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;

private:
    const char16_t* m_end;
};

} // namespace Quorparser
