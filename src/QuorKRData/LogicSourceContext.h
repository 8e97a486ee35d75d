#pragma once
// Where a candidate logic source is judged from: the device and virtual mixer it is seen in
// (the candidate's own when a reference asks), and whether the strict rules hold (validation
// asks strictly, assigning and pasting do not).
namespace Krd_ns {

class IBaseDevice;
class IVirtualMixer;

struct TLogicSourceContext
{
    IBaseDevice* Device = nullptr;
    IVirtualMixer* Mixer = nullptr;
    bool Strict = false;
};

} // namespace Krd_ns
