#pragma once
// A logic reference: bits 0-15 the address (0: not assigned), 16-21 carried
// unchanged, 22-23 the flank type, 24-31 the device ID (0: a project-level
// source).
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorClass;
class IQuorEditObject;
class IRegisteredValue;
template <typename T> class THexNum;
} // namespace Bo_ns

namespace Krd_ns {

class IBaseDevice;
class IKRObject;
class IKRProject;
class ILogicProviderID;
class IVirtualMixer;
class TLogicID;
struct TLogicSourceContext;

class ILogicID
{
public:
    // The value's other faces.
    virtual Bo_ns::IQuorEditObject* GetEditObject() = 0;
    virtual Bo_ns::THexNum<unsigned int>* AsHexNum() = 0;
    virtual Bo_ns::IRegisteredValue* AsRegisteredValue() = 0;
    virtual TLogicID* AsLogicID() = 0;
    virtual Bo_ns::IQuorClass* AsQuorClass() = 0;
    virtual IKRProject* GetProject() const = 0;
    // The device named by the device ID; null without project.
    virtual IBaseDevice* GetDevice() const = 0;
    // The virtual mixer that holds the source object; null when there is none.
    virtual IVirtualMixer* GetSourceMixer() const = 0;
    virtual bool IsAssigned() const = 0;
    virtual quint8 GetDeviceID() const = 0;
    // Stores directly (no undo step, no notice); false when unchanged.
    virtual bool SetDeviceID(quint8 deviceID) = 0;
    // The device that owns the reference: the first device up the owner's parents.
    virtual IBaseDevice* GetOwnerDevice() const = 0;
    // Sets the other reference's value, flank rule and undo step included; false when unchanged.
    virtual bool Assign(ILogicID* other) = 0;
    virtual quint8 GetFlankType() const = 0;
    // Records an undo step; false when unchanged.
    virtual bool SetFlankType(quint8 type) = 0;
    virtual quint16 GetAddress() const = 0;
    // Stores directly; false when unchanged.
    virtual bool SetAddress(quint16 address) = 0;
    virtual unsigned int GetValue() const = 0;
    // The display text of the source.
    virtual QString GetDescription(bool withDevice, bool withMixer) const = 0;
    // The owner's display name of the value, and "." and the label when there is one.
    // (The edit-object face of a reference has a GetName of its own.)
    QString GetName() const { return GetReferenceName(); }
    virtual QString GetReferenceName() const = 0;
    virtual bool HasProvider() const = 0;
    // The first provider of the domain of the device ID whose address is the address.
    virtual ILogicProviderID* GetProvider() const = 0;
    // The provider's owner, null without provider.
    virtual IKRObject* GetSourceObject() const = 0;
    // 0 while not assigned, 31 when no provider is found, else the provider's kind.
    virtual quint32 GetSourceKind() const = 0;
    // Whether the candidate may be put here; the context is the candidate's device and mixer.
    virtual bool IsAccepted(ILogicID* candidate, bool strict) = 0;
    virtual bool IsAcceptedIn(ILogicID* candidate, const TLogicSourceContext& context) = 0;
    virtual quint32 GetFlags() const = 0;
    virtual bool HasFlags(quint32 mask) const = 0;
    // False when no bit was added.
    virtual bool AddFlags(quint32 mask) = 0;
    // Points a reference copied into another device at that device's own system or mixer
    // function; false when nothing changed.
    virtual bool Relocate() = 0;
    virtual unsigned int* GetValuePtr() = 0;

protected:
    ~ILogicID() = default;
};

} // namespace Krd_ns
