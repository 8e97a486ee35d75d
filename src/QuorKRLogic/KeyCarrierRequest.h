#pragma once
// How a keys editor finds the carrier whose keys it edits: the remote controller's context when
// that carrier has keys of its own, else the answer of the remote controller to
// QUOR_WM_EC_GET_KEY_CARRIER (a console's modules list answers with its selected module).
// Main thread only.
#include <cstdint>

class TQuorEditControllerBase;
namespace Krd_ns {
class IKeyCarrier;
}

// WM_USER+308: WParam points to a TKeyCarrierRequest; a result other than 0 means the record
// was filled.
inline constexpr uint32_t QUOR_WM_EC_GET_KEY_CARRIER = 0x400 + 308;

struct TKeyCarrierRequest
{
    TQuorEditControllerBase* requester = nullptr;
    Krd_ns::IKeyCarrier* carrier = nullptr; // out
};

// The carrier to edit for `self` linked to `remote`; null without one.
Krd_ns::IKeyCarrier* GetKeyCarrierContextFromEC(TQuorEditControllerBase* remote, TQuorEditControllerBase* self);
