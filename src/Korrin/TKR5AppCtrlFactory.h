#pragma once
// The program's edit-controller factory: the project-data controller factory
// whose containers are the program's own (they announce their controllers to
// the application), with the kinds whose classes lie above the project-data
// controllers. Main thread only.
#include "TKRCtrlFactory.h"

class TKR5AppCtrlFactory : public TKRCtrlFactory
{
public:
    IQuorEC_Container* CreateContainer(QObject* owner) override;

protected:
    TQuorEditControllerBase* ConstructController(IQuorEC_Container* container, uint32_t kind,
                                                 TQuorEditCtrlBaseInit* init) override;
};
