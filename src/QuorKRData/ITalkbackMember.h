#pragma once
// One talkback member: a console, studio or speaker/microphone position of
// the talkback system, with its source signal and two logic addresses in the
// address space of the matrix device. Its member ID (1 to 254) is its sibling
// ID in the matrix.
namespace Bo_ns {
class IItemIDProviding;
}

namespace Krd_ns {

class IBaseDevice;
class IKRObject;
class ILogicIDProviding;
class ISignalProvidingObject;

class ITalkbackMember
{
public:
    virtual ISignalProvidingObject* AsSignalProviding() = 0;
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    // The matrix device of the talkback system the member belongs to.
    virtual IBaseDevice* GetMatrixDevice() = 0;

protected:
    ~ITalkbackMember() = default;
};

} // namespace Krd_ns
