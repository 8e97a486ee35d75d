#include "VirtualMixerVirtualChild.h"

namespace Krd_ns {

bool TVirtualMixerVirtualChild::SetMixerKey(quint8 key)
{
    if (m_mixerKey == key)
        return false;
    m_mixerKey = key;
    return true;
}

} // namespace Krd_ns
