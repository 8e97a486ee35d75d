#include "TQuorConnectionDlgV6.h"

#include "DeviceAddr.h"
#include "IBCDevice.h"
#include "StringUtils.h"
#include "TQuorCommunicationClient.h"
#include "UDPMsgV6.h"

#include <QRadioButton>
#include <QTreeWidget>

TQuorConnectionDlgV6::TQuorConnectionDlgV6(TQuorCommunicationClient &client)
    : TQuorConnectionDlgBase(client,
                             {QStringLiteral("Project ID"), QStringLiteral("Device ID"), QStringLiteral("Hardware Name"),
                              QStringLiteral("Device Name"), QStringLiteral("IP Addr"), QStringLiteral("Serial No")},
                             {60, 60, 90, 90, 90, 60})
{
    setMinimumSize(560, 435);
    resize(591, 401);
    RefreshDeviceList();
}

TQuorConnectionDlgV6::~TQuorConnectionDlgV6() = default;

void TQuorConnectionDlgV6::RefreshDeviceList()
{
    const qint64 selected = SelectedSerial();
    m_messages.Clear();
    Client().ReadUDPBroadCastsV6(m_messages);
    // Only device records, and only devices of the client's connection category.
    for (std::size_t i = m_messages.Size(); i-- > 0;) {
        Kestralib_ns::IBCDevice *device = m_messages[i]->GetBCDevice();
        if (!device || Client().IsDeviceTypeExcluded(int(device->GetDeviceType())))
            m_messages.Delete(std::uint32_t(i));
    }
    ResizeRows(int(m_messages.Size()));
    for (std::size_t i = 0; i < m_messages.Size(); ++i) {
        Kestralib_ns::TUDPMsgV6 *message = m_messages[i];
        Kestralib_ns::IBCDevice *device = message->GetBCDevice();
        const std::uint32_t serial = device->GetMAC() & 0xFFFFFFu;
        QTreeWidgetItem *item = DeviceList->topLevelItem(int(i));
        item->setText(0, device->GetPIDText());
        item->setData(0, Qt::UserRole + 1, qint64(serial));
        item->setText(1, QString::number(device->GetDID()));
        item->setText(2, device->GetHardwareName());
        item->setText(3, device->GetDeviceName());
        item->setText(4, IPToStr(message->GetFromIP()));
        item->setText(5, QString::asprintf("%06X", serial));
    }
    SelectSerial(selected);
    DeviceList->viewport()->update();
}

bool TQuorConnectionDlgV6::SetDeviceAddress(const Kestralib_ns::TDeviceAddr &address)
{
    switch (address.ConnectionKind) {
    case Kestralib_ns::qckBroadcast:
        SelectionRadio->setChecked(true);
        for (std::size_t i = 0; i < m_messages.Size(); ++i) {
            Kestralib_ns::IBCDevice *device = m_messages[i]->GetBCDevice();
            if (device->GetPID() != address.ProjectID || device->GetDID() != address.DeviceID)
                continue;
            if (address.GetSerialNumber() != 0 && (device->GetMAC() & 0xFFFFFFu) != address.GetSerialNumber())
                continue;
            SelectRow(int(i));
            return true;
        }
        ClearSelection();
        return false;
    case Kestralib_ns::qckFixedIP: return SetFixedIP(address);
    default: return false;
    }
}

bool TQuorConnectionDlgV6::GetDeviceAddress(Kestralib_ns::TDeviceAddr &address)
{
    if (HasListChoice()) {
        const int row = SelectedRow();
        if (row >= int(m_messages.Size()))
            return false;
        Kestralib_ns::TDeviceAddr chosen(*m_messages[std::size_t(row)], Client().ShortClient);
        address.CopyFrom(&chosen, nullptr);
        return true;
    }
    return GetFixedIP(address);
}
