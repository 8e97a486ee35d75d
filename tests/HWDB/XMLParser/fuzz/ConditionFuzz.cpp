// Feeds arbitrary text to the condition evaluator: evaluation with and
// without an object, assignments, text expansion and name lists. Built with
// libFuzzer under the sanitizers (scripts/fuzz-data).

#include "../HWTestObjects.h"

#include "HWInfoDB.h"
#include "StringParser.h"

#include "ListObject.h"

#include <cstddef>
#include <cstdint>

using namespace hwtest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression runs the two set-up calls once per process, in this order, on the first
    // input; later inputs reuse the result.
    static const bool started = (InitQuorData(), RegisterHWInfoClasses(), true);
    (void)started;
    // The size is passed because the input has no terminating zero; fromUtf8 turns invalid
    // sequences into replacement characters, so no input is rejected.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    THWInfoDBImpl database;
    TTestUnit unit(nullptr, 5, u"Dev");
    TTestUnit child(&unit.Modes, 2, u"Mode");
    unit.Modes.InsertElem(BO_END_POS, &child, true);

    TStringParser::Evaluate(nullptr, text, {}, 0);
    TStringParser::Evaluate(&unit, text, {}, 0);
    TStringParser::Evaluate(&unit, text, QStringLiteral("Dev5"), TStringParser::pfFitter,
                            TAssignPolicy::Write);
    TStringParser::ExpandText(&unit, text, {}, 0);
    TStringParser::ExpandText(nullptr, text, {}, TStringParser::pfNoFunctions);
    TObjectsList list;
    TStringParser::FillList(text, list, &unit, QLatin1Char(','), QStringLiteral("DEV5"), true);
    qint32 value = 0;
    TStringParser::GetValue(text, value, &unit, 1, 0);
    QString out;
    TStringParser::Get(text, out, &unit, 0, 0);

    // Locals are destroyed in reverse order, child before unit, so child has to leave the list
    // first or unit.Modes would still refer to a dead object.
    unit.Modes.Remove(&child);
    return 0;
}
