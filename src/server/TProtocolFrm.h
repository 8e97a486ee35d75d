#pragma once
// "Protocol": sends a block of the device protocol or a V6 UDP message typed as
// text, keeps a history of typed texts, and logs sent blocks and the messages
// that devices send while "Enable Protocol" is on.
//
// Main thread only. The maintenance tool hands it the received messages
// (LogUDPReceived, LogDeviceMessage) and keeps its own "Enable Protocol" in
// step through SetEnableProtocol and OnEnableProtocol.
#include "QuorCANBlock.h"
#include "TMaintenanceMessages.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TQuorCommunicationClient;
class TQuorOptions;
struct TMessageSource;

namespace Kestralib_ns {
class ErrorMessages;
class IUDPMsgV6;
class TUDPMsgV6;
} // namespace Kestralib_ns

class TProtocolFrm : public QDialog
{
    Q_OBJECT
public:
    enum TDirection : int
    {
        kSent = 0,
        kReceived = 1,
        kError = 2,
        kMessage = 3
    };

    static constexpr int kHistoryMax = 50;
    static constexpr int kDeviceColumn = 15;
    static constexpr int kLogTickMs = 50;
    static constexpr int kMemoLineLimit = 32001;
    static constexpr std::uint32_t kSendFlags = 0x30000;
    static constexpr const char* kOptionsName = "QuorMaintenance";
    static constexpr const char* kHistoryTCPKey = "HistoryTCP";
    static constexpr const char* kHistoryUDPKey = "HistoryUDP";
    static constexpr const char* kHistoryPrefix = "Item";

    explicit TProtocolFrm(QWidget* owner, TQuorCommunicationClient* client,
                          TMaintenanceMessages::TShow show = {});
    ~TProtocolFrm() override;

    void SetClient(TQuorCommunicationClient* client) { m_client = client; }
    // The selected device's hardware name: the device column of sent blocks.
    void SetDeviceText(const QString& text) { m_deviceText = text; }
    // The device error texts (default: the program's table).
    void SetErrorMessages(Kestralib_ns::ErrorMessages* table) { m_errors = table; }
    // Sets the check box without running OnEnableProtocol.
    void SetEnableProtocol(bool on);
    bool ProtocolEnabled() const;
    // Run when the user switches "Enable Protocol" here.
    std::function<void(bool on)> OnEnableProtocol;

    // The block a text gives: item 1 the id, every further item one data byte. Throws
    // platform::Exception when the data do not fit a block.
    static Kestralib_ns::QuorCANBlock ParseTCPBlock(const QString& text);
    // The V6 UDP message a text gives, addressed to every host.
    static std::unique_ptr<Kestralib_ns::TUDPMsgV6> ParseUDPMessage(const QString& text);
    // The items of a text: commas and blanks separate them, double quotes group.
    static QStringList SplitItems(const QString& text);
    // An item read as hexadecimal; 0 when it is none.
    static std::uint32_t HexItem(const QString& item);

    // Received lines, filtered as the check boxes say.
    void LogUDPReceived(Kestralib_ns::IUDPMsgV6& message);
    void LogDeviceMessage(const Kestralib_ns::QuorCANBlock& block, const TMessageSource& source,
                          std::uint32_t udpIp);

    void AddLogLine(const QString& line);
    static QString FormatLogLine(const QString& text, int connection, int direction, const QString& device);

    void SendTCPClick();
    void SendUDPClick();
    void TCPBlockChange();
    void UDPBlockChange();
    void EnableProtocolClick();
    void ClearWindowClick();
    void Button1Click();
    void MemoLogUpdateTimer();
    void ProtocolMemoChange();
    void LoadHistory();
    void SaveHistory();

    QComboBox* TCPBlock;
    QComboBox* UDPBlock;
    QPushButton* SendTCP;
    QPushButton* SendUDP;
    QCheckBox* EnableProtocol;
    QCheckBox* FilterForeign;
    QPushButton* ClearWindow;
    QPushButton* Button1;
    QPlainTextEdit* ProtocolMemo;
    QTimer* MemoLogUpdate;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AddToHistory(QComboBox* box);
    bool ScrolledUp() const;
    void ShowException(const QString& what);

    TQuorCommunicationClient* m_client;
    TMaintenanceMessages::TShow m_show;
    QString m_deviceText;
    Kestralib_ns::ErrorMessages* m_errors = nullptr;
    QStringList m_pending;
    std::unique_ptr<TQuorOptions> m_historyTCP;
    std::unique_ptr<TQuorOptions> m_historyUDP;
    int m_storedTCP = 0;
    int m_storedUDP = 0;
    bool m_trimming = false;
};
