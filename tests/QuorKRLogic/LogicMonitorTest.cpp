// The logic monitor of a seed-database project: its set list, the source list of one set with its
// limits, drops and paste, the state requests its clients send, the reports that update the
// states, the histories and the protocol, and the strip chart of the "History" column drawn into
// an image.
#include "ControllerViewFixture.h"

#include "../platform/ChildProcessSupport.h"
#include "ClientFixture.h"
#include "SimTcpDevice.h"
#include "SimUdpDevice.h"
#include "TKestraServerProxy.h"

#include "TEditControllerLogicMonitor.h"
#include "TEditControllerLogicMonitorSet.h"

#include "THighResTimer.h"
#include "TQuorCommunicationClient.h"
#include "TQuorEditCtrlDragObject.h"

#include "IKRObject.h"
#include "KRLogicMonitor.h"
#include "KRLogicMonitorSet.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "QuorTestPaths.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;
using Kestralib_ns::QuorCANBlock;

namespace {

// A client on the scripted server that records what it is asked to send.
class TRecordingClient : public TQuorCommunicationClient
{
public:
    using TQuorCommunicationClient::TQuorCommunicationClient;
    // The flag is shared with the fixture, which can still read it after the client is gone. That
    // is how the tests see when a client was freed.
    ~TRecordingClient() override
    {
        if (alive)
            *alive = false;
    }
    // Nothing reaches a server. The block is recorded before the hook runs, so a hook finds it in
    // the list, and the hook may stop the monitoring while this call is still on the stack.
    bool SendBlock(const QuorCANBlock& block, std::uint32_t flags) override
    {
        sent.push_back({block, flags});
        if (onSend)
            onSend(*this);
        return true;
    }
    std::vector<std::pair<QuorCANBlock, std::uint32_t>> sent;
    std::function<void(TRecordingClient&)> onSend;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The source list with its refreshes counted and its histories reachable.
class TCountingSourceList : public TEditControllerLogicMonitorSet
{
public:
    using TEditControllerLogicMonitorSet::TEditControllerLogicMonitorSet;
    using TEditControllerLogicMonitorSet::Data;
    int refreshes = 0;

protected:
    // Counts and then passes the call on, so the list behaves as it does without the counter.
    void RequestRefresh() override
    {
        ++refreshes;
        TEditControllerLogicMonitorSet::RequestRefresh();
    }
};

// Returns the block's wire image as a std::array, which compares by content and prints byte by
// byte when a test fails.
std::array<uint8_t, Kestralib_ns::kCANBlockSize> Bytes(const QuorCANBlock& block)
{
    uint8_t bytes[Kestralib_ns::kCANBlockSize];
    Kestralib_ns::CANBlockToBytes(block, bytes);
    std::array<uint8_t, Kestralib_ns::kCANBlockSize> out{};
    std::copy(std::begin(bytes), std::end(bytes), out.begin());
    return out;
}

// The request as the device expects it, written out byte by byte.
std::array<uint8_t, Kestralib_ns::kCANBlockSize> RequestFixture(std::initializer_list<uint8_t> head)
{
    // The value initialisation zeroes everything behind the given head, so a comparison also
    // checks that the rest of the block is zero. The head must not be longer than a block.
    std::array<uint8_t, Kestralib_ns::kCANBlockSize> out{};
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

// One pixel of the strip as a fraction of a day. Four of them are 80 ms, so one stands for 20 ms.
constexpr double kPixel = TEditControllerLogicMonitorSet::kPixelTimeDays;

// Opens set lists and source lists on the active project with clients that only record. Time,
// beeps and protocol lines are redirected into members, so a test decides what the clock shows and
// feeds reports by hand with Feed.
class LogicMonitorTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture<>::SetUp();
        auto state = server;
        const QString folder = lockDir.path();
        // The maker is static but captures this fixture, so TearDown has to take it out again.
        // Every client it makes is noted twice: by raw pointer, for what it sent, and by its life
        // flag, for whether that pointer may still be used.
        TEditControllerLogicMonitorSet::SetClientMaker([this, state, folder] {
            auto client = std::make_unique<TRecordingClient>(
                nullptr, Quorcc_test::ScriptedServerAccess(state, std::make_shared<bool>(true), folder));
            client->UseInternalTimer = false;
            // The hook is copied when a client is made. A test that sets it later reaches only
            // clients made after that, for example by a new StartMonitoring.
            if (onSend)
                client->onSend = onSend;
            made.push_back(client.get());
            madeAlive.push_back(client->alive);
            return client;
        });
    }
    void TearDown() override
    {
        // The list goes first, while the fixture members its callbacks and clients use still
        // exist. Only then is the maker removed.
        controller.reset();
        TEditControllerLogicMonitorSet::SetClientMaker({});
        ControllerViewFixture<>::TearDown();
    }

    TKRObjectVec* Sets() { return active->GetLogicMonitor()->GetMonitorSets(); }
    Bo_ns::IBlockObject* SetsContext() { return Sets()->AsBaseObjectVector()->GetBlockObject(); }
    TKRLogicMonitorSet* AddSet()
    {
        // The index -1 appends, so sets get their rows in the order in which they were added.
        return dynamic_cast<TKRLogicMonitorSet*>(Sets()->InsertNewKRObject(quint32(-1)));
    }
    // A set holding the raw logic-ID values.
    TKRLogicMonitorSet* SetWith(std::initializer_list<quint32> values)
    {
        TKRLogicMonitorSet* set = AddSet();
        auto* ids = set->GetLogicIDs();
        // Sized once and then written entry by entry, without the checks of the add, paste and
        // drop paths. So a test can also set up duplicates or ids with unusual bits.
        ids->Resize(quint32(values.size()));
        quint32 index = 0;
        for (quint32 value : values)
            (*ids)[index++].SetValue(value);
        return set;
    }
    // The context of a source list is the set's vector of logic ids, not the set itself.
    static Bo_ns::IBlockObject* SourcesOf(TKRLogicMonitorSet* set)
    {
        return dynamic_cast<Bo_ns::IBlockObject*>(set->GetLogicIDs());
    }
    // Opening the list already starts the monitoring: when this returns, the clients exist and
    // have been asked to send their requests. The callbacks are set after that, so they see only
    // what the test does next.
    TCountingSourceList* OpenSources(TKRLogicMonitorSet* set)
    {
        SetColumns({QStringLiteral("#"), QStringLiteral("Logic Source"), QStringLiteral("State"),
                    QStringLiteral("History")});
        auto* list = Open<TCountingSourceList>(SourcesOf(set));
        // Reads the member at each call, so the list's time stands still unless a test changes it.
        list->Now = [this] { return clock; };
        list->Beep = [this] { ++beeps; };
        list->OnProtocolLine = [this](int kind, const QString& text) {
            EXPECT_EQ(kind, 0);
            lines << text;
        };
        return list;
    }
    // The data is the logic number, high byte first, and then the state byte: 00 05 01 reports
    // logic 5 as on.
    static QuorCANBlock Report(uint32_t id, std::vector<uint8_t> data)
    {
        return Quorcc_test::Block(id, std::move(data));
    }
    // Takes the way of a real report, with the list's own client for that device as the sender.
    // For a device without a client the sender is null. The result tells whether the list took the
    // block as its own, not whether a state changed.
    bool Feed(TEditControllerLogicMonitorSet* list, uint8_t device, const QuorCANBlock& block)
    {
        bool handled = false;
        list->OnStateBlockReceived(list->GetClient(device), block, handled);
        return handled;
    }

