// Modes, hibernation, the GUI lock and the messages of the controller's sink.
#include "ControllerTestSupport.h"

#include <QCoreApplication>

using namespace ectest;
using namespace Bo_ns;

TEST_F(ControllerTest, TheSinkAnswersItsMessagesAndPassesTheRestOn)
{
    TRecordingApp app;
    auto c = MakeController();
    Show(*c);
    platform::MsgTarget *sink = c->GetHandle();

    EXPECT_EQ(sink->send(QUOR_WM_EC_IGNORED, 1, 2), 0);
    EXPECT_TRUE(app.received.empty());

    EXPECT_EQ(sink->send(1229, 0x1234, -5), 7); // the application window's answer
    ASSERT_EQ(app.received.size(), 1u);
    EXPECT_EQ(app.received[0].msg, 1229u);
    EXPECT_EQ(app.received[0].w, quintptr(0x1234));
    EXPECT_EQ(app.received[0].l, intptr_t(-5));

    EXPECT_EQ(sink->send(QUOR_WM_EC_NOTIFY_CHANGES, 1, 0), 1);
    EXPECT_TRUE(c->GetOptions()->test(14));
    EXPECT_EQ(app.count(QUOR_WM_EC_DATA_CHANGED), 1);
    sink->send(QUOR_WM_EC_NOTIFY_CHANGES, 1, 0); // already on: no second report
    EXPECT_EQ(app.count(QUOR_WM_EC_DATA_CHANGED), 1);
    c->UpdateObjectsList(); // reports every rebuild now
    EXPECT_EQ(app.count(QUOR_WM_EC_DATA_CHANGED), 2);
    EXPECT_EQ(sink->send(QUOR_WM_EC_NOTIFY_CHANGES, 0, 0), 1);
    EXPECT_FALSE(c->GetOptions()->test(14));

    sink->send(QUOR_WM_EC_EXECUTE_ACTION, 7, 0);
    EXPECT_EQ(c->executed, std::vector<TQuorEditControllerAction>{7});

    EXPECT_TRUE(sink->post(QUOR_WM_EC_SET_CHECK_STATE, 2, 0));
    EXPECT_TRUE(c->checkStates.empty()); // posted: handled later
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(c->checkStates, std::vector<uint32_t>{2});
}

TEST_F(ControllerTest, APostedCheckStateNeverReachesADestroyedController)
{
    auto c = MakeController();
    ASSERT_TRUE(c->GetHandle()->post(QUOR_WM_EC_SET_CHECK_STATE, 2, 0));
    c.reset();
    QCoreApplication::sendPostedEvents(); // would crash or record on a dead controller
    SUCCEED();
}

TEST_F(ControllerTest, HibernateRequestsByKind)
{
    auto c = MakeController();
    Show(*c);
    struct Case
    {
        uint32_t kind;
        int32_t before, after;
    } const cases[] = {
        {3, cmEdit, cmSleep}, {4, cmSleep, cmSleep}, {5, cmSleep, cmEdit},
        {6, cmEdit, cmEdit},  {4, cmEdit, cmSleep},  {6, cmSleep, cmEdit},
        {1, cmEdit, cmEdit},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.kind);
        ASSERT_EQ(c->GetEditMode(), k.before);
        c->GetHandle()->send(QUOR_WM_EC_HIBERNATE, 0, intptr_t(0x70000 | k.kind)); // only the low 16 bits count
        EXPECT_EQ(c->GetEditMode(), k.after);
    }
}

TEST_F(ControllerTest, ModeChangesOutOfHibernationAreRestricted)
{
    auto c = MakeController();
    Show(*c);
    c->Hibernate();
    ASSERT_EQ(c->GetEditMode(), cmSleep);
    c->SetEditMode(cmEdit);
    EXPECT_EQ(c->GetEditMode(), cmSleep);
    c->SetEditMode(cmOff);
    EXPECT_EQ(c->GetEditMode(), cmOff);
    // Put to sleep straight from off, without a saved mode: waking returns to editing.
    auto direct = MakeController();
    direct->Hibernate();
    ASSERT_EQ(direct->GetEditMode(), cmSleep);
    direct->SetEditMode(cmOff);
    direct->Hibernate();
    direct->SetEditMode(cmOff);
    EXPECT_EQ(direct->GetEditMode(), cmOff);
}

