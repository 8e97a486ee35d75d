#include "RegisterKRLogicTypes.h"

#include "QuorAppTrace.h"
#include "QuorClassBroker.h"
#include "TFlexKeyPosButtonInfoNode.h"

bool RegisterKRLogicTypes()
{
    if (!Bo_ns::GetQuorClassBroker()) {
        Quorapp::internal::Trace(kTraceKRLogicTypes,
                                 u"Class Broker need to be initialized before register KRLogic types!");
        return false;
    }
    // Each class registers only where the registry does not know it yet, so a later call, or a
    // registry made again after an application ended, ends with every class registered once.
    return RegisterFlexKeyPosButtonInfoNode();
}
