/*
 * Ties reports and locks to C++ scopes: constructors open and destructors close, also when a
 * function is left early or by an exception. TFunctionProf gathers its steps in a fixed array and
 * formats them only at the end, which keeps that work out of the measured time.
 */
#include "TQuorFI.h"

#include "IQuorSyncObject.h"
#include "TQuorInfoFormatter.h"

#include <malloc.h>

namespace Quorinfo_ns {

TQuorFI::TQuorFI(const char16_t *name)
    : TQuorFI(name, QuorInfo())
{
}

TQuorFI::TQuorFI(const char16_t *name, TQuorInfoFormatter &engine)
    : m_engine(engine)
{
    m_engine.EnterFunction(name);
}

TQuorFI::~TQuorFI()
{
    m_engine.LeaveFunction();
}

TFunctionProf::TFunctionProf(const char16_t *name)
    : TFunctionProf(name, QuorInfo())
{
}

TFunctionProf::TFunctionProf(const char16_t *name, TQuorInfoFormatter &engine)
    : m_engine(engine)
    , m_name(name ? name : u"")
{
    // Printed before the clock is read, so that writing this line is not measured.
    m_engine.Print(kProfileId, u"Begin: %s", m_name);
    m_start = m_engine.GetTimeUs();
}

void TFunctionProf::Step(const char16_t *stepName, bool withHeap)
{
    // Steps 1 to 31 are stored; later ones only raise the count, which the destructor caps again.
    if (m_count + 1 >= kMaxSteps) {
        ++m_count;
        return;
    }
    StepRecord &step = m_steps[m_count];
    // Only the pointer is kept, so the name must live until the profiler ends.
    step.Name = stepName ? stepName : u"";
    step.Time = m_engine.GetTimeUs();
    step.HeapKB = withHeap ? std::int64_t(mallinfo2().uordblks >> 10) : 0;
    ++m_count;
}

TFunctionProf::~TFunctionProf()
{
    const std::int64_t end = m_engine.GetTimeUs();
    if (end == m_start)
        return;
    QString line = platform::WideFormat::sprintf(u"%s:%6lldus|", m_name, (long long)(end - m_start));
    std::int64_t previous = m_start;
    const std::uint32_t recorded = std::min<std::uint32_t>(m_count, kMaxSteps - 1);
    for (std::uint32_t i = 0; i < recorded; ++i) {
        const StepRecord &s = m_steps[i];
        if (s.HeapKB != 0)
            line += platform::WideFormat::sprintf(u" %s:%6lldus %lldK Heap,", s.Name,
                                                  (long long)(s.Time - previous), (long long)s.HeapKB);
        else
            line += platform::WideFormat::sprintf(u" %s:%6lldus,", s.Name, (long long)(s.Time - previous));
        // Each step is timed from the one before: start 100, steps at 150 and 180 show 50 and 30.
        previous = s.Time;
    }
    m_engine.WriteText(kProfileId, line);
}

TQuorInfoCS::TQuorInfoCS(Quorutil_ns::IQuorSyncObject &section, const char *name)
    : m_section(section)
    , m_name(name)
{
    m_section.LockWrite(m_name);
}

TQuorInfoCS::~TQuorInfoCS()
{
    m_section.UnlockWrite();
}

} // namespace Quorinfo_ns
