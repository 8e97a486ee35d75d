#include "TQuorConnectionDlgBase.h"

#include "TQuorCommunicationClient.h"
#include "TQuorConnectionDlg.h"
#include "TQuorConnectionDlgV6.h"
#include "TWaitCursor.h"
#include "StringUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The serial number a row stands for.
constexpr int kSerialRole = Qt::UserRole + 1;

} // namespace

void TQuorConnectionDlgBase::InstallFactory()
{
    SetConnectionDialogFactory([](TQuorCommunicationClient &client) -> std::unique_ptr<IQuorConnectionDialog> {
        if (client.DeviceGeneration == qgKX5840)
            return std::make_unique<TQuorConnectionDlgV6>(client);
        return std::make_unique<TQuorConnectionDlg>(client);
    });
}

TQuorConnectionDlgBase::TQuorConnectionDlgBase(TQuorCommunicationClient &client, const QStringList &columns,
                                               const QList<int> &widths)
    : m_client(client)
{
    setWindowTitle(QStringLiteral("Quor Connection Dialog"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    PanelServer = new QGroupBox(QStringLiteral("Quor Communication Server"), this);
    auto *server = new QGridLayout(PanelServer);
    LocalServer = new QRadioButton(QStringLiteral("Local"), PanelServer);
    RemoteServer = new QRadioButton(QStringLiteral("Remote:"), PanelServer);
    RemoteServerName = new QLineEdit(PanelServer);
    ConnectBtn = new QPushButton(QStringLiteral("Connect"), PanelServer);
    server->addWidget(LocalServer, 0, 0);
    server->addWidget(RemoteServer, 1, 0);
    server->addWidget(RemoteServerName, 1, 1);
    server->addWidget(ConnectBtn, 1, 2);
    layout->addWidget(PanelServer);

    PanelDevice = new QGroupBox(QStringLiteral("Device Selection"), this);
    auto *device = new QVBoxLayout(PanelDevice);
    SelectionRadio = new QRadioButton(QStringLiteral("Select:"), PanelDevice);
    DeviceList = new QTreeWidget(PanelDevice);
    DeviceList->setRootIsDecorated(false);
    DeviceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DeviceList->setSelectionMode(QAbstractItemView::SingleSelection);
    DeviceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DeviceList->setSortingEnabled(false);
    DeviceList->setColumnCount(int(columns.size()));
    DeviceList->setHeaderLabels(columns);
    for (int i = 0; i < widths.size(); ++i)
        DeviceList->setColumnWidth(i, widths[i]);
    FixedIPRadio = new QRadioButton(QStringLiteral("Fixed IP:"), PanelDevice);
    IPEdit = new QLineEdit(PanelDevice);
    device->addWidget(SelectionRadio);
    device->addWidget(DeviceList, 1);
    auto *fixed = new QHBoxLayout;
    fixed->addWidget(FixedIPRadio);
    fixed->addWidget(IPEdit, 1);
    device->addLayout(fixed);
    m_choices = new QVBoxLayout;
    device->addLayout(m_choices);
    layout->addWidget(PanelDevice, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    BroadCastRefreshTimer = new QTimer(this);
    BroadCastRefreshTimer->setInterval(1000);

    // The device choices are siblings, so one unchecks the others; the server's pair likewise.
    SelectionRadio->setChecked(true);

    connect(LocalServer, &QRadioButton::clicked, this, &TQuorConnectionDlgBase::LocalServerClick);
    connect(RemoteServerName, &QLineEdit::selectionChanged, this, &TQuorConnectionDlgBase::RemoteServerNameClick);
    connect(RemoteServerName, &QLineEdit::textEdited, this, &TQuorConnectionDlgBase::RemoteServerNameClick);
    connect(ConnectBtn, &QPushButton::clicked, this, &TQuorConnectionDlgBase::ConnectBtnClick);
    connect(DeviceList, &QTreeWidget::itemClicked, this, &TQuorConnectionDlgBase::DeviceListClick);
    connect(DeviceList, &QTreeWidget::itemDoubleClicked, this, &TQuorConnectionDlgBase::DeviceListDblClick);
    connect(FixedIPRadio, &QRadioButton::clicked, this, &TQuorConnectionDlgBase::IPEditChange);
    connect(IPEdit, &QLineEdit::textEdited, this, &TQuorConnectionDlgBase::IPEditChange);
    connect(IPEdit, &QLineEdit::selectionChanged, this, [this] {
        if (IPEdit->hasFocus())
            IPEditChange();
    });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BroadCastRefreshTimer, &QTimer::timeout, this, &TQuorConnectionDlgBase::BroadCastRefreshTimerTimer);

    RemoteServerName->setText(client.ServerMachine);
    if (client.ServerMachine.isEmpty())
        LocalServer->setChecked(true);
    else
        RemoteServer->setChecked(true);
    resize(552, 401);
}

TQuorConnectionDlgBase::~TQuorConnectionDlgBase() = default;

void TQuorConnectionDlgBase::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

int TQuorConnectionDlgBase::Execute()
{
    BroadCastRefreshTimer->start();
    const int result = exec() == QDialog::Accepted ? kModalOk : kModalCancel;
    BroadCastRefreshTimer->stop();
    return result;
}

void TQuorConnectionDlgBase::showEvent(QShowEvent *event)
{
    PlaceServerPanel();
    if (!SelectionRadio->isChecked())
        ClearSelection();
    QDialog::showEvent(event);
}

void TQuorConnectionDlgBase::PlaceServerPanel()
{
    // The device panel takes the whole height when no other server may be chosen.
    PanelServer->setVisible((Client().Options() & qcoRemoteServerAllowed) != 0);
}

qint64 TQuorConnectionDlgBase::SelectedSerial() const
{
    const int row = SelectedRow();
    return row < 0 ? -1 : DeviceList->topLevelItem(row)->data(0, kSerialRole).toLongLong();
}

void TQuorConnectionDlgBase::ResizeRows(int count)
{
    while (DeviceList->topLevelItemCount() < count) {
        auto *item = new QTreeWidgetItem(DeviceList);
        item->setData(0, kSerialRole, qint64(-1));
    }
    while (DeviceList->topLevelItemCount() > count)
        delete DeviceList->takeTopLevelItem(DeviceList->topLevelItemCount() - 1);
}

void TQuorConnectionDlgBase::SelectSerial(qint64 serial)
{
    for (int i = 0; serial >= 0 && i < DeviceList->topLevelItemCount(); ++i) {
        if (DeviceList->topLevelItem(i)->data(0, kSerialRole).toLongLong() == serial) {
            SelectRow(i);
            return;
        }
    }
    ClearSelection();
}

int TQuorConnectionDlgBase::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = DeviceList->selectedItems();
    return selected.isEmpty() ? -1 : DeviceList->indexOfTopLevelItem(selected.front());
}

void TQuorConnectionDlgBase::SelectRow(int row)
{
    QTreeWidgetItem *item = DeviceList->topLevelItem(row);
    if (!item) {
        ClearSelection();
        return;
    }
    DeviceList->clearSelection();
    item->setSelected(true);
    DeviceList->setCurrentItem(item);
}

void TQuorConnectionDlgBase::ClearSelection()
{
    DeviceList->clearSelection();
}

bool TQuorConnectionDlgBase::HasListChoice() const
{
    return SelectionRadio->isChecked() && SelectedRow() >= 0;
}

bool TQuorConnectionDlgBase::GetFixedIP(Kestralib_ns::TDeviceAddr &address) const
{
    if (!FixedIPRadio->isChecked())
        return false;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    std::uint32_t ip = 0;
    // A text that is no address leaves the address's IP as it was.
    if (StrToIP(IPEdit->text(), ip))
        address.IP = ip;
    return true;
}

bool TQuorConnectionDlgBase::SetFixedIP(const Kestralib_ns::TDeviceAddr &address)
{
    FixedIPRadio->setChecked(true);
    IPEdit->setText(IPToStr(address.IP));
    return true;
}

void TQuorConnectionDlgBase::LocalServerClick()
{
    LocalServer->setChecked(true);
    Client().SetServerMachine(QString());
}

void TQuorConnectionDlgBase::RemoteServerNameClick()
{
    RemoteServer->setChecked(true);
}

void TQuorConnectionDlgBase::ConnectBtnClick()
{
    RemoteServer->setChecked(true);
    {
        TWaitCursor wait;
        Client().SetServerMachine(RemoteServerName->text());
    }
    if (Client().ServerMachine.isEmpty()) {
        if (Client().ShowUserMessage)
            Client().ShowUserMessage(0xA1010002, QString());
        LocalServer->setChecked(true);
    }
}

void TQuorConnectionDlgBase::DeviceListClick()
{
    SelectionRadio->setChecked(true);
}

void TQuorConnectionDlgBase::DeviceListDblClick()
{
    DeviceListClick();
    accept();
}

void TQuorConnectionDlgBase::IPEditChange()
{
    FixedIPRadio->setChecked(true);
    ClearSelection();
}

void TQuorConnectionDlgBase::COMPortComboClick()
{
    ClearSelection();
}

void TQuorConnectionDlgBase::BroadCastRefreshTimerTimer()
{
    RefreshDeviceList();
}
