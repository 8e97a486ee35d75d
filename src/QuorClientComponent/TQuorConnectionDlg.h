#pragma once
// The device-selection form of the older device generation: the V5 broadcasts, a fixed IP
// address or a serial port.

#include "TQuorConnectionDlgBase.h"
#include "UDPMsg.h"

#include <vector>

class QComboBox;

class TQuorConnectionDlg : public TQuorConnectionDlgBase
{
    Q_OBJECT
public:
    explicit TQuorConnectionDlg(TQuorCommunicationClient &client);
    ~TQuorConnectionDlg() override;

    void RefreshDeviceList() override;
    bool SetDeviceAddress(const Kestralib_ns::TDeviceAddr &address) override;
    bool GetDeviceAddress(Kestralib_ns::TDeviceAddr &address) override;
    void COMPortComboClick() override;

    // The fields of a V5 device record (numbers in host order) that the list shows.
    static std::uint32_t RecordSerial(const Kestralib_ns::TUDPMsg &record);
    static std::uint32_t RecordDeviceID(const Kestralib_ns::TUDPMsg &record);
    static std::uint32_t RecordProjectID(const Kestralib_ns::TUDPMsg &record);
    static QString RecordName(const Kestralib_ns::TUDPMsg &record);
    static bool RecordListed(const Kestralib_ns::TUDPMsg &record);

    QRadioButton *COMPortRadio = nullptr;
    QComboBox *COMPortCombo = nullptr;

private:
    std::vector<Kestralib_ns::TUDPMsg> m_records; // the listed records, in list order
};
