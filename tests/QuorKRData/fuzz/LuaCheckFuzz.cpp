// Feeds arbitrary text to the check of a device's Lua script: the script runs
// in the sandbox and its trigger table is read into the trigger list. A clock
// that moves only when the check polls keeps each run to a few milliseconds.
// Built with libFuzzer under the sanitizers (scripts/fuzz-data).
#include "FuzzProject.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "PollClock.h"
#include "ScriptLUA.h"

#include "Windows1252.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

using namespace Krd_ns;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitFuzzProject();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = platform::Windows1252::toUnicode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    TKRProject project(nullptr, 2, nullptr);
    TScriptLUA script(&project);
    TPollClock clock(std::chrono::microseconds(0));
    QString error;
    auto* triggers = dynamic_cast<TKRObjectVec*>(script.GetTriggers());
    const bool ok = TScriptLUA::Check(*triggers, text, error, &clock);
    // A failed check always says why; a good one says nothing.
    if (ok != error.isEmpty())
        __builtin_trap();
    // The table written back from whatever was read.
    TScriptLUA::Regenerate(*triggers, text, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    return 0;
}
