// The project tree frame over a project made on the seed database: its two menus, the questions
// and dialogs before the device actions, the busy window around making and duplicating devices,
// the selection notice to the main window and the project change. Under an X server the frame is
// saved as a picture for a person to look at.
#include "SeedKRProjectTest.h"

#include "KRVisualizerFactory.h"
#include "Korrin5.h"
#include "TECActionButtonBinder.h"
#include "TFrameRegistry.h"
#include "TQuorMessagePresenter.h"
#include "TTreeFrm.h"
#include "TCloneStartFrm.h"
#include "CloneConfigHelper.h"
#include "QuorPropertyManager.h"
#include "TVTFilterableStringTree.h"
#include "VisualizerFactory.h"

#include "IBaseDevice.h"
#include "IKRObject.h"

#include "BOBaseVector.h"
#include "MsgTarget.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Krd_ns;

namespace {

// The recorder in SetUp drops application messages with another id, so the busy list holds nothing
// but requests to open or close the busy window.
constexpr uint32_t kBusy = 0x400 + 301;

// One question as the presenter received it. The letters name the buttons offered, for instance
// "OC" for the delete question.
struct TShown
{
    uint32_t id;
    QString text;
    QString letters;
};

// The set-up dialog as the test answers it; tells the test when it goes.
class TAnsweredSetupForm : public TTreeFrm::ISetupForm
{
public:
    // The flag belongs to the test and must outlive the form, since the destructor writes through
    // the pointer.
    TAnsweredSetupForm(int result, bool* freed) : m_result(result), m_freed(freed) {}
    ~TAnsweredSetupForm() override { *m_freed = true; }
    // Returns at once without an event loop. In these tests 1 stands for confirmed and 2 for
    // cancelled.
    int ShowModal() override { return m_result; }
    int GetFaderType() override { return 2167; }
    int GetFaderCount() override { return 12; }

private:
    int m_result;
    bool* m_freed;
};

// Stands in for the clone dialog. It reports through pointers into the test's own variables,
// because the form itself is gone by the time the test checks anything.
class TAnsweredCloneForm : public TTreeFrm::ICloneForm
{
public:
    TAnsweredCloneForm(int result, int* shown, IBaseDevice** draft) : m_result(result), m_shown(shown), m_draft(draft)
    {
    }
    void SetDraft(IBaseDevice* device) override { *m_draft = device; }
    int ShowModal() override
    {
        ++*m_shown;
        return m_result;
    }
    // Writes into the parameters of the running action, which is how the dialog's number gets
    // there: two devices plus 2 clones make the 4 the test expects.
    void GetResult(TQuorEditCtrlDragObject* params) override
    {
        SetActionParam<int>(params, QStringLiteral("NumberOfDevices"), 2);
    }

private:
    int m_result;
    int* m_shown;
    IBaseDevice** m_draft;
};

// Fixture that builds a frame over the base class's project and records three channels: questions
// (shown), busy window messages (busy) and message ids sent to the main window (mainWindowGot).
// The hooks it installs are global and capture this fixture, so whatever SetUp installs there
// TearDown has to take out again.
class TreeFrame : public krlogictest::SeedKRProjectTest
{
protected:
    void SetUp() override
    {
        SeedKRProjectTest::SetUp();
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
        SetVisualizerFactory(&CreateKRVisualizer);
        TECActionButtonBinder::Install();
        Quorinfo_ns::TQuorMessagePresenter presenter;
        // The answer is read when the question comes, not when the presenter is installed, so a
        // test can change it between two cases.
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            return answer;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        TBaseFrame::SetMainWindowLocator([this] { return &mainWindow; });
        app.onReceived = [this](uint32_t msg, quintptr w, intptr_t l) {
            if (msg != kBusy)
                return;
            // What the busy window showed, and whether the action was still running then.
            busy.push_back({w, l ? QString::fromUtf16(reinterpret_cast<const char16_t*>(l)) : QString(),
                            frame && frame->Tree().IsActionRunning(TCtrlKRProjectTree::kActionDuplicate),
                            manager->GetCustomFlag()});
        };

        // Create finds the class by its name, so the registration has to come first.
        TFrameRegistry::Register<TTreeFrm>();
        frame.reset(static_cast<TTreeFrm*>(TFrameRegistry::Create(QStringLiteral("TTreeFrm"), nullptr)));
        ASSERT_TRUE(frame);
        frame->EnableFrame();
        // With false the frame takes up the current project and fills the tree; with true it lets
        // go of it and the tree becomes empty.
        frame->ProjectChange(false);
        frame->Tree().AttachUndoManager();
    }
    void TearDown() override
    {
        // release() runs before Destroy is entered, so the member is already null while the frame
        // is being destroyed, and a busy message sent then does not reach into a half-destroyed
        // tree.
        TBaseFrame::Destroy(frame.release());
        TFrameRegistry::Unregister(TTreeFrm::staticMetaObject);
        // The factories set by the tests capture local variables of the test body by reference.
        // Those are gone by now, so an empty factory must replace them before another test runs.
        TTreeFrm::SetSetupFormFactory({});
        TTreeFrm::SetCloneFormFactory({});
        app.onReceived = {};
        TBaseFrame::SetMainWindowLocator({});
        Quorinfo_ns::SetMessagePresenter({});
        SetActionButtonBinder({});
        SetVisualizerFactory({});
        // The base goes last, since the lines above still use app, which it provides.
        SeedKRProjectTest::TearDown();
    }

