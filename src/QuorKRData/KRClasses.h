#pragma once
// The class factory of the project data classes: their registration with the
// class registry (with the type-definition functions of the reference values),
// the matching unregistration, and the shared type descriptors of the text and
// password properties. Main thread only; the registry takes no lock.
#include "QuorClassID.h"

#include <vector>

namespace Bo_ns {
class IQuorClass;
class ttyp_u;
} // namespace Bo_ns

namespace Krd_ns {

class ILogicID;
class IPotID;
class TAudioID;

// Registers the ID schemes, then every project data class, in the factory's
// order. A second call without an unregistration in between does nothing; a
// class ID taken already raises the registry's exception.
void RegisterKRClasses();
// Unregisters every class registered above; nothing when none is registered.
void UnregisterKRClasses();

// One row of the factory's table, for the tests and for the registry's users.
struct TKRClassEntry
{
    const Bo_ns::TQuorClassID* (*ClassID)();
    const char* Name;
};
// The registered classes in registration order.
std::vector<TKRClassEntry> GetKRClassEntries();

// The class IDs of the taggable classes in their listed order (with the
// repetitions of the list), for the taggable set of the project objects.
std::vector<Bo_ns::TQuorClassID> GetTaggableClassIDs();

// A new object of the registered class (its creation function makes its own class info) that
// takes the source's values; null while the class is not registered.
Bo_ns::IQuorClass* CloneThroughBroker(const Bo_ns::TQuorClassID& id, Bo_ns::IQuorClass* source);

// Shared type descriptors of the data classes' text and password properties,
// made on first use and kept to the end of the process.
// Names and labels: 16 characters, NotifyOnChange and IsObjectLabel, "CharsFWCompliant".
const Bo_ns::ttyp_u& GetLabelTextType();
// Short texts without options: 16 characters, "CharsFWCompliant".
const Bo_ns::ttyp_u& GetShortTextType();
// Device names: default "Device", 16 characters, NotifyOnChange, FixedSize and
// IsObjectLabel, "CharsHostName".
const Bo_ns::ttyp_u& GetDeviceNameType();
// Passwords of the web configuration.
const Bo_ns::ttyp_u& GetPasswordType();

// The shared default references (value 0, no owner): made by RegisterKRClasses,
// deleted by UnregisterKRClasses; null in between. The four logic references
// carry the flags 1, 7, 3 and 9 (which 0 to 3), the audio reference options 2.
TAudioID* GetDefaultAudioReference();
ILogicID* GetDefaultLogicReference(int which);
IPotID* GetDefaultPotReference();

// The unassigned references that stand wherever no reference is bound (link fields, source
// frames), so that a bound reference is never null: the shared default references above (logic:
// the first) while the classes are registered, process-wide ones of the same values otherwise.
TAudioID* EmptyAudioID();
ILogicID* EmptyLogicID();
IPotID* EmptyPotID();

} // namespace Krd_ns
