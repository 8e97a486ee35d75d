/*
 * Implements waitable flags and the wait for the first of several. waitAny registers one Waiter
 * record with every event, then alternates between testing the flags and sleeping on the record;
 * set() raises the flag and then wakes the registered records. No thread holds two of these
 * mutexes at once, so the order of events in a table cannot cause a deadlock. An event must
 * outlive every wait on it.
 */
#include "Event.h"

#include <algorithm>

namespace platform {

// One thread inside waitAny; every event it waits on wakes it through this record.
struct Event::Waiter
{
    std::mutex mutex;
    std::condition_variable cv;
    // Remembers a wake that comes before the thread sleeps, and tells real wakes from spurious
    // ones.
    bool woken = false;

    void wake()
    {
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        cv.notify_one();
    }
};

Event::Event(Reset mode, bool initiallySet) : m_mode(mode), m_set(initiallySet) {}

Event::~Event() = default;

void Event::set()
{
    // The waiters are woken outside the lock (their records are shared, so a waiter that has
    // left meanwhile is woken harmlessly); nothing of the event is touched after the lock.
    std::shared_ptr<Waiter> first;
    std::vector<std::shared_ptr<Waiter>> more;
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
        if (!m_waiters.empty()) {
            // With a single waiter, `more` stays empty and needs no storage.
            first = m_waiters.front();
            more.assign(m_waiters.begin() + 1, m_waiters.end());
        }
    }
    if (first)
        first->wake();
    for (const auto &w : more)
        w->wake();
}

void Event::reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::isSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool Event::consumeLocked()
{
    if (!m_set)
        return false;
    // Tested and cleared under one lock, so each set releases at most one waiter.
    if (m_mode == Reset::Auto)
        m_set = false;
    return true;
}

bool Event::wait(std::chrono::milliseconds timeout)
{
    Event *self = this;
    return waitAny(std::span<Event *const>(&self, 1), timeout) == 0;
}

int waitAny(std::span<Event *const> events, std::chrono::milliseconds timeout)
{
    if (events.empty() || std::any_of(events.begin(), events.end(), [](Event *e) { return !e; }))
        return kWaitFailed;

    using Clock = std::chrono::steady_clock;
    const bool infinite = timeout == kInfinite;
    // Adding kInfinite to the current time would overflow. A negative time-out counts as 0.
    const Clock::time_point deadline =
        infinite ? Clock::time_point::max() : Clock::now() + std::max(timeout, std::chrono::milliseconds(0));

    const auto shared = std::make_shared<Event::Waiter>();
    Event::Waiter &waiter = *shared;
    // Registering comes before the first test: an earlier set is seen by the test, a later one
    // finds the record and wakes it.
    for (Event *e : events) {
        std::lock_guard lock(e->m_mutex);
        e->m_waiters.push_back(shared);
    }
    auto unregister = [&] {
        for (Event *e : events) {
            std::lock_guard lock(e->m_mutex);
            // Removes one entry per table slot, so an event listed twice is also unregistered
            // twice.
            auto it = std::find(e->m_waiters.begin(), e->m_waiters.end(), shared);
            if (it != e->m_waiters.end())
                e->m_waiters.erase(it);
        }
    };

    int result = kWaitTimeout;
    for (;;) {
        {
            std::unique_lock wl(waiter.mutex);
            // Must be cleared before the flags are tested. Clearing afterwards could wipe out the
            // wake of a set that came in between, and an infinite wait would sleep on.
            waiter.woken = false;
        }
        // Stopping at the first hit gives the lowest index and leaves later auto-reset events
        // unconsumed.
        for (std::size_t i = 0; i < events.size(); ++i) {
            std::lock_guard lock(events[i]->m_mutex);
            if (events[i]->consumeLocked()) {
                result = int(i);
                break;
            }
        }
        if (result >= 0)
            break;
        std::unique_lock wl(waiter.mutex);
        if (infinite) {
            waiter.cv.wait(wl, [&] { return waiter.woken; });
        } else if (!waiter.cv.wait_until(wl, deadline, [&] { return waiter.woken; })) {
            // Let go of the record before locking any event, to keep the locks unnested.
            wl.unlock();
            // Last look: a set that raced with the time-out still counts.
            for (std::size_t i = 0; i < events.size(); ++i) {
                std::lock_guard lock(events[i]->m_mutex);
                if (events[i]->consumeLocked()) {
                    result = int(i);
                    break;
                }
            }
            break;
        }
    }
    unregister();
    return result;
}

} // namespace platform
