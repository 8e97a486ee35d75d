#include "TKestraApplication.h"

#include "TQuorAppBase.h"

#include <utility>

TKestraApplication::TKestraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TKestraApplication::notify(QObject *receiver, QEvent *event)
{
    std::exception_ptr error;
    const bool handled = Quorapp::TQuorAppBase::GuardedNotify(
        [&] { return QApplication::notify(receiver, event); }, receiver, &error);
    if (error) {
        if (!m_unhandled)
            m_unhandled = error;
        exit(0);
    }
    return handled;
}

std::exception_ptr TKestraApplication::TakeUnhandled()
{
    return std::exchange(m_unhandled, nullptr);
}
