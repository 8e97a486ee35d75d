#include "TWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int g_waitCount = 0;
int g_busyCount = 0;

Qt::CursorShape shownCursor()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

void showCursor(Qt::CursorShape shape)
{
    if (shape == Qt::ArrowCursor) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}

void pumpOnce()
{
    try {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // Handlers run here belong to others; their failure must not end the wait.
    }
}

} // namespace

TWaitCursor::TWaitCursor(bool pump)
    : FPumpMessages(pump)
{
    ++g_waitCount;
    const Qt::CursorShape shown = shownCursor();
    if (shown == Qt::ArrowCursor || shown == Qt::BusyCursor) {
        showCursor(Qt::WaitCursor);
        if (FPumpMessages)
            pumpOnce();
    }
}

TWaitCursor::~TWaitCursor()
{
    if (--g_waitCount == 0 && shownCursor() == Qt::WaitCursor) {
        showCursor(Qt::ArrowCursor);
        if (FPumpMessages)
            pumpOnce();
    }
}

int TWaitCursor::Count()
{
    return g_waitCount;
}

TBusyCursor::TBusyCursor(bool pump)
    : FPumpMessages(pump)
{
    ++g_busyCount;
    if (shownCursor() == Qt::ArrowCursor) {
        showCursor(Qt::BusyCursor);
        if (FPumpMessages)
            pumpOnce();
    }
}

TBusyCursor::~TBusyCursor()
{
    if (--g_busyCount == 0 && shownCursor() == Qt::BusyCursor) {
        showCursor(Qt::ArrowCursor);
        if (FPumpMessages)
            pumpOnce();
    }
}

int TBusyCursor::Count()
{
    return g_busyCount;
}
