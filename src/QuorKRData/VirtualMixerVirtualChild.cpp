#include "VirtualMixerVirtualChild.h"

#include "IVirtualMixer.h"

#include "IBlockObject.h"

namespace Krd_ns {

bool TVirtualMixerVirtualChild::SetMixerKey(quint8 key)
{
    if (m_mixerKey == key)
        return false;
    m_mixerKey = key;
    return true;
}

Bo_ns::IBlockObject* TMixerStoredChild::MixerOfVector(Bo_ns::IBlockObject* vector)
{
    return vector ? vector->GetParent() : nullptr;
}

IVirtualMixer* TMixerStoredChild::GetVirtualMixer()
{
    Bo_ns::IBlockObject* self = StoredObject();
    return dynamic_cast<IVirtualMixer*>(MixerOfVector(self ? self->GetParent() : nullptr));
}

quint8 TMixerStoredChild::GetMixerKey()
{
    IVirtualMixer* mixer = GetVirtualMixer();
    return mixer ? mixer->GetMixerNumber() : TVirtualMixerVirtualChild::NoMixer;
}

} // namespace Krd_ns