    Bo_ns::IBOBaseVector* Devices() { return active->GetAllDevices(); }
    IBaseDevice* Device(uint32_t index) { return dynamic_cast<IBaseDevice*>(Devices()->GetByIndex(index)); }
    // A failed ASSERT here leaves just this helper; the calling test goes on.
    void AddTwoDevices()
    {
        ASSERT_TRUE(frame->Tree().ExecuteAction(TCtrlKRProjectTree::kActionAddNet, nullptr));
        ASSERT_TRUE(frame->Tree().ExecuteAction(TCtrlKRProjectTree::kActionAddNet, nullptr));
        ASSERT_EQ(Devices()->Size(), 2u);
    }
    // Replaces the whole selection with the given devices. The first goes through Select, the
    // others are added to the selected list by hand.
    void SelectDevices(std::initializer_list<uint32_t> indices)
    {
        TCtrlKRProjectTree& tree = frame->Tree();
        tree.ClearSelection(false);
        bool first = true;
        for (uint32_t index : indices) {
            int32_t flat = -1;
            // Besides the object this fills flat, which FindListEntry below needs to find the
            // matching entry.
            Bo_ns::IQuorEditObject* object = tree.FindObject(Device(index)->AsKRO()->AsBO(), flat, nullptr);
            ASSERT_TRUE(object);
            if (first) {
                tree.Select(object, true);
            } else {
                // The tree selects one element at a time; more come as a multi-selecting view hands them.
                Bo_ns::TListObject* entry = tree.FindListEntry(object, flat, nullptr, true);
                ASSERT_TRUE(entry);
                tree.GetSelectedList()->Add(*entry);
            }
            first = false;
        }
        // Catches both an element left over from an earlier selection and one that was not taken
        // in.
        ASSERT_EQ(tree.GetSelectedCount(), indices.size());
    }
    // Runs the action as its menu item does.
    void Trigger(TQuorEditControllerAction action)
    {
        // The enabled state depends on the selection, so it is brought up to date first. A
        // disabled QAction ignores trigger(), and without the check on isEnabled a test expecting
        // no change would pass although nothing ran.
        frame->Tree().UpdateActions();
        QAction* item = frame->Tree().GetAction(action);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    }
    QStringList MenuTexts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* item : menu->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return texts;
    }

    // One busy message: w is 0x10000 when the window opens and 0 when it closes. The two flags are
    // the state at the moment the message came, which cannot be read afterwards.
    struct TBusy
    {
        quintptr w;
        QString caption;
        bool running;
        bool flag;
    };
    std::vector<TShown> shown;
    std::vector<TBusy> busy;
    // 1 is OK and 2 is Cancel; a test that sets nothing agrees to each question.
    int answer = 1;
    std::vector<uint32_t> mainWindowGot;
    platform::MsgTarget mainWindow{[this](uint32_t msg, quintptr, intptr_t) -> intptr_t {
        mainWindowGot.push_back(msg);
        return 0;
    }};
    std::unique_ptr<TTreeFrm> frame;
};

