#pragma once
// Lookups shared by the logic and pot references: the project of an owner,
// the device and allocation domain named by a device ID, and the prefixes of
// source texts.
#include "QuorClassID.h"
#include "QuorPropertyData.h"

#include <QString>

#include <functional>

namespace Bo_ns {
class IBlockObject;
class TQuorClassInfo;
class TQuorResultInfo;
class TUID;
} // namespace Bo_ns

namespace Krd_ns {

class IAllocProvider;
class IBaseDevice;
class IKRObject;
class IKRProject;
class IVirtualMixer;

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
// The first virtual mixer up the source and its parents; a mixer child on the way names its
// mixer by its key in the device (the device of the reference's device ID). Null when none.
IVirtualMixer* SourceMixer(IKRObject* source, IBaseDevice* device);
// A creation without class info gets a bare one of the class, which the value then owns.
Bo_ns::TQuorClassInfo*& InfoOrBare(Bo_ns::TQuorClassInfo*& info, const Bo_ns::TQuorClassID* classID);
// Class-info parameter of the index; empty when there is none.
Bo_ns::TQuorPropertyData Param(const Bo_ns::TQuorClassInfo* info, int index);

// Eight lower-case hex digits.
QString Hex8(quint32 value);
// The owner in trace lines: its edit name, its own name, or "(TEMPVALUE)" without owner.
QString OwnerText(Bo_ns::IBlockObject* owner);
// The first device up the owner and its parents.
IBaseDevice* OwnerDevice(Bo_ns::IBlockObject* owner);
// Whether the object is the ancestor or lies below it; false without an ancestor.
bool IsAncestor(const Bo_ns::IBlockObject* ancestor, const Bo_ns::IBlockObject* object);
// The owner's path: handed to the owner's own validation face when it has one; false without owner.
bool OwnerUID(Bo_ns::IBlockObject* owner, Bo_ns::TUID& path);

// The check of a stored reference: 1 valid (also 0 and project-level values), -1 a placeholder
// device, -2 no provider, -3 not accepted, -4 a device ID that names no device.
int CheckReference(quint32 value, quint8 deviceID, IBaseDevice* device, const std::function<bool()>& provided,
                   const std::function<bool()>& accepted);
// Files the message of the check's code for a reference of the kind ("LogicID", "PotID") and clears
// it; 1 when cleared, 0 for a code that asks nothing. The placeholder case is traced only.
int FixReference(const QString& kind, const QString& name, quint32 value, IBaseDevice* device,
                 Bo_ns::TQuorResultInfo* record, int code, const std::function<void()>& clear);

} // namespace ReferenceLookup
} // namespace Krd_ns
