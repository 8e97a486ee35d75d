// Frames: their caption and modification notices to the main window, group panels, the
// switching of their controllers, saved layouts, and the pages of a sub-frame manager.
#include "AppTestSupport.h"
#include "ISubFrameContainer.h"
#include "KRControllerKinds.h"
#include "ListObject.h"
#include "MsgTarget.h"
#include "RegistryIniFile.h"
#include "TBaseFrame.h"
#include "TFrameRegistry.h"
#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"
#include "TKR5App.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicLink.h"
#include "TQuorAppBase.h"
#include "TSubFrameManager.h"
#include "TVTFilterableStringTree.h"
#include "TempRegistry.h"
#include "TestControllers.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct TSent
{
    uint32_t msg;
    quintptr wParam;
    intptr_t lParam;
};

// Stands for the main window: records what frames send it.
class MainWindowRecorder
{
public:
    // The locator is a process-wide setting of TBaseFrame, so one recorder lives at a time and
    // takes itself out when it ends. Tests declare it before their frame, so that the frame goes
    // first. Both lambdas hold this, so a recorder must not be moved; sent is declared before
    // m_target and is there when the target is made.
    MainWindowRecorder()
        : m_target([this](uint32_t msg, quintptr w, intptr_t l) {
              sent.push_back({msg, w, l});
              return intptr_t(0);
          })
    {
        TBaseFrame::SetMainWindowLocator([this] { return &m_target; });
    }
    ~MainWindowRecorder() { TBaseFrame::SetMainWindowLocator({}); }
    int Count(uint32_t msg) const
    {
        int n = 0;
        for (const TSent& s : sent)
            n += s.msg == msg;
        return n;
    }
    std::vector<TSent> sent;

private:
    platform::MsgTarget m_target;
};

class TPlainFrame : public TBaseFrame
{
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
    // Marks a panel with "(outside)" when the notice comes while IsShowingGroupPanels is false.
    // Comparing the list of names thus also proves that the flag was on during the notices.
    void OnGroupPanelShown(QWidget* panel) override
    {
        shown << panel->objectName() + (IsShowingGroupPanels() ? QString() : QStringLiteral("(outside)"));
    }
    void OnEnableFrame() override { ++enabled; }
    void OnDisableFrame() override { ++disabled; }
    QStringList shown;
    int enabled = 0;
    int disabled = 0;
};

// Counts how often its context is set up.
class TContextCountingController : public TRecordingKRController
{
public:
    using TRecordingKRController::TRecordingKRController;
    bool InitContext(TQuorEditControllerBase* remote) override
    {
        ++contexts;
        return TRecordingKRController::InitContext(remote);
    }
    int contexts = 0;
};

Bo_ns::TObjectsList Names(const QStringList& names)
{
    Bo_ns::TObjectsList list;
    for (const QString& name : names)
        list.Add(Bo_ns::TListObject(name));
    return list;
}

QWidget* Panel(QWidget* parent, const QString& name, int height)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->resize(200, height);
    return panel;
}

} // namespace

TEST(Frames, ANewCaptionIsAnnouncedOnceAndAnEqualOneNotAtAll)
{
    MainWindowRecorder main;
    TPlainFrame frame;
    EXPECT_TRUE(frame.SetCaption(QStringLiteral("Device 1")));
    ASSERT_EQ(main.sent.size(), 1u);
    // The message carries the frame's address in wParam, so the receiver can ask that frame for
    // its caption; the text is not sent along.
    EXPECT_EQ(main.sent[0].msg, 0x400u + 119);
    EXPECT_EQ(main.sent[0].wParam, quintptr(&frame));
    EXPECT_EQ(main.sent[0].lParam, 0);
    EXPECT_FALSE(frame.SetCaption(QStringLiteral("Device 1")));
    EXPECT_EQ(main.sent.size(), 1u);
    EXPECT_EQ(frame.GetCaption(), "Device 1");
}