TEST_F(TreeFrame, BothMenusHoldTheControllersActionsInTheirOrder)
{
    const QStringList tree{"Add 61/NH", "Add 61/RB", "-", "Duplicate Device", "Clone ...", "-",
                           "Add 61/KV Config", "Add 61/MZ Config", "Extended Feature Mode", "-",
                           "Add Third Party Device", "Delete Device", "-"};
    const QStringList add{"Add 61/NH", "Add 61/RB", "-", "Add 61/KV Config", "Add 61/MZ Config", "-",
                          "Add Third Party Device", "-", "Duplicate Device", "Clone ..."};
    EXPECT_EQ(MenuTexts(frame->TreeMenu()), tree);
    EXPECT_EQ(MenuTexts(frame->AddMenu()), add);
    // The items are the controller's own actions (its captions, states and handlers).
    for (QMenu* menu : {frame->TreeMenu(), frame->AddMenu()})
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->text() != "Extended Feature Mode") {
                SCOPED_TRACE(item->text().toStdString());
                // The item carries its action id in data(). Comparing pointers shows that the menu
                // holds the controller's own QAction and not a copy with the same text.
                EXPECT_EQ(item, frame->Tree().GetAction(item->data().toInt()));
            }
    for (TQuorEditControllerAction id : {TCtrlKRProjectTree::kActionDuplicate, TCtrlKRProjectTree::kActionClone})
        EXPECT_TRUE(frame->Tree().GetAction(id)->isVisible());
    EXPECT_EQ(frame->RemoveButton()->text(), "Delete Device");
    EXPECT_EQ(frame->AddButton()->text(), "Add ...");
}

TEST_F(TreeFrame, DeleteAsksNamingTheOneSelectedDeviceAndRunsOnlyOnOK)
{
    struct Case
    {
        const char* name;
        std::initializer_list<uint32_t> selected;
        int answer;
        bool asked;
        uint32_t devicesAfter;
    };
    // The order matters: the first two cases remove nothing, so each case starts with two devices
    // and the last one may take one away.
    const Case cases[] = {
        {"two selected: nothing asked, nothing removed", {0, 1}, 1, false, 2},
        {"one selected, cancelled", {1}, 2, true, 2},
        {"one selected, OK", {1}, 1, true, 1},
    };
    AddTwoDevices();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(Devices()->Size(), 2u);
        shown.clear();
        answer = test.answer;
        SelectDevices(test.selected);
        // Taken before the click, because after an OK the object may no longer be there to ask.
        const QString selectedName = frame->Tree().GetSelectedObject()->GetName();
        frame->RemoveButton()->click();
        EXPECT_EQ(Devices()->Size(), test.devicesAfter);
        if (test.asked) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].id, 0x60020029u);
            EXPECT_EQ(shown[0].letters, "OC");
            EXPECT_EQ(shown[0].text,
                      QStringLiteral("Do you really want to remove \"%1\" from project configuration?").arg(selectedName));
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST_F(TreeFrame, DuplicatingShowsTheBusyWindowUntilTheActionIsDoneAlsoWhenItFails)
{
    struct Case
    {
        const char* name;
        bool fails;
        uint32_t devicesAfter;
    };
    // The failure first: it leaves the two devices for the duplicate.
    const Case cases[] = {{"failed", true, 2}, {"duplicated", false, 3}};
    AddTwoDevices();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SelectDevices({0});
        busy.clear();
        // Without the project manager the duplicate cannot be made.
        if (test.fails)
            app.manager = nullptr;
        Trigger(TCtrlKRProjectTree::kActionDuplicate);
        // Put back before the first check, so that an ASSERT that ends the test early does not
        // leave the application without its manager.
        app.manager = manager.get();
        EXPECT_EQ(Devices()->Size(), test.devicesAfter);
        ASSERT_EQ(busy.size(), 2u);
        EXPECT_EQ(busy[0].w, 0x10000u);
        EXPECT_EQ(busy[0].caption, "Duplicating Device ...");
        // Closed by the done notice: the action still runs, and not before.
        EXPECT_EQ(busy[1].w, 0u);
        EXPECT_TRUE(busy[1].caption.isEmpty());
        EXPECT_TRUE(busy[1].running);
        // In the failing case the application had no manager while the action ran, so nothing is
        // expected of the flag there.
        if (!test.fails) {
            EXPECT_TRUE(busy[1].flag); // set while the busy window is up
        }
        EXPECT_FALSE(manager->GetCustomFlag());
    }
}

