#pragma once
// A component of the process that the application object starts and stops
// (the data core of the application itself, the project-data service, the
// dialogs service, ...). Main thread only.
#include "QuorClassID.h"

#include <cstdint>

namespace Quorapp {

class IQuorApp;

// State bit of a service that starts with its first user and stops with its last.
inline constexpr uint32_t kServiceOnDemand = 0x1;

class IQuorAppService
{
public:
    virtual ~IQuorAppService() = default;
    // The component id is the one the service was registered under, so one
    // object registered under several ids can tell its starts apart.
    virtual bool Init(IQuorApp* app, const Bo_ns::TQuorClassID& componentID) = 0;
    virtual bool Exit(IQuorApp* app, const Bo_ns::TQuorClassID& componentID) = 0;
    // True when the id was not there yet.
    virtual bool AddInterfaceID(const Bo_ns::TQuorClassID& id) = 0;
    // True when the id was there.
    virtual bool RemoveInterfaceID(const Bo_ns::TQuorClassID& id) = 0;
    virtual bool SupportsInterface(const Bo_ns::TQuorClassID& id) = 0;
    virtual uint32_t GetState() = 0;
    virtual void SetState(uint32_t bits, bool on) = 0;
    // The object that implements the service.
    virtual IQuorAppService* GetService() = 0;
};

} // namespace Quorapp