TEST(Frames, ASeriesOfModificationsGivesOneDelayedNotice)
{
    MainWindowRecorder main;
    TPlainFrame frame;
    QTimer* timer = frame.ModifyTimer();
    EXPECT_FALSE(timer->isActive());
    frame.NotifyModified(false);
    EXPECT_FALSE(timer->isActive());
    // Ten calls in a row, while the timer holds at most one pending notice: a single-shot timer
    // that is started again begins its wait anew.
    for (int i = 0; i < 10; ++i)
        frame.NotifyModified(true);
    // Nothing before the frame has been quiet for 100 ms; then one notice.
    EXPECT_TRUE(main.sent.empty());
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 100);
    // Emits the signal by hand, so the test need not wait 100 ms. That alone does not stop a
    // running QTimer, so the inactive timer below is the work of the frame's own handler;
    // otherwise a second notice would follow.
    QMetaObject::invokeMethod(timer, "timeout");
    ASSERT_EQ(main.sent.size(), 1u);
    EXPECT_EQ(main.sent[0].msg, 0x400u + 105);
    EXPECT_EQ(main.sent[0].wParam, 0u);
    EXPECT_EQ(main.sent[0].lParam, 1);
    EXPECT_FALSE(timer->isActive());
}

// Group panels in a scroll box and on a tab page stack in the order of the names.
TEST(Frames, GroupPanelsNamedInAnyCaseStackInListOrderAndTheRestHide)
{
    struct TCase
    {
        const char* what;
        bool onTabPage;
    };
    for (const TCase& c : {TCase{"scroll box", false}, TCase{"tab page", true}}) {
        SCOPED_TRACE(c.what);
        TPlainFrame frame;
        frame.resize(400, 600);
        QWidget* container = nullptr;
        QWidget* content = nullptr;
        QScrollArea* box = nullptr;
        QTabWidget* tabs = nullptr;
        if (c.onTabPage) {
            tabs = new QTabWidget(&frame);
            content = new QWidget;
            tabs->addTab(content, QStringLiteral("Page"));
            container = tabs;
        } else {
            box = new QScrollArea(&frame);
            content = new QWidget;
            content->resize(300, 20);
            box->setWidget(content);
            container = box;
        }
        container->resize(300, 50);
        QWidget* general = Panel(content, QStringLiteral("General"), 30);
        QWidget* options = Panel(content, QStringLiteral("OPTIONS"), 40);
        QWidget* other = Panel(content, QStringLiteral("Other"), 20);
        for (QWidget* p : {general, options, other})
            frame.AddGroupPanel(p);
        EXPECT_TRUE(general->isHidden());
        // Shown on purpose: a panel missing from the list must be hidden even if it was visible.
        other->show();

        // "A.Options" finds the panel OPTIONS, so the part up to the dot and the case do not
        // count. "Missing" finds none and takes no room: OPTIONS lies at 0, General at 40 right
        // below it, and the container gets 40 + 30 and 10 more.
        frame.ShowGroupPanels(Names({"A.Options", "Missing", "General"}));
        EXPECT_EQ(options->y(), 0);
        EXPECT_EQ(general->y(), 40);
        EXPECT_FALSE(options->isHidden());
        EXPECT_FALSE(general->isHidden());
        EXPECT_TRUE(other->isHidden());
        EXPECT_EQ(container->height(), 40 + 30 + 10);
        EXPECT_EQ(frame.shown, QStringList({"OPTIONS", "General"}));
        EXPECT_FALSE(frame.IsShowingGroupPanels());
    }
}

// The same name twice shows two panels of that name; a panel is never shown twice.
TEST(Frames, EachNameTakesTheFirstPanelNotShownYet)
{
    TPlainFrame frame;
    auto* box = new QScrollArea(&frame);
    auto* content = new QWidget;
    box->setWidget(content);
    QWidget* first = Panel(content, QStringLiteral("Levels"), 25);
    QWidget* second = Panel(content, QStringLiteral("levels"), 35);
    frame.AddGroupPanel(first);
    frame.AddGroupPanel(second);
    // Three names for two panels: the first two take one panel each, and the third finds none left
    // and is passed over.
    frame.ShowGroupPanels(Names({"Levels", "LEVELS", "Levels"}));
    EXPECT_FALSE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(box->height(), 25 + 35 + 10);
    // Either panel may lie on top. With the first at 0 the second starts at 25, with the second at
    // 0 the first starts at 35.
    EXPECT_EQ(std::min(first->y(), second->y()), 0);
    EXPECT_EQ(std::max(first->y(), second->y()), first->y() == 0 ? 25 : 35);

    frame.ShowGroupPanels(Names({}));
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
}

