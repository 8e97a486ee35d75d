#pragma once
// The owner-drawn control the graphical editors derive from. It never draws in its paint
// handler: a renderer draws frames off screen (as a rule on its own thread) through DoRender,
// and painting copies the finished frame. Input reaches subclasses through the DoHandle hooks,
// each called inside a guard; nothing thrown in a hook leaves the Qt event handler.
#include "IQuorBaseControl.h"
#include "IQuorBaseControlRender.h"

#include "MsgTarget.h"
#include "TQuorSyncObject.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>

class QMenu;
class QMimeData;
class QWheelEvent;

namespace Basecontrol {

// The control's own window messages.
inline constexpr uint32_t QUOR_WM_SHOW_POPUPMENU = 0x5800; // X, Y in screen coordinates
inline constexpr uint32_t QUOR_WM_SIZE_CHANGE = 0x5801;    // new width, new height
inline constexpr uint32_t QUOR_WM_AFTER_PAINT = 0x5802;    // a frame is ready

// Pointer actions, named in the traces of the drawn editors.
enum TQuorClickAction
{
    caUndefined = 0,
    caClick,
    caDblClick,
    caDragOver,
    caRClick,
    caMove,
    caUp,
    caDown
};
// "caUndefined" … "caDown"; null outside 0..7.
const char16_t* ClickActionName(int action);

enum TDragState
{
    dsDragEnter,
    dsDragLeave,
    dsDragMove
};

// The keys and buttons held during an input event.
struct TShiftState
{
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
    bool Double = false;
    // "Shift,Alt,Ctrl,MBLeft,MBRight,MBMiddle,DblClick" for the members held.
    QString Text() const;
};

class TQuorBaseControl : public QWidget, public IQuorBaseControl
{
    Q_OBJECT
public:
    explicit TQuorBaseControl(QWidget* parent = nullptr);
    ~TQuorBaseControl() override;

    // Creates the renderer through CreateRenderer, so a subclass's renderer is used: the most
    // derived constructor calls it last. Requests for frames made before it create it then.
    void AfterConstruction();

    // Stored with the form; the renderer's frame interval paces drawing.
    int PaintDelay = 0;
    bool ShowFPS = false;
    // Keys reach DoHandleKeyDown before focus navigation takes them; a key the hook sets to 0
    // goes no further.
    bool GetCursorKeys = false;
    QMenu* PopupMenu = nullptr;
    std::function<void(TQuorBaseControl* sender, int& key, TShiftState shift)> OnKeyDown;
    std::function<void(TQuorBaseControl* sender, const QMimeData* source, int x, int y)> OnDragDrop;

    // One lock per control for data shared with the render thread.
    virtual void Lock();
    virtual void Unlock();

    QString GetControlName() override;
    IQuorBaseControlRender* CreateRenderer() override;
    bool DestroyRenderer(IQuorBaseControlRender*& renderer) override;
    IQuorBaseControlRender* GetRenderer() override { return m_renderer.load(); }
    void DoRepaint() override;
    void Render(IQuorBaseControlRender* renderer) override;
    void BeforeRender() override;
    void RenderFinished() override;
    void GetControlSize(int& width, int& height) override;
    void SetControlSize(int& width, int& height) override;

    // Messages of the control's window other than its own; true: handled.
    virtual bool DoHandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam, intptr_t& result);
    virtual bool MouseLeave();

    void ShowPopupMenu(int x, int y);
    void StartMouseLeaveTracking();
    bool MouseLeaveTracking() const { return m_tracking; }
    // The control's window: its own messages are sent and posted here.
    platform::MsgTarget* Window() const { return m_window; }
    // Shown on the screen (any thread).
    bool IsShowing() const { return m_showing.load(); }

protected:
    // The name while the control has none (any thread).
    virtual QString DefaultControlName() const { return QStringLiteral("QUORBASECTRL"); }
    virtual void DoRender(IQuorBaseControlRender* renderer) {}
    virtual void DoBeforeRender() {}
    virtual void DoRenderFinished() {}
    virtual void DoHandleResize();
    virtual void DoHandleMouseMove(TShiftState shift, int x, int y) {}
    virtual void DoHandleMouseDown(Qt::MouseButton button, TShiftState shift, int x, int y) {}
    virtual void DoHandleMouseUp(Qt::MouseButton button, TShiftState shift, int x, int y) {}
    virtual void DoHandleMouseWheel(QWheelEvent& event) {}
    virtual void DoHandleDragDrop(const QMimeData* source, int x, int y) {}
    virtual void DoHandleDragCanceled() {}
    virtual void DoHandleDragOver(const QMimeData* source, int x, int y, TDragState state, bool& accept) {}
    virtual void DoHandleKeyDown(int& key, TShiftState shift) {}
    virtual void DoHandleKeyUp(int& key, TShiftState shift) {}
    virtual bool DoHandleMouseLeave() { return false; }
    virtual void DoHandleClick() {}
    virtual void DoHandleDblClick() {}

    // Ends the render thread: a subclass's destructor calls it first, so no frame runs on a
    // half-destroyed control.
    void StopRendering();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    intptr_t WndProc(uint32_t msg, quintptr wParam, intptr_t lParam);
    void DragOver(QDragMoveEvent* event, TDragState state);
    void UpdateSizeCopy();

    Quorutil_ns::TQuorSyncObject m_lock;
    std::atomic<IQuorBaseControlRender*> m_renderer{nullptr};
    bool m_constructed = false;
    QRect m_lastBounds;
    bool m_tracking = false;
    bool m_pressedInside = false;
    platform::MsgTarget* m_window;
    std::atomic<bool> m_showing{false};
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    // Counts the size changes on the main thread; a size posted by the render thread is taken
    // only while no change came after the one it was read from.
    std::atomic<uint32_t> m_sizeGeneration{0};
    std::atomic<uint32_t> m_sizeReadGeneration{0};
    std::atomic<uint32_t> m_postedGeneration{0};
    std::atomic<int> m_sizePosts{0}; // posted by SetControlSize and not yet handled
    mutable std::mutex m_nameMutex;
    QString m_name; // the object name, for the render thread
};

} // namespace Basecontrol
