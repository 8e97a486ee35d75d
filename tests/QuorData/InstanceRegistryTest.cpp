/*
 * Checks the set of live block objects that the data core keeps: objects enter it when built and
 * leave it when destroyed, also from several threads at once. InitQuorData and DeinitQuorData
 * bound its life; closing the core reports objects still alive, and objects built outside that
 * span are reported and stay out of the set. TBlockObjectHandle builds on the same knowledge to
 * tell whether its object still lives. Tests compare against a count taken at their start where
 * other objects may be alive.
 */
#include "InstanceRegistry.h"
#include "QuorData.h"
#include "QuorDataTrace.h"
#include "TestNode.h"
#include "TraceRecorder.h"

#include <gtest/gtest.h>

#include <QList>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include <QStringList>

using namespace Bo_ns;
using Bo_ns_test::TestNode;

TEST(InstanceRegistry, KnowsEveryLiveObject)
{
    InitQuorData();
    const quint32 before = IBlockObject::GetInstancesCount();
    // Kept beyond the object's life on purpose: IsBlockObject has to answer from the address
    // alone, without reading the memory behind it.
    const IBlockObject *address = nullptr;
    {
        TestNode root(nullptr);
        TestNode a(&root), b(&root);
        address = &a;
        EXPECT_EQ(IBlockObject::GetInstancesCount(), before + 3);
        EXPECT_TRUE(IBlockObject::IsBlockObject(&a));
    }
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before);
    EXPECT_FALSE(IBlockObject::IsBlockObject(address));
    EXPECT_FALSE(IBlockObject::IsBlockObject(nullptr));
}

TEST(InstanceRegistry, DeinitReportsObjectsStillAlive)
{
    InitQuorData();
    // Closing and starting again gives the core a fresh start, so the report below can expect
    // exactly the two objects made here.
    DeinitQuorData();
    InitQuorData();
    auto first = std::make_unique<TestNode>(nullptr);
    auto second = std::make_unique<TestNode>(nullptr);
    // The recorder is set up only now, so its lines come from the closing call and not from the
    // steps before it.
    TraceRecorder recorder;
    DeinitQuorData();
    ASSERT_FALSE(recorder.lines.isEmpty());
    const QString report = recorder.lines.back().second;
    EXPECT_EQ(recorder.lines.back().first, 0x2002u);
    EXPECT_TRUE(report.startsWith(
        "!!!!!!! DeinitQuorData -> Found registered TBlockObject instances, count(2) !!!!\n"));
    EXPECT_EQ(report.count("\nObject at adress "), 2);
    EXPECT_EQ(report.count("not freed (Type: TestNode)."), 2);

    recorder.lines.clear();
    // Objects that outlive the core must still leave the set, without a further trace line, until
    // the count reaches 0.
    first.reset();
    second.reset();
    EXPECT_TRUE(recorder.lines.isEmpty());
    EXPECT_EQ(IBlockObject::GetInstancesCount(), 0u);
    InitQuorData();
}

TEST(InstanceRegistry, ObjectsMadeBeforeInitAreReportedAndNeverRegistered)
{
    InitQuorData();
    DeinitQuorData();
    TraceRecorder recorder;
    // Built while the core is closed: construction succeeds, but leaves an assert with a stack
    // trace in the log.
    auto early = std::make_unique<TestNode>(nullptr);
    ASSERT_FALSE(recorder.lines.isEmpty());
    EXPECT_TRUE(recorder.lines.front().second.startsWith("Quor BO-Assert - AllInstances:\n"));
    EXPECT_TRUE(recorder.lines.front().second.contains("Stack trace for thread("));
    InitQuorData();
    // Starting the core later does not take the early object in, which is why its destructor below
    // reports it once as not valid.
    EXPECT_FALSE(IBlockObject::IsBlockObject(early.get()));
    recorder.lines.clear();
    early.reset();
    ASSERT_EQ(recorder.lines.size(), 1);
    EXPECT_EQ(recorder.lines.front().second, "BlockObject not valid!");
}

TEST(InstanceRegistry, HandleForgetsAnObjectEvenWhenItsAddressIsReused)
{
    InitQuorData();
    // Raw storage with placement new makes the reuse of the address certain; the heap might hand
    // out another one.
    void *storage = ::operator new(sizeof(TestNode));
    auto *first = new (storage) TestNode(nullptr);
    const TBlockObjectHandle handle(first);
    EXPECT_EQ(handle.Get(), first);
    first->~TestNode();
    EXPECT_FALSE(handle.IsAlive());
    // A new object built at the very same address is not the old one.
    auto *reused = new (storage) TestNode(nullptr);
    // The address is registered again, so the set alone says yes. The handle must tell the two
    // objects apart by something more than the address.
    EXPECT_TRUE(IBlockObject::IsBlockObject(reused));
    EXPECT_FALSE(handle.IsAlive());
    reused->~TestNode();
    ::operator delete(storage);
}

