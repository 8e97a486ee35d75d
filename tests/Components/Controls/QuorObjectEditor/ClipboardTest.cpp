// The edit clipboard: what Copy and Cut put there, when it is replaced, its description and
// change count, its paste answers, objects that went, and the removal of cut objects.
#include "ControllerTestSupport.h"

#include "IQuorEditControllerFactory.h"
#include "TQuorECContainerBase.h"
#include "TQuorEditClipboard.h"
#include "TQuorEditCtrlDragObject.h"

#include "QuorClassBroker.h"

using namespace ectest;

namespace {

// Removes what it is given by name from the test tree's top level, as the Remove action would.
class TRemover : public TTreeController
{
public:
    using TTreeController::TTreeController;
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        return TQuorEditControllerBase::ExecuteAction(action, params);
    }
    bool RemoveElement(const QString&, TQuorEditCtrlDragObject* params) override
    {
        for (Bo_ns::TListObject& entry : params->Objects())
            removed << (entry.GetEditObject() ? entry.GetEditObject()->GetName() : QString());
        return true;
    }
    static inline QStringList removed;
};

class TFactory : public IQuorEditControllerFactory
{
public:
    explicit TFactory(TNode* root) : m_root(root) {}
    IQuorEditController* CreateController(IQuorEC_Container*, uint32_t kind,
                                          TQuorEditCtrlBaseInit* init) override
    {
        ++created;
        if (kind != 0x01120099)
            return nullptr;
        auto* c = new TRemover(nullptr, init);
        c->root = m_root;
        c->SupportedActions().insert(7);
        c->SupportedActions().insert(52); // several selected at once
        c->Initialize();
        return c;
    }
    bool ReleaseController(IQuorEC_Container*, IQuorEditController* controller) override
    {
        ++released;
        delete controller->GetSelf();
        return true;
    }
    IQuorEC_Container* CreateContainer(QObject*) override { return nullptr; }
    void DeleteContainer(IQuorEC_Container*) override {}
    int created = 0;
    int released = 0;

private:
    TNode* m_root;
};

class ClipboardTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        TRemover::removed.clear();
        clipboard.SetTickSource([this] { return tick; });
    }
    TFactory factory{&root};
    TQuorEditClipboard clipboard{&factory, nullptr};
    uint32_t tick = 500;
};

// A controller of another kind.
class TOtherKind : public TTreeController
{
public:
    using TTreeController::TTreeController;
    uint32_t GetControllerTypeID() override { return 0x01120098; }
};

} // namespace

TEST_F(ClipboardTest, ContentIsReplacedByAnotherKindOrModeAndAccumulatesOtherwise)
{
    auto a = MakeController();
    Show(*a);
    TOtherKind b;
    b.root = &root;
    b.Initialize();
    b.SetEditMode(cmEdit);
    b.SetContext(context(), true, nullptr);
    clipboard.Add(a.get(), 3, root.children[0].get());
    clipboard.Add(a.get(), 3, root.children[1].get());
    clipboard.Add(a.get(), 3, root.children[1].get()); // already held
    EXPECT_EQ(clipboard.GetCount(), 2u);
    EXPECT_EQ(clipboard.GetDescription(), "(2 Elements)");
    EXPECT_EQ(clipboard.GetTypeID(), 0x01120099u);
    clipboard.Add(&b, 3, root.children[2].get());
    EXPECT_EQ(clipboard.GetCount(), 1u);
    EXPECT_EQ(clipboard.GetDescription(), "\"c\"");
    EXPECT_EQ(clipboard.GetSourceContext(), b.GetContext());
    clipboard.Add(&b, 5, root.children[2].get());
    EXPECT_EQ(clipboard.GetMode(), 5);
    EXPECT_EQ(clipboard.GetCount(), 1u);
    clipboard.Clear();
    EXPECT_EQ(clipboard.GetDescription(), "");
    EXPECT_TRUE(clipboard.GetContentClassID().isNull());
    EXPECT_EQ(clipboard.GetMode(), 5); // the mode stays
    EXPECT_EQ(clipboard.GetTypeID(), TQuorEditClipboard::kNoKind);
}

