#pragma once
// Stand-in for the communication client and installer (subsystem 17) until
// it is built: the installer service's interface, as the application object
// hands it out.
#include <cstdint>

namespace Inst_ns {

class IQuorInstaller
{
public:
    // Installs the item of the installer database when its file type allows it.
    virtual bool Install(uint32_t itemID) = 0;

protected:
    ~IQuorInstaller() = default;
};

} // namespace Inst_ns
