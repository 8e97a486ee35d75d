#pragma once
#include "TQuorBaseControlRenderer.h"

class IQuorServiceOpenGL;
class ITFTOffScreen;

namespace Quorapp {
class IQuorApp;
}

namespace Basecontrol {

// A renderer whose frames are drawn by the TFT rendering library off screen and copied into
// the draw layer's pixels. Without the OpenGL/TFT service or its library it never draws.
class TQuorBaseControlRenderGL : public TQuorBaseControlRenderer
{
public:
    // app: the application object that gives the service (null: the process's).
    TQuorBaseControlRenderGL(IQuorBaseControl* control, bool threaded, Quorapp::IQuorApp* app = nullptr,
                             TRenderEnvironment environment = {});
    ~TQuorBaseControlRenderGL() override;

    QImage DoInitPaintBuffer(Quorpaint_ns::TPaintBufferInfo& layer) override;
    bool BeforePaint() override;
    void AfterPaint() override;

    ITFTOffScreen* OffScreen() const { return m_offScreen; }

private:
    Quorapp::IQuorApp* m_app;
    IQuorServiceOpenGL* m_service = nullptr;
    ITFTOffScreen* m_offScreen = nullptr;
};

} // namespace Basecontrol
