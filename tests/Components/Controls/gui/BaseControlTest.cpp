// The buffered base control: its messages, its name, when it asks for frames, the keys it takes
// before focus navigation, and the cursors of the graphical editors.
#include "QuorResourceImage.h"
#include "QuorResourceLoad.h"
#include "TQuorBaseControl.h"
#include "TQuorBaseControlRenderer.h"

#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <QImage>

#include <gtest/gtest.h>

#include <pthread.h>

using namespace Basecontrol;

namespace {

// A renderer that only counts the requests it gets.
class RequestCounter : public TQuorBaseControlRenderer
{
public:
    // Stands in for the real renderer, so whatever a test reads from requests comes from the
    // control's own decisions.
    explicit RequestCounter(IQuorBaseControl* control) : TQuorBaseControlRenderer(control, false) {}
    // Overrides the base's request without calling it, so asking for a frame leaves nothing behind
    // but the count.
    void SetRenderEvent() override { ++requests; }
    int requests = 0;
};

// A control whose requests, keys and mouse presses a test can steer: the renderer counts, the key
// hook counts and may swallow a key, and the mouse hook throws.
class CountingBaseControl : public TQuorBaseControl
{
public:
    explicit CountingBaseControl(QWidget* parent = nullptr) : TQuorBaseControl(parent)
    {
        // A plain QWidget has no focus policy; strong focus lets this one take the focus by Tab
        // and by click.
        setFocusPolicy(Qt::StrongFocus);
        // Runs in this class's own constructor, where virtual calls such as CreateRenderer already
        // reach the overrides below. From the base constructor they would not.
        AfterConstruction();
    }
    // Rendering has to end while this class's overrides still exist; once the base destructor
    // runs, they are gone.
    ~CountingBaseControl() override { StopRendering(); }

    // Hands the caller the new renderer and keeps the same pointer, with its concrete type, in
    // counter. This class does not delete it.
    IQuorBaseControlRender* CreateRenderer() override { return counter = new RequestCounter(this); }
    using TQuorBaseControl::DoHandleResize;

    // The key comes by reference, so setting it to 0 tells the caller that the hook has taken it.
    // Every call counts, whether or not the key is zeroed.
    void DoHandleKeyDown(int& key, TShiftState) override
    {
        ++keyHooks;
        if (key == zeroKey)
            key = 0;
    }
    void DoHandleMouseDown(Qt::MouseButton, TShiftState, int, int) override
    {
        throw std::runtime_error("hook failed");
    }

    // Null until CreateRenderer has run.
    RequestCounter* counter = nullptr;
    int keyHooks = 0;
    // No Qt key code is -1, so by default no key is swallowed.
    int zeroKey = -1;
};

// The real renderer with its thread, recording the thread's name.
class NamedControl : public TQuorBaseControl
{
public:
    NamedControl() { AfterConstruction(); }
    // The render thread locks mutex and writes threadName. Both are destroyed right after this
    // body, so the thread must have stopped using them by then.
    ~NamedControl() override { StopRendering(); }
    void DoRender(IQuorBaseControlRender*) override
    {
        // Zeroed, so that a failed name query gives an empty text and the waiting test keeps
        // waiting. Linux limits a thread name to 15 characters and the end mark, so 32 bytes are
        // enough.
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard lock(mutex);
        threadName = QString::fromLatin1(name);
    }
    QString ThreadName()
    {
        std::lock_guard lock(mutex);
        return threadName;
    }
    // Guards threadName, which the render thread writes and the test's thread reads.
    std::mutex mutex;
    QString threadName;
};

// A form with one counting control at the place.
struct ControlOnAForm
{
    // Members are built in the order of their declaration, so parent is complete when the control
    // takes it as its parent.
    explicit ControlOnAForm(const QRect& place) : control(new CountingBaseControl(&parent))
    {
        parent.resize(200, 100);
        control->setGeometry(place);
    }
    QWidget parent;
    // Owned by parent through Qt's parent-child tree, so nothing here deletes it.
    CountingBaseControl* control;
};

} // namespace