TEST_F(ControllerTest, WakingWithoutASavedModeReturnsToEditing)
{
    auto c = MakeController();
    c->SetEditMode(cmHibernate);
    c->SetEditMode(cmSleep);
    c->SetEditMode(cmWakeUp);
    c->SetEditMode(cmSleep); // leaving the wake-up forgets the saved mode
    ASSERT_EQ(c->GetEditMode(), cmSleep);
    c->WakeUp(nullptr);
    EXPECT_EQ(c->GetEditMode(), cmEdit);
}

// A list made from its master's selection sleeps and wakes with the master; the master tells
// its selection when it wakes, and the list that woke with it keeps the row it gave back.
TEST_F(ControllerTest, ASlaveWakesAfterItsMasterAndKeepsTheSelectionItHad)
{
    TRecordingApp app; // the wake-ups find the context again by its path from here
    app.root = context();
    auto source = MakeController();
    Show(*source);
    auto follower = MakeController();
    follower->SetEditMode(cmEdit);
    follower->SetOnQueryContext([&](TQuorEditControllerBase *, TQuorEditControllerBase *remote, IBlockObject *&context) {
        context = remote && remote->GetSelectedCount() ? this->context() : nullptr;
        return true;
    });
    follower->SetContextController(source.get());
    ASSERT_TRUE(source->Select(source->GetObject(nullptr, 1), true));
    ASSERT_EQ(follower->GetContext(), context());
    ASSERT_TRUE(follower->Select(follower->GetObject(nullptr, 2), true));

    source->Hibernate();
    ASSERT_EQ(follower->GetEditMode(), cmSleep);
    ASSERT_EQ(follower->GetObjectCount(nullptr, false, false), 0u);
    std::vector<int32_t> followerModes;
    std::vector<IQuorEditObject *> told;
    follower->SetOnMultiSelect([&](TQuorEditControllerBase *, TObjectsList *list) {
        told.push_back(list->Size() ? (*list)[0].GetEditObject() : nullptr);
    });
    source->SetOnMultiSelect([&](TQuorEditControllerBase *, TObjectsList *) {
        followerModes.push_back(follower->GetEditMode());
    });
    source->WakeUp(nullptr);

    EXPECT_EQ(source->GetEditMode(), cmEdit);
    EXPECT_EQ(source->GetSelectedObject(), source->GetObject(nullptr, 1));
    // The master told its selection while the list still slept.
    EXPECT_EQ(followerModes, std::vector<int32_t>{cmSleep});
    EXPECT_EQ(follower->GetEditMode(), cmEdit);
    EXPECT_EQ(follower->GetContext(), context());
    EXPECT_EQ(follower->GetSelectedObject(), follower->GetObject(nullptr, 2));
    // And told it, last, to those that follow it.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), follower->GetObject(nullptr, 2));
}

