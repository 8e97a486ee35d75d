/*
 * Chooses the controller class by kind: two tree kinds are built here, and other kinds go to the
 * base factory.
 */
#include "TKR5AppCtrlFactory.h"

#include "TQuorECContainerKR5.h"

#include "KRControllerKinds.h"
#include "TCtrlHWPartsTree.h"
#include "TEditControllerDeviceLinkPortsTree.h"

IQuorEC_Container* TKR5AppCtrlFactory::CreateContainer(QObject* owner)
{
    return new TQuorECContainerKR5(owner);
}

TQuorEditControllerBase* TKR5AppCtrlFactory::ConstructController(IQuorEC_Container* container, uint32_t kind,
                                                                 TQuorEditCtrlBaseInit* init)
{
    switch (kind) {
    case kCtrlKindHWPartsTree: return new TCtrlHWPartsTree(container, init);
    case kCtrlKindDeviceLinkPortsTree: return new TEditControllerDeviceLinkPortsTree(container, init);
    // The cases above win over the base, which is asked only for kinds that have no case here.
    default: return TKRCtrlFactory::ConstructController(container, kind, init);
    }
}