    std::shared_ptr<Quorcc_test::FakeState> server = std::make_shared<Quorcc_test::FakeState>();
    QTemporaryDir lockDir;
    // Not owned: the list frees its clients on a restart or stop, after which the matching flag in
    // madeAlive is false and the pointer must not be used.
    std::vector<TRecordingClient*> made;
    std::vector<std::shared_ptr<bool>> madeAlive;
    std::function<void(TRecordingClient&)> onSend;
    // Days as a floating-point number, counted from the day that the protocol test uses as its
    // origin. The half makes it noon.
    double clock = 45000.5;
    int beeps = 0;
    QStringList lines;
};

// ---- The set list ----

TEST_F(LogicMonitorTest, SetListShapeAndItsContextFromTheActiveProject)
{
    // Made directly through the factory and not shown in the view. This local pointer hides the
    // fixture's list of the same name.
    std::unique_ptr<TQuorEditControllerBase> made(
        dynamic_cast<TQuorEditControllerBase*>(factory.CreateController(nullptr, 0x0112005F, nullptr)));
    auto* sets = dynamic_cast<TEditControllerLogicMonitor*>(made.get());
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->GetControllerTypeID(), 0x0112005Fu);
    EXPECT_EQ(sets->GetElementName(), QStringLiteral("Logic Monitor Set"));
    EXPECT_EQ(sets->GetContextCaption(), QStringLiteral("Logic Monitor"));
    Bo_ns::IBlockObject* context = nullptr;
    ASSERT_TRUE(sets->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, SetsContext());
    // Without an active project there is nothing to list: the call must fail and leave the context
    // null.
    app.project = nullptr;
    context = nullptr;
    EXPECT_FALSE(sets->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, nullptr);

    Open<TEditControllerLogicMonitor>(SetsContext());
    // Number, name, caption and shortcut of each action. The comparison covers the order too.
    const std::vector<TRegisteredAction> rows{{1, "ECA_ADD", "Add", ""},
                                              {7, "ECA_DEL", "Remove", ""},
                                              {8, "ECA_RENAME", "Rename", ""},
                                              {0, "ECA_DUMMMY", "-", ""}};
    EXPECT_EQ(Actions(), rows);
}

TEST_F(LogicMonitorTest, TheHundredthSetIsTheLast)
{
    // One below the limit, so that adding through the action itself reaches it.
    for (int i = 0; i < 99; ++i)
        AddSet();
    Open<TEditControllerLogicMonitor>(SetsContext());
    // Remove and Rename need a selected row, Add does not.
    controller->ClearSelection(true);
    EXPECT_FALSE(Enabled(7));
    EXPECT_FALSE(Enabled(8));
    ASSERT_TRUE(Enabled(1));
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(Sets()->AsBaseObjectVector()->GetBOBaseVector()->Size(), 100u);
    // With 100 sets Add is off, while the actions on a selected set stay available.
    EXPECT_FALSE(Enabled(1));
    SelectRows({0});
    EXPECT_TRUE(Enabled(7));
    EXPECT_TRUE(Enabled(8));
}

TEST_F(LogicMonitorTest, SetRowsShowTheLabelInTheFirstColumnOnly)
{
    TKRLogicMonitorSet* set = AddSet();
    set->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Studio lights"));
    Open<TEditControllerLogicMonitor>(SetsContext());
    EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, 0), 0), QStringLiteral("Studio lights"));
    EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, 0), 1), QString());
}

// ---- The source list ----

TEST_F(LogicMonitorTest, SourceListShapeFollowsTheSelectedSet)
{
    TKRLogicMonitorSet* first = SetWith({0x03000005});
    TKRLogicMonitorSet* second = SetWith({0x03000006, 0x03000007});
    auto* sets = Open<TEditControllerLogicMonitor>(SetsContext());
    std::unique_ptr<TQuorEditControllerBase> made(
        dynamic_cast<TQuorEditControllerBase*>(factory.CreateController(&container, 0x01120060, nullptr)));
    auto* sources = dynamic_cast<TEditControllerLogicMonitorSet*>(made.get());
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->GetControllerTypeID(), 0x01120060u);
    EXPECT_EQ(sources->GetElementName(), QStringLiteral("Logic Monitor Set"));
    EXPECT_EQ(sources->GetContextCaption(), QString());
    // The cast moves the pointer to the interface's part of the object, so this compares with the
    // address a caller of GetInterface has to receive.
    EXPECT_EQ(sources->GetInterface(QUuid(QStringLiteral("{28F98E58-5CD6-433E-90F4-ED40B37A1BC5}"))),
              static_cast<IQuorLogicTreeDest*>(sources));

    Bo_ns::IBlockObject* context = nullptr;
    ASSERT_TRUE(sets->SelectByIndex(1));
    // From here on the source list takes its context from the selection of the set list: row 1
    // gives the sources of the second set, row 0 those of the first.
    sources->SetContextController(sets);
    ASSERT_TRUE(sources->GetContextFromController(sets, context));
    EXPECT_EQ(context, SourcesOf(second));
    ASSERT_TRUE(sets->SelectByIndex(0));
    // Clearing between the two selections makes row 0 the only selected row, whether or not
    // SelectByIndex keeps an earlier one.
    sets->ClearSelection(true);
    ASSERT_TRUE(sets->SelectByIndex(0));
    ASSERT_TRUE(sources->GetContextFromController(sets, context));
    EXPECT_EQ(context, SourcesOf(first));
    // This list still refers to the set list as its context controller, so it goes before
    // OpenSources opens another controller in the fixture.
    made.reset();

    OpenSources(first);
    const std::vector<TRegisteredAction> rows{{100, "ECA_SRCADD", "Add Logic...", ""},
                                              {7, "ECA_SRCDEL", "Remove Logic", ""},
                                              {4, "ECA_SRCPASTE", "Paste", "Ctrl+V"}};
    EXPECT_EQ(Actions(), rows);
}

