/*
 * Joins a Qt widget to a renderer that draws its picture on a thread of its own. DoRepaint only
 * asks for a frame; when the frame is done, RenderFinished posts a message to the main thread,
 * whose handler calls update(), and paintEvent then copies the finished layer to the window. Input
 * events become calls of the DoHandle hooks, run inside a guard that lets no exception out. Both
 * threads read the name, size and generation counters, hence the mutex and the atomics.
 * AfterConstruction has to run before the first frame, and the render thread has to end before the
 * object goes.
 */
#include "TQuorBaseControl.h"

#include "TQuorBaseControlRenderer.h"

#include "MainThread.h"
#include "ProcessTools.h"
#include "QuorColorConverter.h"
#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>

namespace Basecontrol {

namespace {

constexpr uint32_t kPaintHeavy = 0x406;
constexpr uint32_t kGuiDebug = 0x20005;
constexpr uint32_t kGuiHeavy = 0x20006;

// Calls a hook inside a guard. The guard reports what escapes; the handler then ends, as no
// exception may cross the event loop.
template <typename Fn> void GuardedHook(const char* function, int line, const char* expression, Fn&& fn)
{
    // After a throw the caller simply goes on, so variables the hook should have set keep their
    // starting values; callers therefore begin with the answer that means "not handled".
    try {
        QuorGuardedCall(__FILE__, function, line, expression, std::forward<Fn>(fn));
    } catch (...) {
    }
}

// The lambda captures by reference, so the call may assign to the caller's locals, such as a
// result or a key. Being a macro, it passes on the line of the place that uses it.
#define QUOR_BC_HOOK(function, expression, call) GuardedHook(function, __LINE__, expression, [&] { call; })

TShiftState ShiftOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons, bool isDouble = false)
{
    return TShiftState{keys, buttons, isDouble};
}

const char16_t* ButtonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return u"Right";
    case Qt::MiddleButton:
        return u"Middle";
    default:
        return u"Left";
    }
}

} // namespace

// The action is the index into the table, so the order of the names matters: 4 gives caRClick.
// Outside 0 to 7 the answer is null, which callers have to expect.
const char16_t* ClickActionName(int action)
{
    static const char16_t* const names[] = {u"caUndefined", u"caClick", u"caDblClick", u"caDragOver",
                                            u"caRClick",    u"caMove",  u"caUp",       u"caDown"};
    return action >= 0 && action < 8 ? names[action] : nullptr;
}

// The parts after Shift bring their own comma: Shift, Ctrl and the left button give
// "Shift,Ctrl,MBLeft".
QString TShiftState::Text() const
{
    QString t;
    t += Keys & Qt::ShiftModifier ? QStringLiteral("Shift") : QString();
    t += Keys & Qt::AltModifier ? QStringLiteral(",Alt") : QString();
    t += Keys & Qt::ControlModifier ? QStringLiteral(",Ctrl") : QString();
    t += Buttons & Qt::LeftButton ? QStringLiteral(",MBLeft") : QString();
    t += Buttons & Qt::RightButton ? QStringLiteral(",MBRight") : QString();
    t += Buttons & Qt::MiddleButton ? QStringLiteral(",MBMiddle") : QString();
    t += Double ? QStringLiteral(",DblClick") : QString();
    return t;
}

// No renderer is made here, because the virtual CreateRenderer would not reach a derived class's
// override from a base constructor; AfterConstruction does it later.
TQuorBaseControl::TQuorBaseControl(QWidget* parent)
    : QWidget(parent), m_window(new platform::MsgTarget(
                           [this](uint32_t msg, quintptr w, intptr_t l) { return WndProc(msg, w, l); }, this))
{
    Quorpaint_ns::InstallSystemColors();
    // Qt no longer clears the area before a paint event, so paintEvent has to cover it completely.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The object name is copied under the mutex at each change, so that other threads can ask for
    // the name without touching the QObject property.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        std::lock_guard guard(m_nameMutex);
        m_name = name;
    });
}

TQuorBaseControl::~TQuorBaseControl()
{
    // DestroyRenderer takes a reference to a plain pointer, which the atomic member cannot supply;
    // hence the local copy, and the member is cleared separately.
    IQuorBaseControlRender* renderer = m_renderer.load();
    DestroyRenderer(renderer);
    m_renderer.store(nullptr);
}

// May be called more than once; only the first call acts. The flag is set before CreateRenderer,
// so a DoRepaint reached from inside it finds no renderer yet and returns instead of making a
// second one.
void TQuorBaseControl::AfterConstruction()
{
    if (m_constructed)
        return;
    m_constructed = true;
    // The size copy comes first, as the new renderer may ask for the control's size as soon as it
    // exists.
    UpdateSizeCopy();
    m_renderer.store(CreateRenderer());
}