// Four controllers in one container, differing in option and mode, show which of them EnableFrame
// and DisableFrame touch. The application runs around the inner block, so the frame and the
// controllers are gone before ShutDown.
TEST(Frames, OnlyAwakeFrameManagedControllersAreSwitched)
{
    TempRegistry registry;
    TKR5App app;
    app.StartUp();
    {
        auto frame = std::make_unique<TPlainFrame>();
        TContextCountingController managed(&frame->Container(), nullptr, kCtrlKindKRBOBase);
        TContextCountingController sleeping(&frame->Container(), nullptr, kCtrlKindKRBOBase);
        TContextCountingController independent(&frame->Container(), nullptr, kCtrlKindKRBOBase);
        TContextCountingController editing(&frame->Container(), nullptr, kCtrlKindKRBOBase);
        // Read the option by its effect, not its name: the frame switches the controllers that
        // have ecoIndependent set and leaves the one where it is reset.
        for (TContextCountingController* c : {&managed, &sleeping, &editing})
            c->GetOptions()->set(ecoIndependent);
        independent.GetOptions()->reset(ecoIndependent);
        // Modes before the first enabling: managed keeps the one it was made with, sleeping must
        // not be woken by the frame, and editing is already where EnableFrame would put it.
        sleeping.SetEditMode(cmSleep);
        independent.SetEditMode(cmOff);
        editing.SetEditMode(cmEdit);
        frame->AfterConstruction();
        EXPECT_TRUE(managed.GetOptions()->test(ecoActive)); // announced
        // Setting cmEdit may itself have set up contexts, so the check counts from here.
        const int before = editing.contexts;

        frame->EnableFrame();
        EXPECT_TRUE(frame->IsInitialized());
        EXPECT_EQ(managed.GetEditMode(), cmEdit);
        EXPECT_EQ(sleeping.GetEditMode(), cmSleep);
        EXPECT_EQ(independent.GetEditMode(), cmOff);
        EXPECT_EQ(editing.contexts, before + 1); // an editing controller sets its context again
        EXPECT_EQ(frame->enabled, 1);

        frame->DisableFrame();
        EXPECT_FALSE(frame->IsInitialized());
        EXPECT_EQ(managed.GetEditMode(), cmOff);
        EXPECT_EQ(editing.GetEditMode(), cmOff);
        EXPECT_EQ(sleeping.GetEditMode(), cmSleep);
        // Put into edit mode after the first disabling, so the second one has something it could
        // wrongly switch off. The second call runs OnDisableFrame again even though the frame is
        // already disabled, hence the count of 2.
        independent.SetEditMode(cmEdit);
        frame->DisableFrame();
        EXPECT_EQ(independent.GetEditMode(), cmEdit);
        EXPECT_EQ(frame->disabled, 2);

        // The window's tool-tab notice reaches the frame-managed controllers and is answered.
        EXPECT_EQ(frame->GetWindow()->send(0x400 + 210, 1, 0), 1);

        // Calling release hands the pointer over, so the unique_ptr does not free the frame a
        // second time. The controllers on the stack outlive the frame, which is why their state
        // can still be read below.
        TBaseFrame::Destroy(frame.release());
        // Withdrawn from the application and out of the container; the frame freed none.
        EXPECT_FALSE(managed.GetOptions()->test(ecoActive));
        EXPECT_EQ(managed.GetContainer(), nullptr);
        EXPECT_EQ(independent.GetContainer(), nullptr);
    }
    app.ShutDown();
}

namespace {

class TLayoutFrame : public TBaseFrame
{
    Q_OBJECT
public:
    // Builds the two kinds of widget whose layout is saved. Object names are needed, because they
    // become part of the keys: "TLayoutFrame.Tree" for the columns,
    // "TLayoutFrame.Split.LeftPanel.W" for a splitter part.
    explicit TLayoutFrame(QWidget* owner = nullptr) : TBaseFrame(owner)
    {
        resize(400, 300);
        tree = new TVTFilterableStringTree(this);
        tree->setObjectName(QStringLiteral("Tree"));
        model.setColumnCount(3);
        tree->setModel(&model);
        tree->setHeaderHidden(false);
        tree->setGeometry(0, 0, 400, 150);
        splitter = new QSplitter(Qt::Horizontal, this);
        splitter->setObjectName(QStringLiteral("Split"));
        splitter->setGeometry(0, 150, 400, 150);
        for (const char* name : {"LeftPanel", "RightPanel"}) {
            auto* panel = new QWidget;
            panel->setObjectName(QLatin1StringView(name));
            splitter->addWidget(panel);
        }
    }
    QString GetLayoutName() override { return layoutName; }
    // Static, because the registry makes the frames: a test changes the name here and the next
    // frame made already has it from its constructor on.
    static inline QString layoutName = QStringLiteral("TLayoutFrame");
    QStandardItemModel model;
    TVTFilterableStringTree* tree;
    QSplitter* splitter;
};

} // namespace

