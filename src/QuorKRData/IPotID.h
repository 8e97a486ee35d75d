#pragma once
// A pot reference: bits 0-15 the address (0: not assigned), 16-23 carried
// unchanged, 24-31 the device ID (0: a project-level source).
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorEditObject;
class IRegisteredValue;
template <typename T> class THexNum;
} // namespace Bo_ns

namespace Krd_ns {

class IBaseDevice;
class IEncoder;
class IKRObject;
class IPotProviderID;
class IVirtualMixer;
class TPotID;

// What a pot reference is asked to take: the device and virtual mixer of the candidate's source.
struct TPotAcceptContext
{
    IBaseDevice* Device = nullptr;
    IVirtualMixer* Mixer = nullptr;
};

class IPotID
{
public:
    // The value's other faces.
    virtual Bo_ns::THexNum<unsigned int>* AsHexNum() = 0;
    virtual Bo_ns::IRegisteredValue* AsRegisteredValue() = 0;
    virtual TPotID* AsPotID() = 0;
    virtual Bo_ns::IQuorEditObject* GetEditObject() = 0;
    // All 32 bits equal.
    virtual bool IsSame(const TPotID& other) const = 0;
    // The device named by the device ID; null without project.
    virtual IBaseDevice* GetDevice() const = 0;
    // The virtual mixer that holds the source object; null when there is none.
    virtual IVirtualMixer* GetSourceMixer() const = 0;
    virtual bool IsAssigned() const = 0;
    virtual quint8 GetDeviceID() const = 0;
    // Stores directly (no undo step); false when unchanged.
    virtual bool SetDeviceID(quint8 deviceID) = 0;
    // The first device up the owner's parents.
    virtual IBaseDevice* GetOwnerDevice() const = 0;
    virtual quint16 GetAddress() const = 0;
    // Stores directly; false when unchanged.
    virtual bool SetAddress(quint16 address) = 0;
    virtual unsigned int GetValue() const = 0;
    // The display text of the source; detail adds the balance side and the encoder's own text.
    virtual QString GetDescription(quint32 detail, bool withDevice) const = 0;
    virtual QString GetOriginText() const = 0;
    virtual QString GetSourceText(bool withSide) const = 0;
    // The owner's display name of the value. (The edit-object face has a GetName of its own.)
    QString GetName() const { return GetReferenceName(); }
    virtual QString GetReferenceName() const = 0;
    virtual bool HasProvider() const = 0;
    virtual IPotProviderID* GetProvider() const = 0;
    virtual IKRObject* GetSourceObject() const = 0;
    // The provider's kind while assigned and provided, else 0.
    virtual quint32 GetSourceKind() const = 0;
    virtual bool IsAccepted(const TPotID& candidate) const = 0;
    virtual bool IsAcceptedIn(const TPotID& candidate, const TPotAcceptContext& context) const = 0;
    virtual IEncoder* GetEncoder() const = 0;
    // Assigned and a module, ACI, channel or global pot.
    virtual bool IsPotSource() const = 0;
    // A balance reference follows its owning device; true when the device ID changed.
    virtual bool Relocate() = 0;
    // Bit n: pot kind n is accepted.
    virtual quint32 GetAcceptedKinds() const = 0;

protected:
    ~IPotID() = default;
};

} // namespace Krd_ns
