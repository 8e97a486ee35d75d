/*
 * Checks what the engine writes about open calls, profiled functions and a guarded lock. The
 * traced scopes write their closing line when they are destroyed, so the tests put them in inner
 * blocks and compare the captured lines afterwards. Durations come from the fixture's clock, which
 * the tests advance by hand in microseconds, so the expected figures are exact. The lines written
 * while an engine is built land in the same capture, which is why debugLines is cleared before the
 * part under test.
 */
#include "InfoTestSupport.h"
#include "TQuorFI.h"
#include "TQuorSyncObject.h"

#include <QRegularExpression>

#include <atomic>
#include <thread>

using Quorinfo_ns::TFunctionProf;
using Quorinfo_ns::TQuorFI;
using Quorinfo_ns::TQuorInfoFormatter;

namespace {

class CallTracing : public InfoEngineTest
{
protected:
    // The lines written, without the stamp and the empty module label.
    QStringList Lines()
    {
        QStringList out;
        // Only the length of the literal counts: 26 characters of stamp and two spaces, between
        // which a module label would stand. The stamp's own value is not checked here, so it may
        // change as the clock advances.
        for (const QString &l : DebugLines())
            out << l.mid(QStringLiteral("2026-03-04 15:16:17.123456  ").size());
        return out;
    }
};

} // namespace

TEST_F(CallTracing, StackLinesAndTheIndentOfOtherLines)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x2205"}));
    debugLines.clear();
    {
        TQuorFI outer(u"TBaseFrame::Show", engine);
        clock->Advance(1000);
        {
            TQuorFI inner(u"TBaseFrame::EnableFrame", engine);
            engine.Print(0x2005, u"inside");
            clock->Advance(12'000);
        }
    }
    // The inner call lasts 12000 us and the outer one 1000 + 12000, hence 12ms and 13ms. An
    // ordinary line is indented by the open depth plus one: three extra spaces before "inside" at
    // depth 2.
    EXPECT_EQ(Lines(), (QStringList{
                           "<0a1c> STACK >  TBaseFrame::Show",
                           "<0a1c> STACK >>  TBaseFrame::EnableFrame",
                           "<0a1c> DEBUG     inside",
                           "<0a1c> STACK <<  TBaseFrame::EnableFrame  (12ms)",
                           "<0a1c> STACK <  TBaseFrame::Show  (13ms)",
                       }));
    EXPECT_TRUE(engine.CallStackOf(0x0a1c).Items.empty());
    EXPECT_EQ(engine.CallStackOf(0x0a1c).Depth, 0u);
}

