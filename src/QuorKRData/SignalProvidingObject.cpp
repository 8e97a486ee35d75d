/*
 * Forwards every question about audio IDs to one owned provider list, which the constructor
 * creates in the owner and fills from the creation records. A signal is reached in two steps, a
 * provider by its index and then a channel within it.
 */
#include "SignalProvidingObject.h"

namespace Krd_ns {

TSignalProvidingObject::TSignalProvidingObject(Bo_ns::IBlockObject* owner, const TAudioIDCreationInfo* records,
                                               quint32 count, quint32 containerID)
    : m_providers(std::make_unique<TAudioIDProviders>(owner, containerID))
{
    if (records && count)
        m_providers->InitProviders(records, count, nullptr);
}

TSignalProvidingObject::~TSignalProvidingObject() = default;

TAudioID* TSignalProvidingObject::GetAudioID(quint32 provider, quint32 channel)
{
    // An index without a provider gives a null audio ID.
    IAudioIDProvider* p = GetProvider(provider);
    return p ? p->GetAudioID(channel) : nullptr;
}

IAudioIDProvider* TSignalProvidingObject::GetProvider(quint32 index)
{
    return m_providers->GetProviderAt(index);
}

quint32 TSignalProvidingObject::GetProviderCount()
{
    return m_providers->Size();
}

IAudioIDProvider* TSignalProvidingObject::FindProviderFor(const IAudioAddr& description)
{
    return m_providers->FindProviderFor(description);
}

} // namespace Krd_ns
