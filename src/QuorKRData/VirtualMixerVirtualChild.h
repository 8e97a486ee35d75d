#pragma once
// The virtual-mixer membership of an object that belongs to one virtual mixer
// of its device: an 8-bit mixer key, 255 while it belongs to none. Classes
// that keep the key in a property of their own override the setter.
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"

namespace Bo_ns {
class IBlockObject;
}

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

// An object kept in one of a mixer's own vectors: its mixer is the vector's parent and its key
// that mixer's number; the key cannot be set.
class TMixerStoredChild : public IVirtualMixerVirtualChild
{
public:
    quint8 GetMixerKey() override;
    bool SetMixerKey(quint8) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // The mixer object that holds the vector (the parent given) of a stored child.
    static Bo_ns::IBlockObject* MixerOfVector(Bo_ns::IBlockObject* vector);

protected:
    // The stored object itself.
    virtual Bo_ns::IBlockObject* StoredObject() = 0;
};

} // namespace Krd_ns
