#pragma once
// The virtual-mixer membership of an object that belongs to one virtual mixer
// of its device: an 8-bit mixer key, 255 while it belongs to none. Classes
// that keep the key in a property of their own override the setter.
#include "ConsoleStandin.h"

namespace Krd_ns {

class TVirtualMixerVirtualChild : public IVirtualMixerVirtualChild
{
public:
    static constexpr quint8 NoMixer = 255;

    quint8 GetMixerKey() override { return m_mixerKey; }
    // Stores the key; true when it changed.
    bool SetMixerKey(quint8 key) override;

protected:
    quint8 m_mixerKey = NoMixer;
};

} // namespace Krd_ns