TEST_F(LogicMonitorTest, WithoutContextNothingCanBeAdded)
{
    // A null context stands for no selected set: adding, pasting and removing are off and there is
    // no destination for a new source.
    auto* list = Open<TCountingSourceList>(nullptr);
    for (TQuorEditControllerAction action : {1, 100, 4, 7})
        EXPECT_FALSE(Enabled(action)) << action;
    EXPECT_TRUE(Enabled(52));
    EXPECT_EQ(list->GetLogicDest(), nullptr);
    // Called directly, past the disabled action. The message is still sent, but with 0 where the
    // destination would be, so its receiver has to expect that.
    list->OnAddLogic(nullptr);
    const auto got = app.Got(TEditControllerLogicMonitorSet::kMsgSelectLogicSource);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].w, 0u);
    EXPECT_EQ(got[0].l, 0);
}

TEST_F(LogicMonitorTest, AddLogicHandsTheDestinationToTheSourceSelection)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    ASSERT_TRUE(Trigger(100));
    const auto got = app.Got(TEditControllerLogicMonitorSet::kMsgSelectLogicSource);
    ASSERT_EQ(got.size(), 1u);
    ILogicID* dest = list->GetLogicDest();
    ASSERT_NE(dest, nullptr);
    // The message carries the address of the list's destination id as an integer. The receiver
    // works on that very object, which therefore has to stay alive while the selection is open.
    EXPECT_EQ(got[0].l, intptr_t(dest->AsLogicID()));
    EXPECT_TRUE(dest->HasFlags(8));
}

TEST_F(LogicMonitorTest, TwoHundredFiftySourcesFillASet)
{
    TKRLogicMonitorSet* set = AddSet();
    // One below the limit of 250. The values start at logic number 1, because an id with number 0
    // is not a valid source.
    set->GetLogicIDs()->Resize(249);
    for (quint32 i = 0; i < 249; ++i)
        (*set->GetLogicIDs())[i].SetValue(0x03000000 + i + 1);
    OpenSources(set);
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(100));
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(set->GetLogicIDs()->Size(), 250u);
    // A selected row turns Remove on, which shows that the full set blocks only what would make it
    // grow.
    SelectRows({3});
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(100));
    EXPECT_FALSE(Enabled(4));
    EXPECT_TRUE(Enabled(7));
}

TEST_F(LogicMonitorTest, APasteAt249InsertsEverythingOnTheClipboard)
{
    TKRLogicMonitorSet* other = SetWith({0x04000001, 0x04000002, 0x04000003});
    TKRLogicMonitorSet* set = AddSet();
    set->GetLogicIDs()->Resize(249);
    for (quint32 i = 0; i < 249; ++i)
        (*set->GetLogicIDs())[i].SetValue(0x03000000 + i + 1);
    OpenSources(set);
    EXPECT_FALSE(Enabled(4)) << "an empty clipboard";
    // The limit decides whether Paste is offered, not how much it inserts: at 249 it is on, and
    // the three references make 252.
    for (quint32 i = 0; i < 3; ++i)
        clipboard.Add(controller.get(), 3, (*other->GetLogicIDs())[i].AsEditObject());
    ASSERT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    ASSERT_EQ(set->GetLogicIDs()->Size(), 252u);
    // The pasted references are appended in clipboard order, so the third one is at index 251.
    EXPECT_EQ((*set->GetLogicIDs())[251].GetValue(), 0x04000003u);
    // The rebuilt list is monitored again: the pasted sources have histories.
    auto* list = dynamic_cast<TEditControllerLogicMonitorSet*>(controller.get());
    EXPECT_EQ(list->GetData().Histories.count(0x04000002), 1u);
    // The clipboard still holds its references. Paste is off because the set is now above the
    // limit.
    EXPECT_FALSE(Enabled(4));
}

TEST_F(LogicMonitorTest, PasteNeedsLogicReferencesOnTheClipboard)
{
    TKRLogicMonitorSet* set = SetWith({0x03000001});
    OpenSources(set);
    // A whole set is an object of the wrong kind, so the clipboard is not empty and yet offers
    // nothing to paste.
    clipboard.Add(controller.get(), 3, set->AsKRO()->AsEditObject());
    EXPECT_FALSE(Enabled(4));
}

TEST_F(LogicMonitorTest, RowsShowNumberSourceAndState)
{
    // The second id has no device byte. It belongs to device 0, whose reports come with another
    // block id than those of numbered devices, as the two feeds below show.
    auto* list = OpenSources(SetWith({0x03000005, 0x00000007}));
    ASSERT_EQ(RowCount(), 2);
    auto* second = dynamic_cast<TLogicID*>(list->GetObject(nullptr, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(Cell(1, 1), second->GetDescription(true, false));
    EXPECT_EQ(Column(2), (QStringList{"?", "?"}));
    EXPECT_TRUE(Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01})));
    EXPECT_TRUE(Feed(list, 0, Report(0x01F30000, {0x00, 0x07, 0x00})));
    // Builds the rows anew, so the column must show the states the list keeps and not what the
    // cells held before.
    list->UpdateObjectsList();
    EXPECT_EQ(Column(2), (QStringList{"1", "0"}));
}

// ---- Drops ----

class LogicMonitorDrops : public LogicMonitorTest
{
protected:
    // Carries at most one object, with the row it is over, where -1 is the space below the last
    // row. It is marked as accepted beforehand, so a refusal has to come from the controller.
    void Drag(TQuorEditCtrlDragObject& drag, Bo_ns::IQuorEditObject* object, int32_t row)
    {
        if (object)
            drag.AddObject(object, nullptr);
        drag.SetHitIndex(row);
        drag.SetAccepted(true);
    }
    // OnDragOver returns true for refused drags as well. The verdict is in the accepted flag,
    // which is what this returns.
    bool Accepts(Bo_ns::IQuorEditObject* object, int32_t row, TQuorEditControllerBase* from = nullptr)
    {
        TQuorEditCtrlDragObject drag(nullptr, from);
        Drag(drag, object, row);
        EXPECT_TRUE(controller->OnDragOver(&drag));
        return drag.GetAccepted();
    }
    // An id that the sets of these tests do not hold at the start, so it is not refused as already
    // listed.
    TLogicID fresh{0x03000009, 0};
};

