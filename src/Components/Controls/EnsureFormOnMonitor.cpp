#include "EnsureFormOnMonitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Quor_ctrls {

bool EnsureFormOnMonitor(QWidget* form)
{
    if (!form || form->isMaximized())
        return false;
    const QRect frame = form->frameGeometry();
    const QRect inner = frame.adjusted(kOnMonitorMargin, kOnMonitorMargin, -kOnMonitorMargin, -kOnMonitorMargin);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        if (screen->geometry().intersects(inner))
            return false;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return false;
    // Centred, so that the whole window is reachable again.
    const QRect area = primary->geometry();
    form->move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
    return true;
}

} // namespace Quor_ctrls
