#include "ControlsStandin.h"

#include "QuorClassBroker.h"
#include "TEcListObject.h"

void RegisterControlTypes()
{
    if (Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker())
        broker->RegisterClass(&Quor_ctrls::TEcListObject::ClassID, &Quor_ctrls::TEcListObject::Create,
                              "Quor_ctrls::TEcListObject");
}

void UnregisterControlTypes()
{
    if (Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker())
        broker->UnregisterClass(&Quor_ctrls::TEcListObject::ClassID);
}