TEST_F(LogicMonitorDrops, ADropOnARowModifiesItBelowTheLastRowAdds)
{
    TKRLogicMonitorSet* set = SetWith({0x03000005, 0x03000006});
    auto* list = OpenSources(set);
    ASSERT_TRUE(Accepts(fresh.AsEditObject(), 1));
    {
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        Drag(drag, fresh.AsEditObject(), 1);
        // Over row 1 the source is replaced in place: the set keeps its two entries and the undo
        // step is named as a change.
        list->OnDragDrop(&drag);
    }
    EXPECT_EQ((*set->GetLogicIDs())[1].GetValue(), 0x03000009u);
    EXPECT_EQ(set->GetLogicIDs()->Size(), 2u);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Modify Logic Monitor Source")) << UndoSteps().toStdString();
    EXPECT_EQ(list->GetData().Histories.count(0x03000009), 1u) << "monitoring restarted";

    TLogicID another(0x0300000A, 0);
    ASSERT_TRUE(Accepts(another.AsEditObject(), -1));
    {
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        Drag(drag, another.AsEditObject(), -1);
        list->OnDragDrop(&drag);
    }
    ASSERT_EQ(set->GetLogicIDs()->Size(), 3u);
    EXPECT_EQ((*set->GetLogicIDs())[2].GetValue(), 0x0300000Au);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Logic Monitor Source")) << UndoSteps().toStdString();
    // A single undo must take back the whole drop. If the new entry and its value were two steps,
    // an empty source would remain.
    Undo()->Undo();
    EXPECT_EQ(set->GetLogicIDs()->Size(), 2u) << "the add is one step";
}

TEST_F(LogicMonitorDrops, RefusedDrags)
{
    TKRLogicMonitorSet* set = SetWith({0x03000005, 0x03000006});
    auto* list = OpenSources(set);
    // Another object with the same value as the first row: duplicates are found by value, not by
    // identity.
    TLogicID listed(0x03000005, 0);
    EXPECT_FALSE(Accepts(listed.AsEditObject(), -1)) << "already monitored";
    EXPECT_FALSE(Accepts(fresh.AsEditObject(), 0, list)) << "dragged within the list";
    EXPECT_FALSE(Accepts(set->AsKRO()->AsEditObject(), 0)) << "not a logic reference";
    EXPECT_FALSE(Accepts(nullptr, 0)) << "nothing carried";
    // Built by hand, because Drag carries one object at most. Both references would be accepted
    // alone, so it is their number that refuses the drag.
    TQuorEditCtrlDragObject two(nullptr, nullptr);
    TLogicID second(0x0300000B, 0);
    two.AddObject(fresh.AsEditObject(), nullptr);
    two.AddObject(second.AsEditObject(), nullptr);
    two.SetAccepted(true);
    list->OnDragOver(&two);
    EXPECT_FALSE(two.GetAccepted()) << "two references";
}

TEST_F(LogicMonitorDrops, AFullSetTakesDropsOnRowsOnly)
{
    TKRLogicMonitorSet* set = AddSet();
    // Exactly the limit. A drop below the rows would make 251 entries, a drop on row 4 replaces
    // one and leaves 250.
    set->GetLogicIDs()->Resize(250);
    for (quint32 i = 0; i < 250; ++i)
        (*set->GetLogicIDs())[i].SetValue(0x03000100 + i);
    OpenSources(set);
    EXPECT_FALSE(Accepts(fresh.AsEditObject(), -1));
    EXPECT_TRUE(Accepts(fresh.AsEditObject(), 4));
}

TEST_F(LogicMonitorDrops, AnInvalidSourceChangesNothing)
{
    TKRLogicMonitorSet* set = SetWith({0x03000005});
    auto* list = OpenSources(set);
    const QString before = LastUndoCaption();
    // Device 3 with logic number 0, which names no logic.
    TLogicID empty(0x03000000, 0);
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    Drag(drag, empty.AsEditObject(), -1);
    // Dropped without a drag-over before it, so the drop has to check the source itself. It must
    // leave neither an entry nor an undo step.
    list->OnDragDrop(&drag);
    EXPECT_EQ(set->GetLogicIDs()->Size(), 1u);
    EXPECT_EQ((*set->GetLogicIDs())[0].GetValue(), 0x03000005u);
    EXPECT_EQ(LastUndoCaption(), before);
}

// ---- Requests and clients ----

TEST_F(LogicMonitorTest, RequestsEqualTheDeviceBlocksAndADeviceSharesOneClient)
{
    // The top byte is the device, so the two ids of device 3 share a client. The third id has
    // device 0 and needs the other block id. The last has bits 16 to 23 set, which must not show
    // up in its request.
    auto* list = OpenSources(SetWith({0x03001205, 0x03000006, 0x00000107, 0x05AB0001}));
    ASSERT_EQ(made.size(), 3u) << "devices 3, 0 and 5";
    // The casts hold because the fixture's maker makes every client of this list.
    auto* device3 = static_cast<TRecordingClient*>(list->GetClient(3));
    auto* device0 = static_cast<TRecordingClient*>(list->GetClient(0));
    auto* device5 = static_cast<TRecordingClient*>(list->GetClient(5));
    ASSERT_TRUE(device3 && device0 && device5);
    ASSERT_EQ(device3->sent.size(), 2u);
    ASSERT_EQ(device0->sent.size(), 1u);
    ASSERT_EQ(device5->sent.size(), 1u);
    // Length 2, the id little-endian, the logic number high byte first; bits 16-23 are not sent.
    EXPECT_EQ(Bytes(device3->sent[0].first), RequestFixture({2, 0, 0x00, 0x00, 0x0E, 0x11, 0x12, 0x05}));
    EXPECT_EQ(Bytes(device3->sent[1].first), RequestFixture({2, 0, 0x00, 0x00, 0x0E, 0x11, 0x00, 0x06}));
    // For device 0 the block id is 0x01F30000, which gives the bytes 00 00 F3 01. Logic number
    // 0x0107 follows as 01 07.
    EXPECT_EQ(Bytes(device0->sent[0].first), RequestFixture({2, 0, 0x00, 0x00, 0xF3, 0x01, 0x01, 0x07}));
    EXPECT_EQ(Bytes(device5->sent[0].first), RequestFixture({2, 0, 0x00, 0x00, 0x0E, 0x11, 0x00, 0x01}));
    for (TRecordingClient* client : made)
        for (const auto& [block, flags] : client->sent)
            EXPECT_EQ(flags, 0x30000u);
    // Histories are kept by the full id, including bits 16 to 23, so there are four for three
    // clients.
    EXPECT_EQ(list->GetData().Histories.size(), 4u);
    for (const auto& [id, history] : list->GetData().Histories) {
        // A new history has a single entry, at time 0, with the value 2 for unknown. Time 0 is not
        // a sample: it is the place of the current state.
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history.at(0.0), 2u) << id;
    }
}

