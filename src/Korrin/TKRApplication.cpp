#include "TKRApplication.h"

#include "QuorDataTrace.h"
#include "TQuorAppBase.h"

#include <exception>
#include <typeinfo>

TKRApplication::TKRApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKRApplication::notify(QObject* receiver, QEvent* event)
{
    auto& handler = Quorapp::TQuorAppBase::AppExceptionEvent();
    if (!handler)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        handler(receiver, QString::fromLocal8Bit(e.what()), Bo_ns::internal::TypeName(typeid(e)));
    } catch (...) {
        handler(receiver, QString(), QString());
    }
    return false;
}