TEST_F(TreeFrame, TheSetUpDialogDecidesWhetherAKVConfigurationIsAdded)
{
    // Cancelled: the action stops, nothing is added, no busy window, the dialog is freed.
    bool freed = false;
    TTreeFrm::SetSetupFormFactory([&](QWidget*) { return std::make_unique<TAnsweredSetupForm>(2, &freed); });
    Trigger(TCtrlKRProjectTree::kActionAdd61KV);
    EXPECT_EQ(Devices()->Size(), 0u);
    EXPECT_TRUE(freed);
    EXPECT_EQ(frame->SetupForm(), nullptr);
    // A closing message with w 0 is allowed here; what must not come is one that opens the window.
    for (const TBusy& one : busy)
        EXPECT_NE(one.w, 0x10000u);

    // Without a dialog to ask, the action does not run either.
    TTreeFrm::SetSetupFormFactory({});
    Trigger(TCtrlKRProjectTree::kActionAdd61KV);
    EXPECT_EQ(Devices()->Size(), 0u);

    // Confirmed: the busy window shows "Creating device ..." and is closed again.
    busy.clear();
    freed = false;
    TTreeFrm::SetSetupFormFactory([&](QWidget*) { return std::make_unique<TAnsweredSetupForm>(1, &freed); });
    Trigger(TCtrlKRProjectTree::kActionAdd61KV);
    EXPECT_TRUE(freed);
    // More than two messages may come, so just the first and the last are checked: opened at the
    // start, closed at the end.
    ASSERT_GE(busy.size(), 2u);
    EXPECT_EQ(busy.front().w, 0x10000u);
    EXPECT_EQ(busy.front().caption, "Creating device ...");
    EXPECT_EQ(busy.back().w, 0u);
    EXPECT_FALSE(manager->GetCustomFlag());
}

TEST_F(TreeFrame, CloneAsksWithTheSelectedDeviceAndAddsOnlyOnContinue)
{
    AddTwoDevices();
    int shownCount = 0;
    IBaseDevice* draft = nullptr;
    // Captured by reference and read when a form is made, so one factory serves the cancelled run
    // and, after the change to 1 below, the confirmed one.
    int result = 2;
    TTreeFrm::SetCloneFormFactory(
        [&](QWidget*) { return std::make_unique<TAnsweredCloneForm>(result, &shownCount, &draft); });

    SelectDevices({1});
    Trigger(TCtrlKRProjectTree::kActionClone);
    EXPECT_EQ(shownCount, 1);
    EXPECT_EQ(draft, Device(1));
    EXPECT_EQ(Devices()->Size(), 2u);
    EXPECT_EQ(frame->CloneForm(), nullptr);

    result = 1;
    SelectDevices({1});
    Trigger(TCtrlKRProjectTree::kActionClone);
    EXPECT_EQ(shownCount, 2);
    EXPECT_EQ(Devices()->Size(), 4u); // the dialog's "NumberOfDevices" reached the action
    EXPECT_EQ(frame->CloneForm(), nullptr);
}

// The program's clone form over the selected device: Continue adds as many clones as the number
// its helper holds; Cancel adds none.
TEST_F(TreeFrame, TheCloneFormAddsAsManyClonesAsItsNumberHolds)
{
    AddTwoDevices();
    struct TCase
    {
        const char* what;
        int result;
        quint32 number;
        uint32_t devices;
    };
    // Cancel comes first and leaves two devices, so Continue with the number 3 ends at 2 + 3 = 5.
    for (const TCase& c : {TCase{"cancel", 2, 3, 2}, TCase{"continue", 1, 3, 5}}) {
        SCOPED_TRACE(c.what);
        quint32 draft = 0;
        TTreeFrm::SetCloneFormFactory([&](QWidget* owner) {
            auto form = std::make_unique<TCloneStartFrm>(owner);
            TCloneStartFrm* raw = form.get();
            // raw must be captured by value: it is a local of the factory, which has returned by
            // the time the runner is called. The other captures live in the test body.
            form->ModalRunner = [&, raw](QDialog&) {
                // The dialog is not really shown, so the work done on showing is started by hand
                // before the helper is asked for its draft.
                raw->FormShow();
                draft = raw->GetCloneHelper()->GetDraft();
                // As the number editor does.
                raw->GetCloneHelper()->AsPropertyManager()->SetPropValue(u"NumberOfDevices", c.number);
                return c.result;
            };
            return form;
        });
        SelectDevices({1});
        Trigger(TCtrlKRProjectTree::kActionClone);
        // The helper holds the draft as an object id, not a pointer. The check also expects the
        // draft to stay at index 1 after clones were added.
        EXPECT_EQ(draft, Device(1)->AsKRO()->AsBO()->GetID());
        EXPECT_EQ(Devices()->Size(), c.devices);
    }
}

