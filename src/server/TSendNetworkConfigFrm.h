#pragma once
// "Network Config": reads and sets a device's network settings (hardware name,
// DHCP or a fixed address, time servers, time-zone rule) by V6 UDP messages
// broadcast on port 2009 that name the device by its serial number, so that a
// device can be set up even when its current address cannot be reached.
//
// Main thread only. The maintenance tool hands it the replies (ShowDeviceReply)
// and posts kWmPrepareForDevice to WindowTarget() after each device selection.
#include "TMaintenanceMessages.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TQuorCommunicationClient;
class TTimeZoneForm;

namespace Kestralib_ns {
class IUDPMsgV6;
}
namespace platform {
class MsgTarget;
}

class TSendNetworkConfigFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kCommand = 0xFE000001;
    static constexpr std::uint32_t kBroadcastIP = 0xFFFFFFFF;
    static constexpr std::uint32_t kPort = 2009;
    // WM_USER + 1004: "a device was selected", reloads the form while it is shown.
    static constexpr std::uint32_t kWmPrepareForDevice = 0x400 + 1004;
    static constexpr int kNameField = 21;
    static constexpr int kNameLength = 20;
    static constexpr int kRuleField = 50;
    static constexpr int kRequestSize = 8;
    static constexpr int kMinReplySize = 54;
    static constexpr int kMessageSize = 112;

    // The settings record in its fields; addresses with the first octet in the high byte.
    struct TSettings
    {
        std::uint32_t Serial = 0;
        QString Name;
        bool DHCP = true;
        std::uint32_t IP = 0, Mask = 0, Gateway = 0, Broadcast = 0, TimeServer = 0;
        QString Rule;
        std::uint32_t TimeServer2 = 0, TimeServer3 = 0;
    };
    // The 112 bytes that set a device.
    static QByteArray BuildSettings(const TSettings& settings);
    // A device's reply; false when it is shorter than 54 bytes. Fields the reply does not
    // reach are empty or 0.
    static bool ReadSettings(const QByteArray& data, TSettings& settings);
    // Whether a device of the type has the two additional time servers.
    static bool HasAdditionalTimeServers(int deviceType);
    // A character the hardware name may hold.
    static bool NameCharAllowed(QChar c);

    explicit TSendNetworkConfigFrm(QWidget* owner, TQuorCommunicationClient* client,
                                   TMaintenanceMessages::TShow show = {});
    ~TSendNetworkConfigFrm() override;

    void SetClient(TQuorCommunicationClient* client) { m_client = client; }
    // The form's window for posted messages.
    platform::MsgTarget* WindowTarget() const { return m_window.get(); }
    const QString& RuleText() const { return m_rule; }
    int PreparedDeviceType() const { return m_deviceType; }
    // The serial number the form asks for: SerialNo as hexadecimal, 0 when it is none.
    std::uint32_t FormSerial() const;

    // The tool's selected broadcast message, null when none (set by the tool).
    std::function<Kestralib_ns::IUDPMsgV6*()> SelectedMessage;
    // The tool's "Reconnect" (default: forget the connected address, as that action does).
    std::function<void()> Reconnect;
    // Keeps the message queue running for the given milliseconds while the device restarts.
    std::function<void(int ms)> ProcessMessagesFor;
    // Shows the time-zone form modally and answers its result.
    std::function<int(TTimeZoneForm& form)> RunTimeZoneForm;
    std::function<void()> Beep;

    void PrepareForDevice();
    void ShowDeviceReply(Kestralib_ns::IUDPMsgV6& message);
    void RetrieveCurrentClick();
    void SendClick();
    void DHCPClick();
    void TZSetupBtnClick();
    void DeviceNameExit();
    void CloseClick();

    QLineEdit* SerialNo;
    QLineEdit* DeviceName;
    QPushButton* RetrieveCurrent;
    QRadioButton* DHCPOn;
    QRadioButton* DHCPOff;
    QLineEdit* IPAddress;
    QLineEdit* SubnetMask;
    QLineEdit* Gateway;
    QLineEdit* Broadcast;
    QPushButton* TZSetupBtn;
    QLabel* Label6;
    QLabel* TZConfig;
    QLineEdit* TimeServer;
    QLineEdit* TimeServer2;
    QLineEdit* TimeServer3;
    QLabel* Label9;
    QLabel* Label7;
    QLabel* Label8;
    QPushButton* Send;
    QPushButton* Close;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMsg(std::uint32_t id, const QString& argument = QString());

    TQuorCommunicationClient* m_client;
    TMaintenanceMessages::TShow m_show;
    std::unique_ptr<platform::MsgTarget> m_window;
    QString m_rule;
    int m_deviceType = -1;
};
