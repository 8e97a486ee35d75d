/*
 * Checks how TBaseSlot keeps its connections in step with the signals it is attached to. A
 * recording signal logs the calls it receives in a journal and keeps its own list of slots, so a
 * test can compare both sides. The signal can also call back into the slot, which shows that
 * re-entrant calls neither loop nor repeat. The later tests destroy connected slots and check that
 * the signals are told once and keep no dangling pointers.
 */
#include "ISignal.h"
#include "TBaseSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Quor::Signalslot;

namespace {

// Records every call it gets, in one journal shared by all signals of a test.
struct Journal
{
    std::vector<std::string> lines;
};

class RecordingSignal final : public ISignal
{
public:
    RecordingSignal(Journal &journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~RecordingSignal() = default;

    void Connect(ISlot *slot) override
    {
        // Logged before the duplicate check, so a superfluous call shows in the journal even when
        // the list does not change.
        m_journal.lines.push_back(m_name + ".Connect");
        if (std::find(m_slots.begin(), m_slots.end(), slot) == m_slots.end())
            m_slots.push_back(slot);
        // This runs while the slot's own Connect is still on the stack. The slot must have noted
        // the signal before calling it, or the two would call each other without end.
        if (m_callBack)
            slot->Connect(this); // as a signal that keeps both sides in step would
    }
    void Disconnect(ISlot *slot) override
    {
        m_journal.lines.push_back(m_name + ".Disconnect");
        auto it = std::find(m_slots.begin(), m_slots.end(), slot);
        if (it != m_slots.end())
            m_slots.erase(it);
        if (m_callBack)
            slot->Disconnect(this);
    }

    bool m_callBack = false;
    std::vector<ISlot *> m_slots;

private:
    // Held by reference, so the journal has to outlive the signal.
    Journal &m_journal;
    std::string m_name;
};

class TestSlot : public TBaseSlot
{
public:
    TestSlot() : TBaseSlot("OnTest") {}
    int32_t Invoke(int32_t a, int32_t b) override { return a + b; }
    // Only for slots made with new; the tests with a slot on the stack never call it.
    void Release() override { delete this; }
};

// A derived slot that watches its own disconnections.
class WatchingSlot : public TestSlot
{
public:
    explicit WatchingSlot(std::vector<ISignal *> &seen) : m_seen(seen) {}
    // Must happen in this destructor: once the base destructor runs, virtual calls no longer reach
    // the Disconnect below, and m_seen would miss them.
    ~WatchingSlot() override { DisconnectAll(); }
    void Disconnect(ISignal *signal) override
    {
        m_seen.push_back(signal);
        TestSlot::Disconnect(signal);
    }

private:
    std::vector<ISignal *> &m_seen;
};

TEST(TBaseSlot, ConnectAndDisconnectTellTheSignalOnlyOnChange)
{
    struct Case
    {
        const char *name;
        bool signalCallsBack;
    } cases[] = {{"plain signal", false}, {"signal calling back into the slot", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        RecordingSignal s(journal, "s");
        s.m_callBack = c.signalCallsBack;
        TestSlot slot;

        slot.Connect(&s);
        // The second call must not reach the signal, so the journal keeps a single entry.
        slot.Connect(&s);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"s.Connect"}));
        EXPECT_TRUE(slot.IsConnected(&s));
        EXPECT_EQ(s.m_slots, (std::vector<ISlot *>{&slot}));

        slot.Disconnect(&s);
        slot.Disconnect(&s);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"s.Connect", "s.Disconnect"}));
        EXPECT_FALSE(slot.IsConnected(&s));
        EXPECT_TRUE(s.m_slots.empty());
    }
}

TEST(TBaseSlot, NullSignalsAreIgnored)
{
    TestSlot slot;
    slot.Connect(nullptr);
    slot.Disconnect(nullptr);
    EXPECT_EQ(slot.SignalCount(), 0);
    EXPECT_STREQ(slot.Name(), "OnTest");
}

TEST(TBaseSlot, DestroyedSlotLeavesEverySignalOnceInPointerOrder)
{
    Journal journal;
    // One array so that the addresses ascend with the index; connect out of order.
    RecordingSignal signals[3] = {{journal, "s0"}, {journal, "s1"}, {journal, "s2"}};
    {
        auto slot = std::make_unique<TestSlot>();
        slot->Connect(&signals[2]);
        slot->Connect(&signals[0]);
        slot->Connect(&signals[1]);
        // Drops the connect entries so that only the calls made during destruction are compared.
        journal.lines.clear();
        slot->Release();
        // Release has already deleted the slot. The smart pointer must let go of it, or it would
        // delete it a second time.
        slot.release();
    }
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"s0.Disconnect", "s1.Disconnect", "s2.Disconnect"}));
    for (auto &s : signals)
        EXPECT_TRUE(s.m_slots.empty());
}

TEST(TBaseSlot, DerivedSlotSeesItsOwnDisconnectionsWhenDestroyed)
{
    Journal journal;
    RecordingSignal a(journal, "a"), b(journal, "b");
    a.m_callBack = true; // re-entrant signal: must not disconnect twice
    std::vector<ISignal *> seen;
    {
        WatchingSlot slot(seen);
        slot.Connect(&a);
        slot.Connect(&b);
        journal.lines.clear();
    }
    // Signal a calls back, so it may be seen twice for one disconnection. Repeats are removed
    // here; the journal counts below check that each signal was told once.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    std::vector<ISignal *> expected{&a, &b};
    // The addresses of a and b have no fixed order, so both lists are sorted before comparing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a.Disconnect"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "b.Disconnect"), 1);
    EXPECT_TRUE(a.m_slots.empty());
    EXPECT_TRUE(b.m_slots.empty());
}

} // namespace
