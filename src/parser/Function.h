#pragma once
// A "$"-function call; its text is the argument between the parentheses.
#include "ExpressionBase.h"

namespace Quorparser {

class TFunction : public TExpressionBase
{
public:
    TFunction(IQuorParserBase* parent, int index, QStringView name, const char16_t* argument, int length);

    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int CollectReferences(Bo_ns::TObjectsList*, quint32) override { return 0; }
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;

    int GetIndex() const { return m_index; }

private:
    int m_index;
    QString m_name; // as written
};

} // namespace Quorparser
