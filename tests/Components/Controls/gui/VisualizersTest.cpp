// The combo box, tab bar and text views of a controller, offscreen, and a screenshot under X.
#include "ControllerTestSupport.h"
#include "SeedFontsTest.h"

#include "IQuorEC_Text.h"
#include "StandardVisualizers.h"
#include "TCBVisualizer.h"
#include "TQuorEditControllerBlockObject.h"
#include "TTABVisualizer.h"
#include "TVisualizerText.h"

#include "KRObjectVec.h"

#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

using namespace ectest;
using namespace Bo_ns;

namespace {

// A controller with just enough behaviour for the views: object names as cell text, a text that
// depends on the object count and the tag, and a record of what the views send back. Writes and
// actions are noted and go no further, so the seed data stays unchanged.
class TFontsController : public TQuorEditControllerBlockObject, public IQuorEC_Text
{
public:
    using TQuorEditControllerBlockObject::TQuorEditControllerBlockObject;
    uint32_t GetControllerTypeID() override { return 0x01120098; }
    // A null object gives an empty text.
    QString GetCellText(IQuorEditObject *object, int) override { return object ? object->GetName() : QString(); }
    void *GetInterface(const QUuid &id) override
    {
        // The cast to the interface must come before the conversion to void*. With two base
        // classes the IQuorEC_Text part can lie at another address than the object itself, and the
        // caller gets nothing but the bare address. Any other ID is answered with null.
        return id == IQuorEC_Text::InterfaceID() ? static_cast<IQuorEC_Text *>(this) : nullptr;
    }
    // The count is read at each call, so with the eleven seed fonts and tag 4 the text is "11
    // fonts, tag 4".
    QString GetText(int tag) override { return QStringLiteral("%1 fonts, tag %2").arg(GetObjectCount(nullptr, false, false)).arg(tag); }
    bool SetText(const QString &text, int tag) override
    {
        written.push_back({text, tag});
        return false;
    }
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject *) override
    {
        // The base class is not called, so a delete action is recorded and reported as done
        // without any font being removed.
        executed.push_back(action);
        return true;
    }
    using TQuorEditControllerBase::FSupportedActions;
    // Texts in the order the views wrote them, each with the tag of the control it came from.
    std::vector<std::pair<QString, int>> written;
    std::vector<TQuorEditControllerAction> executed;
};

class VisualizerSeed : public SeedFontsTest
{
protected:
    // A controller bound to the control, switched on over the fonts.
    std::unique_ptr<TFontsController> Show(QObject *control)
    {
        TQuorEditCtrlBaseInit init;
        init.Control = control;
        auto c = std::make_unique<TFontsController>(nullptr, &init);
        // The context comes last, so the fonts arrive in a controller that is already initialised
        // and in edit mode. The caller owns the result; the tests declare the control before it,
        // so that the controller is destroyed first.
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(fonts->GetBlockObject(), true, nullptr);
        return c;
    }
    static QStringList Items(QComboBox &combo)
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        return items;
    }
    static QStringList Tabs(QTabBar &tabs)
    {
        QStringList items;
        for (int i = 0; i < tabs.count(); ++i)
            items << tabs.tabText(i);
        return items;
    }

};

// The eleven fonts in list order. Tests address them by index: 8 is "Cons. Small Key" and 10, the
// last, is "Cons. Fader Key".
const QStringList kFontNames{"TFT 1", "TFT 2", "TFT 3", "TFT 4", "TFT 5", "TFT 6", "TFT 7", "TFT 8",
                             "Cons. Small Key", "Cons. Big Key", "Cons. Fader Key"};

} // namespace

