/*
 * Checks the scoped guard TBAutoLock and the lock TQuorSyncObject behind it. The guard is first
 * run against a recording lock, which shows the exact calls and their order, then against the real
 * lock with threads. As the real lock lets its own thread in again, whether it is free can only be
 * seen from a second thread. Several tests report a failure by hanging in a join or a lock call,
 * not by a failed expectation.
 */
#include "TBAutoLock.h"
#include "TQuorSyncObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Quorutil_ns::IQuorSyncObject;
using Quorutil_ns::TBAutoLock;
using Quorutil_ns::TQuorSyncObject;

namespace {

// Records every call with its site.
class RecordingLock : public IQuorSyncObject
{
public:
    void LockRead(const char *site) override { calls.push_back("LockRead:" + text(site)); }
    void UnlockRead() override { calls.push_back("UnlockRead"); }
    void LockWrite(const char *site) override { calls.push_back("LockWrite:" + text(site)); }
    void UnlockWrite() override { calls.push_back("UnlockWrite"); }
    // Gives a null site a visible form, since a std::string must not be built from a null pointer.
    static std::string text(const char *site) { return site ? site : "<null>"; }
    std::vector<std::string> calls;
};

TEST(TBAutoLock, ConstructorsPassTheirSiteAndPickReadOrWrite)
{
    struct Case
    {
        const char *name;
        bool write;
        // Picks the constructors that take a pointer to a const lock. Without a site these pass
        // null on, while the other pair passes "no debug".
        bool constLock;
        const char *site; // null: constructor without site text
        std::vector<std::string> expected;
    } cases[] = {
        {"read, no site", false, false, nullptr, {"LockRead:no debug", "UnlockRead"}},
        {"write, no site", true, false, nullptr, {"LockWrite:no debug", "UnlockWrite"}},
        {"write, site", true, false, "a.cpp(f) line: 1", {"LockWrite:a.cpp(f) line: 1", "UnlockWrite"}},
        {"second pair, no site", false, true, nullptr, {"LockRead:<null>", "UnlockRead"}},
        {"second pair, site", true, true, "b(g) line: 2", {"LockWrite:b(g) line: 2", "UnlockWrite"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new lock for each case keeps the call lists apart. The inner block ends the guard
        // before the list is compared, so the unlock call is already in it.
        RecordingLock lock;
        {
            if (c.constLock) {
                const IQuorSyncObject *p = &lock;
                if (c.site) {
                    TBAutoLock g(p, c.write, c.site);
                } else {
                    TBAutoLock g(p, c.write);
                }
            } else if (c.site) {
                TBAutoLock g(&lock, c.write, c.site);
            } else {
                TBAutoLock g(&lock, c.write);
            }
        }
        EXPECT_EQ(lock.calls, c.expected);
    }
}

TEST(TBAutoLock, NullLockDoesNothingAndGuardIsThreeWords)
{
    {
        // The casts say which pair of constructors is meant. A guard without a lock still keeps
        // its site text.
        TBAutoLock a(static_cast<IQuorSyncObject *>(nullptr), true);
        TBAutoLock b(static_cast<const IQuorSyncObject *>(nullptr), false, "x");
        EXPECT_STREQ(a.Site(), "no debug");
    }
    EXPECT_LE(sizeof(TBAutoLock), 3 * sizeof(void *));
}

TEST(TBAutoLock, ExceptionReleasesTheLockExactlyOnce)
{
    RecordingLock lock;
    // Unwinding must run the guard's destructor once: a second unlock would show up as a third
    // entry in the list.
    try {
        TBAutoLock g(&lock, true, "site");
        throw std::runtime_error("boom");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(lock.calls, (std::vector<std::string>{"LockWrite:site", "UnlockWrite"}));

    TQuorSyncObject real;
    try {
        TBAutoLock g(&real, false);
        throw 1;
    } catch (int) {
    }
    std::atomic<bool> taken{false};
    // Taking the lock again in this thread would succeed even if it were still held, so another
    // thread has to try. If the guard had not released it, the join would never return.
    std::thread other([&] {
        TBAutoLock g(&real, true);
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(TQuorSyncObject, IsReentrantForAnyNestingInOneThread)
{
    TQuorSyncObject lock;
    TBAutoLock w(&lock, true);
    {
        TBAutoLock r(&lock, false); // read inside write
        TBAutoLock w2(&lock, true); // write inside read
        TBAutoLock r2(&lock, false);
    }
    // Arriving here is the result; a lock that did not admit its own thread would already have
    // blocked at the second guard.
    SUCCEED();
}

TEST(TQuorSyncObject, ExcludesOtherThreadsUntilTheOutermostGuardEnds)
{
    // Readers do not share: a read guard in a second thread waits for the first thread's guards.
    struct Case
    {
        const char *name;
        bool firstWrite;
        bool secondWrite;
    } cases[] = {{"read/read", false, false}, {"read/write", false, true}, {"write/read", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQuorSyncObject lock;
        std::atomic<bool> entered{false};
        std::thread second;
        {
            TBAutoLock outer(&lock, c.firstWrite);
            {
                // The inner guard uses the opposite mode, so its end must release just one level
                // and not the whole lock.
                TBAutoLock inner(&lock, !c.firstWrite);
                // Started while both guards are held, so the second thread cannot get in early.
                second = std::thread([&] {
                    TBAutoLock g(&lock, c.secondWrite);
                    entered = true;
                });
            }
            // The inner guard has ended but the outer one still holds the lock.
            std::this_thread::sleep_for(50ms);
            // A slow start of the second thread can only hide a fault here, never cause a false
            // failure.
            EXPECT_FALSE(entered);
        }
        // The join has to come after the outer guard's block; inside it, both threads would wait
        // for each other.
        second.join();
        EXPECT_TRUE(entered);
    }
}

TEST(TQuorSyncObject, KeepsCountsExactWhenThreadsContendWithNestedGuards)
{
    // A lost wake-up hangs here, a lapse in exclusion loses increments (and the thread
    // checker reports the race on the plain counter).
    TQuorSyncObject lock;
    long counter = 0;
    constexpr int Threads = 4;
    constexpr int Rounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < Rounds; ++i) {
                // Adding the thread number makes neighbouring threads start in different modes, so
                // read and write guards meet at the outer level.
                TBAutoLock outer(&lock, (i + t) % 2 == 0);
                TBAutoLock inner(&lock, false);
                // Deliberately a plain long: nothing but the lock protects it, and the expected
                // sum is 4 * 20000 = 80000.
                ++counter;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(counter, long(Threads) * Rounds);
}

TEST(TQuorSyncObject, CopyingGivesAFreshLock)
{
    TQuorSyncObject a;
    TBAutoLock held(&a, true);
    // The copy is made while the original is held. Had it taken over the owner or the count, the
    // other thread would wait forever.
    TQuorSyncObject b(a);
    std::atomic<bool> taken{false};
    std::thread t([&] {
        TBAutoLock g(&b, true);
        taken = true;
    });
    t.join();
    EXPECT_TRUE(taken);
}

} // namespace
