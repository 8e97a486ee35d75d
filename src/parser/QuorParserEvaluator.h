#pragma once
// The expression parser as the data core's expression evaluator.
#include "IQuorExpressionEvaluator.h"

namespace Quorparser {

class TQuorParserEvaluator final : public Bo_ns::IQuorExpressionEvaluator
{
public:
    qint32 EvaluateInt(const QString& text, Bo_ns::IQuorClass* object) override;
    bool Execute(const QString& text, Bo_ns::IQuorClass* object) override;
    int CollectReferences(const QString& text, Bo_ns::TObjectsList* list) override;
};

// What the program's start does for the parser: installs it as the data core's
// evaluator and registers its message texts. Main thread, before any text is evaluated.
void InstallQuorParser();

} // namespace Quorparser
