#pragma once
// A "$"-name: a property of the object, a resource or define of the hardware
// database, a part constant, the object's ID or its existence. Its text starts
// after the "$".
#include "ExpressionBase.h"

namespace Quorparser {

class TIdentifier : public TExpressionBase
{
public:
    TIdentifier(IQuorParserBase* parent, const char16_t* text, int length);

    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int CollectReferences(Bo_ns::TObjectsList* list, quint32 mask) override;
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;

    const QString& GetContextPart() const { return m_context; }
    const QString& GetName() const { return m_name; }

private:
    QString m_context;
    QString m_name;
};

} // namespace Quorparser
