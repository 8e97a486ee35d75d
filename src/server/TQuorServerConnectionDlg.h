#pragma once
// "Add Device": a device by fixed IP address or by serial port, handed back as
// a device address.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace Kestralib_ns {
class TDeviceAddr;
}

class TQuorServerConnectionDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TQuorServerConnectionDlg(QWidget *parent = nullptr);

    // Fills the address from the choice; false for an address of 0 or no choice. An IP text that
    // does not parse leaves the address's IP as it was.
    bool GetDeviceAddress(Kestralib_ns::TDeviceAddr &address) const;

    QRadioButton *FixedIP() const { return m_fixedIP; }
    QRadioButton *COMPort() const { return m_comPort; }
    QLineEdit *IPEdit() const { return m_ipEdit; }
    QComboBox *PortList() const { return m_ports; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QRadioButton *m_fixedIP = nullptr;
    QLineEdit *m_ipEdit = nullptr;
    QRadioButton *m_comPort = nullptr;
    QComboBox *m_ports = nullptr;
};
