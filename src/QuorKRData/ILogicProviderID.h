#pragma once
// An owner of consecutive logic addresses in an allocation domain, as logic
// references, the domain and the owners of sources see it. Main thread only.
#include "ProviderDeviceItem.h"
#include "LogicID.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace Bo_ns {
class IQuorClass;
template <typename T> class THexNum;
} // namespace Bo_ns

namespace Krd_ns {

class IAllocProvider;
class IBaseDevice;
class IKRObject;
class TLogicProviderID;

class ILogicProviderID : public TProviderDeviceItem::IProvider
{
public:
    // The provider as an item of its device's item list.
    virtual IDeviceItem* AsDeviceItem() = 0;
    virtual ~ILogicProviderID() = default;
    // The base word: the provider's own, or the word of the object it is bound to.
    virtual quint16 GetBase() const = 0;
    // Base plus offset, modulo 2^16: the first source.
    virtual quint16 GetAddress() const = 0;
    virtual quint16 GetCount() const = 0;
    virtual bool IsRegistered() const = 0;
    // A temporary logic reference (flag 0x10) to the first source.
    virtual TLogicID GetLogicID() = 0;
    virtual IKRObject* GetOwner() const = 0;
    virtual quint16 GetOffset() const = 0;
    virtual quint32 GetKind() const = 0;
    // Enters the base as it stands into the domain's range list and the registered providers.
    virtual bool RegisterAll() = 0;
    virtual const quint16* GetBasePtr() const = 0;
    // True when changed.
    virtual bool SetKind(quint32 kind) = 0;
    // Clears every logic reference of the project to the first source, one undo step each.
    virtual void RemoveReferences() = 0;
    virtual QString GetKindName() const = 0;
    // The stored domain when it is a device, else the owner's device.
    virtual IBaseDevice* GetDevice() = 0;
    virtual QString GetDescription(bool withDevice) = 0;
    // Clears the list and appends every logic reference of the project to the first source.
    virtual void CollectReferences(std::vector<TLogicID*>& list) = 0;
    virtual bool IsReferenced() = 0;
    // Gives the addresses up, takes new ones in the domain and points the references there.
    virtual bool SetAllocProvider(IAllocProvider* domain) = 0;
    virtual bool SetBase(quint16 value, bool dropReferences, bool moveReferences) = 0;
    // False only when nothing changes.
    virtual bool SetCount(quint16 count, bool reallocate, bool moveReferences) = 0;
    // False when equal.
    virtual bool SetOffset(quint16 offset, bool dropReferences) = 0;
    // Takes a fresh range; false for a provider without a range of its own.
    virtual bool Deduplicate() = 0;
    virtual Bo_ns::THexNum<unsigned short>* AsHexNum() = 0;
    virtual Bo_ns::IQuorClass* AsQuorClass() = 0;
    virtual TLogicProviderID* AsLogicProviderID() = 0;
};

} // namespace Krd_ns
