// The selection, masters and slaves.
#include "ControllerTestSupport.h"

#include "Debugger.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace ectest;
using namespace Bo_ns;

namespace {

// A slave that records the reasons it hears and can throw.
class TRecordingSlave final : public IQuorEditControllerSlave
{
public:
    // Answers the same flags whatever master or action is asked about, so the link does not vary
    // by action.
    uint32_t GetMasterLinkFlags(IQuorEditController *, TQuorEditControllerAction) override { return flags; }
    void OnUpdate(IQuorEditController *, uint32_t reason) override
    {
        // The reason is recorded before the callback and the throw, so a call that ends in an
        // exception still counts. The test of the throwing slaves relies on this when it adds up
        // the reasons.
        reasons.push_back(reason);
        // Runs inside the master's walk over its slaves, which lets a test change the slave list
        // at that moment.
        if (onUpdate)
            onUpdate();
        if (throws)
            throw std::runtime_error("slave failed");
    }
    // The slave's half of unlinking: it counts the call and takes itself off the master's list.
    void UnlinkMaster(IQuorEditController *master) override
    {
        ++unlinked;
        master->RemoveSlave(this);
    }
    uint32_t flags = 7;
    bool throws = false;
    int unlinked = 0;
    std::function<void()> onUpdate;
    std::vector<uint32_t> reasons;
};

// Keeps what the process writes to its standard error while it lives.
class CapturedStderr
{
public:
    // Redirects descriptor 2 itself, so text written past the stderr stream is caught as well. The
    // flush comes first, otherwise text still buffered from before would land in the file. The
    // duplicate in m_saved is the way back to the real standard error.
    CapturedStderr()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(2);
        dup2(fileno(m_file), 2);
    }
    // Puts standard error back even when text() was not called, and does so before the file is
    // closed.
    ~CapturedStderr()
    {
        restore();
        std::fclose(m_file);
    }
    // Ends the capture as well as reading it: what is written afterwards goes to the real standard
    // error. The rewind is needed because the duplicated descriptor shares its position with the
    // file, which stands at the end after writing.
    QString text()
    {
        restore();
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[4096];
        size_t n;
        // A read of 0 ends the loop. 5000 captured bytes arrive as 4096, then 904, then 0.
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            bytes.append(buffer, qsizetype(n));
        return QString::fromUtf8(bytes);
    }

private:
    // Can be called repeatedly: the first call sets m_saved to -1, so the destructor after text()
    // does not restore from a descriptor already closed.
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, 2);
            close(m_saved);
            m_saved = -1;
        }
    }
    std::FILE *m_file = nullptr;
    int m_saved = -1;
};

} // namespace

TEST_F(ControllerTest, WithoutMultipleSelectionASecondObjectReplacesTheFirst)
{
    auto c = MakeController();
    Show(*c);
    IQuorEditObject *a = c->GetObject(nullptr, 0);
    IQuorEditObject *b = c->GetObject(nullptr, 1);
    ASSERT_EQ(c->GetSelectedObject(), a); // the auto-selection
    // Select answers whether the selection changed, not whether the object is selected.
    EXPECT_FALSE(c->Select(a, true));     // already the only one
    EXPECT_TRUE(c->Select(b, true));
    EXPECT_EQ(c->GetSelectedCount(), 1u);
    EXPECT_EQ(c->GetSelectedIndex(), 1);

    // With action 52 supported, further objects join the selection instead of replacing it.
    c->FSupportedActions.set(52);
    IQuorEditObject *cc = c->GetObject(nullptr, 2);
    EXPECT_TRUE(c->Select(cc, true));
    EXPECT_TRUE(c->Select(a, true));
    ASSERT_EQ(c->GetSelectedCount(), 3u);
    // The objects were selected in the order b, cc, a, yet a comes first.
    EXPECT_EQ((*c->GetSelectedList())[0].GetEditObject(), a); // kept in view order
    // An index is given for a single selected object; with three selected, and below with none, it
    // is -1.
    EXPECT_EQ(c->GetSelectedIndex(), -1);
    EXPECT_TRUE(c->ClearSelection(true));
    EXPECT_FALSE(c->ClearSelection(true));
    EXPECT_EQ(c->GetSelectedIndex(), -1);
}

