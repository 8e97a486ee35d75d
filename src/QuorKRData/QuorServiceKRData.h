#pragma once
// The project-data service: while it runs, the project data classes are known
// to the class registry, so projects can be read and made; its stop withdraws
// them. Started second by the application object, after the data core, and
// stopped second to last. Main thread only.
#include "IQuorServiceKRData.h"
#include "TQuorAppServiceBase.h"

#include <cstdint>

namespace Quorsvc_tbd {

class TQuorServiceKRData : public Quorapp::TQuorAppServiceBase, public IQuorServiceKRData
{
public:
    static constexpr uint32_t kTraceError = 0x202;

    TQuorServiceKRData();
    ~TQuorServiceKRData() override;

    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;

    Quorapp::IQuorAppService* AsAppService() override { return this; }
};

// Creates the service (the application is not used); null, with a log line, when that fails.
Quorapp::IQuorAppService* CreateServiceKRData(Quorapp::IQuorApp* app);
// Deletes a service made by CreateServiceKRData. A null pointer or a service of another class is
// left alone (true); a failure is logged and answers false.
bool DestroyServiceKRData(Quorapp::IQuorAppService* service);

} // namespace Quorsvc_tbd
