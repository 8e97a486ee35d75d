#pragma once
// The expression language the data core evaluates texts in (property defaults,
// class parameters, the handler scripts of XML-defined classes). The parser
// library implements it and installs itself at program start; the data core
// cannot include it, being a lower tier.
#include <QString>

namespace Bo_ns {

class IQuorClass;
class TObjectsList;

class IQuorExpressionEvaluator
{
public:
    // The text's whole-number value against the object (or none); 0x7FFFFFFF
    // when it does not evaluate to one.
    virtual qint32 EvaluateInt(const QString& text, IQuorClass* object) = 0;
    // Runs the text (assignments) against the object; false when it fails.
    virtual bool Execute(const QString& text, IQuorClass* object) = 0;
    // Appends, in text order, the identifiers and numbers the text names, an
    // identifier's entry with the data IdentifierReference; the number appended.
    static constexpr quint32 IdentifierReference = 5;
    virtual int CollectReferences(const QString& text, TObjectsList* list)
    {
        (void)text;
        (void)list;
        return 0;
    }

    // The process's evaluator; null until one is installed (texts then do not
    // evaluate). Install from the main thread before texts are evaluated.
    static void Install(IQuorExpressionEvaluator* evaluator);
    static IQuorExpressionEvaluator* Installed();

protected:
    ~IQuorExpressionEvaluator() = default;
};

} // namespace Bo_ns
