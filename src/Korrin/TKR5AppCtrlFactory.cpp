#include "TKR5AppCtrlFactory.h"

#include "TQuorECContainerKR5.h"

IQuorEC_Container* TKR5AppCtrlFactory::CreateContainer(QObject* owner)
{
    return new TQuorECContainerKR5(owner);
}
