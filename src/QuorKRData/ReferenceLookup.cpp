#include "ReferenceLookup.h"

#include "ConsoleStandin.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRObject.h"

#include "QuorClassInfo.h"

namespace Krd_ns::ReferenceLookup {

IKRProject* ProjectOfOwner(Bo_ns::IBlockObject* owner)
{
    Bo_ns::IBlockObject* root = owner ? owner->GetRoot() : nullptr;
    return dynamic_cast<IKRProject*>(root);
}

IBaseDevice* DeviceOf(IKRProject* project, quint8 deviceID)
{
    if (!project || deviceID == 0)
        return nullptr;
    IBaseDevice* device = project->GetDevice(deviceID);
    return device && Bo_ns::IBlockObject::IsBlockObject(device->AsKRO()->AsBO()) ? device : nullptr;
}

// The domain whose providers a reference names: its device's, or the project's for device ID 0.
IAllocProvider* DomainOf(IKRProject* project, quint8 deviceID)
{
    if (!project)
        return nullptr;
    if (deviceID == 0)
        return project->AsAllocProvider();
    IBaseDevice* device = DeviceOf(project, deviceID);
    return device ? dynamic_cast<IAllocProvider*>(device->AsKRO()) : nullptr;
}

QString DevicePrefix(IBaseDevice* device)
{
    auto* object = device ? dynamic_cast<TKRObject*>(device->AsKRO()) : nullptr;
    return object ? object->GetLabel() + QLatin1Char('.') : QString();
}

// The name of the virtual mixer of a source that belongs to one, and a dot; empty otherwise.
QString MixerPrefix(IKRObject* source)
{
    auto* child = source ? dynamic_cast<IVirtualMixerVirtualChild*>(source) : nullptr;
    IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
    IKRObject* object = mixer ? mixer->AsKRO() : nullptr;
    return object ? object->AsEditObject()->GetName() + QLatin1Char('.') : QString();
}

// A creation without class info gets a bare one of the class, which the value then owns.
Bo_ns::TQuorClassInfo*& InfoOrBare(Bo_ns::TQuorClassInfo*& info, const Bo_ns::TQuorClassID* classID)
{
    if (!info)
        info = new Bo_ns::TQuorClassInfo(classID);
    return info;
}

Bo_ns::TQuorPropertyData Param(const Bo_ns::TQuorClassInfo* info, int index)
{
    return info && info->GetParamCount() > index ? info->GetParams()[index] : Bo_ns::TQuorPropertyData();
}

} // namespace Krd_ns::ReferenceLookup