TEST_F(VisualizerSeed, TheComboBoxShowsTheObjectsAndFollowsTheSelection)
{
    QComboBox combo;
    auto c = Show(&combo);
    // The kind of view follows from the kind of control. Checking it here is also what permits the
    // unchecked static_cast further down.
    ASSERT_NE(dynamic_cast<TCBVisualizer *>(c->GetVisualizer()), nullptr);
    EXPECT_EQ(Items(combo), kFontNames);
    EXPECT_EQ(combo.currentIndex(), 0); // the auto-selection took the first
    EXPECT_TRUE(combo.isEnabled());
    {
        // A selection made under the lock reaches the view with the refresh at its end.
        TECGUILockScope lock(c.get());
        ASSERT_TRUE(c->Select(c->GetObject(nullptr, 3), true));
    }
    EXPECT_EQ(combo.currentIndex(), 3);

    auto *view = static_cast<TCBVisualizer *>(c->GetVisualizer());
    view->OnComboSelect(5); // the user's choice
    EXPECT_EQ(c->GetSelectedIndex(), 5);
    view->OnComboSelect(-1); // the empty state: the controller keeps its selection
    EXPECT_EQ(c->GetSelectedIndex(), 5);
    // Box and controller now differ: the box shows no item while the controller still has index 5.
    EXPECT_EQ(combo.currentIndex(), -1);

    // An empty list disables the box and leaves no item chosen.
    c->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(combo.currentIndex(), -1);
}

// Batches nest. Two are opened, so the first EndUpdateView must leave the box empty and the second
// one fills it, with the UpdateView in between adding no fill of its own.
TEST_F(VisualizerSeed, UpdatesInsideAnOpenBatchFillTheBoxOnce)
{
    QComboBox combo;
    auto c = Show(&combo);
    IVisualizer *view = c->GetVisualizer();
    int cleared = 0;
    QObject::connect(combo.model(), &QAbstractItemModel::modelReset, [&] { ++cleared; });
    view->BeginUpdateView(c.get());
    view->BeginUpdateView(c.get());
    view->UpdateView(c.get()); // the open batch will fill it
    EXPECT_EQ(combo.count(), 0);
    view->EndUpdateView(c.get());
    EXPECT_EQ(combo.count(), 0);
    view->EndUpdateView(c.get());
    EXPECT_EQ(Items(combo), kFontNames);
    // An upper bound and not an exact count: a fill that does without a model reset passes as
    // well.
    EXPECT_LE(cleared, 1);
    EXPECT_EQ(view->GetItemCount(), 11u);
}

TEST_F(VisualizerSeed, TheTabBarShowsTheHintsAndItsTabSelects)
{
    QTabBar tabs;
    auto c = Show(&tabs);
    ASSERT_NE(dynamic_cast<TTABVisualizer *>(c->GetVisualizer()), nullptr);
    EXPECT_EQ(Tabs(tabs), kFontNames);
    EXPECT_EQ(tabs.currentIndex(), 0);
    // Changing the index in code emits the same currentChanged signal as a change made by the
    // user, so the view passes it on to the controller.
    tabs.setCurrentIndex(8); // the user's tab
    EXPECT_EQ(c->GetSelectedIndex(), 8);
    {
        TECGUILockScope lock(c.get());
        ASSERT_TRUE(c->Select(c->GetObject(nullptr, 2), true));
    }
    EXPECT_EQ(tabs.currentIndex(), 2);
    {
        TECGUILockScope lock(c.get());
        c->ClearSelection(true); // no single selection: the first tab
    }
    EXPECT_EQ(tabs.currentIndex(), 0);
    c->SetContext(nullptr, true, nullptr);
    // A tab bar without tabs reports -1, which here shows that the tabs were removed along with
    // the context.
    EXPECT_EQ(tabs.currentIndex(), -1);
}

