#pragma once
// The provider list of a signal-providing object: providers with the element
// name "AudioProviderID" and sibling IDs 1, 2, 3, ... in creation order, built
// from the owning class's creation records. Main thread only.
#include "AudioIDProvider.h"

#include "BaseObjectVector.h"

namespace Krd_ns {

class TAudioIDProviders : public Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>
{
public:
    // {7575A9D9-10C0-450B-9461-EE00055F7662}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 ContainerID = 128;

    TAudioIDProviders(Bo_ns::IBlockObject* owner, quint32 id = ContainerID);
    ~TAudioIDProviders() override;

    Bo_ns::IBlockObject* NewElement() override;

    // The first provider, in list order, whose range covers the description in its direction.
    IAudioIDProvider* FindProviderFor(const IAudioAddr& description);
    void InitProviders(const TAudioIDCreationInfo* records, quint32 n, IBaseDevice* device);
    void SetProviderCount(const TAudioIDCreationInfo* records, quint32 n, IBaseDevice* device);
    void RebuildProviders(const TAudioIDCreationInfo* records, quint32 n, IBaseDevice* device);
    void RemoveAllProviders();
    TAudioIDProvider* GetProviderAt(quint32 index);

private:
    void Apply(const TAudioIDCreationInfo* records, quint32 from, quint32 n, IBaseDevice* device, quint32 lock);
};

} // namespace Krd_ns
