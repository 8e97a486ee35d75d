#pragma once
#include "Colortools.h"

#include <QFrame>

#include <functional>

namespace Quorpaint_ns {

// A panel whose painting is left to OnDraw; without one it shows only its colour.
class TDrawPanel : public QFrame
{
    Q_OBJECT
public:
    using TDrawEvent = std::function<void(TDrawPanel* sender, QPainter& canvas, const QRect& drawRect)>;

    explicit TDrawPanel(QWidget* parent = nullptr);

    TDrawEvent OnDraw;
    TColor Color = clBtnFace;
    int BorderWidth = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Quorpaint_ns
