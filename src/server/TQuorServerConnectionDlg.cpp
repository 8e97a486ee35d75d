/*
 * Offers an IP text field and a list of serial ports, and turns the user's choice into a device
 * address on request. The radio buttons hold the choice, while the event filter and the textEdited
 * signal keep them in step with the field the user touches. OK merely accepts the dialog, so the
 * caller has to check the answer of GetDeviceAddress afterwards.
 */
#include "TQuorServerConnectionDlg.h"

#include "DeviceAddr.h"
#include "StringUtils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TQuorServerConnectionDlg::TQuorServerConnectionDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QuorServerConnectionDlg"));
    setWindowTitle(QStringLiteral("Add Device"));
    auto *group = new QGroupBox(QStringLiteral("Device Address"), this);
    auto *grid = new QGridLayout(group);
    m_fixedIP = new QRadioButton(QStringLiteral("Fixed IP:"), group);
    m_ipEdit = new QLineEdit(group);
    m_ipEdit->setObjectName(QStringLiteral("IPEdit"));
    m_comPort = new QRadioButton(QStringLiteral("COM Port:"), group);
    m_ports = new QComboBox(group);
    // The list must start at COM1 and have no gaps, because GetDeviceAddress derives the port
    // number from the index.
    for (int i = 1; i <= 8; ++i)
        m_ports->addItem(QStringLiteral("COM%1").arg(i));
    m_ports->setCurrentIndex(0);
    grid->addWidget(m_fixedIP, 0, 0);
    grid->addWidget(m_ipEdit, 0, 1);
    grid->addWidget(m_comPort, 1, 0);
    grid->addWidget(m_ports, 1, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(260, 142);
    m_fixedIP->setChecked(true);
    // Clicking into or typing in the address chooses it; clicking the port list chooses the port.
    m_ipEdit->installEventFilter(this);
    m_ports->installEventFilter(this);
    // textEdited also covers pasting with the mouse, which the event filter does not see as a key
    // press; setText from code does not emit it and so leaves the choice alone.
    connect(m_ipEdit, &QLineEdit::textEdited, m_fixedIP, [this] { m_fixedIP->setChecked(true); });
}

bool TQuorServerConnectionDlg::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
    {
        // A key press in the port list, such as Tab, does not change the choice; only a mouse
        // press there does.
        if (watched == m_ipEdit)
            m_fixedIP->setChecked(true);
        else if (watched == m_ports && type == QEvent::MouseButtonPress)
            m_comPort->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}

void TQuorServerConnectionDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_ipEdit->isEnabled())
        m_ipEdit->setFocus();
}

bool TQuorServerConnectionDlg::GetDeviceAddress(Kestralib_ns::TDeviceAddr &address) const
{
    if (m_fixedIP->isChecked())
    {
        // The kind is set before the IP is checked, so the address object can have changed even
        // when the answer is false.
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        std::uint32_t ip = 0;
        if (StrToIP(m_ipEdit->text().trimmed(), ip))
            address.IP = ip;
        return address.IP != 0;
    }
    if (m_comPort->isChecked())
    {
        address.ConnectionKind = Kestralib_ns::qckCOMPort;
        // Index 0 is COM1, so index 2 gives port 3.
        address.SetCOMPort(std::uint8_t(m_ports->currentIndex() + 1));
        return true;
    }
    return false;
}
