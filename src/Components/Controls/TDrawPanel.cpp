/*
 * Paints a frameless panel by handing a painter and the inner rectangle to OnDraw, or by filling
 * the whole widget with Color when no handler is set.
 */
#include "TDrawPanel.h"

#include "QuorColorConverter.h"
#include "ThreadTrace.h"

#include <QPainter>

namespace Quorpaint_ns {

TDrawPanel::TDrawPanel(QWidget* parent) : QFrame(parent)
{
    InstallSystemColors();
    setFrameShape(QFrame::NoFrame);
}

void TDrawPanel::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    QRect r(0, 0, width(), height());
    try {
        if (OnDraw) {
            // A 100 by 40 panel with BorderWidth 2 passes a 96 by 36 rectangle starting at (2, 2).
            r.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
            OnDraw(this, canvas, r);
        } else {
            canvas.fillRect(r, ToQColor(Color));
        }
    } catch (...) {
        // Nothing may leave a paint handler: the event loop would end.
        ControlsTrace::Print(0x20002, u"TDrawPanel::Paint - %s",
                             ControlsTrace::ExceptionText(std::current_exception()));
    }
}

} // namespace Quorpaint_ns
