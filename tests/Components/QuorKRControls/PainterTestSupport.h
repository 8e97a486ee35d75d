#pragma once
// Painter test helpers: a renderer with a canvas on an image of its own, and the stored
// commands as text.
#include "IQuorBaseControlRender.h"
#include "TPaintBufferInfo.h"
#include "TQuorUnitPainter.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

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

// "kind@order(x,y) unit.item" for every stored command, in storage order.
inline QStringList StoredCommands(TQuorUnitPainter& painter)
{
    QStringList out;
    for (const TPaintCmd& c : painter.MainStorage().Cmds)
        out << QStringLiteral("%1@%2(%3,%4) %5.%6")
                   .arg(TPaintCmd::KindName(c.Type))
                   .arg(c.Order)
                   .arg(double(c.X1))
                   .arg(double(c.Y1))
                   .arg(c.PortIdent.Unit)
                   .arg(c.PortIdent.Item);
    return out;
}

// One diagram unit per pixel, not centred, on the background (a platform colour), with the unit
// group 0 of the unit.
inline void PlainPainter(TQuorUnitPainter& painter, Bo_ns::IBlockObject* unit, quint32 background)
{
    painter.SetCenterViewOn(false);
    painter.SetScreenScale(1.0f);
    painter.SetBackgroundColor(background);
    painter.MainStorage().AddUnitGroup(0, unit);
}

// A command of the kind for the port, at (x, y) with the size (w, h).
inline TPaintCmd MakeCmd(quint32 kind, TUnitItemIdent port, float x, float y, float w, float h)
{
    TPaintCmd command;
    command.SetType(kind);
    command.PortIdent = port;
    command.X1 = x;
    command.Y1 = y;
    command.X2 = w;
    command.Y2 = h;
    return command;
}

} // namespace Krd_ns
