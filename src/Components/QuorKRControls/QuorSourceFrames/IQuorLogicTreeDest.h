#pragma once
// What the logic-source frame asks a controller for: the logic reference a chosen source is
// written to. Main thread only.
#include <QUuid>

namespace Krd_ns {
class ILogicID;
}

class IQuorLogicTreeDest
{
public:
    // {28F98E58-5CD6-433E-90F4-ED40B37A1BC5}
    static constexpr QUuid InterfaceID{0x28F98E58, 0x5CD6, 0x433E, 0x90, 0xF4, 0xED, 0x40, 0xB3, 0x7A, 0x1B, 0xC5};

    // The reference to write the chosen source to; none when there is nothing to write to.
    virtual Krd_ns::ILogicID* GetLogicTreeDest() = 0;

protected:
    ~IQuorLogicTreeDest() = default;
};
