#include "QuorParserEvaluator.h"

#include "Messages.h"
#include "QuorParser.h"

namespace Quorparser {

qint32 TQuorParserEvaluator::EvaluateInt(const QString& text, Bo_ns::IQuorClass* object)
{
    return QuorParserEvaluateInt(text, object, QString(), 0);
}

bool TQuorParserEvaluator::Execute(const QString& text, Bo_ns::IQuorClass* object)
{
    return QuorParserExecute(text, object);
}

void InstallQuorParser()
{
    static TQuorParserEvaluator evaluator;
    Bo_ns::IQuorExpressionEvaluator::Install(&evaluator);
    TParserMsgs::Instance().Register();
}

} // namespace Quorparser
