/*
 * Draws a control's frames into one of two image layers while the window copies the other.
 * SetRenderEvent either wakes the render thread or draws at once; both ways lead to DoRender,
 * which paces the frame, prepares the draw layer in BeforePaint, lets the control draw, and swaps
 * the layers in AfterPaint. Show and SwapBuffers share m_lock, so a layer is not handed back for
 * drawing while it is being copied to the window. StopPainter has to run before anything a frame
 * uses is destroyed.
 */
#include "TQuorBaseControlRenderer.h"

#include "TQuorBaseControlThread.h"

#include "MainThread.h"
#include "TQuorFI.h"
#include "ThreadTrace.h"
#include "WideFormat.h"

#include <QRect>

namespace Basecontrol {

namespace {
constexpr uint32_t kPaintCritical = 0x401;
constexpr uint32_t kPaintError = 0x402;
constexpr uint32_t kPaintInfo = 0x404;
constexpr uint32_t kPaintDebug = 0x405;
constexpr uint32_t kPaintHeavy = 0x406;
} // namespace

using Quorpaint_ns::TPaintBufferInfo;

TQuorBaseControlRenderer::TQuorBaseControlRenderer(IQuorBaseControl* control, bool threaded,
                                                   TRenderEnvironment environment)
    : m_control(control), m_environment(std::move(environment)), m_threaded(threaded)
{
    ControlsTrace::Print(kPaintDebug, u"%s FControl(%p) Renderer(%p)",
                         u"TQuorBaseControlRenderer::TQuorBaseControlRenderer",
                         static_cast<const void*>(control), static_cast<const void*>(this));
    // The first frame is due at once; the interval below is read a single time and holds for the
    // renderer's life.
    m_nextFrame = m_environment.Now();
    m_frameInterval = m_environment.FrameInterval();
    m_layers[0] = std::make_unique<TPaintBufferInfo>(0);
    m_layers[1] = std::make_unique<TPaintBufferInfo>(1);
    if (m_threaded) {
        // The event first: the thread waits on it from its first step.
        m_renderEvent = std::make_unique<platform::Event>(platform::Event::Reset::Auto);
        m_thread = std::make_unique<TQuorBaseControlThread>(this);
    }
}

TQuorBaseControlRenderer::~TQuorBaseControlRenderer()
{
    ControlsTrace::Print(kPaintDebug, u"%s FControl(%p) Renderer(%p)",
                         u"~TQuorBaseControlRenderer::TQuorBaseControlRenderer",
                         static_cast<const void*>(m_control), static_cast<const void*>(this));
    // Owners stop the painter first; a thread still running is stopped here rather than left
    // drawing into freed layers.
    if (m_thread && !m_thread->Terminated())
        StopPainter();
    // The thread goes before the event, because it may still be waiting on it until it is joined.
    m_thread.reset();
    m_renderEvent.reset();
    EndCanvas();
}

QString TQuorBaseControlRenderer::GetName()
{
    return m_control ? m_control->GetControlName() : QString();
}

void TQuorBaseControlRenderer::SetPaintInterval(uint32_t ms)
{
    m_waitTimeout.store(ms);
    ControlsTrace::Print(kPaintHeavy, u"SetPaintInterval(%u ms)", ms);
}

// The time counts from the start of this call. With a timeout of 120 ms and no request, the waits
// are about 50, 50 and 20 ms, then kWaitTimeout is returned. A timeout shortened below the time
// already passed ends the wait at the next slice.
int TQuorBaseControlRenderer::WaitForRenderEvent()
{
    if (!m_renderEvent)
        return kWaitFailed;
    // Waited for in slices, so that a paint interval set while the thread waits counts at once.
    using std::chrono::milliseconds;
    constexpr milliseconds kSlice(50);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const uint32_t timeout = m_waitTimeout.load();
        milliseconds wait = kSlice;
        if (timeout != kInfinite) {
            const auto elapsed =
                std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
            if (elapsed >= milliseconds(timeout))
                return kWaitTimeout;
            wait = std::min(kSlice, milliseconds(timeout) - elapsed);
        }
        if (m_renderEvent->wait(wait))
            return kWaitObject0;
    }
}

void TQuorBaseControlRenderer::SetRenderEvent()
{
    // Clears the ready bits of both layers, so InitBufferLayer runs again the next time each is
    // drawn.
    m_layerReady.store(0);
    if (m_threaded) {
        ControlsTrace::Print(kPaintHeavy, u"SetRenderEvent");
        m_renderEvent->set();
        return;
    }
    // Drawn here and now. A request made by the frame itself (a size the control adopts asks
    // for a frame again) is drawn after it, not inside it, so frames never nest.
    if (m_inFrame) {
        m_framePending = true;
        return;
    }
    m_inFrame = true;
    // The pending mark is a flag, not a count: three requests made during one frame give one
    // further frame. It is cleared before the frame, so that a request made inside is not lost.
    do {
        m_framePending = false;
        DoRender();
    } while (m_framePending);
    m_inFrame = false;
}