TEST_F(ControllerTest, SelectionIndicesSelectFirstAndDeselectTheRest)
{
    CapturedControllerLog log;
    auto c = MakeController({4});
    Show(*c);
    c->FSupportedActions.set(52);
    c->ClearSelection(true);
    ASSERT_TRUE(c->SelectByIndices({2, 3}, false, false));
    // Index 2 is in both sets and stays selected. From {2, 3}, selecting {1, 2} gives {1, 2, 3},
    // and of the set to deselect just 3 goes, which leaves {1, 2}. Deselecting all of {2, 3} last
    // would leave {1}.
    EXPECT_TRUE(c->SetSelectionIndices({1, 2}, {2, 3}, true));
    TQuorECIndexSet selected;
    c->GetSelectionIndices(selected);
    EXPECT_EQ(selected, (TQuorECIndexSet{1, 2}));

    const uint32_t n = c->GetObjectCount(nullptr, true, false);
    // n is one past the last index. It is logged and skipped, while 0 is still added to {1, 2} and
    // the call succeeds. Index and size are the same number here, so the expected message uses n
    // for both.
    EXPECT_TRUE(c->SelectByIndices({0, n}, true, false));
    c->GetSelectionIndices(selected);
    EXPECT_EQ(selected, (TQuorECIndexSet{0, 1, 2}));
    EXPECT_EQ(log.count(QString("TQuorEditControllerBase::Select - Select(%1) - Index(%2) NOT in provided "
                                "dataobjects size(%2)").arg(c->GetName()).arg(n)),
              1)
        << log.dump();
}

TEST_F(ControllerTest, SelectNextStopsAtTheLastEntry)
{
    auto c = MakeController();
    Show(*c);
    IQuorEditObject *last = c->GetObject(nullptr, 2);
    ASSERT_TRUE(c->Select(last, true));
    EXPECT_FALSE(c->SelectNext(last));
    EXPECT_EQ(c->GetSelectedObject(), last);
    // The step starts from the object passed in, not from the selection: index 2 is selected, but
    // the next after index 0 is index 1.
    EXPECT_TRUE(c->SelectNext(c->GetObject(nullptr, 0)));
    EXPECT_EQ(c->GetSelectedObject(), c->GetObject(nullptr, 1));
}

TEST_F(ControllerTest, SelectionChangesReachSlavesOnceAndNotWhileAsleep)
{
    auto c = MakeController();
    Show(*c);
    TRecordingSlave slave;
    ASSERT_TRUE(c->AddSlave(&slave));
    EXPECT_FALSE(c->AddSlave(&slave));
    // AddSlave itself sends this first report, and the refused second call adds none. Tests that
    // count later reasons therefore clear the list first.
    EXPECT_EQ(slave.reasons, std::vector<uint32_t>{surComplete});
    slave.reasons.clear();
    int multi = 0;
    // Adds up list sizes, so the 1 expected below stands for one selected object reported once.
    c->SetOnMultiSelect([&](TQuorEditControllerBase *, TObjectsList *list) { multi += list->Size(); });
    ASSERT_TRUE(c->Select(c->GetObject(nullptr, 1), true));
    EXPECT_EQ(slave.reasons, (std::vector<uint32_t>{surSelection}));
    EXPECT_EQ(multi, 1);

    // A nested propagation from the select-change hook does nothing.
    int nested = 0;
    const int changes = c->selectChanges;
    c->onSelectChange = [&] {
        // Marks the selection as changed again from within the hook. If the nested call propagated
        // it, the hook would run again and nested would pass 1.
        c->ChangeStateBits(TQuorEditControllerBase::esSelectionChanged, true);
        c->UpdateObjectGUI(nullptr);
        ++nested;
    };
    ASSERT_TRUE(c->Select(c->GetObject(nullptr, 2), true));
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(c->selectChanges, changes + 1);
    c->onSelectChange = nullptr;

    slave.reasons.clear();
    c->Hibernate();
    // Drops whatever going to sleep reported, so that the check below sees just the update made
    // while asleep.
    slave.reasons.clear();
    c->ChangeStateBits(TQuorEditControllerBase::esSelectionChanged, true);
    c->UpdateObjectGUI(nullptr);
    EXPECT_TRUE(slave.reasons.empty());
    // The change is not kept for later: the two lowest state bits are clear although no slave was
    // told.
    EXPECT_EQ(c->GetState() & 3u, 0u);
}

