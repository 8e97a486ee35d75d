// The fader-channel list of a virtual mixer on a device made on the seed database: the device's
// limit across mixers, the order of the shortage messages, Insert after the selection, row
// heights, clean-feed steps, the messages to the audio-source window, dropped sources and the
// registered actions.
#include "AudioIDFixture.h"
#include "ControllerViewFixture.h"
#include "ScriptedAllocator.h"

#include "TEditControllerFaderChs.h"
#include "TLinkCtrlNotify.h"

#include "Audio.h"
#include "AudioID.h"
#include "FaderCh.h"
#include "IAllocProvider.h"
#include "KRRedirector.h"

#include "BOBaseVector.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The fader-channel list with the test's allocator in place of the device's.
class TScriptedFaderChs : public TEditControllerFaderChs
{
public:
    // The list only borrows the allocator: it keeps the plain pointer and nothing in this class
    // deletes it. Container and init go on to the base class unchanged, so apart from the
    // allocator the list behaves like the real one.
    TScriptedFaderChs(TScriptedAllocator* allocator, IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
        : TEditControllerFaderChs(container, init), m_allocator(allocator)
    {
    }

protected:
    // This is the single point where the test steps in. Whatever the base class asks of its
    // allocator is answered by the scripted object, whose logic and pots flags the shortage test
    // sets.
    IAllocProvider* GetIDAllocator() override { return m_allocator; }

private:
    TScriptedAllocator* m_allocator;
};

class FaderChannelList : public ControllerViewFixture<>
{
protected:
    // The order matters: the base fixture comes first, then the device, then the mixer that is
    // made on it. A failed ASSERT here leaves SetUp early, and GoogleTest then skips the test
    // body, so the tests can use device and mixer without checking them.
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        SetColumns({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Source"), QStringLiteral("Pool")});
    }
    // The context of the list is the mixer's channel collection, not the mixer itself.
    static Bo_ns::IBlockObject* ListOf(TVirtualMixer* of) { return of->GetFaderChannels()->AsBlockObject(); }
    TEditControllerFaderChs* OpenChannels(TVirtualMixer* of) { return Open<TEditControllerFaderChs>(ListOf(of)); }
    // Channels made on the data directly, as a loaded project has them.
    void MakeChannels(TVirtualMixer* of, int count)
    {
        // An ASSERT in a helper ends only the helper. The calling test goes on, with the failure
        // recorded and fewer channels than it asked for. A count of 0 adds nothing.
        for (int i = 0; i < count; ++i)
            ASSERT_NE(of->AddFaderChannel(Bo_ns::BO_END_POS), nullptr) << i;
    }
    // The row counts within this mixer's own channels, not within the device's list. The lookup
    // reads the data and not the view, so it is current even before UpdateObjectsList. The cast
    // yields null if the item is not a TFaderCh.
    TFaderCh* ChannelAt(int row)
    {
        return dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(quint32(row)));
    }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
};

TEST_F(FaderChannelList, TheDeviceLimitCountsTheChannelsOfEveryMixer)
{
    TVirtualMixer* second = AddVirtualMixer(device);
    ASSERT_NE(second, nullptr);
    // The seed device's controller core allows 256 channels.
    TEditControllerFaderChs* first = OpenChannels(mixer);
    // The channel counts below are chosen for exactly this limit, so another value ends the test
    // here.
    ASSERT_EQ(first->GetLimit(), 256u);
    // 170 and 85 make 255, one below the limit, so Add is still enabled. One more channel on the
    // second mixer makes 256, although the two lists hold only 170 and 86 rows.
    MakeChannels(mixer, 170);
    MakeChannels(second, 85);
    EXPECT_TRUE(Enabled(1));
    MakeChannels(second, 1);
    // Both lists have to report the device's 256 channels and turn off Add (1), Insert (2) and
    // Paste (4), whichever mixer holds the rows.
    for (TVirtualMixer* each : {mixer, second}) {
        OpenChannels(each);
        EXPECT_EQ(static_cast<TEditControllerFaderChs*>(controller.get())->GetDeviceChannelCount(), 256u);
        EXPECT_FALSE(Enabled(1));
        EXPECT_FALSE(Enabled(2));
        EXPECT_FALSE(Enabled(4));
    }
}

TEST_F(FaderChannelList, WithoutContextNothingIsLimitedYetNothingCanBeAdded)
{
    TEditControllerFaderChs* channels = Open<TEditControllerFaderChs>(nullptr);
    EXPECT_EQ(channels->GetMixer(), nullptr);
    // A null context sets the limit to 0, which differs from the all-ones value of a list that
    // never had a context.
    EXPECT_EQ(channels->GetLimit(), 0u);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(56));
    EXPECT_EQ(channels->GetContextCaption(), QStringLiteral("Fader Channel Configuration (context object invalid)"));
    // Before any context the limit is not yet known.
    TEditControllerFaderChs fresh(nullptr, nullptr);
    EXPECT_EQ(fresh.GetLimit(), 0xFFFFFFFFu);
}

