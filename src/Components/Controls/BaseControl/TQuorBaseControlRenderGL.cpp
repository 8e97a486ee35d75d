/*
 * Draws frames with the off-screen object of the OpenGL service and copies them into the draw
 * layer of the base renderer, which keeps the layers, the pacing and the swap. The constructor
 * obtains the service and a 1 by 1 off-screen object, BeforePaint sizes that object to the layer,
 * and AfterPaint fetches the pixels before the base swaps.
 */
#include "TQuorBaseControlRenderGL.h"

#include "IQuorApp.h"
#include "IQuorAppService.h"
#include "QuorAppComponents.h"
#include "IQuorServiceOpenGL.h"
#include "ITFTOffScreen.h"
#include "ThreadTrace.h"

namespace Basecontrol {

using Quorpaint_ns::TPaintBufferInfo;

TQuorBaseControlRenderGL::TQuorBaseControlRenderGL(IQuorBaseControl* control, bool threaded,
                                                   Quorapp::IQuorApp* app, TRenderEnvironment environment)
    : TQuorBaseControlRenderer(control, threaded, std::move(environment)),
      m_app(app ? app : Quorapp::GetProcessQuorApp())
{
    if (m_app)
        m_service = dynamic_cast<IQuorServiceOpenGL*>(m_app->GetService(Quorapp::CID_QuorSvcOpenGL, true));
    if (m_service)
        m_offScreen = m_service->CreateOffScreen(1, 1);
    if (m_offScreen)
        ControlsTrace::Print(0x404, u"OpenGL Renderer: %s", QString::fromUtf16(m_offScreen->GetDescription()));
}

TQuorBaseControlRenderGL::~TQuorBaseControlRenderGL()
{
    // The render thread must have ended before the off-screen object goes, since its frames use
    // that object.
    StopPainter();
    if (m_service) {
        // The service destroys the object it created, so it is released only after this call.
        m_service->DestroyRenderer(m_offScreen);
        m_offScreen = nullptr;
        if (m_app)
            m_app->ReleaseService(m_service->GetService(), Quorapp::CID_QuorSvcOpenGL);
    }
}

QImage TQuorBaseControlRenderGL::DoInitPaintBuffer(TPaintBufferInfo& layer)
{
    QImage image = TQuorBaseControlRenderer::DoInitPaintBuffer(layer);
    if (image.isNull()) {
        ControlsTrace::Print(
            0x402, u"TQuorBaseControlRenderGL::DoInitPaintBuffer(0x%08x) Failed! Buffer(0x%08x)-ID(%i)",
            quintptr(this), quintptr(&layer), layer.LayerId);
        return image;
    }
    layer.Pixels = image.bits();
    return image;
}

bool TQuorBaseControlRenderGL::BeforePaint()
{
    TQuorBaseControlRenderer::BeforePaint();
    // False makes DoRender skip both Render and AfterPaint, so the layers are not swapped.
    if (!m_offScreen)
        return false;
    const TPaintBufferInfo* layer = GetDrawBuffer();
    m_offScreen->SetSize(layer->Width, layer->Height);
    return true;
}

void TQuorBaseControlRenderGL::AfterPaint()
{
    if (m_offScreen) {
        // The painter on the layer's image ends before the image's memory is written directly.
        EndCanvas();
        TPaintBufferInfo* layer = GetDrawBuffer();
        const uint32_t size = uint32_t(layer->Width) * uint32_t(layer->Height) * 32u / 8u;
        uint32_t value = 0;
        // The call without a target is made first; a nonzero result skips the copy, yet the base
        // still swaps and reports the frame finished.
        const uint32_t state = uint32_t(m_offScreen->RenderTo(nullptr, value));
        if (state != 0) {
            ControlsTrace::Print(
                0x402, u"TQuorBaseControlRenderGL::AfterPaint !!!! ERROR-State(%u). Buffer-ID(%i) Size(%u)",
                state, layer->LayerId, size);
        } else {
            // The pixels of the layer's own image: a shared copy would detach elsewhere.
            layer->Pixels = layer->Bitmap.isNull() ? nullptr : layer->Bitmap.bits();
            // A layer without pixels counts as state 1, so it is traced and RenderTo is never
            // given its null pointer again.
            const uint32_t copied = layer->Pixels ? uint32_t(m_offScreen->RenderTo(layer->Pixels, value)) : 1;
            if (copied != 0)
                ControlsTrace::Print(
                    0x402,
                    u"TQuorBaseControlRenderGL::AfterPaint -> Got invalid State(%u). Buffer-ID(%i) Size(%u)",
                    copied, layer->LayerId, size);
        }
    }
    TQuorBaseControlRenderer::AfterPaint();
}

} // namespace Basecontrol