// Column widths and splitter positions go with the frame's layout name and come back with it.
// The program's source pickers serve every link field of a frame: a source dropped on a field the
// picker never targeted makes the picker take that field, so its Assign button fills it next.
TEST(Frames, LinkFieldsAreBoundToTheProgramsSourcePickers)
{
    TQuorAudioFrm audioPicker;
    TQuorLogicFrame logicPicker;
    // Test pickers take the place of the global ones for a while. The earlier globals are kept in
    // QPointers, which turn null if such a picker has been deleted meanwhile, and are put back
    // before the test's pickers end.
    QPointer<TQuorAudioFrm> audioBefore = TQuorAudioFrm::Global();
    QPointer<TQuorLogicFrame> logicBefore = TQuorLogicFrame::Global();
    TQuorAudioFrm::SetGlobal(&audioPicker);
    TQuorLogicFrame::SetGlobal(&logicPicker);
    {
        TPlainFrame frame;
        // One link sits in a nested widget and one directly in the frame, so the binding in
        // AfterConstruction must look below the frame's direct children.
        auto* box = new QWidget(&frame);
        auto* audio = new TQuorAudioLink(box);
        auto* logic = new TQuorLogicLink(&frame);
        frame.AfterConstruction();
        EXPECT_EQ(audio->GetSourceFrame(), &audioPicker);
        EXPECT_EQ(logic->GetSourceFrame(), &logicPicker);
        // Assigns no source, yet the picker takes the field as its target.
        audio->AssignAudioID(nullptr, false);
        logic->AssignLogicID(nullptr, false);
        EXPECT_EQ(audioPicker.GetTarget(), audio);
        EXPECT_EQ(logicPicker.GetTarget(), logic);
    }
    TQuorAudioFrm::SetGlobal(audioBefore.data());
    TQuorLogicFrame::SetGlobal(logicBefore.data());
}

// Goes through four lives of one frame class: a shown frame whose end saves the layout, one that
// reads it back, one that proves that the second saved nothing, and one under another layout name.
TEST(Frames, ColumnWidthsAndSplittersAreKeptUnderTheLayoutName)
{
    TempRegistry registry;
    TKR5App app;
    app.StartUp();
    TFrameRegistry::Register<TLayoutFrame>();
    {
        std::unique_ptr<TBaseFrame> frame(TFrameRegistry::Create(QStringLiteral("TLayoutFrame"), nullptr));
        ASSERT_TRUE(frame);
        auto* layout = static_cast<TLayoutFrame*>(frame.get());
        // The frame must be shown, as the columns of a frame that is not visible at its end are
        // not saved.
        layout->show();
        layout->tree->header()->resizeSection(0, 120);
        layout->tree->header()->resizeSection(1, 70);
        // 100 + 295 leaves 5 of the 400 pixels for the handle, so the parts can stay as set.
        layout->splitter->setSizes({100, 295});
        TBaseFrame::Destroy(frame.release());
        platform::RegistryIniFile store(QString::fromUtf16(TKRConfig::kKeyPath));
        // Kept under the layout name, the tree's and the panels' names.
        EXPECT_TRUE(store.readString("SColumns8", "TLayoutFrame.Tree", "").startsWith("120;70;"));
        // The default of -1 tells a missing entry from a saved width.
        EXPECT_EQ(store.readInteger("ViewSplit8", "TLayoutFrame.Split.LeftPanel.W", -1), 100);
    }
    const auto reopened = [] {
        return std::unique_ptr<TBaseFrame>(TFrameRegistry::Create(QStringLiteral("TLayoutFrame"), nullptr));
    };
    {
        auto frame = reopened();
        auto* layout = static_cast<TLayoutFrame*>(frame.get());
        EXPECT_EQ(layout->tree->header()->sectionSize(0), 120);
        EXPECT_EQ(layout->tree->header()->sectionSize(1), 70);
        EXPECT_EQ(layout->splitter->sizes().value(0), 100);
        // Not shown at its end: the saved columns stay as they were.
        layout->tree->header()->resizeSection(0, 33);
        TBaseFrame::Destroy(frame.release());
    }
    {
        auto frame = reopened();
        EXPECT_EQ(static_cast<TLayoutFrame*>(frame.get())->tree->header()->sectionSize(0), 120);
        TBaseFrame::Destroy(frame.release());
    }
    // Another layout name finds none of it.
    TLayoutFrame::layoutName = QStringLiteral("TOtherLayout");
    {
        auto frame = reopened();
        EXPECT_NE(static_cast<TLayoutFrame*>(frame.get())->tree->header()->sectionSize(0), 120);
        TBaseFrame::Destroy(frame.release());
    }
    // The name and the registration are static and would carry over into later tests.
    TLayoutFrame::layoutName = QStringLiteral("TLayoutFrame");
    TFrameRegistry::Unregister(TLayoutFrame::staticMetaObject);
    app.ShutDown();
}

