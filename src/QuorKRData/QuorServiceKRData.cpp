#include "QuorServiceKRData.h"

#include "KRClasses.h"
#include "QuorFileDBManager.h"

#include "QuorClassBroker.h"
#include "QuorAppTrace.h"

#include <exception>

namespace Quorsvc_tbd {

TQuorServiceKRData::TQuorServiceKRData() = default;

TQuorServiceKRData::~TQuorServiceKRData() = default;

bool TQuorServiceKRData::Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    // The file database of the projects' resource files; it stays registered after Exit, so a
    // second start finds it there.
    Filedb::RegisterFileDBTypes();
    // Acts once until the classes are withdrawn, so a second start is harmless.
    Krd_ns::RegisterKRClasses();
    AddInterfaceID(componentID);
    return true;
}

bool TQuorServiceKRData::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    Krd_ns::UnregisterKRClasses();
    return true;
}

Quorapp::IQuorAppService* CreateServiceKRData(Quorapp::IQuorApp*)
{
    try {
        return new TQuorServiceKRData();
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceKRData::kTraceError, u"Could not create TQuorServiceKRData: %s",
                                 e.what());
    }
    return nullptr;
}

bool DestroyServiceKRData(Quorapp::IQuorAppService* service)
{
    try {
        delete dynamic_cast<TQuorServiceKRData*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceKRData::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}

} // namespace Quorsvc_tbd
