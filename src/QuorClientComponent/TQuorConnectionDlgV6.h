#pragma once
// The device-selection form of the newer device generation: the V6 broadcasts of the client's
// connection category, or a fixed IP address.

#include "TQuorConnectionDlgBase.h"
#include "UDPMsgsV6.h"

class TQuorConnectionDlgV6 : public TQuorConnectionDlgBase
{
    Q_OBJECT
public:
    explicit TQuorConnectionDlgV6(TQuorCommunicationClient &client);
    ~TQuorConnectionDlgV6() override;

    void RefreshDeviceList() override;
    bool SetDeviceAddress(const Kestralib_ns::TDeviceAddr &address) override;
    bool GetDeviceAddress(Kestralib_ns::TDeviceAddr &address) override;

private:
    Kestralib_ns::TUDPMsgsV6 m_messages{nullptr, 0, u"Vector"}; // the listed devices, in list order
};
