/*
 * Painting on the device produces no picture: the engine ignores pixmaps and state changes and
 * appends one entry to its list for each text item it is handed. A test opens a painter on the
 * device, lets the code under test paint, and then reads engine.drawn in drawing order. Neither
 * begin nor end clears the list, so several paints on one device add up.
 */
#pragma once
// A paint device that records the texts drawn on it with their font's weight and place, so a
// test can see what a cell painter wrote without reading pixels.
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QTextItem>

#include <vector>

namespace krlogictest {

struct TDrawnText
{
    QString Text;
    bool Bold = false;
    int Top = 0;
};

class TRecordingEngine final : public QPaintEngine
{
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The y is that of the text's baseline and is cut toward zero, so 17.8 is stored as 17.
        drawn.push_back({item.text(), item.font().bold(), int(p.y())});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<TDrawnText> drawn;
};

class TRecordingDevice final : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet must hand out a pointer through which the engine
    // records.
    mutable TRecordingEngine engine;

protected:
    // Fixed metrics keep text layout independent of the screen: at 96 dpi a 9-point font is 12
    // pixels high.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 600;
        case PdmHeight:
            return 400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // This is the ratio 1 in Qt's scaled integer form; devicePixelRatioF() divides by the
            // same scale and gets 1.0.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

} // namespace krlogictest
