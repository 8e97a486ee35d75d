#pragma once
#include "IQuorBaseControl.h"
#include "IQuorBaseControlRender.h"
#include "TPaintBufferInfo.h"
#include "TRenderEnvironment.h"

#include "Event.h"

#include <QPainter>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace Basecontrol {

class TQuorBaseControlThread;

// The renderer of the buffered controls: two layers of QImage, a painter on the one being drawn,
// and as a rule a render thread that draws a frame per request. The thread draws only with the
// painter on its image; the window sees the frame through Show on the main thread.
class TQuorBaseControlRenderer : public IQuorBaseControlRender
{
public:
    TQuorBaseControlRenderer(IQuorBaseControl* control, bool threaded, TRenderEnvironment environment = {});
    ~TQuorBaseControlRenderer() override;
    TQuorBaseControlRenderer(const TQuorBaseControlRenderer&) = delete;
    TQuorBaseControlRenderer& operator=(const TQuorBaseControlRenderer&) = delete;

    QString GetName() override;
    void SetPaintInterval(uint32_t ms) override;
    int WaitForRenderEvent() override;
    void SetRenderEvent() override;
    void Show(QPainter* target, const QRect* rect) override;
    void DoRender() override;
    QPainter* GetCanvas() override { return &m_canvas; }
    Quorpaint_ns::TPaintBufferInfo* GetDrawBuffer() override
    {
        return m_layers[size_t(m_drawLayer.load())].get();
    }
    int GetDrawLayer() override { return m_drawLayer.load(); }
    void StopPainter() override;
    void SetOption(uint32_t mask, bool on) override;
    void ClearOptions() override { m_options.store(0); }
    bool HasOption(uint32_t mask) override { return (m_options.load() & mask) != 0; }
    QImage DoInitPaintBuffer(Quorpaint_ns::TPaintBufferInfo& layer) override;
    void PreparePaint() override {}
    bool BeforePaint() override;
    void AfterPaint() override;

    uint32_t GetPaintInterval() const { return m_waitTimeout.load(); }
    int64_t FrameInterval() const { return m_frameInterval; }
    bool IsThreaded() const { return m_threaded; }
    // A copy of the layer that Show copies, taken under the lock.
    Quorpaint_ns::TPaintBufferInfo FrontLayer();

protected:
    // A layer's first use after a request or after it was rebuilt.
    virtual void InitBufferLayer() {}
    void SwapBuffers();
    // Ends the painter on the draw layer before the layer is handed on.
    void EndCanvas();
    IQuorBaseControl* Control() const { return m_control; }

private:
    friend class TQuorBaseControlThread;

    std::mutex m_lock; // swaps against copies to the window
    // One frame at a time: a frame asked for on the caller's thread (a control drawn into a
    // picture while it is shown) waits for the render thread's frame, whose layer and canvas it
    // would otherwise share. Re-entrant for a control that asks for a frame inside its own.
    std::recursive_mutex m_frameLock;
    IQuorBaseControl* m_control;
    TRenderEnvironment m_environment;
    int64_t m_nextFrame;
    std::unique_ptr<TQuorBaseControlThread> m_thread;
    std::unique_ptr<platform::Event> m_renderEvent;
    std::array<std::unique_ptr<Quorpaint_ns::TPaintBufferInfo>, 2> m_layers;
    QPainter m_canvas;
    std::atomic<int> m_drawLayer{0};
    std::atomic<uint32_t> m_layerReady{0};
    const bool m_threaded;
    int64_t m_frameInterval;
    std::atomic<uint32_t> m_waitTimeout{kInfinite};
    std::atomic<uint32_t> m_options{0};
    // Without a thread: a frame is being drawn, and one more was asked for meanwhile.
    bool m_inFrame = false;
    bool m_framePending = false;
};

} // namespace Basecontrol