TEST_F(FaderChannelList, ShortagesAreReportedInTheirOrderAndAddNothing)
{
    // The rows pin down the order of the checks. With everything short only the logic message may
    // appear, with logic available the pot message comes next, and the channel limit is reported
    // last.
    const struct
    {
        const char* what;
        bool logic;
        bool pots;
        bool room;
        uint32_t shown; // 0: none, a channel is added
    } cases[] = {
        {"everything short", false, false, false, TEditControllerFaderChs::kMsgNoLogicAddresses},
        {"pots and room short", true, false, false, TEditControllerFaderChs::kMsgNoPotAddresses},
        {"only the limit reached", true, true, false, TEditControllerFaderChs::kMsgTooManyChannels},
        {"nothing short", true, true, true, 0},
    };
    // These are the texts for the first two messages. The one about too many channels is checked
    // by its id alone.
    const QString texts[] = {
        QStringLiteral("This object cannot be inserted. There are no more logic addresses available."),
        QStringLiteral("This object cannot be inserted. There are no more potentiometer/encoder addresses available."),
    };
    for (const auto& c : cases) {
        for (bool insert : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (insert ? ", Insert" : ", Add"));
            TScriptedAllocator allocator;
            allocator.logic = c.logic;
            allocator.pots = c.pots;
            // The allocator is handed through to the constructor's first parameter, ahead of the
            // container and init.
            auto* channels = Open<TScriptedFaderChs>(ListOf(mixer), &allocator);
            // Up to the limit, or one short of it.
            const quint32 wanted = channels->GetLimit() - (c.room ? 1 : 0);
            // Channels deleted behind the list's back must not stay selected in it: the list would
            // look for them after they are gone.
            controller->ClearSelection(true);
            // The channels of the previous round are still there, so the device is trimmed first.
            // For example, the last case wants 255 but finds 256, and one channel goes. This test
            // fills a single mixer, so its row 0 exists as long as the device holds too many.
            while (device->GetFaderChList()->Size() > wanted)
                ASSERT_TRUE(mixer->DeleteFaderChannel(ChannelAt(0)->AsBO()->GetID()));
            // After the loop the size is at most wanted, so the unsigned subtraction cannot wrap.
            // It gives 0 when the count already fits.
            MakeChannels(mixer, int(wanted - device->GetFaderChList()->Size()));
            controller->UpdateObjectsList();
            SelectRows({0});
            // Messages from the preparation must not count, because exactly one id is expected
            // below.
            shown.clear();
            const quint32 before = device->GetFaderChList()->Size();
            // The handlers are called directly and not through Trigger, since at the limit the
            // actions themselves are disabled and the messages are what is tested here.
            if (insert)
                channels->OnInsert(nullptr);
            else
                channels->OnAdd(nullptr);
            if (c.shown == 0) {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(device->GetFaderChList()->Size(), before + 1);
                continue;
            }
            ASSERT_EQ(ShownIds(), std::vector<uint32_t>{c.shown});
            if (c.shown == TEditControllerFaderChs::kMsgNoLogicAddresses) {
                EXPECT_EQ(shown[0].Text, texts[0]);
            } else if (c.shown == TEditControllerFaderChs::kMsgNoPotAddresses) {
                EXPECT_EQ(shown[0].Text, texts[1]);
            }
            EXPECT_EQ(shown[0].Letters, QStringLiteral("O"));
            // A refused Add or Insert must leave the device's channel count as it was, not merely
            // show the message.
            EXPECT_EQ(device->GetFaderChList()->Size(), before);
        }
    }
}

