#pragma once
// Lookups shared by the logic and pot references: the project of an owner,
// the device and allocation domain named by a device ID, and the prefixes of
// source texts.
#include "QuorClassID.h"
#include "QuorPropertyData.h"

#include <QString>

namespace Bo_ns {
class IBlockObject;
class TQuorClassInfo;
} // namespace Bo_ns

namespace Krd_ns {

class IAllocProvider;
class IBaseDevice;
class IKRObject;
class IKRProject;

namespace ReferenceLookup {

// The project at the root of the owner's tree, when that root is one.
IKRProject* ProjectOfOwner(Bo_ns::IBlockObject* owner);
// The live device of the ID; none for 0.
IBaseDevice* DeviceOf(IKRProject* project, quint8 deviceID);
// The domain whose providers a reference names: its device's, or the project's for device ID 0.
IAllocProvider* DomainOf(IKRProject* project, quint8 deviceID);
// The device's label and a dot; empty without device.
QString DevicePrefix(IBaseDevice* device);
// The name of the virtual mixer of a source that belongs to one, and a dot; empty otherwise.
QString MixerPrefix(IKRObject* source);
// A creation without class info gets a bare one of the class, which the value then owns.
Bo_ns::TQuorClassInfo*& InfoOrBare(Bo_ns::TQuorClassInfo*& info, const Bo_ns::TQuorClassID* classID);
// Class-info parameter of the index; empty when there is none.
Bo_ns::TQuorPropertyData Param(const Bo_ns::TQuorClassInfo* info, int index);

} // namespace ReferenceLookup
} // namespace Krd_ns
