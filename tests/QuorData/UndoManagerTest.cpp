/*
 * Drives the undo manager through edits of a small node tree and checks restored values, reported
 * events, counters and trace lines. An edit opens with BeginEditOperation, saves an object before
 * changing it and closes with EndEditOperation; nested edits share one step. Undo takes the newest
 * step, writes its saved states back and removes the step, even when it fails. Both callbacks
 * append to one event list, which tests clear just before the action they look at.
 */
#include "UndoManager.h"
#include "QuorData.h"
#include "TraceRecorder.h"
#include "TreeFixture.h"
#include "UndoStep.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Bo_ns;
using identtest::TNode;

namespace {
struct Event
{
    QString text;
    uint16_t code;
    bool operator==(const Event& o) const { return text == o.text && code == o.code; }
};

// Lets GoogleTest print events readably when a comparison fails, instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.code << ":" << e.text.toStdString();
}

// Starts the data core before the tree exists and ends it after the tree is gone.
struct DataCore
{
    DataCore() { InitQuorData(); }
    ~DataCore() { DeinitQuorData(); }
};

class UndoManagerTest : public ::testing::Test
{
protected:
    // The manager gets the root by address, so root must be declared before undo: it is then built
    // earlier and destroyed later.
    UndoManagerTest() : root(nullptr, 1), undo(&root)
    {
        a = root.Add(2);
        b = a->Add(3);
        undo.SetOnUndoEvent([this](IUndoManager*, const QString& text, uint16_t code) {
            events.push_back({text, code});
        });
        // Both callbacks have the same signature and share the list. The prefix "done" tells them
        // apart, and an empty text leaves just "done".
        undo.SetOnUndoDone([this](IUndoManager*, const QString& text, uint16_t code) {
            events.push_back({QStringLiteral("done") + text, code});
        });
    }

    // Makes one complete step with one record. The object has to be saved before the assignment,
    // because the record holds the state at the time of saving; the new value is passed on merely
    // for the record's text.
    void Edit(TNode* node, qint32 value, const QString& caption)
    {
        undo.BeginEditOperation();
        undo.SaveObject(node, QStringLiteral("Set"), QStringLiteral("Value"), QString::number(value));
        node->Value = value;
        undo.EndEditOperation(caption);
    }

    // Members are built in this order and destroyed in reverse, so the data core is running before
    // the tree is created and until the tree is gone.
    DataCore core;
    std::vector<Event> events; // outlives the manager, whose end still reports
    TNode root;
    TNode* a;
    TNode* b;
    TUndoManager undo;
};
} // namespace

TEST_F(UndoManagerTest, UndoWritesTheSavedStateBack)
{
    a->Value = 5;
    b->Value = 6;
    // The first step holds a = 5 and b = 6, the second a = 7. Undo runs from the newest step back,
    // so a goes from 9 to 7 and then to 5.
    undo.BeginEditOperation();
    undo.SaveObject(a, QStringLiteral("Set"), QString(), QString());
    a->Value = 7;
    undo.SaveObject(b, QStringLiteral("Set"), QString(), QString());
    b->Value = 8;
    undo.EndEditOperation(QStringLiteral("Two values"));
    Edit(a, 9, QStringLiteral("Again"));
    ASSERT_EQ(undo.GetStepCount(), 2);
    EXPECT_GT(undo.GetTotalBytes(), 0);

    events.clear();
    undo.Undo();
    EXPECT_EQ(a->Value, 7);
    undo.Undo();
    EXPECT_EQ(a->Value, 5);
    EXPECT_EQ(b->Value, 6);
    EXPECT_EQ(undo.GetStepCount(), 0);
    EXPECT_EQ(undo.GetTotalBytes(), 0);
    // A successful undo reports three events: the start with the step's caption, the done
    // callback, and the end with the caption again.
    EXPECT_EQ(events, (std::vector<Event>{{QStringLiteral("Again"), uecUndoStarts},
                                          {QStringLiteral("done"), 0},
                                          {QStringLiteral("Again"), uecRanThrough},
                                          {QStringLiteral("Two values"), uecUndoStarts},
                                          {QStringLiteral("done"), 0},
                                          {QStringLiteral("Two values"), uecRanThrough}}));
}

TEST_F(UndoManagerTest, UndoFailsWhenTheSavedObjectIsGone)
{
    Edit(b, 4, QStringLiteral("Set b"));
    a->Remove(b);
    events.clear();
    undo.Undo();
    // Only start and failure are reported; the done callback does not run for a failed step.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].code, uecFailed);
    // The failure text is the error, a slash and the caption of the step.
    EXPECT_TRUE(events[1].text.endsWith(QStringLiteral("/Set b")));
    EXPECT_TRUE(undo.GetLastError().startsWith(QStringLiteral("UNDO: Restore FAILED!")));
    // The failed step still leaves the history.
    EXPECT_EQ(undo.GetLastStep(), nullptr);
}

