#pragma once
// A renderer for the painter's passes in tests: a canvas on an image of its own.
#include "IQuorBaseControlRender.h"
#include "TPaintBufferInfo.h"

#include <QImage>
#include <QPainter>

namespace Krd_ns {

// Hands the painter a canvas on an image of its own; nothing else of a renderer is used.
class CanvasRenderer : public Basecontrol::IQuorBaseControlRender
{
public:
    CanvasRenderer() : image(400, 300, QImage::Format_ARGB32_Premultiplied), painter(&image) {}
    QString GetName() override { return QStringLiteral("test"); }
    void SetPaintInterval(uint32_t) override {}
    int WaitForRenderEvent() override { return 0; }
    void SetRenderEvent() override {}
    void Show(QPainter*, const QRect*) override {}
    void DoRender() override {}
    QPainter* GetCanvas() override { return &painter; }
    Quorpaint_ns::TPaintBufferInfo* GetDrawBuffer() override { return nullptr; }
    int GetDrawLayer() override { return 0; }
    void StopPainter() override {}
    void SetOption(uint32_t, bool) override {}
    void ClearOptions() override {}
    bool HasOption(uint32_t) override { return false; }
    QImage DoInitPaintBuffer(Quorpaint_ns::TPaintBufferInfo&) override { return QImage(); }
    void PreparePaint() override {}
    bool BeforePaint() override { return true; }
    void AfterPaint() override {}

    QImage image;
    QPainter painter;
};

} // namespace Krd_ns
