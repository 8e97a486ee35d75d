#include "UnitPainterStandin.h"

#include "QuorAppTrace.h"

#include <exception>

bool DestroyServiceOpenGL(Quorapp::IQuorAppService* service)
{
    try {
        delete dynamic_cast<TQuorServiceOpenGL*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceOpenGL::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}
