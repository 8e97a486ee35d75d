#pragma once
// The mixer key of an object that belongs to one virtual mixer of its device;
// 255 is none.
#include <QtGlobal>

namespace Krd_ns {

class IVirtualMixer;

class IVirtualMixerVirtualChild
{
public:
    virtual quint8 GetMixerKey() = 0;
    virtual bool SetMixerKey(quint8 key) = 0;
    // The device's mixer whose ID is the key; null for none.
    virtual IVirtualMixer* GetVirtualMixer() = 0;

protected:
    virtual ~IVirtualMixerVirtualChild() = default;
};

} // namespace Krd_ns
