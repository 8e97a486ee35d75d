/*
 * Switches the application's override cursor as nested scopes open and close. Each class counts
 * its live instances in a global, and both go through shownCursor and showCursor, where an arrow
 * stands for no override at all.
 */
#include "TWaitCursor.h"

#include "MessagePump.h"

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
        // Replaces the top override instead of stacking another, so a single restore later is
        // enough.
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}

} // namespace

TWaitCursor::TWaitCursor(bool pump)
    : FPumpMessages(pump)
{
    ++g_waitCount;
    const Qt::CursorShape shown = shownCursor();
    // Any other shape was set elsewhere and stays; the instance is then only counted.
    if (shown == Qt::ArrowCursor || shown == Qt::BusyCursor) {
        showCursor(Qt::WaitCursor);
        if (FPumpMessages)
            Quorinfo_ns::PumpMessagesOnce();
    }
}

TWaitCursor::~TWaitCursor()
{
    // Inner instances only lower the count, and a shape that is no longer the hourglass is left
    // alone.
    if (--g_waitCount == 0 && shownCursor() == Qt::WaitCursor) {
        showCursor(Qt::ArrowCursor);
        if (FPumpMessages)
            Quorinfo_ns::PumpMessagesOnce();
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
    // Under an hourglass this fails, so the busy scope only counts.
    if (shownCursor() == Qt::ArrowCursor) {
        showCursor(Qt::BusyCursor);
        if (FPumpMessages)
            Quorinfo_ns::PumpMessagesOnce();
    }
}

TBusyCursor::~TBusyCursor()
{
    if (--g_busyCount == 0 && shownCursor() == Qt::BusyCursor) {
        showCursor(Qt::ArrowCursor);
        if (FPumpMessages)
            Quorinfo_ns::PumpMessagesOnce();
    }
}

int TBusyCursor::Count()
{
    return g_busyCount;
}