TEST_F(FaderChannelList, InsertPutsTheNewChannelAfterTheSelectedOne)
{
    MakeChannels(mixer, 10);
    OpenChannels(mixer);
    // The ids are kept because they identify the channels after the insertion has shifted the
    // rows.
    std::vector<quint32> before;
    for (int row = 0; row < 10; ++row)
        before.push_back(ChannelAt(row)->AsBO()->GetID());
    SelectRows({2});
    ASSERT_TRUE(Trigger(2));
    ASSERT_EQ(mixer->GetFaderChannels()->GetCount(), 11u);
    // The first three stay, the new one is the fourth, the rest follow.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ChannelAt(row)->AsBO()->GetID(), before[size_t(row)]) << row;
    TFaderCh* made = ChannelAt(3);
    ASSERT_NE(made, nullptr);
    // An id that occurs nowhere among the old ones proves that row 3 holds a new channel and not a
    // moved one. The former row 3 is then expected at row 4.
    EXPECT_EQ(std::count(before.begin(), before.end(), made->AsBO()->GetID()), 0);
    EXPECT_EQ(ChannelAt(4)->AsBO()->GetID(), before[3]);
    EXPECT_EQ(controller->GetSelectedObject(), made->AsEditObject());
}

TEST_F(FaderChannelList, ADroppedSourceIsOneUndoStepThatPutsTheOldSourceBack)
{
    MakeChannels(mixer, 2);
    OpenChannels(mixer);
    // Three kinds of drop go through this helper: on a target row, with no target but AssignDirect
    // set, and with neither, where hit index -1 stands for the placeholder. The drag holds a
    // pointer to the local copy, so the copy has to live until OnDragDrop returns.
    const auto drop = [&](const TAudioID& source, Bo_ns::IQuorEditObject* target, int32_t hit, bool direct) {
        TAudioID carried(source);
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&carried), nullptr);
        if (target)
            drag.AddTarget(target, -1, nullptr);
        drag.SetHitIndex(hit);
        if (direct)
            SetActionParam<bool>(&drag, QStringLiteral("AssignDirect"), true);
        controller->OnDragDrop(&drag);
    };
    krtest::TAudioSource sources(device->AsKRO()->AsBO(),
                                 {krtest::Mono(AT_OUTPUTFCT), krtest::Mono(AT_OUTPUTFCT)}, 77);
    const TAudioID first = sources.GetAudioID(0, 0)->Detached();
    const TAudioID second = sources.GetAudioID(1, 0)->Detached();
    // Taken before any drop, this is the value to which undoing every drop has to return.
    const quint32 unassigned = ChannelAt(1)->Source().GetValue();
    // With equal sources the second drop would change nothing and leave no step, and the undo
    // checks below would count wrongly.
    ASSERT_NE(first.GetValue(), second.GetValue());

    struct Case
    {
        const char* how;
        bool onRow;
        bool direct;
    };
    for (const Case& c : {Case{"on its row", true, false}, Case{"on the selected channel", false, true}}) {
        SCOPED_TRACE(c.how);
        SelectRows({1});
        drop(first, c.onRow ? ChannelAt(1)->AsEditObject() : nullptr, 1, c.direct);
        ASSERT_EQ(ChannelAt(1)->Source().GetValue(), first.GetValue());
        drop(second, c.onRow ? ChannelAt(1)->AsEditObject() : nullptr, 1, c.direct);
        ASSERT_EQ(ChannelAt(1)->Source().GetValue(), second.GetValue());
        EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set Fader Channel Source")) << UndoSteps().toStdString();
        // The whole history is compared, not just its last caption, because a surplus step with
        // the same caption would otherwise go unnoticed.
        const QString steps = UndoSteps();
        drop(second, c.onRow ? ChannelAt(1)->AsEditObject() : nullptr, 1, c.direct);
        EXPECT_EQ(UndoSteps().toStdString(), steps.toStdString())
            << "the same source again changes nothing and leaves no step";
        // Three drops have left two steps, as the repeated one added none. The first undo
        // therefore leads from the second source to the first, and the next one to the unassigned
        // state.
        Undo()->Undo();
        EXPECT_EQ(ChannelAt(1)->Source().GetValue(), first.GetValue()) << "one drop, one step";
        Undo()->Undo();
        EXPECT_EQ(ChannelAt(1)->Source().GetValue(), unassigned);
        EXPECT_EQ(ChannelAt(0)->Source().GetValue(), unassigned) << "the other channel is untouched";
        OpenChannels(mixer);
    }

    // Dropped on the placeholder: the new channel and its source go in one step.
    const QString before = LastUndoCaption();
    drop(first, nullptr, -1, false);
    ASSERT_EQ(mixer->GetFaderChannels()->GetCount(), 3u);
    EXPECT_EQ(ChannelAt(2)->Source().GetValue(), first.GetValue());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Fader Channel")) << UndoSteps().toStdString();
    // A single undo has to remove the channel together with its source. If the source had a step
    // of its own, the count would still be 3 here.
    Undo()->Undo();
    EXPECT_EQ(mixer->GetFaderChannels()->GetCount(), 2u);
    EXPECT_EQ(LastUndoCaption(), before);
}

