#pragma once
// The part of every object that produces audio signals: its provider list,
// built from the class's table of creation records. Main thread only.
#include "AudioIDProviders.h"

#include <memory>

namespace Krd_ns {

class ISignalProvidingObject
{
public:
    virtual TAudioID* GetAudioID(quint32 provider, quint32 channel) = 0;
    virtual IAudioIDProvider* GetProvider(quint32 index) = 0;
    virtual quint32 GetProviderCount() = 0;
    virtual TAudioIDProviders* GetProviders() = 0;
    virtual IAudioIDProvider* FindProviderFor(const IAudioAddr& description) = 0;
    virtual void OnProvidersChanged() {}

protected:
    virtual ~ISignalProvidingObject() = default;
};

class TSignalProvidingObject : public ISignalProvidingObject
{
public:
    // The list is made in the owner with the container ID; the records are applied at once.
    TSignalProvidingObject(Bo_ns::IBlockObject* owner, const TAudioIDCreationInfo* records, quint32 count,
                           quint32 containerID = TAudioIDProviders::ContainerID);
    ~TSignalProvidingObject() override;

    TAudioID* GetAudioID(quint32 provider, quint32 channel) override;
    IAudioIDProvider* GetProvider(quint32 index) override;
    quint32 GetProviderCount() override;
    TAudioIDProviders* GetProviders() override { return m_providers.get(); }
    IAudioIDProvider* FindProviderFor(const IAudioAddr& description) override;

private:
    std::unique_ptr<TAudioIDProviders> m_providers;
};

} // namespace Krd_ns
