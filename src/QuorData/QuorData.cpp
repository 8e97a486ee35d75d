#include "QuorData.h"

#include "BVarString2.h"
#include "BlockFilterCaches.h"
#include "BlockMsg.h"
#include "BlockStream.h"
#include "HexUintIDs.h"
#include "InstanceRegistry.h"
#include "ItemIDProvider.h"
#include "QuorClassBroker.h"
#include "Password.h"
#include "QuorDataTrace.h"
#include "ObjectGroup.h"
#include "ObjectTag.h"
#include "QuorEditObjectDummy.h"
#include "QuorResultInfo.h"
#include "QuorVarStringDef.h"
#include "UID.h"
#include "UIDAuto.h"

namespace Bo_ns {

namespace internal {
bool BrokerExists();
void CreateBroker();
void DestroyBroker();
} // namespace internal

namespace {

bool initialised = false;

// The built-in classes of the data core, in their order of registration.
void RegisterBuiltInClasses(TQuorClassBroker &broker)
{
    broker.RegisterClass(&TObjectTag::ClassID, &TObjectTag::Create, "Bo_ns::TObjectTag");
    broker.RegisterClass(&TObjectGroup::ClassID, &TObjectGroup::Create, "Bo_ns::TObjectGroup");
    broker.RegisterClass(&TBVarString2::ClassID, &TBVarString2::Create, "Bo_ns::TBVarString2",
                         &TQuorVarStringDef::DefineClassInfo);
    broker.RegisterClass(&TItemIDProvider::ClassID, &TItemIDProvider::Create, "Bo_ns::TItemIDProvider");
    broker.RegisterClass(&BlockMsgClassID, &TBlockMsg::Create, "Bo_ns::TBlockMsg");
    broker.RegisterClass(&TUID::ClassID, &TUID::Create, "Bo_ns::TUID");
    broker.RegisterClass(&TQuorEditObjectDummy::ClassID, &TQuorEditObjectDummy::Create,
                         "Bo_ns::TQuorEditObjectDummy");
    broker.RegisterClass(&TUIDAuto::ClassID, &TUIDAuto::Create, "Bo_ns::TUIDAuto");
    broker.RegisterClass(&TQuorResultInfo::ClassID, &TQuorResultInfo::Create, "Bo_ns::TQuorResultInfo");
    broker.RegisterClass(&THexUintIDs::ClassID, &THexUintIDs::Create, "Bo_ns::THexUintIDs");
    broker.RegisterClass(&BlockStreamClassID, &TBlockStream::Create, "Bo_ns::TBlockStream");
    broker.RegisterClass(&TPassword::ClassID, &TPassword::Create, "Bo_ns::TPassword");
}

} // namespace

bool IsQuorDataInitialised()
{
    return initialised;
}

void InitQuorData()
{
    if (initialised)
        return;
    internal::CreateBroker();
    initialised = true;
    internal::CreateInstances();
    RegisterBuiltInClasses(*GetQuorClassBroker());
}

void DeinitQuorData()
{
    if (!initialised)
        return;
    const QString report = internal::ReportInstances();
    if (!report.isEmpty()) {
        internal::DebugOutput(report);
        internal::Trace(bmError, report);
        internal::FlushTrace();
    }
    DestroyBlockFilterCaches();
    internal::DestroyInstances();
    initialised = false;
    if (internal::BrokerExists() && GetQuorClassBroker()->GetClassObjectCount() == 0)
        internal::DestroyBroker();
}

} // namespace Bo_ns
