/*
 * Runs event delivery as a callable inside the application base's guard.
 */
#include "TKRApplication.h"

#include "TElidingStyle.h"
#include "TQuorAppBase.h"

// QApplication keeps the reference to argc, so argc and argv must outlive this object.
TKRApplication::TKRApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application owns the style from here on.
    setStyle(new TElidingStyle);
}

bool TKRApplication::notify(QObject* receiver, QEvent* event)
{
    return Quorapp::TQuorAppBase::GuardedNotify([&] { return QApplication::notify(receiver, event); }, receiver,
                                                nullptr);
}