TEST_F(VisualizerSeed, TheTextViewShowsTheControllersTextAndWritesChangesBack)
{
    QTextEdit edit;
    // The view takes its tag from this dynamic property. The controls further down do not set it
    // and are served with tag 0.
    edit.setProperty("Tag", 4);
    auto c = Show(&edit);
    ASSERT_NE(dynamic_cast<TVisualizerText *>(c->GetVisualizer()), nullptr);
    EXPECT_EQ(edit.toPlainText(), "11 fonts, tag 4");
    ASSERT_FALSE(c->written.empty()); // the refresh's own change goes back too
    EXPECT_EQ(c->written.back(), (std::pair<QString, int>{"11 fonts, tag 4", 4}));
    // This emits textChanged just as typing would, and the view sends the new text back with the
    // control's tag.
    edit.setPlainText("typed");
    EXPECT_EQ(c->written.back(), (std::pair<QString, int>{"typed", 4}));

    // Emptying the view for a refresh is no edit: the controller never gets an empty text back,
    // in any kind of text control.
    c->written.clear();
    c->GetVisualizer()->UpdateView(c.get());
    // The whole record is compared, so an extra empty text written while the control is being
    // cleared would fail here.
    EXPECT_EQ(c->written, (std::vector<std::pair<QString, int>>{{"11 fonts, tag 4", 4}}));
    QPlainTextEdit memo;
    TVisualizerText memoView(c.get(), &memo);
    c->written.clear();
    // A second view on the same controller, so its writes land in the same record. The first
    // update meets an empty control and the second a filled one, where clearing really changes the
    // text; two updates must therefore give exactly two writes.
    memoView.UpdateView(c.get());
    memoView.UpdateView(c.get());
    EXPECT_EQ(c->written, (std::vector<std::pair<QString, int>>{{"11 fonts, tag 0", 0}, {"11 fonts, tag 0", 0}}));

    // A one-line edit is served the same way, though the factory makes views only for rich edits.
    QLineEdit line;
    TVisualizerText view(c.get(), &line);
    view.UpdateView(c.get());
    EXPECT_EQ(line.text(), "11 fonts, tag 0");
    EXPECT_EQ(view.GetItemCount(), 1u);
}

TEST_F(VisualizerSeed, DeleteAndEscapeObeyTheirActions)
{
    QComboBox combo;
    auto c = Show(&combo);
    auto *view = static_cast<TVisualizerBase *>(c->GetVisualizer());
    c->FSupportedActions.set(7);
    EXPECT_TRUE(view->HandleKeyDown(Qt::Key_Delete, {}));
    // The key counts as handled although nothing was executed: action 7 is supported, but the view
    // also wants 50 to be set.
    EXPECT_TRUE(c->executed.empty()); // Remove without 50
    c->FSupportedActions.set(50);
    EXPECT_TRUE(view->HandleKeyDown(Qt::Key_Delete, {}));
    // A single entry proves that the first key press left nothing behind.
    EXPECT_EQ(c->executed, std::vector<TQuorEditControllerAction>{7});

    // Cleared explicitly, so the step does not depend on what the controller supports by default.
    // The automatically selected first font must survive the Escape key.
    c->FSupportedActions.reset(51);
    EXPECT_TRUE(view->HandleKeyDown(Qt::Key_Escape, {}));
    EXPECT_EQ(c->GetSelectedCount(), 1u);
    c->FSupportedActions.set(51);
    EXPECT_TRUE(view->HandleKeyDown(Qt::Key_Escape, {}));
    EXPECT_EQ(c->GetSelectedCount(), 0u);
    EXPECT_TRUE(view->HandleKeyDown(Qt::Key_Escape, {})); // nothing selected: nothing, still handled
    // A key the view has no use for is reported as not handled.
    EXPECT_FALSE(view->HandleKeyDown(Qt::Key_A, {}));
}

TEST_F(VisualizerSeed, TheFocusedObjectReachesTheApplicationWindow)
{
    TRecordingApp app;
    QComboBox combo;
    auto c = Show(&combo);
    auto *view = static_cast<TVisualizerBase *>(c->GetVisualizer());
    view->NotifyFocusedObject(&combo);
    EXPECT_EQ(app.count(QUOR_WM_EC_FOCUSED_OBJECT), 0); // the controller does not ask for it
    c->SetNotifyFocusedObject(true);
    view->NotifyFocusedObject(&combo);
    ASSERT_EQ(app.count(QUOR_WM_EC_FOCUSED_OBJECT), 1);
    const auto &got = app.received.back();
    // The message carries the controller in one parameter and the address of the focused object in
    // the other. That object is the first font, which was selected automatically.
    EXPECT_EQ(got.w, quintptr(c.get()));
    EXPECT_EQ(got.l, intptr_t(fonts->GetByIndex(0)));
}