TEST_F(FaderChannelList, CellsAndRowHeights)
{
    MakeChannels(mixer, 2);
    TFaderCh* second = ChannelAt(1);
    ASSERT_EQ(second->SetPropText(QStringLiteral("Label"), QStringLiteral("Host")), 1);
    // The page break is what makes this row twice as high as its neighbour below, 36 against 18.
    ASSERT_EQ(second->SetPropBool(QStringLiteral("Pagebreak"), true), 1);
    TEditControllerFaderChs* channels = OpenChannels(mixer);
    // Column 3 shows the property the frame picked by its filter kind: 2 the input pool.
    channels->SetFilter(2, QString());
    controller->UpdateObjectsList();
    EXPECT_EQ(Cell(1, 0), QString::number(second->AsBO()->GetID()));
    EXPECT_EQ(Cell(1, 1), second->AsEditObject()->GetName());
    EXPECT_TRUE(Cell(1, 1).contains(QStringLiteral("Host")));
    EXPECT_EQ(Cell(1, 2), second->Source().GetDisplayName(true, true, false, false));
    EXPECT_EQ(Cell(1, 3), TFaderCh::GetColumnText(second, 2));
    channels->SetFilter(37, QString());
    // The cell text is asked for directly, so the new filter kind takes effect without rebuilding
    // the list. For kind 37 the column stays empty.
    EXPECT_EQ(channels->GetCellText(second->AsEditObject(), 3), QString());

    int height = 0;
    channels->MeasureRowHeight(ChannelAt(0)->AsEditObject(), height);
    EXPECT_EQ(height, 18);
    channels->MeasureRowHeight(second->AsEditObject(), height);
    EXPECT_EQ(height, 36);
    // The rows after the channels are the placeholders; their name shows in column 1 alone.
    ASSERT_GT(RowCount(), 2);
    EXPECT_FALSE(Cell(2, 1).isEmpty());
    EXPECT_TRUE(Cell(2, 0).isEmpty());
}