TEST_F(UndoManagerTest, AGoneObjectBelowAnOlderRecordOfTheStepIsLeftToThatRecord)
{
    // A list saved before one of its elements is taken apart: the element's own record finds
    // nothing, and the list's older record writes the state from before the step back.
    struct Case
    {
        const char* name;
        bool olderIsParent; // else a sibling of the gone node is saved first
        bool parentAfterChild;
        bool succeeds;
    } cases[] = {
        {"parent saved first", true, false, true},
        {"parent saved after the gone node", true, true, false},
        {"only a sibling saved first", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNode* gone = b->Add(4);
        TNode* sibling = a->Add(6);
        b->Value = 1;
        TNode* older = c.olderIsParent ? b : sibling;
        // The step is undone from its newest record to its oldest. Saved as b, then gone, the
        // missing node is met first and b's older record still follows, so the undo succeeds. In
        // the reverse order no record of the parent is left to cover the missing node, and the
        // undo fails.
        undo.BeginEditOperation();
        if (!c.parentAfterChild)
            undo.SaveObject(older, QStringLiteral("List"), QString(), QString());
        undo.SaveObject(gone, QStringLiteral("Element"), QString(), QString());
        if (c.parentAfterChild)
            undo.SaveObject(older, QStringLiteral("List"), QString(), QString());
        b->Value = 2;
        b->Remove(gone);
        undo.EndEditOperation(QStringLiteral("Take apart"));
        events.clear();
        undo.Undo();
        // Three events mean start, done and end; two mean start and failure.
        ASSERT_EQ(events.size(), c.succeeds ? 3u : 2u);
        EXPECT_EQ(events.back().code, c.succeeds ? uecRanThrough : uecFailed);
        if (c.succeeds) {
            // A record passed over in favour of its parent's older one leaves no error text
            // behind.
            EXPECT_EQ(undo.GetLastError(), QStringLiteral("no undo error"));
            EXPECT_EQ(b->Value, 1);
        } else {
            EXPECT_TRUE(undo.GetLastError().endsWith(QStringLiteral("(saved object not found)")))
                << undo.GetLastError().toStdString();
        }
        EXPECT_EQ(undo.GetLastStep(), nullptr);
        // Brings b and the children of a back to their starting state, since the cases share one
        // tree.
        b->Value = 0;
        a->Remove(sibling);
    }
}

TEST_F(UndoManagerTest, UndoFailsWhenAnotherObjectNowHoldsTheSavedPlace)
{
    // A node of another class, placed where the saved node was.
    struct TOther : TNode
    {
        using TNode::TNode;
        // Nothing but the reported class name differs from a plain node, so that name alone must
        // keep the saved state from being written into it.
        QString GetQualifiedClassName() const override { return QStringLiteral("identtest::TOther"); }
    };
    struct Case
    {
        const char* name;
        bool otherClass;
        const char* reason;
    } cases[] = {
        {"renumbered, a newcomer took the ID", false, "another object holds the saved object's place"},
        {"removed, another class took the ID", true, "an object of another class holds the saved object's place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNode* saved = a->Add(5);
        Edit(saved, 4, QStringLiteral("Set"));
        std::unique_ptr<TOther> other;
        TNode* newcomer;
        if (c.otherClass) {
            a->Remove(saved);
            other = std::make_unique<TOther>(a, 5);
            newcomer = other.get();
        } else {
            // The saved node lives on under ID 9 while a newcomer of the same class takes ID 5.
            // Path and class both match the record, so only the identity of the object can tell
            // the two apart.
            saved->SetID(9, sidNormal);
            newcomer = a->Add(5);
        }
        newcomer->Value = 11;
        events.clear();
        undo.Undo();
        EXPECT_EQ(newcomer->Value, 11); // left alone
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].code, uecFailed);
        EXPECT_TRUE(undo.GetLastError().startsWith(QStringLiteral("UNDO: Restore FAILED! ")));
        EXPECT_TRUE(undo.GetLastError().endsWith(QStringLiteral("(%1)").arg(QString::fromLatin1(c.reason))));
        // The node of the other class belongs to this pointer and not to the tree; it goes first
        // so that its place under a is free again.
        other.reset();
        // In the other case the saved node has already been removed and its pointer must not be
        // used again.
        if (!c.otherClass) {
            a->Remove(saved);
            a->Remove(newcomer);
        }
    }
}