// Ends the frames but keeps the renderer object. A derived destructor can call this before its
// members go, since a frame still running would otherwise call virtual drawing code of a part
// already destroyed. The base destructor stops the painter again through DestroyRenderer, so
// StopPainter has to bear a second call.
void TQuorBaseControl::StopRendering()
{
    if (IQuorBaseControlRender* renderer = m_renderer.load())
        renderer->StopPainter();
}

void TQuorBaseControl::Lock()
{
    m_lock.LockWrite("TQuorBaseControl::Lock");
}

void TQuorBaseControl::Unlock()
{
    m_lock.UnlockWrite();
}

QString TQuorBaseControl::GetControlName()
{
    std::lock_guard guard(m_nameMutex);
    // DefaultControlName runs while the name mutex is held.
    return m_name.isEmpty() ? DefaultControlName() : m_name;
}

IQuorBaseControlRender* TQuorBaseControl::CreateRenderer()
{
    return new TQuorBaseControlRenderer(this, true);
}

bool TQuorBaseControl::DestroyRenderer(IQuorBaseControlRender*& renderer)
{
    // A null renderer is accepted and also answers true.
    if (renderer) {
        renderer->StopPainter();
        delete renderer;
    }
    renderer = nullptr;
    return true;
}

void TQuorBaseControl::DoRepaint()
{
    // Makes up for a missing AfterConstruction, but only on the main thread; a call from another
    // thread finds no renderer and returns.
    if (!m_constructed && platform::MainThread::isCurrent())
        AfterConstruction();
    IQuorBaseControlRender* renderer = m_renderer.load();
    // Requests of a control that is not showing are dropped, not kept; showEvent asks for a new
    // frame later.
    if (!IsShowing() || !renderer)
        return;
    ControlsTrace::Print(kPaintHeavy, u"%s FControl(%p)", u"TQuorBaseControl::DoRepaint",
                         static_cast<const void*>(this));
    renderer->SetRenderEvent();
}

void TQuorBaseControl::Render(IQuorBaseControlRender* renderer)
{
    DoRender(renderer);
}

void TQuorBaseControl::BeforeRender()
{
    DoBeforeRender();
}

void TQuorBaseControl::RenderFinished()
{
    DoRenderFinished();
    // Widgets may only be updated from the main thread, so the render thread posts a message
    // instead of calling update() itself.
    if (IsShowing())
        PostMessageOrDump(m_window, QUOR_WM_AFTER_PAINT, 0, 0, u"TQuorBaseControl::RenderFinished");
}

void TQuorBaseControl::GetControlSize(int& width, int& height)
{
    // Notes which generation of the size this reader got; SetControlSize attaches it to the size
    // it posts back.
    m_sizeReadGeneration.store(m_sizeGeneration.load());
    width = m_width.load();
    height = m_height.load();
}

void TQuorBaseControl::SetControlSize(int& width, int& height)
{
    // On the main thread the message is handled before this returns, and without a generation of
    // its own.
    if (platform::MainThread::isCurrent())
        m_window->send(QUOR_WM_SIZE_CHANGE, quintptr(width), intptr_t(height));
    else {
        // Generation and count are set before the post, because the main thread may handle the
        // message before the post call returns. A failed post takes its count back, as no handler
        // will.
        m_postedGeneration.store(m_sizeReadGeneration.load());
        m_sizePosts.fetch_add(1);
        if (!PostMessageOrDump(m_window, QUOR_WM_SIZE_CHANGE, quintptr(width), intptr_t(height),
                               u"TQuorBaseControl::SetControlSize"))
            m_sizePosts.fetch_sub(1);
    }
}

bool TQuorBaseControl::DoHandleMessage(uint32_t, quintptr, intptr_t, intptr_t&)
{
    return false;
}

bool TQuorBaseControl::MouseLeave()
{
    bool result = false;
    QUOR_BC_HOOK("TQuorBaseControl::MouseLeave", "Result = DoHandleMouseLeave()",
                 result = DoHandleMouseLeave());
    return result;
}

void TQuorBaseControl::ShowPopupMenu(int x, int y)
{
    ControlsTrace::Print(kGuiDebug, u"%s At (%d, %d)", u"TQuorBaseControl::ShowPopupMenu", x, y);
    // QMenu::popup expects screen coordinates, so callers pass global positions.
    if (PopupMenu)
        PopupMenu->popup(QPoint(x, y));
}

