#pragma once
// A mixer of a given ID in a network device's mixer list, made as a read one is
// (no defaults, no buses), for tests whose subject only needs the mixer to exist.
#include "NetDevice.h"
#include "VirtualMixer.h"

#include "BlockObject.h"

namespace krtest {

inline Krd_ns::TVirtualMixer* AddMixer(Krd_ns::TNetDevice* device, quint8 id)
{
    Krd_ns::TKRObjectVec* mixers = device->GetMixerList();
    auto* mixer = dynamic_cast<Krd_ns::TVirtualMixer*>(mixers->NewElement());
    if (!mixer)
        return nullptr;
    mixer->SetID(id, Bo_ns::sidQuiet);
    mixers->InsertElem(BO_END_POS, mixer, false);
    return mixer;
}

} // namespace krtest