// Every click on a tab reports the selected object once: on the tab shown already as on another.
TEST_F(VisualizerSeed, AClickOnTheShownTabReportsTheSelectionToo)
{
    TRecordingApp app;
    QTabBar tabs;
    auto c = Show(&tabs);
    c->SetNotifyFocusedObject(true);
    // The clicks are aimed at the centres of tab rectangles, so the bar needs a size and has to be
    // shown first.
    tabs.resize(1200, 30);
    tabs.show();
    ASSERT_EQ(tabs.currentIndex(), 0);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    // Qt emits no currentChanged for a click on the tab that is already current, so the report has
    // to come from the click itself.
    ASSERT_EQ(app.count(QUOR_WM_EC_FOCUSED_OBJECT), 1);
    EXPECT_EQ(app.received.back().l, intptr_t(fonts->GetByIndex(0)));
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    EXPECT_EQ(c->GetSelectedIndex(), 2);
    // Here the click also changes the current tab. The count may rise only from 1 to 2, so change
    // and click together must not report twice.
    ASSERT_EQ(app.count(QUOR_WM_EC_FOCUSED_OBJECT), 2);
    EXPECT_EQ(app.received.back().l, intptr_t(fonts->GetByIndex(2)));
}

TEST_F(VisualizerSeed, AfterTheVisualizerGoesTheControlNoLongerReachesIt)
{
    QComboBox combo;
    QTabBar tabs;
    auto c = Show(&combo);
    const QString name = static_cast<TVisualizerBase *>(c->GetVisualizer())->GetName();
    EXPECT_TRUE(name.startsWith("GUI-VIS(0x")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(" - " + c->GetName() + ")")) << name.toStdString();
    c->SetVisualControl(&tabs, 0); // the combo box's visualizer goes
    ASSERT_NE(dynamic_cast<TTABVisualizer *>(c->GetVisualizer()), nullptr);
    // Emitting the signal directly stands for a user's choice in the old box. Had the connection
    // survived, the controller would now have index 4.
    emit combo.activated(4);
    EXPECT_NE(c->GetSelectedIndex(), 4);
}

TEST_F(VisualizerSeed, SwitchingOffHidesTheControl)
{
    QWidget window;
    auto *combo = new QComboBox(&window);
    // A child widget is visible only while its window is, so without this step the checks below
    // could not tell a hidden box from a hidden window.
    window.show();
    auto c = Show(combo);
    EXPECT_TRUE(combo->isVisible());
    c->SetEditMode(cmOff);
    EXPECT_FALSE(combo->isVisible());
    c->SetEditMode(cmEdit);
    EXPECT_TRUE(combo->isVisible());
}

TEST_F(VisualizerSeed, ScreenshotShowsTheFontsInAComboBoxAndATabBar)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (registered as visualizersScreenshot)";
    QWidget window;
    // Naming the font and its pixel size makes the picture depend less on the desktop's settings.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    window.setFont(font);
    window.setWindowTitle(QStringLiteral("Project fonts"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Fonts of a new project")));
    auto *combo = new QComboBox;
    auto *tabs = new QTabBar;
    // The tabs keep their natural width and are not stretched over the whole bar.
    tabs->setExpanding(false);
    layout->addWidget(combo);
    layout->addWidget(tabs);
    layout->addStretch();
    auto comboController = Show(combo);
    auto tabController = Show(tabs);
    {
        TECGUILockScope lock(tabController.get());
        ASSERT_TRUE(tabController->Select(tabController->GetObject(nullptr, 10), true));
    }
    window.resize(1180, 160);
    window.show();
    // Lets the pending layout and paint events run before the widgets are read and grabbed.
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(*combo), kFontNames);
    EXPECT_EQ(tabs->currentIndex(), 10);
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("visualizers-screenshot.png"));
    ASSERT_TRUE(window.grab().save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
}
