/*
 * Offers the parser through the data core's evaluator interface. Each call works with a temporary
 * parser, so no tree is shared between calls.
 */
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

int TQuorParserEvaluator::CollectReferences(const QString& text, Bo_ns::TObjectsList* list)
{
    // The build stops if the parser's node kind and the data core's constant drift apart.
    static_assert(nkIdentifier == int(Bo_ns::IQuorExpressionEvaluator::IdentifierReference));
    TQuorParser parser(text);
    return parser.CollectReferences(list, kmIdentifier | kmNumber);
}

void InstallQuorParser()
{
    // Static, so the address given to Install stays valid after this function returns.
    static TQuorParserEvaluator evaluator;
    Bo_ns::IQuorExpressionEvaluator::Install(&evaluator);
    TParserMsgs::Instance().Register();
}

} // namespace Quorparser