TEST(Frames, TheRegistryMakesFramesByClassNameOnly)
{
    TFrameRegistry::Register<TPlainFrame>();
    EXPECT_TRUE(TFrameRegistry::IsRegistered(QStringLiteral("TPlainFrame")));
    std::unique_ptr<TBaseFrame> made(TFrameRegistry::Create(QStringLiteral("TPlainFrame"), nullptr));
    ASSERT_TRUE(made);
    EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), "TPlainFrame");
    EXPECT_EQ(made->GetLayoutName(), "TPlainFrame");
    EXPECT_EQ(TFrameRegistry::Create(QStringLiteral("TUnknownFrm"), nullptr), nullptr);
    // The cast picks the overload for a meta object; null gives no frame there, just as an unknown
    // name does.
    EXPECT_EQ(TFrameRegistry::Create(static_cast<const QMetaObject*>(nullptr), nullptr), nullptr);
    TBaseFrame::Destroy(made.release());
    TFrameRegistry::Unregister(TPlainFrame::staticMetaObject);
    EXPECT_FALSE(TFrameRegistry::IsRegistered(QStringLiteral("TPlainFrame")));
}

// ---- Sub-frames ----

namespace {

// One journal for pages and host, so the order between them can be compared. Tests clear it before
// the step they look at.
QStringList g_journal;

class TTestPage : public TBaseFrame
{
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
    // The object name can still be read here, since ~QObject runs after this destructor.
    ~TTestPage() override { g_journal << "free " + objectName(); }
    void OnEnableFrame() override { g_journal << "enable " + objectName(); }
    void OnDisableFrame() override { g_journal << "disable " + objectName(); }
};

// Adds nothing to TTestPage but a class name and a meta object of its own, which the registry and
// the page names go by.
class TTestHardwarePage : public TTestPage
{
    Q_OBJECT
public:
    using TTestPage::TTestPage;
};

class TTestSettingsPage : public TTestPage
{
    Q_OBJECT
public:
    using TTestPage::TTestPage;
};

// A page whose making fails.
class TTestBrokenPage : public TTestPage
{
    Q_OBJECT
public:
    using TTestPage::TTestPage;
};

class THostFrame : public TBaseFrame, public ISubFrameContainer
{
    Q_OBJECT
public:
    explicit THostFrame(QWidget* owner = nullptr) : TBaseFrame(owner)
    {
        tabs = new QTabBar(this);
        host = new QWidget(this);
        host->resize(300, 200);
        manager = std::make_unique<TSubFrameManager>(this, QStringLiteral("Wizard"), tabs, host);
    }
    // BeforeDestruction is called here because virtual calls from ~TBaseFrame would no longer
    // reach the overrides of this class, which write the journal. The manager goes next, while
    // tabs and host, children of this frame, still exist.
    ~THostFrame() override
    {
        BeforeDestruction();
        manager.reset();
    }
    // The order of the calls is the order of the tabs: Hardware 0, System 1, Broken 2.
    void GetSubFrameList(Bo_ns::TObjectsList& list) override
    {
        TSubFrameManager::AddPage(list, TTestHardwarePage::staticMetaObject, QStringLiteral("Hardware"));
        TSubFrameManager::AddPage(list, TTestSettingsPage::staticMetaObject, QStringLiteral("System"));
        TSubFrameManager::AddPage(list, TTestBrokenPage::staticMetaObject, QStringLiteral("Broken"));
    }
    TSubFrameManager* GetSubFrameManager() override { return manager.get(); }
    void InitSubFrame(TBaseFrame* frame) override { g_journal << "init " + frame->objectName(); }
    void ReleaseSubFrame(TBaseFrame* frame) override { g_journal << "release " + frame->objectName(); }
    void OnEnableFrame() override { g_journal << QStringLiteral("host enable"); }
    void OnDisableFrame() override { g_journal << QStringLiteral("host disable"); }
    QTabBar* tabs;
    QWidget* host;
    std::unique_ptr<TSubFrameManager> manager;
};

class SubFramesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_journal.clear();
        TFrameRegistry::Register<TTestHardwarePage>();
        TFrameRegistry::Register<TTestSettingsPage>();
        // Registered with a maker that throws, so no object of this class is made.
        TFrameRegistry::Register(TTestBrokenPage::staticMetaObject,
                                 [](QWidget*) -> TBaseFrame* { throw std::runtime_error("no such page"); });
        owner = std::make_unique<THostFrame>();
        owner->AfterConstruction();
        owner->show();
        // The page counter runs on from test to test, so the expectations count from its value
        // here, after the host is built and before it has made a page.
        first = TSubFrameManager::NextPageNumber();
    }
    void TearDown() override
    {
        owner.reset();
        for (const QMetaObject* c :
             {&TTestHardwarePage::staticMetaObject, &TTestSettingsPage::staticMetaObject, &TTestBrokenPage::staticMetaObject})
            TFrameRegistry::Unregister(*c);
    }
    // With first at 7, the class TTestSettingsPage and offset 1 give "Wizard_TTestSettingsPage_8".
    QString Name(const char* cls, int offset) const
    {
        return QStringLiteral("Wizard_%1_%2").arg(QLatin1StringView(cls)).arg(first + offset);
    }
    std::unique_ptr<THostFrame> owner;
    int first = 0;
};

} // namespace