// Two children without an ID of their own share the path of ID 0: the first found by it is of
// another class. The saved one, still in its place, takes its state back; the other is left alone.
TEST_F(UndoManagerTest, AChildWithoutIDIsRestoredBesideASiblingOfAnotherClass)
{
    struct TOther : TNode
    {
        using TNode::TNode;
        QString GetQualifiedClassName() const override { return QStringLiteral("identtest::TOther"); }
    };
    // Built before the saved node, so that a search for ID 0 meets this one first; the assertion
    // below confirms it. It is a local object and is destroyed at the end of the test body, while
    // its parent still exists.
    TOther first(a, 0);
    TNode* saved = a->Add(0);
    first.Value = 11;
    saved->Value = 1;
    ASSERT_EQ(a->GetChildByID(0), &first);
    Edit(saved, 4, QStringLiteral("Set"));
    events.clear();
    undo.Undo();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back().code, uecRanThrough) << undo.GetLastError().toStdString();
    EXPECT_EQ(saved->Value, 1);
    EXPECT_EQ(first.Value, 11);
    a->Remove(saved);
}

TEST_F(UndoManagerTest, NestedOperationsMakeOneStepWithTheOutermostCaption)
{
    undo.BeginEditOperation();
    undo.BeginEditOperation();
    undo.SaveObject(a, QStringLiteral("Set"), QString(), QString());
    EXPECT_EQ(undo.GetSavedCount(a), 1);
    EXPECT_EQ(undo.GetSavedCount(b), 0);
    undo.EndEditOperation(QStringLiteral("inner"));
    // The inner end merely goes up one level: the step stays open, nothing is reported and the
    // caption "inner" is dropped.
    EXPECT_FALSE(undo.IsIdle());
    EXPECT_TRUE(events.empty());
    undo.EndEditOperation(QStringLiteral("outer"));
    EXPECT_TRUE(undo.IsIdle());
    auto* step = static_cast<TUndoStep*>(undo.GetLastStep());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetCaption(), QStringLiteral("outer"));
    EXPECT_EQ(events, (std::vector<Event>{{QStringLiteral("Undo Step completed"), uecStepKept}}));
    EXPECT_EQ(step->CountSaved(a), 1);
    // The record of a counts as below root. Nothing was saved below b, which is itself a child of
    // a.
    EXPECT_EQ(step->CountSavedBelow(&root), 1);
    EXPECT_EQ(step->CountSavedBelow(b), 0);
}

