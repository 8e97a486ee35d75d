#include "TWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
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