TEST_F(SubFramesTest, PagesAreMadeOnTabChangesAndNamedByOneCounter)
{
    EXPECT_EQ(owner->tabs->count(), 3);
    EXPECT_EQ(owner->tabs->tabText(1), "System");
    EXPECT_EQ(owner->manager->CurrentPage(), nullptr); // none before the owner is shown
    owner->EnableFrame();
    const QString hardware = Name("TTestHardwarePage", 0);
    EXPECT_EQ(g_journal, QStringList({"host enable", "init " + hardware, "enable " + hardware}));
    ASSERT_TRUE(owner->manager->CurrentPage());
    EXPECT_EQ(owner->manager->CurrentPage()->parentWidget(), owner->host);
    EXPECT_TRUE(owner->host->isVisible());

    g_journal.clear();
    owner->tabs->setCurrentIndex(1);
    const QString settings = Name("TTestSettingsPage", 1);
    // The old page is left and freed before the new one exists.
    EXPECT_EQ(g_journal.value(0), "disable " + hardware);
    EXPECT_LT(g_journal.indexOf("free " + hardware), g_journal.indexOf("init " + settings));
    EXPECT_EQ(g_journal.mid(g_journal.indexOf("init " + settings)), QStringList({"init " + settings, "enable " + settings}));
    EXPECT_EQ(owner->manager->CurrentPage()->objectName(), settings);

    // Returning to a tab makes a new page with the next number, since the former one was freed
    // when it was left.
    owner->tabs->setCurrentIndex(0);
    EXPECT_EQ(owner->manager->CurrentPage()->objectName(), Name("TTestHardwarePage", 2));
}

