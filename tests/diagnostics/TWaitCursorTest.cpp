#include "TWaitCursor.h"

#include "CapturedEngineLog.h"

#include <QCursor>
#include <QGuiApplication>
#include <QEvent>

#include <stdexcept>
#include <gtest/gtest.h>

namespace {
Qt::CursorShape shown()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}
} // namespace

TEST(TWaitCursor, OutermostInstanceOwnsTheHourglass)
{
    ASSERT_EQ(shown(), Qt::ArrowCursor);
    {
        TWaitCursor outer(true);
        EXPECT_EQ(shown(), Qt::WaitCursor);
        {
            TWaitCursor inner;
            EXPECT_EQ(TWaitCursor::Count(), 2);
        }
        EXPECT_EQ(shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(shown(), Qt::ArrowCursor);
}

TEST(TWaitCursor, BusyAndWaitCursorsMeet)
{
    {
        TWaitCursor wait;
        TBusyCursor busy; // made under the hourglass: changes nothing
        EXPECT_EQ(shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(shown(), Qt::ArrowCursor);
    {
        TBusyCursor busy;
        EXPECT_EQ(shown(), Qt::BusyCursor);
        {
            TWaitCursor wait; // replaces the background cursor
            EXPECT_EQ(shown(), Qt::WaitCursor);
        }
        // The hourglass went back to the default; the busy cursor is not restored.
        EXPECT_EQ(shown(), Qt::ArrowCursor);
    }
    EXPECT_EQ(shown(), Qt::ArrowCursor);

    // A cursor set by someone else is left alone.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        TWaitCursor wait;
        TBusyCursor busy;
        EXPECT_EQ(shown(), Qt::CrossCursor);
    }
    EXPECT_EQ(shown(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

namespace {
// An object whose next posted event fails in its handler.
class ThrowingReceiver : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};
} // namespace

// The cursors serve the queue once when asked; a handler that throws there is logged and the
// cursor still shows and goes.
TEST(TWaitCursor, APumpedHandlerThatThrowsIsLogged)
{
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0x3FFFFF0F);
    const QString line = QStringLiteral("Exception caught while Application->ProcessMessages()!");
    ThrowingReceiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    {
        TWaitCursor wait(true);
        EXPECT_EQ(shown(), Qt::WaitCursor);
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    }
    EXPECT_EQ(shown(), Qt::ArrowCursor);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    {
        TBusyCursor busy(true);
        EXPECT_EQ(shown(), Qt::BusyCursor);
    }
    EXPECT_EQ(log.count(line), 3) << log.dump();
}
