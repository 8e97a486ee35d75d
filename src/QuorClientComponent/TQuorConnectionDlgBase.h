#pragma once
// The common part of the device-selection forms: the server panel (this computer's server or a
// remote one, when the client allows it), the device list with its once-a-second refresh, the
// fixed IP choice and OK/Cancel. The forms of the two device generations fill the list and read
// the choice. Main thread only.

#include "IQuorConnectionDialog.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QVBoxLayout;
class TQuorCommunicationClient;

class TQuorConnectionDlgBase : public QDialog, public IQuorConnectionDialog
{
    Q_OBJECT
public:
    // Installs the factory through which the client component reaches the forms.
    static void InstallFactory();

    ~TQuorConnectionDlgBase() override;

    // IQuorConnectionDialog
    void SetCaption(const QString &caption) override;
    int Execute() override;

    // Rebuilds the list from the server's broadcast list; the selection follows the device.
    virtual void RefreshDeviceList() = 0;

    // Handlers.
    void LocalServerClick();
    void RemoteServerNameClick();
    void ConnectBtnClick();
    void DeviceListClick();
    void DeviceListDblClick();
    void IPEditChange();
    // Only clears the selection here; the older generation's form also checks its serial port.
    virtual void COMPortComboClick();
    void BroadCastRefreshTimerTimer();

    // Controls, reachable for the forms and for tests.
    QGroupBox *PanelServer = nullptr;
    QRadioButton *LocalServer = nullptr;
    QRadioButton *RemoteServer = nullptr;
    QLineEdit *RemoteServerName = nullptr;
    QPushButton *ConnectBtn = nullptr;
    QGroupBox *PanelDevice = nullptr;
    QRadioButton *SelectionRadio = nullptr;
    QTreeWidget *DeviceList = nullptr;
    QRadioButton *FixedIPRadio = nullptr;
    QLineEdit *IPEdit = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QTimer *BroadCastRefreshTimer = nullptr;

protected:
    // The columns of the list with their widths in pixels.
    TQuorConnectionDlgBase(TQuorCommunicationClient &client, const QStringList &columns, const QList<int> &widths);
    void showEvent(QShowEvent *event) override;

    TQuorCommunicationClient &Client() const { return m_client; }
    // The form's own rows below the fixed IP choice (the serial port of the older generation);
    // their radio buttons belong to PanelDevice, so they exclude the other choices.
    QVBoxLayout *ChoiceLayout() const { return m_choices; }
    // The selected row (by its stored serial), -1 when none.
    qint64 SelectedSerial() const;
    // Brings the list to `count` rows of `columns` cells each.
    void ResizeRows(int count);
    // Selects the row of the serial; clears the selection when no row has it.
    void SelectSerial(qint64 serial);
    // The index of the selected row, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    void ClearSelection();
    // "Select:" checked and a row selected.
    bool HasListChoice() const;
    // The fixed IP choice into the address; true when it is checked.
    bool GetFixedIP(Kestralib_ns::TDeviceAddr &address) const;
    bool SetFixedIP(const Kestralib_ns::TDeviceAddr &address);

private:
    void PlaceServerPanel();

    TQuorCommunicationClient &m_client;
    QVBoxLayout *m_choices = nullptr;
};