TEST_F(LogicMonitorTest, AnEmptySetOpensNoClient)
{
    auto* list = OpenSources(AddSet());
    // Clients are made for the devices of the listed sources, so without sources no connection is
    // opened.
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(list->GetData().Histories.empty());
}

TEST_F(LogicMonitorTest, TwoRowsOfOneSourceShareTheHistoryButAskTwice)
{
    auto* list = OpenSources(SetWith({0x03000005, 0x03000005}));
    ASSERT_EQ(made.size(), 1u);
    // Requests go out per row and histories are kept per id, so a duplicate costs one more request
    // and nothing else.
    EXPECT_EQ(made[0]->sent.size(), 2u);
    EXPECT_EQ(list->GetData().Histories.size(), 1u);
}

TEST_F(LogicMonitorTest, ARestartClosesTheClientsAndKeepsTheStates)
{
    TKRLogicMonitorSet* set = SetWith({0x03000005});
    auto* list = OpenSources(set);
    ASSERT_TRUE(Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01})));
    ASSERT_EQ(madeAlive.size(), 1u);
    // Setting the same context again restarts the monitoring: the client is freed and another one
    // made.
    list->SetContext(SourcesOf(set), true, nullptr);
    EXPECT_FALSE(*madeAlive[0]) << "the old client is freed";
    ASSERT_EQ(made.size(), 2u);
    // The states live longer than the histories: the last known state is still 1, while the new
    // history begins as unknown.
    EXPECT_EQ(list->GetLogicState(0x03000005), 1u);
    EXPECT_EQ(list->GetData().Histories.at(0x03000005).at(0.0), 2u) << "until the first sample";
    // A sample also writes the current state into the entry at time 0, so that entry changes from
    // 2 to the kept 1.
    list->RecordSample(clock);
    EXPECT_EQ(list->GetData().Histories.at(0x03000005).at(0.0), 1u);
    // The kept state counts: the same state again is no change.
    EXPECT_TRUE(Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01})));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(LogicMonitorTest, AClientIsNotFreedUnderItsOwnSend)
{
    TKRLogicMonitorSet* set = SetWith({0x03000005, 0x03000006});
    auto* list = OpenSources(set);
    bool stopped = false;
    bool aliveInside = false;
    // Set after the list was opened, so the first client does not have it. Only the client made by
    // StartMonitoring below runs it.
    onSend = [&](TRecordingClient& client) {
        // The send runs window messages: a context change stops monitoring beneath it.
        if (stopped)
            return;
        stopped = true;
        // The stop comes from inside the client's own SendBlock. If it freed the client here, the
        // call would return into a destroyed object.
        list->StopMonitoring();
        // Read at once and checked later: within the send the client must be closed for the list
        // but still exist.
        aliveInside = *client.alive;
        EXPECT_EQ(list->GetClient(3), nullptr) << "the connection is closed at once";
    };
    const std::size_t before = made.size();
    list->StartMonitoring(2);
    ASSERT_TRUE(stopped);
    // The set has two sources, but the start gives up after the first send, so it does not make a
    // client for the second.
    ASSERT_EQ(made.size(), before + 1);
    EXPECT_TRUE(aliveInside);
    EXPECT_FALSE(*madeAlive.back()) << "freed once its send returned";
    // The stopped start asks nothing more and keeps nothing.
    EXPECT_EQ(list->GetClient(3), nullptr);
    EXPECT_TRUE(list->GetData().Histories.empty());
}

// ---- Reports ----

TEST_F(LogicMonitorTest, ReportsOfBothKindsUpdateTheState)
{
    auto* list = OpenSources(SetWith({0x03000005, 0x00000007}));
    // One report with what it must lead to: the handled flag, and the state of one id afterwards.
    // The cases run in order on the same list, so each one starts from the states the earlier ones
    // left.
    struct TCase
    {
        const char* what;
        uint8_t device;
        QuorCANBlock block;
        bool handled;
        uint32_t id;
        uint8_t state;
    };
    const TCase cases[] = {
        {"device report", 3, Report(0x110E0000, {0x00, 0x05, 0x00}), true, 0x03000005, 0},
        {"device report on", 3, Report(0x110E0000, {0x00, 0x05, 0x05}), true, 0x03000005, 1},
        {"local report", 0, Report(0x01F30000, {0x00, 0x07, 0x01}), true, 0x00000007, 1},
        {"another block", 3, Report(0x110F0000, {0x00, 0x05, 0x00}), false, 0x03000005, 1},
        {"not monitored", 3, Report(0x110E0000, {0x00, 0x09, 0x01}), true, 0x03000009, 2},
        // Device 9 has no client here: its report must not land on the source without device byte.
        {"device report of no client of ours", 9, Report(0x110E0000, {0x00, 0x07, 0x00}), false, 0x00000007, 1},
    };
    // The foreign block expects 1 because the second case turned the source on. A report for an
    // unlisted logic counts as handled, but its id stays at 2, unknown.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Feed(list, c.device, c.block), c.handled);
        EXPECT_EQ(list->GetLogicState(c.id), c.state);
    }
}

TEST_F(LogicMonitorTest, AChangeWritesAProtocolLineAFirstReportDoesNot)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    list->SetPlaySound(true);
    // The step from unknown to a first state is not a change: no line, no beep and no sample.
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x00}));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(list->GetLastSampleTime(), 0.0) << "no sample for a first report";
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x05}));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(list->GetLogicState(0x03000005), 1u);
    const QString name = list->GetData().SourceNames.at(0x03000005);
    // Turns the day number into a date as the list must do it: 86400000 is the number of
    // milliseconds in a day, added to the origin day.
    const QDateTime when = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(clock * 86400000.0));
    // The line shows the byte as it was reported, 5, while the kept state is just 1 for on.
    EXPECT_EQ(lines[0], QLocale().toString(when, QLocale::ShortFormat) + u' ' + name + " changed to 5");
    EXPECT_EQ(beeps, 1);
    // From 5 to 7 the byte changes but the state does not, since both are on, so there is neither
    // a line nor a beep.
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x07}));
    EXPECT_EQ(lines.size(), 1) << "still on";
}

