// The device-selection forms: their lists filled from hand-made V5 and V6 broadcast records, the
// selection that follows a device, preselection, the choice read back, the server panel, and the
// client's ShowConnectionDialog around them.
#include "../ClientFixture.h"
#include "../../QuorData/HexBytes.h"

#include "DeviceAddr.h"
#include "IQuorConnectionDialog.h"
#include "TQuorConnectionDlg.h"
#include "TQuorConnectionDlgV6.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstring>

namespace Quorcc_test {
namespace {

using Kestralib_ns::TDeviceAddr;

constexpr std::uint32_t kStageIp = 0xC0A8010A; // 192.168.1.10
constexpr std::uint32_t kDeskIp = 0xC0A80114;  // 192.168.1.20

// An older-generation device-info record (177-byte record, payload in host order): id
// 0x06061999, serial, device id, project "AE12", time stamp, a 10-character name, list flag.
Kestralib_ns::TUDPMsg V5Record(std::uint32_t ip, const char *serial, const char *device, const char *name,
                               const char *listFlag)
{
    Kestralib_ns::TUDPMsg record;
    record.SenderIP = ip;
    record.SenderPort = 2008;
    const QByteArray payload = Hex("99190606") + Hex(serial) + Hex(device) + Hex("32314541 04030201") + Hex(name) +
                               Hex(listFlag) + Hex("00");
    std::memcpy(record.Data, payload.constData(), std::size_t(payload.size()));
    record.DataLen = std::uint32_t(payload.size());
    return record;
}

const char *const kStageName = "5374616765202020 2020"; // "Stage" padded with blanks
const char *const kDeskName = "4465736B000000000000";   // "Desk"

// A device record broadcast: outer block (ID 0, size 0x2A), "Values" block (ID 1, size 0x26)
// with MAC, DID, PID, TS, hardware name and device name (10 characters each), firmware version
// and device type.
QByteArray V6Record(const char *mac, const char *did, const char *type)
{
    return Hex("FE062005 00 00 002A 01 00 0026") + Hex(mac) + Hex(did) + Hex("41424344 00000001") +
           Hex("4D69786572000000 0000") + Hex(kDeskName) + Hex("05630001") + Hex(type);
}

// Ends whatever modal form a test could not reach, so no test waits for ever.
void RejectModal()
{
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

QStringList Row(QTreeWidget *list, int row)
{
    QStringList cells;
    QTreeWidgetItem *item = list->topLevelItem(row);
    for (int i = 0; item && i < list->columnCount(); ++i)
        cells << item->text(i);
    return cells;
}

class ConnectionDlg : public ClientFixture
{
protected:
    void SetUp() override { TQuorConnectionDlgBase::InstallFactory(); }
    void TearDown() override { SetConnectionDialogFactory({}); }
};

TEST_F(ConnectionDlg, OlderGenerationListShowsListedRecordsByTheirFields)
{
    auto c = Make();
    m_s->v5List = {V5Record(kStageIp, "45230100", "11000000", kStageName, "01"),
                   V5Record(kDeskIp, "03000000", "12000000", kDeskName, "02"),
                   V5Record(kDeskIp, "77770000", "13000000", kDeskName, "00")}; // not to be listed
    TQuorConnectionDlg dlg(*c);
    ASSERT_EQ(dlg.DeviceList->topLevelItemCount(), 2);
    EXPECT_EQ(Row(dlg.DeviceList, 0), (QStringList{"AE12", "00000011", "Stage     ", "192.168.1.10", "012345"}));
    // A serial field up to 254 is the serial port the device hangs on.
    EXPECT_EQ(Row(dlg.DeviceList, 1), (QStringList{"AE12", "00000012", "Desk", "COM3", ""}));
    EXPECT_EQ(dlg.COMPortCombo->count(), 8);
    EXPECT_EQ(dlg.COMPortCombo->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Quor Connection Dialog"));
}

TEST_F(ConnectionDlg, SelectionFollowsTheDeviceAcrossRefreshes)
{
    auto c = Make();
    const auto stage = V5Record(kStageIp, "45230100", "11000000", kStageName, "01");
    const auto desk = V5Record(kDeskIp, "56341200", "12000000", kDeskName, "01");
    m_s->v5List = {stage, desk};
    TQuorConnectionDlg dlg(*c);
    TDeviceAddr wanted;
    wanted.ConnectionKind = Kestralib_ns::qckBroadcast;
    wanted.ProjectID = 0x41453132;
    wanted.DeviceID = 0x12;
    ASSERT_TRUE(dlg.SetDeviceAddress(wanted)) << "serial 0 matches on project and device id alone";
    ASSERT_EQ(dlg.DeviceList->selectedItems().size(), 1);
    EXPECT_EQ(dlg.DeviceList->selectedItems().front()->text(2), QStringLiteral("Desk"));

    m_s->v5List = {desk, stage};
    dlg.BroadCastRefreshTimerTimer();
    ASSERT_EQ(dlg.DeviceList->selectedItems().size(), 1);
    EXPECT_EQ(dlg.DeviceList->indexOfTopLevelItem(dlg.DeviceList->selectedItems().front()), 0);
    TDeviceAddr chosen;
    ASSERT_TRUE(dlg.GetDeviceAddress(chosen));
    EXPECT_EQ(chosen.ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_EQ(chosen.IP, kDeskIp);
    EXPECT_EQ(chosen.MAC, 0x123456u);
    EXPECT_EQ(chosen.DeviceID, 0x12u);
    EXPECT_EQ(chosen.Name.GetText(), QStringLiteral("Desk"));

    // A device that left the list takes the selection with it.
    m_s->v5List = {stage};
    dlg.RefreshDeviceList();
    EXPECT_TRUE(dlg.DeviceList->selectedItems().isEmpty());
    EXPECT_FALSE(dlg.GetDeviceAddress(chosen));
}

TEST_F(ConnectionDlg, PreselectionByKind)
{
    auto c = Make();
    m_s->v5List = {V5Record(kStageIp, "45230100", "11000000", kStageName, "01")};
    TQuorConnectionDlg dlg(*c);
    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckBroadcast;
    address.ProjectID = 0x41453132;
    address.DeviceID = 0x11;
    address.MAC = 0x999999; // another serial: no match
    EXPECT_FALSE(dlg.SetDeviceAddress(address));
    EXPECT_TRUE(dlg.DeviceList->selectedItems().isEmpty());
    EXPECT_TRUE(dlg.SelectionRadio->isChecked());

    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x0A010203;
    EXPECT_TRUE(dlg.SetDeviceAddress(address));
    EXPECT_TRUE(dlg.FixedIPRadio->isChecked());
    EXPECT_EQ(dlg.IPEdit->text(), QStringLiteral("10.1.2.3"));

    address.ConnectionKind = Kestralib_ns::qckCOMPort;
    address.MAC = 0;
    address.SetCOMPort(4);
    EXPECT_TRUE(dlg.SetDeviceAddress(address));
    EXPECT_TRUE(dlg.COMPortRadio->isChecked());
    EXPECT_FALSE(dlg.FixedIPRadio->isChecked());
    EXPECT_EQ(dlg.COMPortCombo->currentText(), QStringLiteral("COM4"));

    address.ConnectionKind = Kestralib_ns::qckUSB;
    EXPECT_FALSE(dlg.SetDeviceAddress(address));
}

TEST_F(ConnectionDlg, ChoiceReadBackFromFixedIPAndSerialPort)
{
    auto c = Make();
    TQuorConnectionDlg dlg(*c);
    TDeviceAddr address;
    address.IP = 0x01020304;
    dlg.IPEdit->setText(QStringLiteral("no address"));
    dlg.IPEditChange();
    ASSERT_TRUE(dlg.GetDeviceAddress(address));
    EXPECT_EQ(address.ConnectionKind, Kestralib_ns::qckFixedIP);
    EXPECT_EQ(address.IP, 0x01020304u) << "a text that is no address leaves the IP";
    dlg.IPEdit->setText(QStringLiteral("192.168.0.7"));
    ASSERT_TRUE(dlg.GetDeviceAddress(address));
    EXPECT_EQ(address.IP, 0xC0A80007u);

    dlg.COMPortCombo->setCurrentIndex(5);
    dlg.COMPortComboClick();
    ASSERT_TRUE(dlg.GetDeviceAddress(address));
    EXPECT_EQ(address.ConnectionKind, Kestralib_ns::qckCOMPort);
    EXPECT_EQ(address.GetCOMPort(), 6u);

    // "Select:" without a row is no choice.
    dlg.DeviceListClick();
    EXPECT_FALSE(dlg.GetDeviceAddress(address));
}

TEST_F(ConnectionDlg, NewerGenerationListsDeviceRecordsOfTheCategory)
{
    auto c = Make();
    c->SetConnectionCategory(ccConfig57); // only device type 1
    m_s->v6List = {{kStageIp, V6Record("01ABCDEF", "03", "01")},
                   {kStageIp, Hex("FE123456 0102")}, // no device record
                   {kDeskIp, V6Record("00123456", "04", "06")},
                   {kDeskIp, V6Record("00654321", "05", "01")}};
    TQuorConnectionDlgV6 dlg(*c);
    ASSERT_EQ(dlg.DeviceList->topLevelItemCount(), 2);
    EXPECT_EQ(Row(dlg.DeviceList, 0), (QStringList{"ABCD", "3", "Mixer", "Desk", "192.168.1.10", "ABCDEF"}));
    EXPECT_EQ(Row(dlg.DeviceList, 1), (QStringList{"ABCD", "5", "Mixer", "Desk", "192.168.1.20", "654321"}));

    TDeviceAddr wanted;
    wanted.ConnectionKind = Kestralib_ns::qckBroadcast;
    wanted.ProjectID = 0x41424344;
    wanted.DeviceID = 5;
    wanted.MAC = 0x654321;
    ASSERT_TRUE(dlg.SetDeviceAddress(wanted));
    TDeviceAddr chosen;
    ASSERT_TRUE(dlg.GetDeviceAddress(chosen));
    EXPECT_EQ(chosen.ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_EQ(chosen.IP, kDeskIp);
    EXPECT_EQ(chosen.GetSerialNumber(), 0x654321u);
    EXPECT_EQ(chosen.DeviceID, 5u);

    wanted.ConnectionKind = Kestralib_ns::qckCOMPort;
    EXPECT_FALSE(dlg.SetDeviceAddress(wanted)) << "no serial port on this form";
}

TEST_F(ConnectionDlg, ServerPanelOnlyWhenARemoteServerIsAllowed)
{
    auto c = Make();
    TQuorConnectionDlg hidden(*c);
    hidden.show();
    EXPECT_FALSE(hidden.PanelServer->isVisible());
    EXPECT_TRUE(hidden.PanelDevice->isVisible());
    hidden.hide();

    c->SetOptions(qcoRemoteServerAllowed);
    TQuorConnectionDlg shown(*c);
    shown.show();
    EXPECT_TRUE(shown.PanelServer->isVisible());
    EXPECT_TRUE(shown.LocalServer->isChecked()) << "no server machine: this computer's";
    shown.hide();
}

TEST_F(ConnectionDlg, FailedRemoteConnectionFallsBackToLocal)
{
    auto c = Make();
    c->SetOptions(qcoRemoteServerAllowed);
    TQuorConnectionDlg dlg(*c);
    dlg.RemoteServerName->setText(QStringLiteral("far-away"));
    dlg.ConnectBtnClick();
    EXPECT_TRUE(c->ServerMachine.isEmpty());
    EXPECT_TRUE(dlg.LocalServer->isChecked());
    ASSERT_FALSE(m_shown.empty());
    EXPECT_EQ(m_shown.back(), 0xA1010002u);
}

TEST_F(ConnectionDlg, ShowPicksTheFormAndStoresTheChoice)
{
    auto c = Make();
    c->DeviceGeneration = qgKX5840;
    c->FDialogCaption = QStringLiteral("Pick a console");
    m_s->v6List = {{kDeskIp, V6Record("00123456", "04", "06")}};
    QString title;
    int rows = -1;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TQuorConnectionDlgV6 *>(QApplication::activeModalWidget());
        if (!dlg)
            return RejectModal();
        title = dlg->windowTitle();
        rows = dlg->DeviceList->topLevelItemCount();
        dlg->SelectionRadio->setChecked(true);
        dlg->DeviceList->topLevelItem(0)->setSelected(true);
        dlg->DeviceListDblClick();
    });
    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x0A000001;
    EXPECT_EQ(ShowConnectionDialog(*c, address, true), kModalOk);
    EXPECT_EQ(title, QStringLiteral("Pick a console"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(address.ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_EQ(address.IP, kDeskIp);
    EXPECT_EQ(c->FDeviceAddress.ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_EQ(c->FDeviceAddress.IP, kDeskIp);
    EXPECT_EQ(c->FDeviceAddress.GetSerialNumber(), 0x123456u);
}

TEST_F(ConnectionDlg, ShowOffersTheLastDeviceAndKeepsItOnCancel)
{
    auto c = Make();
    m_s->v5List = {V5Record(kStageIp, "45230100", "11000000", kStageName, "01")};
    c->FDeviceAddress.ConnectionKind = Kestralib_ns::qckBroadcast;
    c->FDeviceAddress.ProjectID = 0x41453132;
    c->FDeviceAddress.DeviceID = 0x11;
    int selected = -1;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TQuorConnectionDlg *>(QApplication::activeModalWidget());
        if (!dlg)
            return RejectModal();
        selected = int(dlg->DeviceList->selectedItems().size());
        dlg->reject();
    });
    TDeviceAddr address; // kind none: finds nothing, so the last device is offered
    EXPECT_EQ(ShowConnectionDialog(*c, address, true), kModalCancel);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(address.ConnectionKind, Kestralib_ns::qckNone);
    EXPECT_EQ(c->FDeviceAddress.DeviceID, 0x11u);
}

TEST_F(ConnectionDlg, SelectDeviceAddressPreselectsTheBroadcastingDeviceInTheNewerForm)
{
    auto c = Make();
    c->DeviceGeneration = qgKX5840;
    m_s->v6List = {{kStageIp, V6Record("01ABCDEF", "03", "01")},
                   {kDeskIp, V6Record("00123456", "04", "06")},
                   {kDeskIp, V6Record("00654321", "05", "01")}};
    QString selectedSerial;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TQuorConnectionDlgV6 *>(QApplication::activeModalWidget());
        if (!dlg)
            return RejectModal();
        const auto selected = dlg->DeviceList->selectedItems();
        if (selected.size() != 1)
            return RejectModal();
        selectedSerial = selected.front()->text(dlg->DeviceList->columnCount() - 1);
        dlg->DeviceListDblClick();
    });
    // The project "ABCD" and device 5 that a device's own send asks for.
    TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckBroadcast;
    address.ProjectID = 0x41424344;
    address.DeviceID = 5;
    EXPECT_EQ(c->SelectDeviceAddress(address, true), kModalOk);
    EXPECT_FALSE(selectedSerial.isEmpty());
    EXPECT_EQ(address.ConnectionKind, Kestralib_ns::qckBroadcast);
    EXPECT_EQ(address.IP, kDeskIp);
    EXPECT_EQ(address.GetSerialNumber(), 0x654321u);
    EXPECT_EQ(c->FDeviceAddress.GetSerialNumber(), 0x654321u);

    auto broken = Make(false);
    TDeviceAddr untouched;
    EXPECT_EQ(broken->SelectDeviceAddress(untouched, true), kModalNo);
    EXPECT_EQ(untouched.ConnectionKind, Kestralib_ns::qckNone);
}

TEST_F(ConnectionDlg, NoServerShowsNothing)
{
    auto c = Make(false);
    ASSERT_EQ(c->Status(), qcsCOMInitializationFailed);
    int made = 0;
    SetConnectionDialogFactory([&](TQuorCommunicationClient &) -> std::unique_ptr<IQuorConnectionDialog> {
        ++made;
        return nullptr;
    });
    TDeviceAddr address;
    EXPECT_EQ(ShowConnectionDialog(*c, address, true), kModalNo);
    EXPECT_EQ(made, 0);
}

} // namespace
} // namespace Quorcc_test
