#pragma once
// The program's edit-controller factory: the project-data controller factory
// whose containers are the program's own (they announce their controllers to
// the application). Main thread only.
#include "TKRCtrlFactory.h"

class TKR5AppCtrlFactory : public TKRCtrlFactory
{
public:
    IQuorEC_Container* CreateContainer(QObject* owner) override;
};