TEST_F(LogicMonitorTest, EventModeSamplesEachChange80msAfterTheLast)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    // The first report takes no sample, so the last sample time is still 0 when the first change
    // comes.
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x00}));
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01}));
    // In this mode the strip moves by changes and not by the clock: each one is placed four pixels
    // after the last, first at 4 and then at 8, however much time has passed.
    EXPECT_DOUBLE_EQ(list->GetLastSampleTime(), 4 * kPixel);
    EXPECT_DOUBLE_EQ(list->GetLastSampleTime() * 86400000.0, 80.0);
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x00}));
    EXPECT_DOUBLE_EQ(list->GetLastSampleTime(), 8 * kPixel);
    const auto& history = list->GetData().Histories.at(0x03000005);
    // Two samples and the entry at time 0, which follows the current state and is therefore off
    // again.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history.at(4 * kPixel), 1u);
    EXPECT_EQ(history.at(8 * kPixel), 0u);
    EXPECT_EQ(history.at(0.0), 0u);
}

TEST_F(LogicMonitorTest, TimeModeLeavesTheSampleToTheNextTick)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    // Scrolling by time is driven by a timer whose interval of 20 ms is one pixel of the strip.
    list->SetScrollByTime(true);
    EXPECT_TRUE(list->GetTimer()->Enabled());
    EXPECT_EQ(list->GetTimer()->Interval(), 20u);
    list->SetPlaySound(true);
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x00}));
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01}));
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(beeps, 1);
    // The change is reported and heard at once, but leaves no sample: the next tick takes it.
    EXPECT_EQ(list->GetLastSampleTime(), 0.0);
    // Called by hand, as no event loop runs here. The sample gets the time of the fixture's clock
    // and not that of a pixel count.
    list->OnMonitorTimer();
    EXPECT_EQ(list->GetLastSampleTime(), clock);
    EXPECT_EQ(list->GetData().Histories.at(0x03000005).at(clock), 1u);
    list->SetScrollByTime(false);
    EXPECT_FALSE(list->GetTimer()->Enabled());
}

TEST_F(LogicMonitorTest, AHistoryOf1001EntriesIsCutTo902)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    // 1000 samples and the entry at time 0 make 1001 entries, which are still kept.
    for (int i = 1; i <= 1000; ++i)
        list->RecordSample(i * kPixel);
    const auto& history = list->GetData().Histories.at(0x03000005);
    ASSERT_EQ(history.size(), 1001u);
    // This sample finds 1001 entries and cuts first. The entry at time 0 and the samples 1 to 100
    // go, 900 remain, and with the new sample and the current state written back there are 902.
    list->RecordSample(1001 * kPixel);
    ASSERT_EQ(history.size(), 902u);
    // The current-state entry went first and came back; the oldest samples are gone.
    EXPECT_EQ(history.begin()->first, 0.0);
    EXPECT_EQ(std::next(history.begin())->first, 101 * kPixel);
}

TEST_F(LogicMonitorTest, ASourceWithBits16To23NeverGetsAState)
{
    auto* list = OpenSources(SetWith({0x03400005}));
    // The report can name only device 3 and logic 5, which gives 0x03000005. That is not the
    // listed id, so the block counts as handled but the source stays unknown.
    EXPECT_TRUE(Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01})));
    EXPECT_EQ(list->GetLogicState(0x03400005), 2u);
}

// ---- The strip chart ----

class LogicMonitorTimeline : public LogicMonitorTest
{
protected:
    // One image column is one pixel time, so a cell shows the last 100 of them.
    static constexpr int kWidth = 100, kHeight = 20;
    QImage Draw(TEditControllerLogicMonitorSet* list, int column, bool* defaultDraw = nullptr, int row = 0)
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Starts as true, as the tree would pass it. DrawCell clears it when it has drawn the cell
        // itself.
        bool flag = true;
        list->DrawCell(list->GetObject(nullptr, uint32_t(row)), uint32_t(row), painter, column, QString(),
                       QRect(0, 0, kWidth, kHeight), flag);
        // The painter must let go of the image before the image is returned and read.
        painter.end();
        if (defaultDraw)
            *defaultDraw = flag;
        return image;
    }
    static bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }
    static bool AllWhite(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!IsWhite(image, x, y))
                    return false;
        return true;
    }
};

TEST_F(LogicMonitorTimeline, OnlyTheHistoryColumnIsDrawn)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    list->SetCursorX(-1); // the cursor starts at x 0: out of the way
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01}));
    // More samples than the cell has columns, so in the History column the bar would fill the
    // cell. The other columns must stay white all the same.
    for (int i = 0; i < 150; ++i)
        list->RecordSample(i * kPixel);
    // Column 4 is one past the last of the four columns.
    for (int column : {0, 1, 2, 4}) {
        bool defaultDraw = false;
        EXPECT_TRUE(AllWhite(Draw(list, column, &defaultDraw))) << column;
        EXPECT_TRUE(defaultDraw) << column;
    }
    bool defaultDraw = true;
    Draw(list, 3, &defaultDraw);
    EXPECT_FALSE(defaultDraw);
}

TEST_F(LogicMonitorTimeline, WithoutHistoryOnlyTheCursorIsDrawn)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    // Stopping empties the histories, which leaves the cursor as the only thing to draw.
    list->StopMonitoring();
    list->SetCursorX(40);
    bool defaultDraw = true;
    const QImage image = Draw(list, 3, &defaultDraw);
    EXPECT_FALSE(defaultDraw);
    int inverted = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (IsWhite(image, x, y))
                continue;
            EXPECT_EQ(x, 40) << y;
            EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << "white inverted";
            ++inverted;
        }
    // Dotted: some rows of the line only.
    EXPECT_GT(inverted, 2);
    EXPECT_LT(inverted, kHeight);
}

TEST_F(LogicMonitorTimeline, AllOnIsOneBarAtEightyPercent)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    list->SetCursorX(-1); // the cursor starts at x 0: out of the way
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01}));
    for (int i = 0; i < 150; ++i)
        list->RecordSample(i * kPixel);
    const QImage image = Draw(list, 3);
    // 80 % of 20 rows from the bottom: rows 4 to 19, every column.
    for (int x : {0, 1, 50, 98, 99}) {
        // The bar is 16 of the 20 rows high, so row 3 is the last one above it.
        EXPECT_TRUE(IsWhite(image, x, 3)) << x;
        EXPECT_EQ(image.pixel(x, 4), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, 19), qRgb(0, 0, 0)) << x;
    }
}

