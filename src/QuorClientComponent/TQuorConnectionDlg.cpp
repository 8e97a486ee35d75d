#include "TQuorConnectionDlg.h"

#include "DeviceAddr.h"
#include "StringUtils.h"
#include "TQuorCommunicationClient.h"
#include "Windows1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtEndian>

#include <algorithm>
#include <iterator>

TQuorConnectionDlg::TQuorConnectionDlg(TQuorCommunicationClient &client)
    : TQuorConnectionDlgBase(client,
                             {QStringLiteral("Project ID"), QStringLiteral("Device ID"), QStringLiteral("Device Name"),
                              QStringLiteral("IP Addr/COM Port"), QStringLiteral("Serial No")},
                             {70, 70, 85, 110, 80})
{
    setMinimumSize(560, 428);
    COMPortRadio = new QRadioButton(QStringLiteral("COM Port:"), PanelDevice);
    COMPortCombo = new QComboBox(PanelDevice);
    for (int i = 1; i <= 8; ++i)
        COMPortCombo->addItem(QStringLiteral("COM%1").arg(i));
    auto *row = new QHBoxLayout;
    row->addWidget(COMPortRadio);
    row->addWidget(COMPortCombo, 1);
    ChoiceLayout()->addLayout(row);
    connect(COMPortRadio, &QRadioButton::clicked, this, &TQuorConnectionDlg::COMPortComboClick);
    connect(COMPortCombo, &QComboBox::activated, this, &TQuorConnectionDlg::COMPortComboClick);
    DeviceList->setUniformRowHeights(true);
    RefreshDeviceList();
    COMPortCombo->setCurrentIndex(0);
}

TQuorConnectionDlg::~TQuorConnectionDlg() = default;

std::uint32_t TQuorConnectionDlg::RecordSerial(const Kestralib_ns::TUDPMsg &record)
{
    return qFromLittleEndian<quint32>(record.Data + Kestralib_ns::kV5SerialOffset);
}

std::uint32_t TQuorConnectionDlg::RecordDeviceID(const Kestralib_ns::TUDPMsg &record)
{
    return qFromLittleEndian<quint32>(record.Data + Kestralib_ns::kV5DeviceOffset);
}

std::uint32_t TQuorConnectionDlg::RecordProjectID(const Kestralib_ns::TUDPMsg &record)
{
    return qFromLittleEndian<quint32>(record.Data + Kestralib_ns::kV5ProjectOffset);
}

QString TQuorConnectionDlg::RecordName(const Kestralib_ns::TUDPMsg &record)
{
    const std::uint8_t *name = record.Data + Kestralib_ns::kV5NameOffset;
    const auto length = std::find(name, name + Kestralib_ns::kV5NameLength, std::uint8_t(0)) - name;
    return platform::Windows1252::toUnicode(QByteArrayView(reinterpret_cast<const char *>(name), qsizetype(length)));
}

bool TQuorConnectionDlg::RecordListed(const Kestralib_ns::TUDPMsg &record)
{
    return record.Data[Kestralib_ns::kV5EntryCountOffset] != 0;
}

void TQuorConnectionDlg::RefreshDeviceList()
{
    const qint64 selected = SelectedSerial();
    std::vector<Kestralib_ns::TUDPMsg> all;
    Client().ReadUDPBroadCasts(all);
    m_records.clear();
    std::copy_if(all.begin(), all.end(), std::back_inserter(m_records), RecordListed);
    ResizeRows(int(m_records.size()));
    for (int i = 0; i < int(m_records.size()); ++i) {
        const Kestralib_ns::TUDPMsg &record = m_records[std::size_t(i)];
        const std::uint32_t serial = RecordSerial(record);
        QTreeWidgetItem *item = DeviceList->topLevelItem(i);
        item->setText(0, Kestralib_ns::FourCC2String(RecordProjectID(record)));
        item->setData(0, Qt::UserRole + 1, qint64(serial));
        item->setText(1, QString::asprintf("%08X", RecordDeviceID(record)));
        item->setText(2, RecordName(record));
        // Up to 254 the serial field is the number of the serial port the device hangs on.
        if (serial > 254) {
            item->setText(3, IPToStr(record.SenderIP));
            item->setText(4, QString::asprintf("%06X", serial & 0xFFFFFFu));
        } else {
            item->setText(3, QStringLiteral("COM%1").arg(serial));
            item->setText(4, QString());
        }
    }
    SelectSerial(selected);
    DeviceList->viewport()->update();
}

bool TQuorConnectionDlg::SetDeviceAddress(const Kestralib_ns::TDeviceAddr &address)
{
    switch (address.ConnectionKind) {
    case Kestralib_ns::qckBroadcast: {
        SelectionRadio->setChecked(true);
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const Kestralib_ns::TUDPMsg &record = m_records[i];
            if (RecordProjectID(record) != address.ProjectID || RecordDeviceID(record) != address.DeviceID)
                continue;
            if (address.GetSerialNumber() != 0 && (RecordSerial(record) & 0xFFFFFFu) != address.GetSerialNumber())
                continue;
            SelectRow(int(i));
            return true;
        }
        ClearSelection();
        return false;
    }
    case Kestralib_ns::qckFixedIP: return SetFixedIP(address);
    case Kestralib_ns::qckCOMPort:
        COMPortRadio->setChecked(true);
        COMPortCombo->setCurrentIndex(int(address.GetCOMPort()) - 1);
        return true;
    default: return false;
    }
}

bool TQuorConnectionDlg::GetDeviceAddress(Kestralib_ns::TDeviceAddr &address)
{
    if (HasListChoice()) {
        const int row = SelectedRow();
        if (row >= int(m_records.size()))
            return false;
        const Kestralib_ns::TUDPMsg &record = m_records[std::size_t(row)];
        address.ConnectionKind = Kestralib_ns::qckBroadcast;
        address.ProjectID = RecordProjectID(record);
        address.DeviceID = RecordDeviceID(record);
        address.IP = record.SenderIP;
        address.MAC = RecordSerial(record);
        address.Name.SetText(RecordName(record));
        return true;
    }
    if (GetFixedIP(address))
        return true;
    if (COMPortRadio->isChecked()) {
        address.ConnectionKind = Kestralib_ns::qckCOMPort;
        address.SetCOMPort(std::uint8_t(COMPortCombo->currentIndex() + 1));
        return true;
    }
    return false;
}

void TQuorConnectionDlg::COMPortComboClick()
{
    COMPortRadio->setChecked(true);
    TQuorConnectionDlgBase::COMPortComboClick();
}