// Can be called again: a thread already joined is not joined twice. Called on the render thread
// itself, it only marks the end, since a thread cannot join itself.
void TQuorBaseControlRenderer::StopPainter()
{
    if (!m_threaded || !m_thread)
        return;
    ControlsTrace::Print(kPaintDebug, u"%s FControl(%p) Renderer(%p) Thread(%p) stopping",
                         u"TQuorBaseControlRenderer::StopPainter", static_cast<const void*>(m_control),
                         static_cast<const void*>(this), static_cast<const void*>(m_thread.get()));
    // The flag is set before the event, so the woken thread sees it and leaves its loop without
    // drawing another frame.
    m_thread->Terminate();
    m_renderEvent->set();
    m_thread->WaitFor();
    ControlsTrace::Print(kPaintDebug, u"%s FControl(%p) Renderer(%p) Thread(%p) stopped",
                         u"TQuorBaseControlRenderer::StopPainter", static_cast<const void*>(m_control),
                         static_cast<const void*>(this), static_cast<const void*>(m_thread.get()));
}

void TQuorBaseControlRenderer::SetOption(uint32_t mask, bool on)
{
    if (on)
        m_options.fetch_or(mask);
    else
        m_options.fetch_and(~mask);
}

// Returns a null image if the allocation fails, and BeforePaint then gives up the frame. The fill
// is needed because a new QImage holds uninitialised pixels.
QImage TQuorBaseControlRenderer::DoInitPaintBuffer(TPaintBufferInfo& layer)
{
    // Like a bitmap of no size, an empty layer still has one pixel.
    QImage image(std::max(layer.Width, 1), std::max(layer.Height, 1), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

void TQuorBaseControlRenderer::EndCanvas()
{
    if (m_canvas.isActive())
        m_canvas.end();
}

// Frames are spaced from start to start. With a 25 ms interval and a frame begun at 1000, a
// request at 1010 sleeps 15 ms, while one at 1040 is drawn at once and moves the next start to
// 1065.
void TQuorBaseControlRenderer::DoRender()
{
    const QString profileName =
        platform::WideFormat::sprintf(u"%s - %s", u"TQuorBaseControlRenderer::DoRender", GetName());
    Quorinfo_ns::TFunctionProf profile(reinterpret_cast<const char16_t*>(profileName.utf16()),
                                       ControlsTrace::Engine());
    std::unique_lock frame(m_frameLock);
    try {
        const int64_t now = m_environment.Now();
        if (m_nextFrame > now) {
            // The pause between frames holds nobody up.
            frame.unlock();
            m_environment.Sleep(m_nextFrame - now);
            frame.lock();
        }
        // Taken from the clock after the sleep, so a late frame shifts the ones after it instead
        // of making them hurry.
        m_nextFrame = m_environment.Now() + m_frameInterval;
        profile.Step(u"LimitFPS");
        PreparePaint();
        profile.Step(u"PreparePaint()");
        const bool ready = BeforePaint();
        profile.Step(u"SuccessBefore = BeforePaint()");
        // Without a ready layer nothing is swapped, and the window keeps the last finished frame.
        if (ready && m_control) {
            m_control->Render(this);
            profile.Step(u"FControl->Render(this)");
            AfterPaint();
            profile.Step(u"AfterPaint()");
        }
        // Needed when BeforePaint began the painter and still returned false, as a renderer
        // without its off-screen object does; AfterPaint has not ended it then.
        EndCanvas();
    } catch (...) {
        EndCanvas();
        const QString text = ControlsTrace::ExceptionText(std::current_exception());
        ControlsTrace::Print(kPaintCritical, u"TQuorBaseControlRenderer::DoRender : %s", text);
        // The message is shown only for a frame drawn on the main thread; a failure on the render
        // thread is just traced.
        if (platform::MainThread::isCurrent())
            ControlsTrace::ShowMsg(0xA0000000, text, "O");
        // Back to request-only rendering; the frame's failure goes no further.
        m_waitTimeout.store(kInfinite);
    }
}

// Brings only the draw layer to the control's size. If the control grows from 200 by 100 to 300 by
// 100, this layer is rebuilt now and the other keeps its old image until it becomes the draw
// layer.
bool TQuorBaseControlRenderer::BeforePaint()
{
    ControlsTrace::Print(kPaintDebug, u"%s FControl(%p)", u"TQuorBaseControlRenderer::BeforePaint",
                         static_cast<const void*>(m_control));
    if (!m_control)
        return false;
    const int index = m_drawLayer.load();
    TPaintBufferInfo& layer = *m_layers[size_t(index)];
    int w = 0;
    int h = 0;
    if (!layer.Bitmap.isNull()) {
        w = layer.Width;
        h = layer.Height;
        m_control->GetControlSize(w, h);
        if (w != layer.Width || h != layer.Height) {
            ControlsTrace::Print(kPaintDebug, u"%s FControl(%p) AdjustCtrlSize W/H(%d/%d) => W/H(%d/%d)",
                                 u"TQuorBaseControlRenderer::BeforePaint",
                                 static_cast<const void*>(m_control), layer.Width, layer.Height, w, h);
            layer.Bitmap = QImage();
            layer.Pixels = nullptr;
            // Takes w and h by reference, so the layer is built below with whatever values the
            // control leaves in them.
            m_control->SetControlSize(w, h);
        }
    } else {
        m_control->GetControlSize(w, h);
        m_control->SetControlSize(w, h);
    }
    bool isNew = false;
    if (layer.Bitmap.isNull()) {
        // The size is stored first because DoInitPaintBuffer reads it from the layer.
        layer.Width = w;
        layer.Height = h;
        layer.Pixels = nullptr;
        layer.DibInfos.Release();
        layer.Bitmap = DoInitPaintBuffer(layer);
        if (!layer.Bitmap.isNull()) {
            ControlsTrace::Print(kPaintDebug, u"BeforePaint - created new buffer layer(%i)", index);
            isNew = true;
            m_layerReady.fetch_and(~(1u << index));
        } else {
            ControlsTrace::Print(kPaintError, u"::BeforePaint: Create BackBuffer FAILED!");
        }
    }
    if (layer.Bitmap.isNull())
        return false;
    // A painter can be active on one device only, so it is ended before it begins on this layer.
    EndCanvas();
    if (!m_canvas.begin(&layer.Bitmap))
        ControlsTrace::Print(kPaintError, u"::Paint: Failed to select Bitmap for DC(%i) err(%u)!", index, 0u);
    // Each layer has its own bit, 1 for layer 0 and 2 for layer 1. Frames drawn on the paint
    // interval without a new request find the bit set and skip the initialisation.
    if (isNew || !(m_layerReady.load() & (1u << index))) {
        InitBufferLayer();
        m_layerReady.fetch_or(1u << index);
    }
    m_control->BeforeRender();
    return true;
}

// The order matters: the painter lets go of the image before the swap, and the control hears of
// the frame only once Show would copy it.
void TQuorBaseControlRenderer::AfterPaint()
{
    EndCanvas();
    SwapBuffers();
    if (m_control)
        m_control->RenderFinished();
}

// Turns 0 into 1 and 1 into 0. The lock makes the swap wait for a copy to the window that is under
// way.
void TQuorBaseControlRenderer::SwapBuffers()
{
    std::lock_guard guard(m_lock);
    const int before = m_drawLayer.load();
    m_drawLayer.exchange(1 - before);
    ControlsTrace::Print(kPaintDebug, u"%s FControl(%p) BufferSwapped(%d -> %d)",
                         u"TQuorBaseControlRenderer::SwapBuffers", static_cast<const void*>(m_control),
                         before, 1 - before);
}

TPaintBufferInfo TQuorBaseControlRenderer::FrontLayer()
{
    std::lock_guard guard(m_lock);
    return *m_layers[size_t(1 - m_drawLayer.load())];
}

void TQuorBaseControlRenderer::Show(QPainter* target, const QRect* rect)
{
    std::lock_guard guard(m_lock);
    const int drawLayer = m_drawLayer.load();
    const int paintLayer = 1 - drawLayer;
    TPaintBufferInfo& front = *m_layers[size_t(paintLayer)];
    // Also the case before the first swap: layer 0 is the draw layer, and layer 1 has no image
    // yet.
    if (front.Bitmap.isNull()) {
        ControlsTrace::Print(kPaintError,
                             u"::Paint: PaintBuffer Handle is not valid!, draw-layer(%i) paint-layer(%i)",
                             drawLayer, paintLayer);
        return;
    }
    const QRect r = rect ? *rect : QRect(0, 0, front.Width, front.Height);
    if (!target || !target->isActive()) {
        ControlsTrace::Print(kPaintError, u"::Paint: BitBlt failed! draw-layer(%i) paint-layer(%i) HDC(%p)",
                             drawLayer, paintLayer, static_cast<const void*>(target));
        ControlsTrace::Print(
            kPaintError,
            u"TQuorBaseControlRenderer::Show(0x%08x) !!!! ERROR !!!! Got NO bitmap from destination context!",
            quintptr(this));
        // Rebuilt the next time it is the draw layer.
        front.Bitmap = QImage();
        front.Pixels = nullptr;
        return;
    }
    ControlsTrace::Print(kPaintHeavy, u"%s Layer(%d) Rect(%d, %d, %d, %d)", u"TQuorBaseControlRenderer::Show",
                         paintLayer, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    // Saved and restored so that the clip does not stay on the caller's painter.
    target->save();
    target->setClipRect(r);
    target->drawImage(r.topLeft(), front.Bitmap, QRect(0, 0, r.width(), r.height()));
    target->restore();
}

} // namespace Basecontrol