TEST_F(ControllerTest, SetMasterFollowsTheMasterAndAnswersItsLinkFlagsPerAction)
{
    auto master = MakeController();
    Show(*master);
    auto slave = MakeController();
    slave->SetEditMode(cmEdit);
    ASSERT_TRUE(slave->SetMaster(master.get()));
    EXPECT_EQ(slave->GetContext(), master->GetContext());
    EXPECT_FALSE(slave->GetOptions()->test(3));
    EXPECT_FALSE(slave->GetOptions()->test(ecoIndependent)); // the link follows the master's mode
    // The flags depend on the action asked about: 7 and 0 get the full set, 1 gets none.
    EXPECT_EQ(slave->GetMasterLinkFlags(master.get(), 7), 0x1E7u);
    EXPECT_EQ(slave->GetMasterLinkFlags(master.get(), 1), 0u);
    EXPECT_EQ(slave->GetMasterLinkFlags(master.get(), 0), 0x1E7u);
    // The selection follows.
    ASSERT_TRUE(master->Select(master->GetObject(nullptr, 2), true));
    EXPECT_EQ(slave->GetSelectedObject(), master->GetObject(nullptr, 2));
    // And the mode.
    master->SetEditMode(cmOff);
    EXPECT_EQ(slave->GetEditMode(), cmOff);

    EXPECT_TRUE(slave->ReleaseMaster());
    EXPECT_FALSE(slave->ReleaseMaster());
    EXPECT_EQ(slave->GetMasterLink(master.get()), nullptr);
    EXPECT_TRUE(slave->GetOptions()->test(ecoIndependent));
    EXPECT_TRUE(master->GetSlaves().empty());
}

TEST_F(ControllerTest, AContextControllerGivesItsSelectionAsContext)
{
    auto source = MakeController();
    Show(*source);
    auto follower = MakeController();
    follower->SetEditMode(cmEdit);
    int asked = 0;
    follower->SetOnQueryContext([&](TQuorEditControllerBase *, TQuorEditControllerBase *remote, IBlockObject *&context) {
        ++asked;
        // The first selected object of the source names a context of the test's choosing.
        context = remote && remote->GetSelectedCount() ? this->context() : nullptr;
        return true;
    });
    follower->SetContextController(source.get());
    EXPECT_EQ(source->GetSlaves().size(), 1u);
    EXPECT_EQ(follower->GetContext(), context());
    source->ClearSelection(true);
    EXPECT_EQ(follower->GetContext(), nullptr);
    // A lower bound, since the number of queries per change is not part of what is tested.
    EXPECT_GE(asked, 2);
    ASSERT_TRUE(source->Select(source->GetObject(nullptr, 0), true));
    EXPECT_EQ(follower->GetContext(), context());
    follower->SetContextController(nullptr);
    EXPECT_EQ(follower->GetContext(), nullptr);
    EXPECT_TRUE(source->GetSlaves().empty());
}

