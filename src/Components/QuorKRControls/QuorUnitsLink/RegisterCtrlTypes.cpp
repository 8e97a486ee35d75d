#include "RegisterCtrlTypes.h"

#include "TCtrlHWPartData.h"
#include "TCtrlIOUnitBrowseData.h"
#include "TCtrlPortNodeData.h"

#include "QuorClassBroker.h"

namespace {

// The broker refuses a second registration, so a class it knows already is left alone.
void RegisterOnce(Bo_ns::TQuorClassBroker* broker, const Bo_ns::TQuorClassID& id, Bo_ns::TQuorCreateFunc create,
                  const char* name)
{
    if (!broker->IsRegistered(&id))
        broker->RegisterClass(&id, create, name);
}

template <class T> Bo_ns::IQuorClass* CreateRecord(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info)
{
    Bo_ns::IQuorClass* record = T::Create(parent, info);
    record->SetClassInfo(&T::ClassID, info ? info->GetParams() : Bo_ns::TQuorVarParam());
    return record;
}

} // namespace

void RegisterCtrlTypes()
{
    Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker();
    if (!broker)
        return;
    RegisterOnce(broker, TCtrlHWPartData::ClassID, &CreateRecord<TCtrlHWPartData>, TCtrlHWPartData::ClassName);
    RegisterOnce(broker, TCtrlIOUnitBrowseData::ClassID, &CreateRecord<TCtrlIOUnitBrowseData>,
                 TCtrlIOUnitBrowseData::ClassName);
    RegisterOnce(broker, TCtrlPortNodeData::ClassID, &CreateRecord<TCtrlPortNodeData>, TCtrlPortNodeData::ClassName);
}