TEST(BaseControl, TheNameIsTheObjectNameOrQUORBASECTRLAlsoForTheRenderThread)
{
    NamedControl control;
    EXPECT_EQ(control.GetControlName(), QStringLiteral("QUORBASECTRL"));
    control.resize(30, 20);
    control.show();
    // The name appears only once a frame has been drawn on the other thread, so the test pumps
    // events until then.
    EXPECT_TRUE(pumpUntil([&] { return !control.ThreadName().isEmpty(); }));
    EXPECT_EQ(control.ThreadName(), QStringLiteral("QUORBASECTRL"));
    control.setObjectName(QStringLiteral("Grid"));
    EXPECT_EQ(control.GetControlName(), QStringLiteral("Grid"));
    // The renderer was made under the old name, yet it reports the new one: the name is not fixed
    // at creation.
    EXPECT_EQ(control.GetRenderer()->GetName(), QStringLiteral("Grid"));
}

TEST(BaseControl, AFrameDrawnOnTheRenderThreadReachesTheWindow)
{
    NamedControl control;
    control.resize(30, 20);
    control.show();
    // The after-paint message invalidates the window; its paint copies the front layer.
    EXPECT_TRUE(pumpUntil([&] { return !control.ThreadName().isEmpty(); }));
    auto* renderer = dynamic_cast<TQuorBaseControlRenderer*>(control.GetRenderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsThreaded());
    // The thread's name is recorded inside DoRender, before that frame is finished, so the front
    // layer needs a wait of its own.
    EXPECT_TRUE(pumpUntil([&] { return !renderer->FrontLayer().Bitmap.isNull(); }));
}

TEST(BaseControl, BeforeItsFirstFrameTheControlShowsItsBackground)
{
    ControlOnAForm form(QRect(10, 10, 40, 30));
    form.parent.show();
    // The counting renderer never draws a frame.
    const QImage shown = form.control->grab().toImage();
    // Without this check an empty picture would pass, because the loops below would compare no
    // pixel at all.
    ASSERT_EQ(shown.size(), QSize(40, 30));
    const QRgb background = form.control->palette().window().color().rgb();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), background) << x << "," << y;
}

TEST(BaseControl, AHiddenControlAsksForNoFrameAndBecomingVisibleForOne)
{
    ControlOnAForm form(QRect(5, 5, 50, 20));
    CountingBaseControl* control = form.control;
    // The form has not been shown yet, so its child is hidden too and the call must leave the
    // count at 0.
    control->DoRepaint();
    EXPECT_EQ(control->counter->requests, 0);
    form.parent.show();
    EXPECT_EQ(control->counter->requests, 1);
    control->hide();
    control->DoRepaint();
    EXPECT_EQ(control->counter->requests, 1);
}

TEST(BaseControl, ResizeAsksForAFrameOnlyWhenTheRectangleChanged)
{
    ControlOnAForm form(QRect(5, 5, 50, 20));
    CountingBaseControl* control = form.control;
    form.parent.show();
    // Showing has already asked for a frame, so the checks below compare with this count and not
    // with 0.
    const int shown = control->counter->requests;
    control->DoHandleResize(); // the bounds first seen when it was shown
    EXPECT_EQ(control->counter->requests, shown);
    control->move(10, 5);
    const int moved = control->counter->requests;
    EXPECT_GT(moved, shown); // a move asks by itself
    // The move changed the rectangle from (5,5,50,20) to (10,5,50,20). The size is the same, but
    // the position counts as a change, so this call asks once. The next call finds the rectangle
    // it has just remembered and asks for nothing.
    control->DoHandleResize();
    EXPECT_EQ(control->counter->requests, moved + 1);
    control->DoHandleResize();
    EXPECT_EQ(control->counter->requests, moved + 1);
}