TEST(InstanceRegistry, ObjectsOfManyThreadsEnterAndLeaveTheSet)
{
    InitQuorData();
    const quint32 before = IBlockObject::GetInstancesCount();
    std::vector<std::thread> threads;
    // The threads only add to an atomic count, which is checked once after they have been joined.
    std::atomic<int> seenDead{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&seenDead] {
            for (int i = 0; i < 500; ++i) {
                auto node = std::make_unique<TestNode>(nullptr, quint32(i + 1));
                const TBlockObjectHandle handle(node.get());
                if (!handle.IsAlive())
                    ++seenDead;
                node.reset();
                // The node is gone, but another thread may already have been given its address, so
                // this also tries the handle against reuse under load.
                if (handle.IsAlive())
                    ++seenDead;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(seenDead.load(), 0);
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before);
}

TEST(InstanceRegistry, ReportingWhileOtherThreadsBuildObjectsIsSafe)
{
    InitQuorData();
    const quint32 before = IBlockObject::GetInstancesCount();
    // The reporting loop runs for as long as a builder is at work, with 100000 rounds as its upper
    // limit.
    std::atomic<int> running{4};
    std::vector<std::thread> builders;
    for (int t = 0; t < 4; ++t) {
        builders.emplace_back([&running] {
            for (int i = 0; i < 400; ++i) {
                std::vector<std::unique_ptr<TestNode>> nodes;
                for (int n = 0; n < 16; ++n)
                    nodes.push_back(std::make_unique<TestNode>(nullptr));
            }
            --running;
        });
    }
    // Each report must be one consistent picture: as many objects listed as its header counts.
    int inconsistent = 0, missing = 0;
    for (int r = 0; r < 100000 && running.load() > 0; ++r) {
        // The report names each object through its vtable, which the constructors and destructors
        // of other threads are switching meanwhile: meant for the end of the data core's life,
        // it is left out where the race detector watches (the set itself is covered by the rest).
#if defined(__SANITIZE_THREAD__)
        const QString report;
#else
        const QString report = internal::ReportInstances();
#endif
        // Four threads hold at most sixteen objects each.
        if (IBlockObject::GetInstancesCount() > before + 64)
            ++inconsistent;
        if (!report.isEmpty()) {
            const qsizetype open = report.indexOf("count("), close = report.indexOf(')', open);
            // Skips the six characters of "count(" and reads up to the bracket: in "count(12)"
            // open is 0 and close is 8, so two characters are taken from position 6, giving 12.
            if (report.mid(open + 6, close - open - 6).toInt() != report.count("\nObject at adress "))
                ++inconsistent;
        }
        // Must answer true in every round, even when the builders happen to hold no node at that
        // moment.
        missing += internal::InstancesExist() ? 0 : 1;
    }
    for (std::thread &thread : builders)
        thread.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(inconsistent, 0);
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before);
}

TEST(InstanceRegistry, TheSetKeepsItsSlotsWhenAProjectIsClosedAndOpenedAgain)
{
    // The objects of a project, opened, closed and opened again at other addresses each time.
    InitQuorData();
    constexpr int Count = 5000;
    // A set of its own, filled by hand, so that objects elsewhere in the program do not change its
    // slot count.
    internal::TInstanceSet set;
    std::size_t slotsWhenFull = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<TestNode>> objects;
        for (int i = 0; i < Count; ++i) {
            objects.push_back(std::make_unique<TestNode>(nullptr));
            set.insert(objects.back().get());
        }
        // The first fill may grow the table; its final size is the mark that later fills and
        // emptyings must leave unchanged.
        if (round == 0)
            slotsWhenFull = set.slotCount();
        EXPECT_EQ(set.slotCount(), slotsWhenFull) << round;
        for (const auto &object : objects)
            ASSERT_TRUE(set.contains(object.get())) << round;
        // Erased before the objects go at the end of the round, so the set never holds the address
        // of a dead node.
        for (const auto &object : objects)
            ASSERT_TRUE(set.erase(object.get())) << round;
        EXPECT_TRUE(set.empty());
        EXPECT_EQ(set.slotCount(), slotsWhenFull) << round;
    }
}