TEST_F(CallTracing, LevelsAndLongCalls)
{
    struct Case
    {
        const char *mask;
        QStringList lines;
    } cases[] = {
        // Level 4: the stack still gives the indent, but no STACK lines and no report.
        {"-debug:0x10204", {"<0a1c> INFO     work"}},
        {"-debug:0x10205",
         {"<0a1c> STACK >  TSlow::Run", "<0a1c> INFO     work", "<0a1c> STACK <  TSlow::Run  (250ms)",
          "<0a1c> WARN     !!!! LONG TERM call (250 ms)"}},
        {"-debug:0x205", {"<0a1c> STACK >  TSlow::Run", "<0a1c> STACK <  TSlow::Run  (250ms)"}},
        // Tracing off: nothing recorded at all.
        {"-debug:0x10004", {"<0a1c> INFO   work"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        TQuorInfoFormatter engine(Setup({QString::fromLatin1(c.mask)}));
        debugLines.clear();
        {
            TQuorFI scope(u"TSlow::Run", engine);
            engine.Print(0x10004, u"work");
            clock->Advance(250'000);
        }
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(engine.CallStackOf(0x0a1c).Depth, 0u);
    }
}

TEST_F(CallTracing, DepthLimitCountsButDoesNotRecord)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x205", "-csdepth:2"}));
    debugLines.clear();
    {
        TQuorFI a(u"A", engine);
        TQuorFI b(u"B", engine);
        {
            TQuorFI c(u"C", engine);
            EXPECT_EQ(engine.CallStackOf(0x0a1c).Items.size(), 2u);
            // Depth goes on counting past the limit, so that leaving C lowers the count without
            // removing B's entry.
            EXPECT_EQ(engine.CallStackOf(0x0a1c).Depth, 3u);
        }
        // Leaving the third call did not pop the second entry.
        EXPECT_EQ(engine.CallStackOf(0x0a1c).Items.size(), 2u);
        EXPECT_EQ(QString::fromUtf16(engine.CallStackOf(0x0a1c).Items.back().Name), QStringLiteral("B"));
    }
    // Two recorded calls give two lines each, one on entry and one on leaving.
    EXPECT_EQ(Lines().size(), 4);
    EXPECT_FALSE(Lines().join('\n').contains(QStringLiteral("  C")));
}

TEST_F(CallTracing, DumpThreadStatesListsOpenCalls)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x305"}));
    TQuorFI a(u"TMain::Run", engine);
    clock->Advance(5000);
    TQuorFI b(u"TMain::Step", engine);
    clock->Advance(2000);
    // The second thread gets known to the engine by printing, yet the dump leaves it out because
    // it has no open call.
    threadId = 0x12345; // another thread, with an empty stack
    engine.Print(0x105, u"seen");
    threadId = 0x0a1c;
    debugLines.clear();
    engine.DumpThreadStates();
    // TMain::Run has been open for 5000 + 2000 us, TMain::Step for the last 2000 us only.
    EXPECT_EQ(Lines(), (QStringList{"<0a1c> CRIT      current thread states:",
                                    "<0a1c> CRIT      ThreadID: 0a1c - TMain::Run(7ms) ->TMain::Step(2ms) ->"}));
}

// The writer's dead-lock watch writes its warning and then where every thread is.
TEST_F(CallTracing, APossibleDeadLockListsTheOpenCallsOfEveryThread)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x305"}));
    TQuorFI a(u"TMain::Run", engine);
    clock->Advance(3000);
    debugLines.clear();
    engine.ReportPossibleDeadLock();
    EXPECT_EQ(Lines(), (QStringList{"<0a1c> CRIT     Possible dead lock situation detected",
                                    "<0a1c> CRIT     current thread states:",
                                    "<0a1c> CRIT     ThreadID: 0a1c - TMain::Run(3ms) ->"}));
}

TEST_F(CallTracing, ProfilerLine)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x400005"}));
    debugLines.clear();
    {
        TFunctionProf prof(u"Name", engine);
        clock->Advance(15);
        prof.Step(u"A", true);
        clock->Advance(25);
        prof.Step(u"B");
        // These 60 us follow the last step, so they count in the total (15 + 25 + 60 = 100us) but
        // in no step.
        clock->Advance(60);
    }
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_EQ(Lines()[0], QStringLiteral("<0a1c> INFO   Begin: Name"));
    // The heap figure is the allocator's; the rest of the line is fixed.
    const QRegularExpression line(QStringLiteral(R"(^<0a1c> INFO   Name:   100us\| A:    15us (\d+)K Heap, B:    25us,$)"));
    const QRegularExpressionMatch m = line.match(Lines()[1]);
    EXPECT_TRUE(m.hasMatch()) << Lines()[1].toStdString();
}

TEST_F(CallTracing, ProfilerLimits)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x400005"}));
    debugLines.clear();
    {
        // No time passes in this scope, and then the closing profile line is left out.
        TFunctionProf quick(u"Quick", engine);
    }
    EXPECT_EQ(Lines(), QStringList{"<0a1c> INFO   Begin: Quick"});

    debugLines.clear();
    {
        TFunctionProf prof(u"Many", engine);
        for (int i = 0; i < 40; ++i) {
            clock->Advance(1);
            prof.Step(i < 31 ? u"s" : u"late");
        }
    }
    ASSERT_EQ(Lines().size(), 2);
    // Of the 40 steps the first 31 are kept; the nine named "late" are dropped without an error.
    EXPECT_EQ(Lines()[1].count(QStringLiteral(" s:")), 31);
    EXPECT_FALSE(Lines()[1].contains(QStringLiteral("late")));
}

TEST_F(CallTracing, InfoCSHoldsTheLock)
{
    Quorutil_ns::TQuorSyncObject cs;
    std::atomic<bool> taken{false};
    // Declared outside the block because the join must come after the scope has released the lock;
    // joining inside would wait forever.
    std::thread other;
    {
        Quorinfo_ns::TQuorInfoCS scope(cs, "OptionsCS");
        other = std::thread([&] {
            cs.LockWrite(nullptr);
            taken = true;
            cs.UnlockWrite();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // This must not become an ASSERT: returning early would destroy a joinable std::thread,
        // which terminates the process.
        EXPECT_FALSE(taken.load());
    }
    other.join();
    EXPECT_TRUE(taken.load());
}
