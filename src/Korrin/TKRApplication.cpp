#include "TKRApplication.h"

#include "TQuorAppBase.h"

TKRApplication::TKRApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKRApplication::notify(QObject* receiver, QEvent* event)
{
    return Quorapp::TQuorAppBase::GuardedNotify([&] { return QApplication::notify(receiver, event); }, receiver,
                                                nullptr);
}