TEST_F(UndoManagerTest, StepWithoutRecordsIsDiscarded)
{
    Edit(a, 1, QStringLiteral("kept"));
    IUndoStep* kept = undo.GetLastStep();
    events.clear();
    undo.BeginEditOperation();
    undo.EndEditOperation(QStringLiteral("empty"));
    // A step without records never enters the history, so the earlier step remains the last one.
    EXPECT_EQ(events, (std::vector<Event>{{QStringLiteral("Undo Step completed"), uecStepDiscarded}}));
    EXPECT_EQ(undo.GetLastStep(), kept);

    // An end without a matching begin is ignored and adds no event.
    undo.EndEditOperation(QStringLiteral("stray"));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(UndoManagerTest, DiscardLastSavedDropsOnlyARecordOfTheCurrentDepth)
{
    undo.BeginEditOperation();
    undo.SaveObject(a, QStringLiteral("Set"), QString(), QString());
    undo.BeginEditOperation();
    // The record of a was made at depth 1 and the call comes at depth 2, so an inner edit cannot
    // take away what its caller saved.
    undo.DiscardLastSaved(); // saved one level up: stays
    EXPECT_EQ(undo.GetObjectCount(false), 1);
    undo.SaveObject(b, QStringLiteral("Set"), QString(), QString());
    undo.DiscardLastSaved();
    EXPECT_EQ(undo.GetObjectCount(false), 1);
    undo.EndEditOperation(QString());
    undo.EndEditOperation(QStringLiteral("x"));
    // With false just the records of the open step are counted. Once the step is closed, its one
    // record shows up only with true.
    EXPECT_EQ(undo.GetObjectCount(false), 0);
    EXPECT_EQ(undo.GetObjectCount(true), 1);
}

TEST_F(UndoManagerTest, RollbackRestoresTheOpenStep)
{
    a->Value = 3;
    undo.BeginEditOperation();
    undo.BeginEditOperation();
    undo.SaveObject(a, QStringLiteral("Set"), QString(), QString());
    a->Value = 4;
    // One call ends both open levels, writes the saved 3 back and leaves no step in the history.
    EXPECT_TRUE(undo.RollbackEditOperation(QStringLiteral("abandon")));
    EXPECT_EQ(a->Value, 3);
    EXPECT_TRUE(undo.IsIdle());
    EXPECT_EQ(undo.GetLastStep(), nullptr);
    EXPECT_EQ(events.front(), (Event{QStringLiteral("abandon"), uecRollbackStarts}));
    EXPECT_EQ(events.back(), (Event{QStringLiteral("abandon"), uecRanThrough}));
}

TEST_F(UndoManagerTest, UndoOnEmptyHistoryReportsTheMissingStep)
{
    undo.Undo();
    // Even without a step the events come as a pair, start and failure. The words "No UndoStep
    // found" stand where the caption would be.
    EXPECT_EQ(events,
              (std::vector<Event>{{QStringLiteral("No UndoStep found"), uecUndoStarts},
                                  {QStringLiteral("Invalid UndoStep/No UndoStep found"), uecFailed}}));
    EXPECT_EQ(undo.GetLastError(), QStringLiteral("Invalid UndoStep"));
}

TEST_F(UndoManagerTest, UndoDuringAnEditEndsTheOpenStep)
{
    a->Value = 1;
    undo.BeginEditOperation();
    undo.BeginEditOperation();
    undo.SaveObject(a, QStringLiteral("Set"), QString(), QString());
    a->Value = 2;
    // The open step is undone although two ends are still due, and both levels are closed by it.
    undo.Undo();
    EXPECT_EQ(a->Value, 1);
    EXPECT_TRUE(undo.IsIdle());
    // The late ends of the abandoned edit find nothing open.
    events.clear();
    undo.EndEditOperation(QString());
    undo.EndEditOperation(QStringLiteral("late"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(undo.GetTotalBytes(), 0);
}

TEST_F(UndoManagerTest, DeleteHistoryClearsEverythingWithItsEvents)
{
    // With nothing to delete, not even the start and end events are sent.
    undo.DeleteHistory();
    EXPECT_TRUE(events.empty());

    Edit(a, 1, QStringLiteral("one"));
    // Leaves a step open at depth 2 on top of the finished one, so that deletion has to deal with
    // both.
    undo.BeginEditOperation();
    undo.BeginEditOperation();
    undo.SaveObject(b, QStringLiteral("Set"), QString(), QString());
    events.clear();
    undo.DeleteHistory();
    EXPECT_EQ(events.front(), (Event{QStringLiteral("Delete Undo History"), uecDeleteStarts}));
    EXPECT_EQ(events.back(), (Event{QStringLiteral("Delete Undo History"), uecDeleteEnded}));
    EXPECT_TRUE(undo.IsIdle());
    EXPECT_EQ(undo.GetSummary(), QStringLiteral("Undo: 0 Steps, 0K memory used"));
    EXPECT_EQ(undo.GetTotalBytes(), 0);
}

TEST_F(UndoManagerTest, SaveObjectComposesItsText)
{
    // Property and value go into the text only when neither is empty; otherwise the operation name
    // stands alone.
    struct Case
    {
        const char* property;
        const char* value;
        const char* text;
    } cases[] = {
        {"Label", "Main", "Set.'Label'='Main'"},
        {"", "Main", "Set"},
        {"Label", "", "Set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        undo.BeginEditOperation();
        undo.SaveObject(a, QStringLiteral("Set"), QString::fromLatin1(c.property),
                        QString::fromLatin1(c.value));
        // While an edit is open, GetLastStep returns the open step, so the newest record can be
        // read before the edit ends.
        auto* step = static_cast<TUndoStep*>(undo.GetLastStep());
        EXPECT_EQ(step->Newest()->GetText(), QString::fromLatin1(c.text));
        // Rolling back keeps the history empty, which the count of 0 at the end relies on.
        undo.RollbackEditOperation(QString());
    }
    // Outside an edit operation SaveObject records nothing.
    undo.SaveObject(a, QStringLiteral("idle"), QString(), QString());
    EXPECT_EQ(undo.GetObjectCount(true), 0);
}

TEST_F(UndoManagerTest, ListsAndDumpsStepsSinceATime)
{
    time_t now = 1000000;
    // The first clock gives the time stamp of a step, the second the milliseconds used for
    // durations.
    undo.SetClocks([&] { return now; }, [] { return int64_t(0); });
    Edit(a, 1, QStringLiteral("first"));
    now = 2000000;
    Edit(b, 2, QStringLiteral("second"));

    TUndoStepLines lines;
    undo.ListSteps(lines, 0);
    // The newest step comes first, so the entry at index 0 is "second".
    ASSERT_EQ(lines.size(), 2);
    char buffer[64];
    time_t second = 2000000;
    // ctime_r needs a buffer of at least 26 bytes and ends its text with a line break, which is
    // therefore part of the expected lines.
    ctime_r(&second, buffer);
    const int bytes = static_cast<TUndoStep*>(undo.GetLastStep())->GetByteCount();
    EXPECT_EQ(
        lines[0].first,
        QStringLiteral("%1 second (1 Objects, %2 bytes)").arg(QString::fromLocal8Bit(buffer)).arg(bytes));
    EXPECT_EQ(lines[0].second, undo.GetLastStep());

    // 1500000 lies between the two time stamps. The list is cleared on each call: one line
    // remains, not three.
    undo.ListSteps(lines, 1500000);
    EXPECT_EQ(lines.size(), 1);
    undo.ListSteps(lines, 3000000);
    EXPECT_TRUE(lines.isEmpty());

    QString dump = QStringLiteral("x");
    // Unlike ListSteps, this appends to what is already there, so the "x" stays in front.
    undo.DumpSteps(dump, 1500000);
    EXPECT_EQ(dump, QStringLiteral("x%1 second: (1 Objects, %2 bytes)\r\n")
                        .arg(QString::fromLocal8Bit(buffer))
                        .arg(bytes));
}

TEST_F(UndoManagerTest, TraceLinesOfAnEditAndItsUndo)
{
    TraceRecorder recorder;
    int64_t now = 100;
    undo.SetClocks([] { return time_t(0); }, [&] { return now; });
    a->SetElemName(u"Fader");
    undo.BeginEditOperation();
    undo.BeginEditOperation();
    undo.SaveObject(a, QStringLiteral("Set"), QString(), QString());
    undo.BeginEditOperation();
    undo.SaveObject(b, QStringLiteral("Set"), QString(), QString());
    // The record of b was made at this same depth, so it is dropped; the totals below therefore
    // speak of one saved object.
    undo.DiscardLastSaved();
    undo.EndEditOperation(QStringLiteral("inner"));
    undo.EndEditOperation(QStringLiteral("middle"));
    // The step began at 100, so its end reports 30 ms. The clock then stands still, and the undo
    // takes 0 ms.
    now = 130;
    undo.EndEditOperation(QStringLiteral("outer"));
    // Has to be read before the undo, which brings the total back to 0.
    const int bytes = undo.GetTotalBytes();
    undo.Undo();
    std::vector<std::pair<quint32, QString>> lines;
    for (const auto& [id, text] : recorder.lines)
        if (id & 0x10000000)
            lines.push_back({id, text});

    const QString b1 = QString::number(bytes);
    // The outermost end writes two lines, the plain one and one with totals. The undo shows up as
    // a rollback of the step, framed by its own start and finish lines, and then its totals.
    const std::vector<std::pair<quint32, QString>> expected = {
        {0x10000004, QStringLiteral("Starting new edit operation (Recursion: 1)")},
        {0x10000004, QStringLiteral("Starting new edit operation (Recursion: 2)")},
        {0x10000005, QStringLiteral("Saving object %1 (Set)").arg(a->GetUniqueNamePath())},
        {0x10000004, QStringLiteral("Starting new edit operation (Recursion: 3)")},
        {0x10000005, QStringLiteral("Saving object %1 (Set)").arg(b->GetUniqueNamePath())},
        {0x10000005, QStringLiteral("Discarded Saved object %1").arg(b->GetUniqueNamePath())},
        {0x10000004, QStringLiteral("Finished edit operation \"inner\" (recursion: 2)")},
        {0x10000004, QStringLiteral("Finished edit operation \"middle\" (recursion: 1)")},
        {0x10000004, QStringLiteral("Finished edit operation \"outer\" (recursion: 0)")},
        {0x10000004,
         QStringLiteral("Finished edit operation \"outer\" (recursion: 0), (saved 1 Objects in 30 ms, "
                        "consuming %1 bytes of memory), Undo Total Memory: %1 bytes")
             .arg(b1)},
        {0x10000005, QStringLiteral("Starting rollback of edit operation\"outer\"")},
        {0x10000005, QStringLiteral("Finished rollback of edit operation\"outer\"")},
        {0x10000004,
         QStringLiteral("Finished UNDO operation \"outer\", (restored 1 Objects in 0 ms, freed %1 bytes "
                        "of memory), Undo Total Memory: 0 bytes")
             .arg(b1)},
    };
    EXPECT_EQ(lines, expected);
}