void TQuorBaseControl::StartMouseLeaveTracking()
{
    // Qt reports every leave; the flag says that this control asked for it.
    if (!m_tracking)
        m_tracking = true;
}

void TQuorBaseControl::DoHandleResize()
{
    const QRect bounds = geometry();
    if (bounds != m_lastBounds)
        DoRepaint();
    m_lastBounds = bounds;
}

void TQuorBaseControl::UpdateSizeCopy()
{
    // The generation moves only when the size really differs: going from 200 × 100 to 200 × 120
    // raises it, while a show event with an unchanged size leaves sizes already read by frames
    // valid.
    if (m_width.load() != width() || m_height.load() != height())
        m_sizeGeneration.fetch_add(1);
    m_width.store(width());
    m_height.store(height());
}

intptr_t TQuorBaseControl::WndProc(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case QUOR_WM_SIZE_CHANGE: {
        ControlsTrace::Print(kPaintHeavy, u"%s Msg QUOR_WM_SIZE_CHANGE Width(%d) Height (%d)",
                             u"TQuorBaseControl::WndProc", int(wParam), int(lParam));
        // A size read by a frame before the control was resized again would undo that resize.
        bool stale = false;
        if (m_sizePosts.load() > 0) {
            m_sizePosts.fetch_sub(1);
            // Example: a frame reads its size at generation 5 and the user resizes the control,
            // making it 6. The posted size still carries 5, so it is stale and the user's size
            // stays.
            stale = m_postedGeneration.load() != m_sizeGeneration.load();
        }
        if (stale) {
            ControlsTrace::Print(kPaintHeavy, u"%s size of an older frame left alone",
                                 u"TQuorBaseControl::WndProc");
        } else {
            // The position is kept. If the size differs, Qt's resize event renews the size copy
            // and its generation.
            QUOR_BC_HOOK("TQuorBaseControl::WndProc", "SetBounds(Left, Top, Msg.WParam, Msg.LParam)",
                         setGeometry(x(), y(), int(wParam), int(lParam)));
        }
        // Needed in the stale case too: the control then still lacks a frame in its present size.
        DoRepaint();
        return 0;
    }
    case QUOR_WM_SHOW_POPUPMENU:
        QUOR_BC_HOOK("TQuorBaseControl::WndProc", "ShowPopupMenu(Msg.WParam, Msg.LParam)",
                     ShowPopupMenu(int(wParam), int(lParam)));
        return 0;
    case QUOR_WM_AFTER_PAINT:
        ControlsTrace::Print(kPaintHeavy, u"%s Msg QUOR_WM_AFTER_PAINT received",
                             u"TQuorBaseControl::WndProc");
        // update() only schedules a paint event, and Qt merges several of them into one.
        update();
        return 0;
    default:
        break;
    }
    // The hook's result counts only when it reports the message as handled; otherwise, or when it
    // throws, the answer is 0.
    intptr_t result = 0;
    bool handled = false;
    QUOR_BC_HOOK("TQuorBaseControl::WndProc", "DoHandleMessage(Msg)",
                 handled = DoHandleMessage(msg, wParam, lParam, result));
    return handled ? result : 0;
}

bool TQuorBaseControl::event(QEvent* e)
{
    // With GetCursorKeys set, the hook sees the key before QWidget::event can use Tab to move the
    // focus. Setting the key to 0 consumes it. A key left as it was takes the normal way and
    // reaches DoHandleKeyDown again through keyPressEvent.
    if (e->type() == QEvent::KeyPress && GetCursorKeys) {
        auto* k = static_cast<QKeyEvent*>(e);
        int key = k->key();
        QUOR_BC_HOOK("TQuorBaseControl::WndProc",
                     "DoHandleKeyDown(Msg.CharCode, KeyDataToShiftState(Msg.KeyData))",
                     DoHandleKeyDown(key, ShiftOf(k->modifiers(), Qt::NoButton)));
        if (key == 0) {
            // Consumed before focus navigation and the key handler see it.
            e->accept();
            return true;
        }
    }
    // Stops exceptions from handlers that ran outside a hook guard; the event then counts as
    // handled.
    try {
        return QWidget::event(e);
    } catch (...) {
        ControlsTrace::Print(0x20002, u"TQuorBaseControl::WndProc - %s",
                             ControlsTrace::ExceptionText(std::current_exception()));
        return true;
    }
}

void TQuorBaseControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The control paints opaquely: until its renderer has a frame, the background stands there,
    // not whatever the window system left in the area.
    painter.fillRect(event->rect(), palette().window());
    // Loaded once, so that the null test and the call below concern the same renderer.
    IQuorBaseControlRender* renderer = m_renderer.load();
    if (!renderer)
        return;
    ControlsTrace::Print(kPaintHeavy, u"%s FControl(%p)", u"TQuorBaseControl::Paint",
                         static_cast<const void*>(this));
    // A null rectangle copies the whole front layer; Qt clips the painting to the exposed region.
    QUOR_BC_HOOK("TQuorBaseControl::Paint", "FRenderer->Show(Canvas->Handle, NULL)",
                 renderer->Show(&painter, nullptr));
}

void TQuorBaseControl::resizeEvent(QResizeEvent*)
{
    UpdateSizeCopy();
    QUOR_BC_HOOK("TQuorBaseControl::Resize", "DoHandleResize()", DoHandleResize());
    // Asks for a frame even if an override of DoHandleResize does not or the hook threw. If both
    // ask before a frame starts, one frame serves them.
    DoRepaint();
}

void TQuorBaseControl::moveEvent(QMoveEvent*)
{
    DoRepaint();
}

void TQuorBaseControl::showEvent(QShowEvent*)
{
    // Has to precede DoRepaint, which drops requests while the control is not showing.
    m_showing.store(true);
    UpdateSizeCopy();
    DoRepaint();
}

void TQuorBaseControl::hideEvent(QHideEvent*)
{
    m_showing.store(false);
}

void TQuorBaseControl::mouseMoveEvent(QMouseEvent* e)
{
    const int x = int(e->position().x());
    const int y = int(e->position().y());
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    ControlsTrace::Print(kGuiHeavy, u"%s At (%d, %d) Keys: %s", u"TQuorBaseControl::MouseMove", x, y,
                         shift.Text());
    QUOR_BC_HOOK("TQuorBaseControl::MouseMove", "DoHandleMouseMove(Shift, X, Y)",
                 DoHandleMouseMove(shift, x, y));
}

void TQuorBaseControl::mousePressEvent(QMouseEvent* e)
{
    const int x = int(e->position().x());
    const int y = int(e->position().y());
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    // Any other button clears the flag: left down, right down, left up gives no click.
    m_pressedInside = e->button() == Qt::LeftButton;
    ControlsTrace::Print(kGuiDebug, u"%s At (%d, %d) Button: %s Keys: %s", u"TQuorBaseControl::MouseDown", x,
                         y, ButtonName(e->button()), shift.Text());
    QUOR_BC_HOOK("TQuorBaseControl::MouseDown", "DoHandleMouseDown(Button, Shift, X, Y)",
                 DoHandleMouseDown(e->button(), shift, x, y));
    // The menu opens after the hook has seen the press, so the hook can still prepare it.
    if (e->button() == Qt::RightButton && PopupMenu)
        ShowPopupMenu(int(e->globalPosition().x()), int(e->globalPosition().y()));
}

void TQuorBaseControl::mouseReleaseEvent(QMouseEvent* e)
{
    const int x = int(e->position().x());
    const int y = int(e->position().y());
    // In a release event buttons() no longer holds the released button, which is why the hook gets
    // that button separately.
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    ControlsTrace::Print(kGuiDebug, u"%s At (%d, %d) Button: %s Keys: %s", u"TQuorBaseControl::MouseUp", x, y,
                         ButtonName(e->button()), shift.Text());
    QUOR_BC_HOOK("TQuorBaseControl::MouseUp", "DoHandleMouseUp(Button, Shift, X, Y)",
                 DoHandleMouseUp(e->button(), shift, x, y));
    // A left press and release inside the control is a click.
    if (e->button() == Qt::LeftButton && m_pressedInside && rect().contains(x, y)) {
        ControlsTrace::Print(kGuiDebug, u"%s", u"TQuorBaseControl::Click");
        QUOR_BC_HOOK("TQuorBaseControl::Click", "DoHandleClick()", DoHandleClick());
    }
    // Cleared by the release of any button, so each click needs a left press of its own.
    m_pressedInside = false;
}

// Qt delivers the second press here and not to mousePressEvent, so m_pressedInside stays false and
// the release that follows makes no further click.
void TQuorBaseControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    ControlsTrace::Print(kGuiDebug, u"%s", u"TQuorBaseControl::DblClick");
    QUOR_BC_HOOK("TQuorBaseControl::DblClick", "DoHandleDblClick()", DoHandleDblClick());
    e->accept();
}