TEST_F(ClipboardTest, EveryChangeMovesTheCountAndDropsThePasteAnswers)
{
    Bo_ns::IBlockObject* target = context();
    clipboard.Changed();
    EXPECT_EQ(clipboard.GetChangeCount(), 500u);
    clipboard.SetTargetMark(target, 3);
    EXPECT_EQ(clipboard.GetTargetMark(target), 3);
    EXPECT_EQ(clipboard.GetTargetMark(nullptr), 0);
    clipboard.Changed(); // within the same millisecond
    EXPECT_EQ(clipboard.GetChangeCount(), 501u);
    EXPECT_EQ(clipboard.GetTargetMark(target), 0);
    tick = 900;
    clipboard.Clear();
    EXPECT_EQ(clipboard.GetChangeCount(), 900u);
}

TEST_F(ClipboardTest, AHeldObjectThatWentIsNeverPastedOrRemoved)
{
    auto a = MakeController();
    Show(*a);
    Bo_ns::TQuorClassInfo* info = nullptr;
    auto* gone = dynamic_cast<Bo_ns::IQuorEditObject*>(
        Bo_ns::GetQuorClassBroker()->CreateObject(&Bo_ns::TObjectGroup::ClassID, nullptr, info));
    ASSERT_NE(gone, nullptr);
    clipboard.Add(a.get(), 3, root.children[0].get());
    clipboard.Add(a.get(), 3, gone);
    EXPECT_EQ(clipboard.GetCount(), 2u);
    delete dynamic_cast<Bo_ns::IQuorClass*>(gone);
    EXPECT_EQ(clipboard.GetCount(), 1u);
    EXPECT_EQ(clipboard.GetDescription(), "\"a\"");
}

TEST_F(ClipboardTest, RemovingCutObjectsRemovesAllButTheKeptOnesAndEmptiesTheClipboard)
{
    auto a = MakeController();
    Show(*a);
    clipboard.Add(a.get(), 5, root.children[0].get());
    clipboard.Add(a.get(), 5, root.children[1].get());
    clipboard.Add(a.get(), 5, root.children[2].get());
    Bo_ns::TObjectsList keep;
    keep.Add(Bo_ns::TListObject(static_cast<Bo_ns::IQuorEditObject*>(root.children[1].get())));
    clipboard.RemoveCutObjects(keep);
    EXPECT_EQ(TRemover::removed, (QStringList{"a", "c"}));
    EXPECT_EQ(clipboard.GetCount(), 0u);
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(factory.released, 1);
}

TEST_F(ClipboardTest, WithoutAControllerOfTheKindTheCutObjectsStay)
{
    TOtherKind b;
    b.root = &root;
    b.Initialize();
    b.SetEditMode(cmEdit);
    b.SetContext(context(), true, nullptr);
    clipboard.Add(&b, 5, root.children[0].get());
    tick = 700;
    clipboard.RemoveCutObjects(Bo_ns::TObjectsList());
    EXPECT_EQ(clipboard.GetCount(), 1u);
    EXPECT_EQ(clipboard.GetChangeCount(), 700u);
    EXPECT_TRUE(TRemover::removed.isEmpty());
}

namespace {
// A container that hands its controllers the test's clipboard.
class TClipboardContainer : public TQuorECContainerBase
{
public:
    explicit TClipboardContainer(IQuorEditClipboard* clipboard) : m_clipboard(clipboard) {}
    IQuorEditClipboard* GetClipboard() override { return m_clipboard; }

private:
    IQuorEditClipboard* m_clipboard;
};

// Pastes, and records whether the clipboard knew a paste ran while it did.
class TPaster : public TTreeController
{
public:
    using TTreeController::TTreeController;
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        return TQuorEditControllerBase::ExecuteAction(action, params);
    }
    bool Paste(TQuorEditCtrlDragObject*) override
    {
        runningDuringPaste = GetClipboard() && GetClipboard()->IsPasteRunning();
        return true;
    }
    bool runningDuringPaste = false;
};
} // namespace

TEST_F(ClipboardTest, TheClipboardKnowsWhileAPasteRuns)
{
    TClipboardContainer container(&clipboard);
    TQuorEditCtrlBaseInit init;
    TPaster c(&container, &init);
    c.root = &root;
    c.SupportedActions().insert(4);
    c.Initialize();
    c.SetEditMode(cmEdit);
    c.SetContext(context(), true, nullptr);
    ASSERT_EQ(c.GetClipboard(), &clipboard);
    EXPECT_TRUE(c.ExecuteAction(4, nullptr));
    EXPECT_TRUE(c.runningDuringPaste);
    EXPECT_FALSE(clipboard.IsPasteRunning());
    c.SetContainer(nullptr);
}