TEST_F(ControllerTest, RemovingAllFlagsButDragOverUnlinks)
{
    auto master = MakeController();
    auto slave = MakeController();
    slave->SetMasterLink(master.get(), true, surContext | surDoDragOver, {});
    EXPECT_EQ(master->GetSlaves().size(), 1u);
    // Taking surContext away leaves surDoDragOver alone, and that is not enough to keep the link,
    // so both sides drop it.
    slave->SetMasterLink(master.get(), false, surContext, {});
    EXPECT_EQ(slave->GetMasterLink(master.get()), nullptr);
    EXPECT_TRUE(master->GetSlaves().empty());
}

TEST_F(ControllerTest, ADeletedMasterUnlinksEverySlave)
{
    auto master = MakeController();
    auto slave = MakeController();
    TRecordingSlave outside;
    ASSERT_TRUE(slave->SetMaster(master.get()));
    master->AddSlave(&outside);
    // Both slaves must still be alive here, because the master's destructor calls them to unlink.
    master.reset();
    EXPECT_EQ(slave->GetMaster(), nullptr);
    EXPECT_EQ(outside.unlinked, 1);
    EXPECT_TRUE(slave->GetMasterLink(nullptr) == nullptr);
}

TEST_F(ControllerTest, UpdateSlavesWalksACopyAndSkipsSlavesRemovedMeanwhile)
{
    auto master = MakeController();
    TRecordingSlave first, second;
    master->AddSlave(&first);
    master->AddSlave(&second);
    first.reasons.clear();
    second.reasons.clear();
    // Whichever is told first removes the other.
    first.onUpdate = [&] { master->RemoveSlave(&second); };
    second.onUpdate = [&] { master->RemoveSlave(&first); };
    master->UpdateSlaves(surGUIUpdate);
    // The order of the two is left open, hence the sum. The slave removed by the other is still in
    // the copy being walked but must not be told.
    EXPECT_EQ(first.reasons.size() + second.reasons.size(), 1u);
}

TEST_F(ControllerTest, AThrowingSlaveIsReportedOnceAndStopsTheWalk)
{
    auto master = MakeController();
    TRecordingSlave slaves[2];
    master->AddSlave(&slaves[0]);
    master->AddSlave(&slaves[1]);
    for (TRecordingSlave &s : slaves) {
        s.reasons.clear();
        // Set after AddSlave, which already calls OnUpdate and would throw there.
        s.throws = true;
    }
    // The guard's report goes to the debugger output, shown here on standard error.
    platform::ShowDebugOutput(true);
    CapturedStderr err;
    EXPECT_THROW(master->UpdateSlaves(surGUIUpdate), std::runtime_error);
    const QString text = err.text();
    platform::ShowDebugOutput(false);
    EXPECT_EQ(text.count("SlaveController->OnUpdate(this, Reason)"), 1) << text.toStdString();
    // The exception ends the walk at the slave told first, whichever that is, so the other hears
    // nothing.
    EXPECT_EQ(slaves[0].reasons.size() + slaves[1].reasons.size(), 1u);
}

TEST_F(ControllerTest, AThrowingStepLeavesNoStateBitAndNoLockBehind)
{
    auto c = MakeController();
    Show(*c);
    TRecordingSlave slave;
    c->AddSlave(&slave);
    slave.throws = true;
    CapturedStderr quiet; // the guard's report
    EXPECT_THROW(c->UpdateObjectsList(), std::runtime_error);
    // Starts from the state the first failure left behind, so the checks below cover both
    // operations.
    EXPECT_THROW(c->SetEditMode(cmOff), std::runtime_error);
    // esOwnAutoSelect is masked out because it may stay set outside a running operation; any other
    // bit would be a leftover of the failed steps.
    EXPECT_EQ(c->GetState() & ~uint32_t(TQuorEditControllerBase::esOwnAutoSelect), 0u);
    EXPECT_EQ(c->GetGUILockLevel(), 0u);
    slave.throws = false;
    c->SetEditMode(cmEdit); // not stuck in the mode change
    EXPECT_EQ(c->GetEditMode(), cmEdit);
}
