#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

// A waitable flag in the manner of an event object: manual-reset events stay set until reset,
// auto-reset events are consumed by the one wait they release. Any thread may set, reset or wait.
class Event
{
public:
    enum class Reset { Manual, Auto };

    explicit Event(Reset mode, bool initiallySet = false);
    ~Event();
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    void set();
    void reset();
    bool isSet() const;
    Reset mode() const { return m_mode; }

    // True when the event was set within the time-out (consumed for an auto-reset event).
    bool wait(std::chrono::milliseconds timeout);

private:
    friend int waitAny(std::span<Event *const> events, std::chrono::milliseconds timeout);
    struct Waiter;

    // Takes the event's state when set; call with m_mutex held.
    bool consumeLocked();

    const Reset m_mode;
    mutable std::mutex m_mutex;
    bool m_set;
    // Threads inside waitAny on this event. Shared, so that set() can wake them after letting go of
    // m_mutex: a thread woken under it would at once wait for it again.
    std::vector<std::shared_ptr<Waiter>> m_waiters;
};

// A time-out long enough to mean "wait without time-out".
inline constexpr std::chrono::milliseconds kInfinite = std::chrono::milliseconds::max();

inline constexpr int kWaitTimeout = -1;
inline constexpr int kWaitFailed = -2;

// Waits until one of the events is set and answers its index (the lowest index when several are);
// an auto-reset event that answers is consumed, the others are left as they are. Answers kWaitTimeout
// when the time-out passes first and kWaitFailed for an empty table or a null entry.
int waitAny(std::span<Event *const> events, std::chrono::milliseconds timeout);

} // namespace platform