TEST_F(LogicMonitorTimeline, OnBeforeTheWindowShowsFromItsFirstVisibleSample)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    list->SetCursorX(-1); // the cursor starts at x 0: out of the way
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x00}));
    // On from pixel time 4 (before the window), sampled on again at 300, off at 304.
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01}));
    ASSERT_DOUBLE_EQ(list->GetLastSampleTime(), 4 * kPixel);
    // No sample lies between 4 and 300, so the one at 300 is the first that the window can show as
    // on.
    list->RecordSample(300 * kPixel);
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x00}));
    ASSERT_DOUBLE_EQ(list->GetLastSampleTime(), 304 * kPixel);
    // The window holds the pixel times 205 to 304: the bar starts at the sample of 300 (x 95).
    const QImage image = Draw(list, 3);
    // The source has been on since pixel time 4, but the state from before the window is not
    // carried into it: x 0 to 94 stay empty.
    EXPECT_TRUE(IsWhite(image, 0, 10));
    EXPECT_TRUE(IsWhite(image, 94, 10));
    EXPECT_EQ(image.pixel(95, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(98, 10), qRgb(0, 0, 0));
    EXPECT_TRUE(IsWhite(image, 99, 10)) << "off at the right edge";
}

TEST_F(LogicMonitorTimeline, AnUnknownLastSampleFillsSilver)
{
    auto* list = OpenSources(SetWith({0x03000005}));
    list->SetCursorX(-1); // the cursor starts at x 0: out of the way
    // Written straight into the history, to get a past that goes from on back to unknown.
    auto& history = static_cast<TCountingSourceList*>(list)->Data().Histories.at(0x03000005);
    // On for a while, then the device stopped answering.
    for (int i = 0; i < 80; ++i)
        history[i * kPixel] = 1;
    for (int i = 80; i < 100; ++i)
        history[i * kPixel] = 2;
    // No report came, so this sample is unknown too. As the last one it decides the colour of the
    // whole strip.
    list->RecordSample(100 * kPixel);
    const QImage image = Draw(list, 3);
    // The window holds the pixel times 1 to 100, so x 50 is time 51, when the source was on. The
    // bar has its usual height but is silver instead of black.
    EXPECT_EQ(image.pixel(50, 10), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(IsWhite(image, 50, 2));
    // Time 96 falls into the unknown part, which has no bar.
    EXPECT_TRUE(IsWhite(image, 95, 10)) << "flat where unknown";
}

TEST_F(LogicMonitorTimeline, TheCursorIsXoredInEveryRowAndFollowsTheMouse)
{
    auto* list = static_cast<TCountingSourceList*>(OpenSources(SetWith({0x03000005, 0x03000006})));
    // Only the source of row 0 reports. Row 1 stays unknown, so its cell is empty apart from the
    // cursor.
    Feed(list, 3, Report(0x110E0000, {0x00, 0x05, 0x01}));
    for (int i = 0; i < 150; ++i)
        list->RecordSample(i * kPixel);
    list->SetCursorX(30);
    const QImage first = Draw(list, 3, nullptr, 0);
    const QImage second = Draw(list, 3, nullptr, 1);
    // Inverted over the bar (black turns white) and over the empty cell (white turns black).
    bool overBar = false, overEmpty = false;
    // Starts at row 4, where the bar begins. Above it the cell is white in any case and would
    // prove nothing.
    for (int y = 4; y < kHeight; ++y)
        overBar = overBar || IsWhite(first, 30, y);
    for (int y = 0; y < kHeight; ++y)
        overEmpty = overEmpty || second.pixel(30, y) == qRgb(0, 0, 0);
    EXPECT_TRUE(overBar);
    EXPECT_TRUE(overEmpty);
    // XOR: drawing the cursor again over the picture gives the picture without it.
    QImage twice = first;
    {
        QPainter painter(&twice);
        bool flag = true;
        // With the histories gone DrawCell paints just the cursor, here onto the finished picture.
        // Inverting the same dots a second time has to restore them.
        list->StopMonitoring();
        list->DrawCell(list->GetObject(nullptr, 0), 0, painter, 3, QString(), QRect(0, 0, kWidth, kHeight), flag);
    }
    // The state is kept over the stop, so the same samples give the same bar again, this time with
    // the cursor left of the cell.
    list->StartMonitoring(2);
    for (int i = 0; i < 150; ++i)
        list->RecordSample(i * kPixel);
    list->SetCursorX(-5);
    const QImage without = Draw(list, 3, nullptr, 0);
    for (int y = 0; y < kHeight; ++y)
        EXPECT_EQ(twice.pixel(30, y), without.pixel(30, y)) << y;
}

TEST_F(LogicMonitorTimeline, TheSameXAgainAndAnOffListDoNotRefresh)
{
    auto* list = static_cast<TCountingSourceList*>(OpenSources(SetWith({0x03000005})));
    // Opening the list may refresh it already, so the test counts from here.
    const int before = list->refreshes;
    list->SetCursorX(12);
    EXPECT_EQ(list->refreshes, before + 1);
    list->SetCursorX(12);
    EXPECT_EQ(list->refreshes, before + 1);
    // Switched off, the list still takes the new position but does not ask for a refresh.
    list->SetEditMode(cmOff);
    list->SetCursorX(13);
    EXPECT_EQ(list->GetCursorX(), 13);
    EXPECT_EQ(list->refreshes, before + 1);
}

} // namespace

// ---- Against the device simulator through the server on loopback ----

namespace {

// A V6 device broadcast as the device sends it (big-endian), written out by hand: id, length
// fields, MAC, device id, project id, time stamp, hardware name, device name "Desk", firmware, type.
QByteArray DeviceBroadcast(uint8_t device, uint32_t project)
{
    QByteArray d = QByteArray::fromHex("FE0620050000002A01000026");
    d += QByteArray::fromHex("00ABC123");
    d.append(char(device));
    char word[4];
    // The project id is a parameter because the server lists a device under its project: the test
    // asks for the same device number in another project and must not find it.
    qToBigEndian(project, word);
    // The length is given because the number may contain zero bytes, at which a plain string would
    // end.
    d.append(word, 4);
    d += QByteArray::fromHex("00000000"
                             "4857000000000000"
                             "0000"
                             "4465736B000000000000"
                             "05630000");
    d.append(char(42));
    return d;
}

} // namespace

// The server test program with its broadcast socket on a free loopback port, a simulated device
// that announces itself there and is reached over its TCP link, and the source list's clients made
// on that server as the application makes them.
class LogicMonitorLoopback : public LogicMonitorTest
{
protected:
    // The device's own address: the server can only have it from the broadcast.
    static constexpr uint32_t kDeviceIP = 0x7F000003;
    static constexpr uint32_t kServerIP = 0x7F000001;
    static constexpr uint8_t kDevice = 3;
    static constexpr uint32_t kSource = 0x03000005;

