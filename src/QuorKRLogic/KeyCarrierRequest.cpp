#include "KeyCarrierRequest.h"

#include "IKeyCarrier.h"
#include "TQuorEditControllerBase.h"

Krd_ns::IKeyCarrier* GetKeyCarrierContextFromEC(TQuorEditControllerBase* remote, TQuorEditControllerBase* self)
{
    if (!remote)
        return nullptr;
    auto* carrier = dynamic_cast<Krd_ns::IKeyCarrier*>(remote->GetContext());
    if (!carrier)
        return nullptr;
    if (carrier->GetKeyContextKind() != 0)
        return carrier;
    // A carrier without keys of its own (a console's unit): the remote knows which of its
    // parts is meant.
    TKeyCarrierRequest request;
    request.requester = self;
    if (remote->HandleECMsg(QUOR_WM_EC_GET_KEY_CARRIER, reinterpret_cast<quintptr>(&request), 0) != 0)
        return request.carrier;
    return nullptr;
}