TEST_F(FaderChannelList, CleanFeedStepsAndAnswerNoKeepsTheBus)
{
    MakeChannels(mixer, 3);
    OpenChannels(mixer);
    SelectRows({1});
    TFaderCh* channel = ChannelAt(1);
    // Each call builds new parameters for action 106. Value chooses between making and unmaking
    // the clean feed.
    const auto run = [&](bool on) {
        TQuorEditCtrlDragObject* params = controller->CreateActionParams(106, nullptr, true, true);
        SetActionParam<bool>(params, QStringLiteral("InteractUser"), true);
        SetActionParam<bool>(params, QStringLiteral("Value"), on);
        return Run(106, params);
    };
    const quint32 buses = device->GetCleanFeedBusList()->Size();
    ASSERT_TRUE(run(true)) << UndoSteps().toStdString() << " shown " << shown.size();
    EXPECT_TRUE(channel->IsCleanFeed());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Make FaderCh(s) CleanFeed"));
    EXPECT_EQ(device->GetCleanFeedBusList()->Size(), buses + 1);

    // This queues the reply to the question that the next run shows. With it the channel loses its
    // clean feed while the bus stays, so the bus count remains one above the start.
    answers = {7};
    SelectRows({1});
    ASSERT_TRUE(run(false));
    EXPECT_EQ(ShownIds().back(), TEditControllerFaderChs::kMsgRemoveCleanFeedBus);
    EXPECT_EQ(shown.back().Letters, QStringLiteral("YN"));
    EXPECT_FALSE(channel->IsCleanFeed());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Unmake FaderCh(s) CleanFeed")) << UndoSteps().toStdString();
    EXPECT_EQ(device->GetCleanFeedBusList()->Size(), buses + 1);

    // Undoing the step makes the channel a clean-feed channel again.
    Undo()->Undo();
    EXPECT_TRUE(ChannelAt(1)->IsCleanFeed());
}