TEST_F(ControllerTest, TwoLocksAndOneUnlockKeepTheBatchOpenUntilTheLast)
{
    auto c = MakeController();
    ASSERT_TRUE(c->SetVisualControl(&control, 0));
    Show(*c);
    IQuorEditObject *b = c->GetObject(nullptr, 1);
    ASSERT_TRUE(c->Select(b, true));
    visualizer->calls.clear();
    visualizer->refreshed.clear();

    c->LockGUI();
    c->LockGUI();
    EXPECT_EQ(visualizer->open, 1);
    EXPECT_EQ(c->GetSelectedList()->GetName(), "ReSelObjs");
    EXPECT_EQ(c->GetSelectedCount(), 1u);
    c->RefreshObjects({0, 2});
    c->RefreshObjects({2});
    c->UpdateObjectsList(); // rebuilt under the lock: the selection waits in ReSelObjs
    c->UnlockGUI();
    EXPECT_EQ(visualizer->open, 1);
    EXPECT_TRUE(visualizer->refreshed.empty());
    EXPECT_EQ(c->GetSelectedList()->GetName(), "ReSelObjs");
    EXPECT_TRUE(c->IsObjectSelected(b));

    c->UnlockGUI();
    EXPECT_EQ(visualizer->open, 0);
    EXPECT_EQ(c->GetSelectedList()->GetName(), "SelObjs");
    EXPECT_EQ(c->GetSelectedObject(), b);
    ASSERT_EQ(visualizer->refreshed.size(), 1u);
    EXPECT_EQ(visualizer->refreshed[0], (TQuorECIndexSet{0, 2}));
    EXPECT_EQ(c->GetState() & ~uint32_t(TQuorEditControllerBase::esOwnAutoSelect), 0u);
}

// A mode change, the GUI lock, its final unlock and a refresh of objects each run in a step
// profile named after the operation and the controller; the lock's and the unlock's steps
// are recorded in their order.
TEST_F(ControllerTest, ModesAndTheGUILockAreProfiledWithTheirSteps)
{
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0xFFFFFF0F);
    auto c = MakeController();
    ASSERT_TRUE(c->SetVisualControl(&control, 0));
    Show(*c);
    IQuorEditObject *b = c->GetObject(nullptr, 1);
    ASSERT_TRUE(c->Select(b, true));
    c->LockGUI();
    c->RefreshObjects({0, 2});
    c->UnlockGUI();
    const QString name = c->GetName();
    EXPECT_TRUE(log.has(QStringLiteral("Begin: TQuorEditControllerBase::SetEditMode - ") + name)) << log.dump();
    EXPECT_TRUE(log.has(QStringLiteral("Begin: TQuorEditControllerBase::OnUpdateGUI - ") + name)) << log.dump();
    const auto stepsOf = [&](const QString &profile, const QStringList &steps) {
        const QStringList lines = log.matching(profile + u':');
        ASSERT_FALSE(lines.isEmpty()) << profile.toStdString() << "\n" << log.dump();
        qsizetype at = 0;
        for (const QString &step : steps) {
            const qsizetype found = lines.last().indexOf(u' ' + step + u':', at);
            EXPECT_GT(found, at) << step.toStdString() << " in " << lines.last().toStdString();
            at = std::max(at, found);
        }
    };
    stepsOf(QStringLiteral("TQuorEditControllerBase::LockGUI - ") + name,
            {QStringLiteral("FVisualizer->BeginUpdateView(this)"),
             QStringLiteral("CopyObjectList(FData->FSelectedList, FData->FReselectOL)"),
             QStringLiteral("FData->FSelectedList.clear()")});
    stepsOf(QStringLiteral("TQuorEditControllerBase::UnlockGUI - ") + name,
            {QStringLiteral("Reselection"), QStringLiteral("ClearObjectList(FData->FReselectOL)"),
             QStringLiteral("OnUpdateGUI(FData->FGUIUpdtObjIndcs)"), QStringLiteral("OnUpdateGUI()")});
}

TEST_F(ControllerTest, TheFinalUnlockReselectsOnlyWhatIsStillListed)
{
    auto c = MakeController();
    Show(*c);
    c->FSupportedActions.set(52);
    IQuorEditObject *a = c->GetObject(nullptr, 0);
    IQuorEditObject *b = c->GetObject(nullptr, 1);
    c->ClearSelection(true);
    ASSERT_TRUE(c->Select(b, true));
    ASSERT_TRUE(c->Select(a, true));
    {
        TECGUILockScope lock(c.get());
        root.children.erase(root.children.begin()); // "a" goes
        c->UpdateObjectsList();
    }
    EXPECT_EQ(c->GetSelectedCount(), 1u);
    EXPECT_EQ(c->GetSelectedObject(), b);
}

