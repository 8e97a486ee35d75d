#include "RegisterKRLogicTypes.h"

#include "QuorAppTrace.h"
#include "QuorClassBroker.h"
#include "TFlexKeyPosButtonInfoNode.h"

bool RegisterKRLogicTypes()
{
    static bool registered = false;
    if (registered)
        return true;
    if (!Bo_ns::GetQuorClassBroker()) {
        Quorapp::internal::Trace(kTraceKRLogicTypes,
                                 u"Class Broker need to be initialized before register KRLogic types!");
        return false;
    }
    registered = RegisterFlexKeyPosButtonInfoNode();
    return registered;
}