// The answer names the number and the device chosen as draft.
TEST_F(TreeFrame, TheCloneFormsAnswerNamesTheNumberAndTheDraftDevice)
{
    AddTwoDevices();
    TCloneStartFrm form;
    ASSERT_TRUE(form.GetCloneHelper());
    EXPECT_EQ(form.windowTitle(), "Add cloned devices");
    form.SetDraft(Device(1));
    form.GetCloneHelper()->AsPropertyManager()->SetPropValue(u"NumberOfDevices", quint32(2));
    // Here the form is used without running the clone action, so the test makes the parameter
    // object that GetResult fills.
    TQuorEditCtrlDragObject params(nullptr, &frame->Tree());
    form.GetResult(&params);
    EXPECT_EQ(GetActionParam<int>(&params, QStringLiteral("NumberOfDevices")), 2);
    // The value is stored as an IQuorClass pointer, so it is read with that type and the device is
    // cast to the same interface before the comparison.
    EXPECT_EQ(GetActionParam<Bo_ns::IQuorClass*>(&params, QStringLiteral("Draft")),
              dynamic_cast<Bo_ns::IQuorClass*>(Device(1)->AsKRO()->AsBO()));
}

TEST_F(TreeFrame, FollowsTheProjectAndTellsTheMainWindowOfSelections)
{
    AddTwoDevices();
    QAbstractItemModel* model = frame->View()->model();
    // Lists the direct children of the first top-level row, the project, in the order shown.
    const auto rowsBelowProject = [model] {
        QStringList texts;
        const QModelIndex project = model->index(0, 0);
        for (int row = 0; row < model->rowCount(project); ++row)
            texts << model->index(row, 0, project).data().toString();
        return texts;
    };
    ASSERT_EQ(model->rowCount(), 1);
    const QStringList shownRows = rowsBelowProject();
    for (uint32_t index : {0u, 1u}) {
        const QString name = Device(index)->AsKRO()->GetDisplayName();
        // filter() matches parts of a text, so this holds only while neither device name is
        // contained in another row.
        EXPECT_EQ(shownRows.filter(name).size(), 1) << shownRows.join('|').toStdString();
    }

    // Adding the devices may already have sent messages; clearing makes sure the notice found
    // below comes from this selection.
    mainWindowGot.clear();
    frame->SelectTreeObject(Device(1)->AsKRO()->AsBO());
    EXPECT_EQ(frame->Tree().GetSelectedCount(), 1u);
    EXPECT_EQ(frame->Tree().GetSelectedObject(), dynamic_cast<Bo_ns::IQuorEditObject*>(Device(1)));
    EXPECT_NE(std::find(mainWindowGot.begin(), mainWindowGot.end(), TTreeFrm::kMsgShowNavigationObject),
              mainWindowGot.end());
    // An object the tree does not list leaves nothing selected.
    frame->SelectTreeObject(nullptr);
    EXPECT_EQ(frame->Tree().GetSelectedCount(), 0u);

    frame->ProjectChange(true);
    EXPECT_EQ(model->rowCount(), 0);
    frame->ProjectChange(false);
    ASSERT_EQ(model->rowCount(), 1);
    // Compares texts and order, so taking up the project again must rebuild the same rows.
    EXPECT_EQ(rowsBelowProject(), shownRows);
}

TEST_F(TreeFrame, ScreenshotOfTheFrameWithTwoDevices)
{
    // Runs before the platform check, so the devices are added even where the picture is skipped.
    AddTwoDevices();
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "the picture needs an X server (registered as plemoraTreeFrameScreenshot)";
    QFont font("DejaVu Sans");
    // A size in pixels keeps the text the same height whatever the resolution of the screen.
    font.setPixelSize(12);
    frame->setFont(font);
    frame->resize(300, 380);
    SelectDevices({1});
    frame->Tree().UpdateActions();
    frame->show();
    // Lets the pending show and layout events run, so that the view has its final size before it
    // is scrolled and grabbed.
    QCoreApplication::processEvents();
    // The project and its sections, the devices closed.
    frame->View()->collapseAll();
    frame->View()->expand(frame->View()->model()->index(0, 0));
    frame->View()->scrollToTop();
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("plemora-tree-frame.png"));
    // save() picks the image format from the file's ending and returns false when it cannot write.
    ASSERT_TRUE(frame->grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