TEST(BaseControl, ItsMessagesSetTheSizePaintAndShowThePopup)
{
    CapturedLog log;
    ControlOnAForm form(QRect(5, 6, 50, 20));
    CountingBaseControl* control = form.control;
    form.parent.show();
    const int before = control->counter->requests;
    // Sent, not posted, so the geometry can be checked at once. Only the size changes, to 70 by
    // 30; the position stays (5, 6).
    control->Window()->send(QUOR_WM_SIZE_CHANGE, 70, 30);
    EXPECT_EQ(control->geometry(), QRect(5, 6, 70, 30));
    EXPECT_GT(control->counter->requests, before);
    EXPECT_TRUE(
        log.has(QStringLiteral("TQuorBaseControl::WndProc Msg QUOR_WM_SIZE_CHANGE Width(70) Height (30)")));

    // From another thread (a frame that read the size first) the size is posted.
    int w = 0, h = 0;
    std::thread([&] {
        control->GetControlSize(w, h);
        w = 90;
        h = 40;
        control->SetControlSize(w, h);
    }).join();
    // The thread was joined first, so its message is already in the queue, while the control stays
    // at 70 by 30 until the events are delivered.
    EXPECT_EQ(control->Window()->pendingCount(QUOR_WM_SIZE_CHANGE), 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(control->size(), QSize(90, 40));
    // A size from a frame that read it before the control was resized again is left alone.
    std::thread([&] { control->GetControlSize(w, h); }).join();
    // The thread read 90 by 40, and the control is now 60 by 25. The 90 by 40 handed back next is
    // out of date and must not undo this resize.
    control->resize(60, 25);
    std::thread([&] { control->SetControlSize(w, h); }).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(control->size(), QSize(60, 25));

    control->Window()->send(QUOR_WM_AFTER_PAINT);
    EXPECT_TRUE(log.has(QStringLiteral("Msg QUOR_WM_AFTER_PAINT received")));
    // Without a popup menu the popup message only traces.
    control->Window()->send(QUOR_WM_SHOW_POPUPMENU, 3, 4);
    EXPECT_TRUE(log.has(QStringLiteral("TQuorBaseControl::ShowPopupMenu At (3, 4)"))) << log.dump();
    // The three messages have fixed, consecutive numbers; a changed or reordered constant shows up
    // here.
    EXPECT_EQ(QUOR_WM_SHOW_POPUPMENU, 0x5800u);
    EXPECT_EQ(QUOR_WM_SIZE_CHANGE, 0x5801u);
    EXPECT_EQ(QUOR_WM_AFTER_PAINT, 0x5802u);
}

TEST(BaseControl, RenderFinishedPostsTheAfterPaintOnlyWhileShowing)
{
    CountingBaseControl control;
    control.RenderFinished();
    EXPECT_EQ(control.Window()->pendingCount(QUOR_WM_AFTER_PAINT), 0);
    control.show();
    control.RenderFinished();
    EXPECT_EQ(control.Window()->pendingCount(QUOR_WM_AFTER_PAINT), 1);
    // Delivers the waiting message while the control still exists.
    QCoreApplication::sendPostedEvents();
}

TEST(BaseControl, AThrowingHookEndsOnlyItsHandler)
{
    CountingBaseControl control;
    control.resize(40, 20);
    control.show();
    // The press runs the hook that throws. Were the exception to leave the control's handler, it
    // would pass through Qt's event delivery and end the test here.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 5));
    // Still alive and taking input.
    QTest::keyClick(&control, Qt::Key_A);
    EXPECT_EQ(control.keyHooks, 1);
}

TEST(BaseControl, WithCursorKeysAKeyTheHookZeroesNeverReachesFocusNavigation)
{
    for (bool cursorKeys : {true, false}) {
        SCOPED_TRACE(cursorKeys);
        QWidget form;
        form.resize(200, 100);
        auto* control = new CountingBaseControl(&form);
        control->setGeometry(0, 0, 50, 20);
        auto* edit = new QLineEdit(&form);
        edit->setGeometry(60, 0, 50, 20);
        control->GetCursorKeys = cursorKeys;
        control->zeroKey = Qt::Key_Tab;
        form.show();
        // Only a widget in the active window gets the keyboard focus, so the form is activated
        // before setFocus.
        QApplication::setActiveWindow(&form);
        control->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return control->hasFocus(); }));
        QTest::keyClick(control, Qt::Key_Tab);
        if (cursorKeys) {
            EXPECT_TRUE(control->hasFocus());
            EXPECT_EQ(control->keyHooks, 1); // taken at the first stage only
        } else {
            EXPECT_TRUE(edit->hasFocus());
            // Without cursor keys, focus navigation takes the Tab first. The focus moves on to the
            // line edit and the hook never sees the key.
            EXPECT_EQ(control->keyHooks, 0);
        }
    }
}