TEST_F(FaderChannelList, SourcePicksAimTheAudioSourceWindowAtTheirProperty)
{
    MakeChannels(mixer, 2);
    OpenChannels(mixer);
    SelectRows({0});
    const struct
    {
        TQuorEditControllerAction action;
        const char* property;
    } cases[] = {{100, "Source"}, {102, "MicSource"}, {104, "AltSource"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // Each pick has to send exactly one message, so those of the previous case are dropped
        // first.
        app.received.clear();
        ASSERT_TRUE(Run(c.action));
        const auto got = app.Got(TEditControllerFaderChs::kMsgShowAudioSource);
        ASSERT_EQ(got.size(), 1u);
        // The message carries a pointer in l, and the comparison is by address: it has to be the
        // channel's own property object, not an equal copy.
        EXPECT_EQ(reinterpret_cast<Bo_ns::IQuorClass*>(got[0].l),
                  ChannelAt(0)->GetPropObject(QString::fromLatin1(c.property)));
    }
    // Without a selected channel the picks are off.
    controller->ClearSelection(true);
    EXPECT_FALSE(Enabled(100));
}

TEST_F(FaderChannelList, SleepAndDestructionReleaseTheAudioSourceWindow)
{
    OpenChannels(mixer);
    app.received.clear();
    controller->SetEditMode(cmSleep);
    const auto slept = app.Got(TEditControllerFaderChs::kMsgAimAudioSource);
    ASSERT_EQ(slept.size(), 1u);
    EXPECT_EQ(slept[0].w, 0u);
    // Going to sleep aims the window at the one shared empty audio id, again compared by address,
    // so that it no longer refers to a channel of this list.
    EXPECT_EQ(reinterpret_cast<TAudioID*>(slept[0].l), &TAudioID::Empty());

    // The address is noted before the controller is released. Afterwards it is only compared and
    // never followed.
    IQuorEditController* face = controller.get();
    const TLinkGone gone = ReleaseNoticingLinkGone();
    EXPECT_EQ(gone.Controller, face);
    EXPECT_EQ(gone.Side, 1);
}

TEST_F(FaderChannelList, RegistersItsActionsWithASeparatorInMenuOrder)
{
    OpenChannels(mixer);
    // Each row holds id, name, caption and shortcut. The comparison depends on the order, and the
    // row with id 0 and caption "-" is the separator.
    const std::vector<TRegisteredAction> expected = {
        {1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), QString()},
        {2, QStringLiteral("ECA_INSERT"), QStringLiteral("Insert"), QString()},
        {7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), QString()},
        {0, QStringLiteral("ECA_DUMMMY"), QStringLiteral("-"), QString()},
        {5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X")},
        {3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C")},
        {4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V")},
        {56, QStringLiteral("ECA_SortASC"), QStringLiteral("Sort by Name (Asc)"), QString()},
        {57, QStringLiteral("ECA_SortDESC"), QStringLiteral("Sort by Name (Desc)"), QString()},
    };
    EXPECT_EQ(Actions(), expected);
    // Actions 105 and 106 have names although they are absent from the registered list above.
    EXPECT_EQ(controller->GetActionName(105), QStringLiteral("Set Faderchannel Logic"));
    EXPECT_EQ(controller->GetActionName(106), QStringLiteral("Set Faderchannel CleanFeed"));
    // Sorting needs channels.
    EXPECT_FALSE(Enabled(56));
    MakeChannels(mixer, 1);
    EXPECT_TRUE(Enabled(57));
}

} // namespace

namespace {

// A mixer's list is a view of the device's channels: sorting and moving change the order of this
// mixer's channels only.
TEST_F(FaderChannelList, SortAndMoveReorderOnlyThisMixersChannels)
{
    TVirtualMixer* other = AddVirtualMixer(device);
    ASSERT_NE(other, nullptr);
    MakeChannels(mixer, 3);
    MakeChannels(other, 1);
    // The starting order is neither ascending nor descending, so both sorts have to move something
    // to pass.
    const char* names[] = {"Bravo", "Charlie", "Alpha"};
    for (int row = 0; row < 3; ++row)
        ASSERT_EQ(ChannelAt(row)->SetPropText(QStringLiteral("Label"), QString::fromLatin1(names[row])), 1);
    auto* foreign = dynamic_cast<TFaderCh*>(other->GetFaderChannels()->GetItem(0));
    ASSERT_NE(foreign, nullptr);
    // The position of the other mixer's channel in the device's list is noted here, and it must be
    // the same after two sorts and a move.
    const int foreignIndex = device->GetFaderChList()->GetIndexOf(foreign->AsBO());
    OpenChannels(mixer);
    // The labels are read from the mixer's data and not from the cells, so they show the real
    // order whether or not the view was rebuilt.
    const auto labels = [this] {
        QStringList texts;
        for (int row = 0; row < 3; ++row)
            texts << ChannelAt(row)->GetLabelValue()->GetText();
        return texts;
    };
    ASSERT_TRUE(Trigger(56));
    EXPECT_EQ(labels(), (QStringList{"Alpha", "Bravo", "Charlie"}));
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Sort"))) << UndoSteps().toStdString();
    ASSERT_TRUE(Trigger(57));
    EXPECT_EQ(labels(), (QStringList{"Charlie", "Bravo", "Alpha"}));

    // The last row moves to the top.
    SelectRows({2});
    // From Charlie, Bravo, Alpha, row 2 goes to position 0 and the other two keep their order,
    // which gives Alpha, Charlie, Bravo.
    ASSERT_TRUE(controller->MoveSelection(0));
    EXPECT_EQ(labels(), (QStringList{"Alpha", "Charlie", "Bravo"}));
    EXPECT_EQ(device->GetFaderChList()->GetIndexOf(foreign->AsBO()), foreignIndex);
}

} // namespace
