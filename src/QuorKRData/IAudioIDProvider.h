#pragma once
// One contiguous range of audio addresses of a device, of one kind, direction
// and channel format; channel k of the range is the first audio ID plus k.
#include "AudioIDCreationInfo.h"

#include <QString>

#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {

class IBaseDevice;
class TAudioID;

class IAudioIDProvider : public IAudioAddr
{
public:
    virtual Bo_ns::IBlockObject* AsBO() = 0;
    virtual quint32 GetKind() const = 0;
    virtual bool SetKind(quint32 kind) = 0;
    virtual QString GetKindName() const = 0;
    virtual QString GetDisplayName(bool compact) = 0;
    virtual TAudioID* GetAudioID(quint32 channel) = 0;
    virtual quint32 GetFirstAudioIDWord() const = 0;
    virtual quint32 GetInfoWord() const = 0;
    virtual void RemoveSubProvider(IAudioIDProvider* provider) = 0;
    virtual void AddSubProvider(IAudioIDProvider* provider) = 0;
    virtual bool Allocate(IAudioIDProvider* sub, const TAudioIDCreationInfo& record) = 0;
    virtual void AssignRange(const TAudioIDCreationInfo& record) = 0;
    virtual IAudioIDProvider* GetParentProvider() = 0;
    virtual void LockUpdates(quint32 value) = 0;
    virtual void Reassign(const TAudioIDCreationInfo& record, quint32 id) = 0;
    virtual bool SetDevice(IBaseDevice* device, bool reallocate) = 0;
    virtual void ReleaseReferences() = 0;
    // Every reference of the project to the provider's first audio ID goes (network devices only).
    virtual void RemoveReferences() = 0;
    virtual void Detach() = 0;
    virtual int SetDeviceID(quint32 id) = 0;
    virtual IBaseDevice* GetDevice() const = 0;
    virtual bool SetFormat(quint32 format) = 0;
    virtual void UpdateReferences(const TAudioID& old) = 0;
    virtual void CollectReferences(std::vector<TAudioID*>& list, bool exact) = 0;
    virtual bool IsReferenced(bool exact) = 0;
    virtual quint32 GetSubProviderCount() const = 0;
    virtual IAudioIDProvider* GetSubProvider(quint32 index) const = 0;
    // The block object that owns the provider's list (a fader channel, a unit, ...), or none.
    virtual Bo_ns::IBlockObject* GetProvidingObject() = 0;
    // The device is going away: the provider no longer reaches it.
    virtual void ForgetDevice() = 0;

protected:
    ~IAudioIDProvider() = default;
};

} // namespace Krd_ns

namespace Krd_ns {

// An object that places the providers of its own objects inside one of its
// ranges (an IO unit for its channels); others are placed in the device's root
// provider of their direction.
class IAudioProviderFinder
{
public:
    virtual IAudioIDProvider* FindProviderFor(const IAudioAddr& description) = 0;

protected:
    ~IAudioProviderFinder() = default;
};

} // namespace Krd_ns