// The page fills its host as made and after every resize of the host, the host only drawing
// what the page covers.
TEST_F(SubFramesTest, ThePageFollowsItsHostsSize)
{
    owner->EnableFrame();
    TBaseFrame* page = owner->manager->CurrentPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->geometry(), owner->host->rect());
    for (const QSize size : {QSize(640, 480), QSize(200, 120), QSize(900, 700)}) {
        owner->host->resize(size);
        EXPECT_EQ(page->geometry(), QRect(QPoint(0, 0), size)) << size.width();
    }
    // Hides the fixture's first in this test. Names are compared and not addresses, because a new
    // page may be placed where the freed one was.
    const QString first = page->objectName();
    owner->tabs->setCurrentIndex(1);
    ASSERT_TRUE(owner->manager->CurrentPage());
    ASSERT_NE(owner->manager->CurrentPage()->objectName(), first);
    EXPECT_EQ(owner->manager->CurrentPage()->geometry(), owner->host->rect());
}

TEST_F(SubFramesTest, TheShownTabIsNotMadeAgainAndAnIndexPastTheTabsShowsTheFirst)
{
    owner->EnableFrame();
    TBaseFrame* shown = owner->manager->CurrentPage();
    owner->manager->SwitchFrame(0);
    EXPECT_EQ(owner->manager->CurrentPage(), shown);
    // One page made in all: the second request for tab 0 used no number.
    EXPECT_EQ(TSubFrameManager::NextPageNumber(), first + 1);

    // Leaves tab 0 so that the first index past the tabs has to cause a real change. With three
    // tabs, 3 is the nearest such index.
    owner->manager->SwitchFrame(1);
    for (int past : {3, 7}) {
        owner->manager->SwitchFrame(past);
        EXPECT_EQ(owner->manager->CurrentIndex(), 0);
        EXPECT_EQ(owner->tabs->currentIndex(), 0);
        EXPECT_TRUE(owner->manager->CurrentPage()->inherits("TTestHardwarePage"));
    }
}

TEST_F(SubFramesTest, TheOwnersStatesReachThePageWhichLivesUntilTheOwnerGoes)
{
    owner->EnableFrame();
    TBaseFrame* page = owner->manager->CurrentPage();
    const QString name = page->objectName();
    g_journal.clear();
    owner->DisableFrame();
    // The page is left but kept; the owner hears nothing of its own disabling.
    EXPECT_EQ(g_journal, QStringList({"disable " + name}));
    EXPECT_EQ(owner->manager->CurrentPage(), page);
    g_journal.clear();
    // Enabling again runs InitSubFrame on the kept page, so that hook must bear repeated calls for
    // one page. The unchanged name shows that no new page was made.
    owner->EnableFrame();
    EXPECT_EQ(g_journal, QStringList({"host enable", "init " + name, "enable " + name}));
    EXPECT_EQ(owner->manager->CurrentPage(), page);

    g_journal.clear();
    // The owner is enabled when it ends, so its OnDisableFrame must still come, and just once.
    owner.reset();
    EXPECT_EQ(g_journal.count("host disable"), 1);
    EXPECT_TRUE(g_journal.contains("free " + name));
}

// A page that cannot be made is reported once through the application's exception report; the
// tab change goes on without a page, and the next change tries again.
TEST_F(SubFramesTest, APageThatCannotBeMadeIsReportedAndLeavesNoPage)
{
    QStringList reports;
    // A reference to the application's handler, so it is replaced in place. The former one is
    // copied out and put back before the checks, as the lambda refers to the local reports.
    auto& report = Quorapp::TQuorAppBase::AppExceptionEvent();
    const auto before = report;
    report = [&](QObject*, const QString& message, const QString&) { reports << message; };
    owner->EnableFrame();
    owner->tabs->setCurrentIndex(2);
    report = before;
    EXPECT_EQ(reports, QStringList({"no such page"}));
    EXPECT_EQ(owner->manager->CurrentPage(), nullptr);
    EXPECT_TRUE(owner->host->isVisible());
    EXPECT_EQ(TSubFrameManager::NextPageNumber(), first + 2); // the failed attempt counted

    owner->tabs->setCurrentIndex(1);
    ASSERT_TRUE(owner->manager->CurrentPage());
    // Number first went to the hardware page and first + 1 to the failed attempt, so this page has
    // offset 2.
    EXPECT_EQ(owner->manager->CurrentPage()->objectName(), Name("TTestSettingsPage", 2));
}

#include "FrameTest.moc"
