// Feeds arbitrary text to the expression parser: parses it, evaluates it with
// and without an object in every mode, prints it, lists its references and
// executes it. Built with libFuzzer under the sanitizers (scripts/fuzz-data).

#include "../ParserTestObject.h"

#include "ListObject.h"
#include "QuorParser.h"

#include <cstddef>
#include <cstdint>

using namespace Quorparser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (parsertest::InstallOnce(), true);
    (void)started;
    static parsertest::TParserTestObject object(3);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TQuorParser parser(text);
    for (quint32 flags : {0u, quint32(pfTextMode), quint32(pfFunctionsAsCalls | pfIdentifiersAsWritten)}) {
        Bo_ns::TQuorPropertyData value;
        parser.Evaluate(value, nullptr, QString(), flags);
        parser.Evaluate(value, object.AsClass(), QString(), flags);
        parser.Evaluate(value, object.AsClass(), QStringLiteral("$CONTEXT"), flags);
        parser.Print(object.AsClass(), QString(), flags);
        parser.EvaluateInt(object.AsClass(), QString(), flags);
    }
    Bo_ns::TObjectsList list;
    parser.CollectReferences(&list, 0xFFFFFFFF);
    parser.Execute(text, object.AsClass());
    return 0;
}
