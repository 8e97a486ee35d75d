#pragma once
// Stand-in for the unit painter and TFT designer (subsystem 23) until it is
// built: the service of component "QuorSvcOpenGL", which starts with its
// first user and has nothing to prepare yet. Main thread only.
#include "TQuorAppServiceBase.h"

#include <QStringList>

class TQuorServiceOpenGL : public Quorapp::TQuorAppServiceBase
{
public:
    static constexpr uint32_t kTraceError = 0x202;

    TQuorServiceOpenGL() { SetState(Quorapp::kServiceOnDemand, true); }

    bool Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID) override
    {
        AddInterfaceID(componentID);
        return true;
    }
    bool Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&) override { return true; }
};

// Deletes a service made for component "QuorSvcOpenGL"; null or another class is left alone
// (true); a failure is traced and answers false.
bool DestroyServiceOpenGL(Quorapp::IQuorAppService* service);

// Registers the control data classes with the class registry; none exist yet.
void RegisterCtrlTypes();
// The program's own property-editor kinds, registered with the editor factory and freed again;
// the stand-in keeps their names, in registration order.
void RegisterKREditorTypes();
void UnregisterKREditorTypes();
QStringList RegisteredKREditorKinds();