void TQuorBaseControl::wheelEvent(QWheelEvent* e)
{
    QUOR_BC_HOOK("TQuorBaseControl::MouseWheelHandler", "DoHandleMouseWheel(Message)",
                 DoHandleMouseWheel(*e));
    // The wheel is the control's: the parent form does not scroll with it.
    e->accept();
}

void TQuorBaseControl::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    const TShiftState shift = ShiftOf(e->modifiers(), Qt::NoButton);
    ControlsTrace::Print(kGuiDebug, u"%s Code 0x%04X Keys: %s", u"TQuorBaseControl::KeyDown", key,
                         shift.Text());
    // Hook and OnKeyDown share one key variable: once the hook sets it to 0, OnKeyDown is still
    // called but receives 0.
    QUOR_BC_HOOK("TQuorBaseControl::KeyDown", "DoHandleKeyDown(Key, Shift)", DoHandleKeyDown(key, shift));
    if (OnKeyDown)
        QUOR_BC_HOOK("TQuorBaseControl::KeyDown", "OnKeyDown(this, Key, Shift)", OnKeyDown(this, key, shift));
    // A key the handlers left goes on to the parents, as the window's own keys (Esc of the
    // window that holds the control): a key event arrives accepted, so it is given back here.
    if (key == 0)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TQuorBaseControl::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    const TShiftState shift = ShiftOf(e->modifiers(), Qt::NoButton);
    ControlsTrace::Print(kGuiDebug, u"%s Code 0x%04X Keys: %s", u"TQuorBaseControl::KeyUp", key,
                         shift.Text());
    // The event is not given back to QWidget, so the release stays with this control whatever the
    // hook does to the key.
    QUOR_BC_HOOK("TQuorBaseControl::KeyUp", "DoHandleKeyUp(Key, Shift)", DoHandleKeyUp(key, shift));
}

// Tracking lasts for one leave: the flag is cleared after the hook, so StartMouseLeaveTracking has
// to be called again for the next. A true result from the hook keeps the event from QWidget.
void TQuorBaseControl::leaveEvent(QEvent* e)
{
    if (!m_tracking) {
        QWidget::leaveEvent(e);
        return;
    }
    const bool result = MouseLeave();
    m_tracking = false;
    if (!result)
        QUOR_BC_HOOK("TQuorBaseControl::WndProc", "TCustomPanningWindow::WndProc(Msg)",
                     QWidget::leaveEvent(e));
}

void TQuorBaseControl::DragOver(QDragMoveEvent* e, TDragState state)
{
    // Refusal is the starting value, so a hook that throws or leaves it alone rejects the drag.
    bool accept = false;
    const int x = int(e->position().x());
    const int y = int(e->position().y());
    ControlsTrace::Print(kGuiHeavy, u"%s At (%d, %d)", u"TQuorBaseControl::DragOver", x, y);
    QUOR_BC_HOOK("TQuorBaseControl::DragOver", "DoHandleDragOver(Source, X, Y, State, Accept)",
                 DoHandleDragOver(e->mimeData(), x, y, state, accept));
    e->setAccepted(accept);
}

void TQuorBaseControl::dragEnterEvent(QDragEnterEvent* e)
{
    // The answer given on entering matters most: after a refusal Qt sends this widget no move or
    // drop events for the drag.
    DragOver(e, dsDragEnter);
}

void TQuorBaseControl::dragMoveEvent(QDragMoveEvent* e)
{
    DragOver(e, dsDragMove);
}

void TQuorBaseControl::dragLeaveEvent(QDragLeaveEvent*)
{
    ControlsTrace::Print(kGuiDebug, u"%s", u"TQuorBaseControl::DragCanceled");
    QUOR_BC_HOOK("TQuorBaseControl::DragCanceled", "DoHandleDragCanceled()", DoHandleDragCanceled());
}

void TQuorBaseControl::dropEvent(QDropEvent* e)
{
    const int x = int(e->position().x());
    const int y = int(e->position().y());
    ControlsTrace::Print(kGuiDebug, u"%s At (%d, %d)", u"TQuorBaseControl::DragDrop", x, y);
    QUOR_BC_HOOK("TQuorBaseControl::DragDrop", "DoHandleDragDrop(Source, X, Y)",
                 DoHandleDragDrop(e->mimeData(), x, y));
    if (OnDragDrop)
        QUOR_BC_HOOK("TQuorBaseControl::DragDrop", "OnDragDrop(this, Source, X, Y)",
                     OnDragDrop(this, e->mimeData(), x, y));
    // Reached even when a hook threw, as the guard holds the exception back; the source is then
    // told that the drop was taken.
    e->acceptProposedAction();
}

} // namespace Basecontrol
