#pragma once
// Scope objects that report a function through the trace-message engine:
// TQuorFI traces entry and exit on the thread's call stack, TFunctionProf
// measures a function and its named steps, TQuorInfoCS holds a lock.

#include <cstdint>

namespace Quorutil_ns {
class IQuorSyncObject;
}

namespace Quorinfo_ns {

class TQuorInfoFormatter;

// With call tracing off this costs one bit test on entry and one on exit.
class TQuorFI
{
public:
    // name: "Class::Method", a constant that outlives the scope.
    explicit TQuorFI(const char16_t *name);
    TQuorFI(const char16_t *name, TQuorInfoFormatter &engine);
    ~TQuorFI();
    TQuorFI(const TQuorFI &) = delete;
    TQuorFI &operator=(const TQuorFI &) = delete;

private:
    TQuorInfoFormatter &m_engine;
};

// Profiles one function in microseconds and up to 31 steps inside it; the
// line is written when the profiler ends. Belongs to the thread that made it.
class TFunctionProf
{
public:
    static constexpr int kMaxSteps = 32;
    static constexpr std::uint32_t kProfileId = 0x400004;

    explicit TFunctionProf(const char16_t *name);
    TFunctionProf(const char16_t *name, TQuorInfoFormatter &engine);
    ~TFunctionProf();
    TFunctionProf(const TFunctionProf &) = delete;
    TFunctionProf &operator=(const TFunctionProf &) = delete;

    // withHeap: also record the heap in use, in KB.
    void Step(const char16_t *stepName, bool withHeap = false);

private:
    struct StepRecord
    {
        std::int64_t Time = 0;
        std::int64_t HeapKB = 0;
        const char16_t *Name = nullptr;
    };

    TQuorInfoFormatter &m_engine;
    std::uint32_t m_count = 0;
    std::int64_t m_start = 0;
    const char16_t *m_name;
    StepRecord m_steps[kMaxSteps];
};

// A named lock scope (the name is for diagnosis only).
class TQuorInfoCS
{
public:
    TQuorInfoCS(Quorutil_ns::IQuorSyncObject &section, const char *name);
    ~TQuorInfoCS();
    TQuorInfoCS(const TQuorInfoCS &) = delete;
    TQuorInfoCS &operator=(const TQuorInfoCS &) = delete;

private:
    Quorutil_ns::IQuorSyncObject &m_section;
    const char *m_name;
};

} // namespace Quorinfo_ns