TEST(BaseControl, ClickActionNames)
{
    EXPECT_EQ(QString::fromUtf16(ClickActionName(caUndefined)), QStringLiteral("caUndefined"));
    EXPECT_EQ(QString::fromUtf16(ClickActionName(caDown)), QStringLiteral("caDown"));
    // A number without a name gives null, not an empty text, so a caller has to check for it.
    EXPECT_EQ(ClickActionName(8), nullptr);
}

TEST(QuorResourceLoad, InstallsTheProgramsFourCursorsAsTenToThirteen)
{
    // The cursor table is shared by the whole program. Clearing it before and after keeps this
    // test independent of the others.
    QuorClearScreenCursors();
    EXPECT_TRUE(QuorResourceLoad());
    // Counting from the first constant to the last works only while the four numbers are
    // consecutive.
    for (int number = kCursorPanOpenHand; number <= kCursorBuildRejected; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(QuorScreenCursor(number).shape(), Qt::BitmapCursor);
        EXPECT_EQ(QuorScreenCursor(number).pixmap().size(), QSize(32, 32));
    }
    // The hand grips at the middle of its 32 by 32 picture, while the build cursor points with its
    // top left corner.
    EXPECT_EQ(QuorScreenCursor(kCursorPanOpenHand).hotSpot(), QPoint(16, 16));
    EXPECT_EQ(QuorScreenCursor(kCursorBuildAccepted).hotSpot(), QPoint(0, 0));
    // A number just below the range has no cursor installed and falls back to the arrow.
    EXPECT_EQ(QuorScreenCursor(9).shape(), Qt::ArrowCursor);
    QuorClearScreenCursors();
}

TEST(QuorResourceLoad, OneMissingCursorFailsButTheOtherThreeAreInstalled)
{
    CapturedLog log;
    QuorClearScreenCursors();
    // Passes each name on to the real resources except one, which gets a null image as if its
    // resource were absent.
    const bool loaded = QuorResourceLoad([](const QString& name) {
        return name == QLatin1String("QUOR_BC_BUILD_ACCEPTED") ? QImage()
                                                               : Quor_ctrls::QuorResourceImage(name);
    });
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(
        log.has(QStringLiteral("QuorResourceLoad - load build-accepted-Work cursor from resource failed!")))
        << log.dump();
    EXPECT_EQ(QuorScreenCursor(kCursorBuildAccepted).shape(), Qt::ArrowCursor);
    EXPECT_EQ(QuorScreenCursor(kCursorPanOpenHand).shape(), Qt::BitmapCursor);
    EXPECT_EQ(QuorScreenCursor(kCursorPanClosedHand).shape(), Qt::BitmapCursor);
    EXPECT_EQ(QuorScreenCursor(kCursorBuildRejected).shape(), Qt::BitmapCursor);
    QuorClearScreenCursors();
}
