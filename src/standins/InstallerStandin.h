#pragma once
// Stand-in for the installer (subsystem 17) until it is built: the installer
// service (component "QuorInstaller"), which on this platform installs nothing.
#include "TQuorAppServiceBase.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Inst_ns {

class IQuorInstaller
{
public:
    // Installs the item of the installer database when its file type allows it.
    virtual bool Install(uint32_t itemID) = 0;

protected:
    ~IQuorInstaller() = default;
};

// The installer service. Nothing is installed, run or elevated on this platform: every item
// is refused with the trace line of an unsupported file type.
class TQuorInstaller : public Quorapp::TQuorAppServiceBase, public IQuorInstaller
{
public:
    static constexpr uint32_t kTraceWarning = 0x2002;

    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Install(uint32_t itemID) override;

    // The items asked for, in order.
    const std::vector<uint32_t>& Requests() const { return m_requests; }
    // Tests let the installation fail as the real one may (an exception of the class library).
    void SetFailure(QString text) { m_failure = std::move(text); }

private:
    std::vector<uint32_t> m_requests;
    QString m_failure;
};

} // namespace Inst_ns