    void SetUp() override
    {
        // The base installs the recording maker, which is replaced at the end of this method. The
        // base's TearDown removes whichever maker is in place.
        LogicMonitorTest::SetUp();
        // The device list arrives as broadcast records: the application registers their class at its start.
        TQuorCommunicationClient::RegisterKestraTypes();
        ASSERT_TRUE(env.SetUp(QStringLiteral(KESTRA_TEST_SERVER)));
        ASSERT_TRUE(tcp.Start());
        ASSERT_TRUE(udp.Start());
        // A port that was free a moment ago: the server binds it when it starts.
        DevSim::SimUdpDevice probe(kServerIP);
        ASSERT_TRUE(probe.Start());
        udpPort = probe.Port();
        probe.Stop();
        // Both ports are handed over in the environment, so they have to be set before the first
        // client starts the server.
        env.Keep("QUOR_TEST_DEVICE_PORT", QString::number(tcp.Port()));
        env.Keep("QUOR_TEST_UDP_PORT", QString::number(udpPort));
        const QString folder = rpcLock.path();
        TEditControllerLogicMonitorSet::SetClientMaker(
            [folder] { return std::make_unique<TQuorCommunicationClient>(nullptr, Access(folder)); });
    }
    // Reaches the server over its real RPC proxy instead of the scripted one. It is static so that
    // the maker needs to capture only the folder.
    static TKestraServerAccess Access(const QString& folder)
    {
        TKestraServerAccess access;
        access.Create = [](const QUuid& classId, std::int32_t& hr) -> std::unique_ptr<TKestraServerProxy> {
            return TKestraRpcServerProxy::Create(classId, hr);
        };
        access.Installer = [] { return nullptr; };
        // The watcher and the list's clients get the same folder, so they share one lock.
        access.LockFolder = folder;
        return access;
    }
    // Runs the application's messages until the condition holds, at most about five seconds.
    template <typename F>
    static bool Eventually(F condition)
    {
        // 250 rounds of at most 10 ms of events and 10 ms of sleep make the five seconds. The
        // condition runs once per round and may do work of its own, such as sending a broadcast
        // again, so it has to bear being repeated.
        for (int i = 0; i < 250 && !condition(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asked once more, so that a condition met during the last round still counts.
        return condition();
    }

    TestSupport::TActivationEnvironment env;
    DevSim::SimTcpDevice tcp{DevSim::Generation::V6, kDeviceIP};
    DevSim::SimUdpDevice udp{kDeviceIP};
    uint16_t udpPort = 0;
    QTemporaryDir rpcLock;
};

TEST_F(LogicMonitorLoopback, ASourceOfABroadcastingDeviceGetsItsReportedState)
{
    const uint32_t project = active->GetProjectIDCode();
    // A client of our own keeps the server running and shows when the device is listed; the
    // device announces itself every 20 ms until then, as devices do from their start.
    TQuorCommunicationClient watcher(nullptr, Access(rpcLock.path()));
    watcher.UseInternalTimer = false;
    // Disconnected means here that the server answers but no device connection is open.
    ASSERT_EQ(watcher.Status(), qcsDisconnected) << "the server runs";
    Kestralib_ns::TDeviceAddr address;
    ASSERT_TRUE(Eventually([&] {
        udp.SendTo(DeviceBroadcast(kDevice, project), kServerIP, udpPort);
        return watcher.GetDeviceInfo(project, kDevice, address);
    }));
    EXPECT_EQ(address.IP, kDeviceIP);
    EXPECT_EQ(address.ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_FALSE(watcher.GetDeviceInfo(project + 1, kDevice, address)) << "another project's device 3";

    // Opened only now that the device is listed: its client needs the address from the broadcast
    // to connect.
    auto* list = OpenSources(SetWith({kSource}));
    auto* client = list->GetClient(kDevice);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Status(), qcsConnected) << "opened on the broadcast's address";
    // The request arrives at the device as the monitor made it: length 2, logic number 0x0005.
    // The server may send blocks of its own first: wait for the request itself.
    const auto isRequest = [](const DevSim::SimBlock& b) { return b.Id == 0x110E0000; };
    // Outlives the lambda, because the iterator taken below points into this copy.
    QList<DevSim::SimBlock> received;
    ASSERT_TRUE(Eventually([&] {
        received = tcp.Received();
        return std::any_of(received.begin(), received.end(), isRequest);
    }));
    const auto request = std::find_if(received.begin(), received.end(), isRequest);
    EXPECT_EQ(request->Data, QByteArray::fromHex("0005"));
    // Reads the State cell as the view shows it, so the waits below cover the whole way from the
    // device to the row.
    auto state = [&] { return list->GetCellText(list->GetObject(nullptr, 0), 2); };
    EXPECT_EQ(state(), QStringLiteral("?"));

    // The device answers "off": the first report sets the state and writes no line.
    tcp.Send(DevSim::SimBlock::Make(0x110E0000, QByteArray::fromHex("000500")));
    ASSERT_TRUE(Eventually([&] { return state() == QStringLiteral("0"); })) << state().toStdString();
    EXPECT_TRUE(lines.isEmpty());
    // Still only the entry at time 0: a first report adds no sample.
    EXPECT_EQ(list->GetData().Histories.at(kSource).size(), 1u);

    // Then it reports "on" by itself: a change, with its line and a sample in the history.
    tcp.Send(DevSim::SimBlock::Make(0x110E0000, QByteArray::fromHex("000505")));
    ASSERT_TRUE(Eventually([&] { return state() == QStringLiteral("1"); })) << state().toStdString();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" changed to 5"))) << lines[0].toStdString();
    const auto& history = list->GetData().Histories.at(kSource);
    // The change has added its sample at pixel time 4, and the entry at time 0 has followed to on.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(4 * kPixel), TEditControllerLogicMonitorSet::kStateOn);
    EXPECT_EQ(history.at(0.0), TEditControllerLogicMonitorSet::kStateOn);

    // A person looks at the strip the device's own reports draw (registered as logicMonitorLiveScreenshot).
    if (!CanTakePicture())
        return;
    // The source is on at this point, so beginning with off makes every step a real change, and no
    // wait can succeed on the state of the step before.
    for (int step = 1; step <= 8; ++step) {
        const bool on = step % 2 == 0;
        tcp.Send(DevSim::SimBlock::Make(0x110E0000, QByteArray::fromHex(on ? "000505" : "000500")));
        ASSERT_TRUE(Eventually([&] { return state() == QLatin1String(on ? "1" : "0"); })) << step;
        // Step 1 samples at pixel time 16 and step 8 at 100. The change itself has already put one
        // four pixels after the previous sample, at 8 in step 1, so each state gets a stretch wide
        // enough to see.
        list->RecordSample((4 + 12 * step) * kPixel);
    }
    EXPECT_FALSE(SavePicture(QStringLiteral("logic_monitor_live.png")).isEmpty());
}
