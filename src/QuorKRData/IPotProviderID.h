#pragma once
// An owner of consecutive pot (encoder) addresses in an allocation domain, as
// pot references, encoders and the domain see it. Main thread only.
#include "ProviderDeviceItem.h"
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Bo_ns {
class IQuorClass;
}

namespace Krd_ns {

class IBaseDevice;
class IEncoder;
class IFixEncoders;
class IKRObject;
class TPotID;
class TPotProviderID;

class IPotProviderID : public TProviderDeviceItem::IProvider
{
public:
    // The provider as an item of its device's item list.
    virtual IDeviceItem* AsDeviceItem() = 0;
    // The pot kind of an up/down TFT element.
    static constexpr quint32 KindTFTUpDown = 23;

    virtual Bo_ns::IQuorClass* AsQuorClass() = 0;
    virtual TPotProviderID* AsPotProviderID() = 0;
    virtual quint32 GetKind() const = 0;
    // The stored domain when it is a device, else the owner's device.
    virtual IBaseDevice* GetDevice() = 0;
    // False when equal; the references to the old address are cleared.
    virtual bool SetOffset(quint16 offset) = 0;
    virtual quint16 GetOffset() const = 0;
    virtual IKRObject* GetOwner() const = 0;
    virtual QString GetSourceText(bool withSide) = 0;
    // The base word: the provider's own, or the word of the provider it is bound to.
    virtual const quint16* GetBasePtr() const = 0;
    // Base plus offset, modulo 2^16.
    virtual quint16 GetAddress() const = 0;
    // Takes a fresh range; false for a provider without own addresses.
    virtual bool Deduplicate() = 0;
    // Clears every pot reference to the first address, one undo step each, and deletes the encoder.
    virtual void RemoveFromPotIDs() = 0;
    virtual QString GetKindName() const = 0;
    virtual QString GetOriginText() = 0;
    virtual QString GetDescription(quint32 detail, bool withDevice) = 0;
    // Gives up the range and takes count addresses (none for 0); false when the count is unchanged.
    virtual bool SetAddrRange(quint16 count) = 0;
    virtual quint16 GetCount() const = 0;
    // A temporary pot reference to the first address.
    virtual TPotID GetPotID() = 0;
    // Every pot reference of the project to the first address.
    virtual void CollectReferences(std::vector<TPotID*>& list) = 0;
    // The encoder of the first address: the owner for global pots and TFT up/down elements, else the
    // device's pot with that ID.
    virtual IEncoder* GetEncoder() = 0;
    virtual IEncoder* GetOrCreateEncoder(const QString& label, bool keepLabel) = 0;
    virtual bool DeleteEncoder() = 0;
    virtual bool IsRegistered() const = 0;
    virtual IFixEncoders* AsFixEncoders() = 0;

protected:
    virtual ~IPotProviderID() = default;
};

} // namespace Krd_ns
