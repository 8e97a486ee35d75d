#include "FormTestSupport.h"
#include "MaintenanceTestSupport.h"
#include "MsgTarget.h"
#include "NetTestSupport.h"
#include "SimUdpDevice.h"
#include "TSendNetworkConfigFrm.h"
#include "TTimeZoneForm.h"
#include "TTimeZoneFrame.h"
#include "UDPMsgV6.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

namespace {

using MaintTest::ScriptedClient;
using MaintTest::ShowRecorder;
using Quorcc_test::FakeState;

std::unique_ptr<Kestralib_ns::TUDPMsgV6> Message(const QByteArray& data, std::uint32_t from = 0xC0A80101)
{
    auto m = std::make_unique<Kestralib_ns::TUDPMsgV6>();
    m->SetFromIP(from);
    m->SetFromPort(2009);
    m->SetData(data);
    return m;
}

// The full settings record, laid out by hand from the field table: serial 0x00ABCDEF, name
// "Stage-Box_1", fixed address 192.168.1.20/255.255.255.0, gateway 192.168.1.1, broadcast
// 192.168.1.255, time server 10.0.0.1, the rule "CET-1CEST", time servers 10.0.0.2 and 10.0.0.3.
const QByteArray& SettingsFixture()
{
    static const QByteArray bytes = Hex("FE000001 00ABCDEF"
                                        "53746167652D426F785F31 00000000000000000000" // name, 21 bytes
                                        "00"                                          // fixed
                                        "C0A80114 FFFFFF00 C0A80101 C0A801FF"
                                        "00000000" // reserved
                                        "0A000001"
                                        "4345542D314345535400000000000000000000000000000000"
                                        "00000000000000000000000000000000000000000000000000" // rule, 50 bytes
                                        "0A000002 0A000003");
    return bytes;
}

TSendNetworkConfigFrm::TSettings FixtureSettings()
{
    TSendNetworkConfigFrm::TSettings s;
    s.Serial = 0x00ABCDEF;
    s.Name = QStringLiteral("Stage-Box_1");
    s.DHCP = false;
    s.IP = 0xC0A80114;
    s.Mask = 0xFFFFFF00;
    s.Gateway = 0xC0A80101;
    s.Broadcast = 0xC0A801FF;
    s.TimeServer = 0x0A000001;
    s.Rule = QStringLiteral("CET-1CEST");
    s.TimeServer2 = 0x0A000002;
    s.TimeServer3 = 0x0A000003;
    return s;
}

TEST(NetworkSettingsRecord, IsWrittenAndReadAsTheFieldTableLaysItOut)
{
    ASSERT_EQ(SettingsFixture().size(), 112);
    EXPECT_EQ(TSendNetworkConfigFrm::BuildSettings(FixtureSettings()).toHex(), SettingsFixture().toHex());

    TSendNetworkConfigFrm::TSettings read;
    ASSERT_TRUE(TSendNetworkConfigFrm::ReadSettings(SettingsFixture(), read));
    const auto want = FixtureSettings();
    EXPECT_EQ(read.Serial, want.Serial);
    EXPECT_EQ(read.Name, want.Name);
    EXPECT_FALSE(read.DHCP);
    EXPECT_EQ(read.IP, want.IP);
    EXPECT_EQ(read.Mask, want.Mask);
    EXPECT_EQ(read.Gateway, want.Gateway);
    EXPECT_EQ(read.Broadcast, want.Broadcast);
    EXPECT_EQ(read.TimeServer, want.TimeServer);
    EXPECT_EQ(read.Rule, want.Rule);
    EXPECT_EQ(read.TimeServer2, want.TimeServer2);
    EXPECT_EQ(read.TimeServer3, want.TimeServer3);
}

TEST(NetworkSettingsRecord, ShortRepliesFillOnlyTheFieldsTheyReach)
{
    struct Case
    {
        int size;
        bool used;
        const char* rule;
        std::uint32_t server2, server3;
    } cases[] = {
        {53, false, "", 0, 0},
        {54, true, "", 0, 0},
        {103, true, "", 0, 0},
        {104, true, "CET-1CEST", 0, 0},
        {108, true, "CET-1CEST", 0x0A000002, 0},
        {112, true, "CET-1CEST", 0x0A000002, 0x0A000003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TSendNetworkConfigFrm::TSettings s;
        ASSERT_EQ(TSendNetworkConfigFrm::ReadSettings(SettingsFixture().left(c.size), s), c.used);
        if (!c.used)
            continue;
        EXPECT_EQ(s.Name, QStringLiteral("Stage-Box_1"));
        EXPECT_EQ(s.TimeServer, 0x0A000001u);
        EXPECT_EQ(s.Rule, QString::fromLatin1(c.rule));
        EXPECT_EQ(s.TimeServer2, c.server2);
        EXPECT_EQ(s.TimeServer3, c.server3);
    }
}

TEST(NetworkSettingsRecord, NameFillsItsFieldWithoutAndIsReadWithoutATerminator)
{
    TSendNetworkConfigFrm::TSettings s;
    s.Name = QStringLiteral("ABCDEFGHIJKLMNOPQRST"); // 20 characters
    const QByteArray twenty = TSendNetworkConfigFrm::BuildSettings(s);
    EXPECT_EQ(twenty.mid(8, 21), QByteArray("ABCDEFGHIJKLMNOPQRST") + '\0');
    EXPECT_EQ(twenty[29], char(1)) << "DHCP on";

    QByteArray reply = twenty;
    reply.replace(8, 21, "ABCDEFGHIJKLMNOPQRSTU");
    reply[29] = char(0x7F); // any value but 0 means automatic
    TSendNetworkConfigFrm::TSettings read;
    ASSERT_TRUE(TSendNetworkConfigFrm::ReadSettings(reply, read));
    EXPECT_EQ(read.Name, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
    EXPECT_TRUE(read.DHCP);

    s.Name = QStringLiteral("Zürich");
    EXPECT_EQ(TSendNetworkConfigFrm::BuildSettings(s).mid(8, 7), QByteArray("Z\xFCrich\0", 7))
        << "code page 1252";
}

// The form on a scripted client, with the selected device the test says.
class NetworkForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServerTestApp();
        form = std::make_unique<TSendNetworkConfigFrm>(nullptr, sc.client.get(), shows.Show());
        form->SelectedMessage = [this] { return selected.get(); };
        form->ProcessMessagesFor = [this](int ms) { waited.push_back(ms); };
        form->Beep = [this] { ++beeps; };
    }
    void Select(std::uint32_t mac, std::uint8_t type) { selected = Message(DeviceV6(mac, type)); }
    FakeState& S() { return *sc.state; }
    // The reply of the selected device, as the tool hands it over.
    void Reply(const QByteArray& data)
    {
        auto m = Message(data);
        form->ShowDeviceReply(*m);
    }
    TSendNetworkConfigFrm::TSettings Sent()
    {
        TSendNetworkConfigFrm::TSettings s;
        EXPECT_FALSE(S().udpSent.empty());
        if (!S().udpSent.empty()) {
            EXPECT_TRUE(TSendNetworkConfigFrm::ReadSettings(S().udpSent.back().second, s));
        }
        return s;
    }

    ScriptedClient sc;
    ShowRecorder shows;
    std::unique_ptr<Kestralib_ns::TUDPMsgV6> selected;
    std::unique_ptr<TSendNetworkConfigFrm> form;
    std::vector<int> waited;
    int beeps = 0;
};

TEST_F(NetworkForm, PreparingForADeviceAsksItBySerialNumber)
{
    Select(0x05ABCDEF, 14);
    form->PrepareForDevice();
    EXPECT_EQ(form->SerialNo->text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(form->PreparedDeviceType(), 14);
    ASSERT_EQ(S().udpSent.size(), 1u);
    EXPECT_EQ(S().udpSent[0].first, 0xFFFFFFFFu);
    EXPECT_EQ(S().udpSent[0].second.toHex(), Hex("FE000001 00ABCDEF").toHex());

    // Nothing selected: the serial number is cleared and serial 0 is asked.
    selected.reset();
    form->PrepareForDevice();
    EXPECT_TRUE(form->SerialNo->text().isEmpty());
    ASSERT_EQ(S().udpSent.size(), 2u);
    EXPECT_EQ(S().udpSent[1].second.toHex(), Hex("FE000001 00000000").toHex());
    EXPECT_TRUE(shows.shown.empty());
}

TEST_F(NetworkForm, ARequestThatCannotBeSentSaysSo)
{
    S().udpResult = qssGeneralFailure;
    Select(0x000001, 14);
    form->PrepareForDevice();
    EXPECT_EQ(shows.Ids(), std::vector<std::uint32_t>{TMaintenanceMessages::kMsgCommunicationFailed});
}

TEST_F(NetworkForm, AReplyFillsTheFormForTheAskedDeviceOnly)
{
    Select(0x00ABCDEF, 14);
    form->show();
    form->PrepareForDevice();

    QByteArray other = SettingsFixture();
    other[7] = char(0xEE); // another serial number
    Reply(other);
    EXPECT_TRUE(form->DeviceName->text().isEmpty());

    Reply(SettingsFixture());
    EXPECT_EQ(form->DeviceName->text(), QStringLiteral("Stage-Box_1"));
    EXPECT_TRUE(form->DHCPOff->isChecked());
    EXPECT_FALSE(form->DHCPOn->isChecked());
    EXPECT_TRUE(form->IPAddress->isEnabled());
    EXPECT_EQ(form->IPAddress->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(form->SubnetMask->text(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(form->Gateway->text(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(form->Broadcast->text(), QStringLiteral("192.168.1.255"));
    EXPECT_EQ(form->TimeServer->text(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(form->RuleText(), QStringLiteral("CET-1CEST"));
    EXPECT_EQ(form->TimeServer2->text(), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(form->TimeServer3->text(), QStringLiteral("10.0.0.3"));
    EXPECT_TRUE(form->TimeServer2->isEnabled());

    // A hidden form takes no reply.
    form->hide();
    form->PrepareForDevice();
    Reply(SettingsFixture());
    EXPECT_TRUE(form->DeviceName->text().isEmpty());
}

TEST_F(NetworkForm, AdditionalTimeServersFollowTheDeviceType)
{
    struct Case
    {
        std::uint8_t type;
        bool supported;
    } cases[] = {{13, true}, {14, true}, {15, true}, {17, true}, {9, false}, {16, false}, {3, false}};
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Select(0x00ABCDEF, c.type);
        form->PrepareForDevice();
        Reply(SettingsFixture().left(54));
        EXPECT_EQ(form->DeviceName->text(), QStringLiteral("Stage-Box_1"));
        EXPECT_TRUE(form->RuleText().isEmpty());
        EXPECT_EQ(form->TimeServer2->isEnabled(), c.supported);
        EXPECT_EQ(form->Label7->isEnabled(), c.supported);
        const QString shown = c.supported ? QStringLiteral("0.0.0.0") : QStringLiteral("(not supported)");
        EXPECT_EQ(form->TimeServer2->text(), shown);
        EXPECT_EQ(form->TimeServer3->text(), shown);
    }
}

TEST_F(NetworkForm, SendingChecksTheAddressesItNeeds)
{
    struct Case
    {
        const char* name;
        bool fixed;
        const char *ip, *mask, *gateway, *broadcast, *server;
        const char* refused; // the field named in the message, null when sent
    } cases[] = {
        {"dhcp with empty addresses", false, "", "", "", "", "10.0.0.1", nullptr},
        {"dhcp still needs the time server", false, "", "", "", "", "", "Primary Time Server!"},
        {"fixed address checked", true, "192.168.1.256", "255.255.255.0", "192.168.1.1", "192.168.1.255",
         "10.0.0.1", "IP Address"},
        {"mask checked", true, "192.168.1.2", "255.255.255", "192.168.1.1", "192.168.1.255", "10.0.0.1",
         "Subnet Mask"},
        {"gateway checked", true, "192.168.1.2", "255.255.255.0", "x", "192.168.1.255", "10.0.0.1",
         "Gateway"},
        {"broadcast checked", true, "192.168.1.2", "255.255.255.0", "192.168.1.1", "", "10.0.0.1",
         "Broadcast"},
        {"fixed complete", true, "192.168.1.2", "255.255.255.0", "192.168.1.1", "192.168.1.255", "10.0.0.1",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shows.shown.clear();
        S().udpSent.clear();
        form->DHCPOff->setChecked(c.fixed);
        form->DHCPClick();
        form->IPAddress->setText(QString::fromLatin1(c.ip));
        form->SubnetMask->setText(QString::fromLatin1(c.mask));
        form->Gateway->setText(QString::fromLatin1(c.gateway));
        form->Broadcast->setText(QString::fromLatin1(c.broadcast));
        form->TimeServer->setText(QString::fromLatin1(c.server));
        form->TimeServer2->setText(QStringLiteral("10.0.0.2"));
        form->TimeServer3->setText(QStringLiteral("10.0.0.3"));
        form->SendClick();
        if (c.refused) {
            ASSERT_EQ(shows.shown.size(), 1u);
            EXPECT_EQ(shows.shown[0].Id, TMaintenanceMessages::kMsgBadAddress);
            EXPECT_EQ(shows.shown[0].Text, QString::fromLatin1(c.refused));
            EXPECT_TRUE(S().udpSent.empty());
            continue;
        }
        EXPECT_TRUE(shows.shown.empty());
        const auto s = Sent();
        EXPECT_EQ(s.DHCP, !c.fixed);
        EXPECT_EQ(s.IP, c.fixed ? 0xC0A80102u : 0u);
        EXPECT_EQ(s.Broadcast, c.fixed ? 0xC0A801FFu : 0u);
        EXPECT_EQ(s.TimeServer, 0x0A000001u);
    }
}

TEST_F(NetworkForm, UnsupportedTimeServersGoOutAsZeroAndSupportedOnesAsEntered)
{
    form->show();
    for (std::uint8_t type : {std::uint8_t(9), std::uint8_t(14)}) {
        SCOPED_TRACE(int(type));
        Select(0x00ABCDEF, type);
        form->PrepareForDevice();
        Reply(SettingsFixture());
        if (form->TimeServer2->isEnabled()) {
            form->TimeServer2->setText(QStringLiteral("172.16.0.2"));
            form->TimeServer3->setText(QStringLiteral("bad"));
            form->SendClick();
            ASSERT_EQ(shows.Ids(), std::vector<std::uint32_t>{TMaintenanceMessages::kMsgBadAddress});
            EXPECT_EQ(shows.shown[0].Text, QStringLiteral("Additional Time Server 2"));
            shows.shown.clear();
            form->TimeServer3->setText(QStringLiteral("172.16.0.3"));
        }
        S().udpSent.clear();
        form->SendClick();
        EXPECT_TRUE(shows.shown.empty());
        const auto s = Sent();
        EXPECT_EQ(s.Serial, 0x00ABCDEFu);
        EXPECT_EQ(s.Name, QStringLiteral("Stage-Box_1"));
        EXPECT_EQ(s.Rule, QStringLiteral("CET-1CEST")) << "the rule read is sent back";
        EXPECT_EQ(s.TimeServer2, type == 14 ? 0xAC100002u : 0u);
        EXPECT_EQ(s.TimeServer3, type == 14 ? 0xAC100003u : 0u);
    }
}

TEST_F(NetworkForm, AfterSendingTheConnectionIsClosedAndTheDeviceReconnectedLater)
{
    for (bool sendFails : {false, true}) {
        SCOPED_TRACE(sendFails);
        ScriptedClient local;
        form->SetClient(local.client.get());
        local.state->udpResult = sendFails ? qssGeneralFailure : qssOK;
        ASSERT_EQ(local.client->Status(), qcsConnected);
        ASSERT_NE(local.client->HostIP(), 0u);
        waited.clear();
        shows.shown.clear();
        form->TimeServer->setText(QStringLiteral("10.0.0.1"));
        form->TimeServer2->setText(QStringLiteral("10.0.0.2"));
        form->TimeServer3->setText(QStringLiteral("10.0.0.3"));
        form->SendClick();
        EXPECT_EQ(local.client->Status(), qcsDisconnected);
        EXPECT_EQ(local.state->CallsOf(Kestra_tlb::DispV4::CloseConnection), 1);
        EXPECT_EQ(waited, std::vector<int>{5000});
        EXPECT_EQ(local.client->HostIP(), 0u) << "the next selection connects anew";
        EXPECT_EQ(shows.Ids().size(), sendFails ? 1u : 0u);
        form->SetClient(sc.client.get());
    }
}

TEST_F(NetworkForm, EverySelectionReloadsTheFormWhileItIsShown)
{
    Select(0x00000042, 14);
    form->WindowTarget()->post(TSendNetworkConfigFrm::kWmPrepareForDevice);
    QCoreApplication::processEvents();
    EXPECT_TRUE(S().udpSent.empty()) << "hidden: nothing to reload";

    form->show();
    form->WindowTarget()->post(TSendNetworkConfigFrm::kWmPrepareForDevice);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->SerialNo->text(), QStringLiteral("000042"));
    ASSERT_EQ(S().udpSent.size(), 1u);
    EXPECT_EQ(S().udpSent[0].second.toHex(), Hex("FE000001 00000042").toHex());
}

TEST_F(NetworkForm, TheHardwareNameTakesOnlyItsOwnCharacters)
{
    const auto type = [&](const QString& text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(form->DeviceName, &key);
    };
    form->DeviceName->setFocus();
    for (const char* ok : {"A", "z", "7", "_", "-", "+"})
        type(QString::fromLatin1(ok));
    EXPECT_EQ(form->DeviceName->text(), QStringLiteral("Az7_-+"));
    EXPECT_EQ(beeps, 0);
    type(QStringLiteral("#"));
    type(QStringLiteral(" "));
    EXPECT_EQ(form->DeviceName->text(), QStringLiteral("Az7_-+"));
    EXPECT_EQ(beeps, 2);

    // Pasted text is cleaned when the field is left.
    form->DeviceName->setText(QStringLiteral("Box 1-a+b_c"));
    form->DeviceNameExit();
    EXPECT_EQ(form->DeviceName->text(), QStringLiteral("Box_1-a+b_c"));
    EXPECT_EQ(beeps, 3);
    form->DeviceNameExit();
    EXPECT_EQ(beeps, 3) << "nothing changed, no beep";
    form->DeviceName->setText(QStringLiteral("Zürich€"));
    form->DeviceNameExit();
    EXPECT_EQ(form->DeviceName->text(), QStringLiteral("Z_rich_"));
}

TEST_F(NetworkForm, TheTimeZoneFormEditsTheRuleThatIsSent)
{
    form->show();
    Select(0x00ABCDEF, 14);
    form->PrepareForDevice();
    auto settings = FixtureSettings();
    settings.Rule = QStringLiteral("TFT-01:00");
    Reply(TSendNetworkConfigFrm::BuildSettings(settings));
    ASSERT_EQ(form->RuleText(), QStringLiteral("TFT-01:00"));
    QString shownOffset;
    form->RunTimeZoneForm = [&](TTimeZoneForm& tz) {
        shownOffset = tz.TZFrame->UTCDiff->text();
        tz.TZFrame->UTCDiff->setText(QStringLiteral("+02:00"));
        tz.Button1Click();
        return tz.result();
    };
    form->TZSetupBtnClick();
    EXPECT_EQ(shownOffset, QStringLiteral("+01:00")) << "the form starts from the device's rule";
    EXPECT_EQ(form->RuleText(), QStringLiteral("TFT-02:00"));

    // Cancelled: the rule stays.
    form->RunTimeZoneForm = [](TTimeZoneForm&) { return int(QDialog::Rejected); };
    form->TZSetupBtnClick();
    EXPECT_EQ(form->RuleText(), QStringLiteral("TFT-02:00"));
    form->SendClick();
    EXPECT_TRUE(shows.shown.empty());
    EXPECT_EQ(Sent().Rule, QStringLiteral("TFT-02:00"));
}

// The request goes out through the client, the simulated device answers on its datagram port and
// the answer reaches the form the way the tool hands it over.
class UdpBridge : public Quorcc_test::FakeKestraServer
{
public:
    UdpBridge(std::shared_ptr<FakeState> s, std::uint16_t devicePort)
        : FakeKestraServer(s), m_port(devicePort)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
    }
    platform::RpcClient::Result Call(Quorcc_test::Disp method, const platform::RpcArgs& args) override
    {
        using platform::RpcValue;
        namespace hr = platform::hresult;
        if (method == Quorcc_test::Disp::SendUDPBlockV6) {
            QVariant var = args[1].toVariant();
            Kestralib_ns::TUDPMsgV6 message;
            const bool ok =
                message.FromVariant(var, nullptr) &&
                m_socket.writeDatagram(message.GetDataBytes(), QHostAddress::LocalHost, m_port) > 0;
            return {hr::S_OK, {RpcValue::i4(ok ? qssOK : qssGeneralFailure)}};
        }
        if (method == Quorcc_test::Disp::ReadUDPBlockV6) {
            if (!m_socket.hasPendingDatagrams())
                return {hr::S_FALSE, {RpcValue::empty(), RpcValue::i4(qssNoNewMessages)}};
            QByteArray datagram(int(m_socket.pendingDatagramSize()), '\0');
            m_socket.readDatagram(datagram.data(), datagram.size());
            QVariant var;
            Quorcc_test::V6Message(0x7F000001, datagram)->ToVariant(var, nullptr);
            return {hr::S_OK, {RpcValue::fromVariant(var), RpcValue::i4(qssOK)}};
        }
        return FakeKestraServer::Call(method, args);
    }

private:
    QUdpSocket m_socket;
    std::uint16_t m_port;
};

TEST(NetworkFormWithSimulator, TheRequestGetsTheDevicesAnswerIntoTheForm)
{
    ServerTestApp();
    DevSim::SimUdpDevice device(0x7F000001);
    device.AddRule({Hex("FE000001 00ABCDEF"), {SettingsFixture()}});
    ASSERT_TRUE(device.Start());
    const std::uint16_t port = device.Port();
    ScriptedClient sc(true,
                      [port](std::shared_ptr<FakeState> s) { return std::make_unique<UdpBridge>(s, port); });

    ShowRecorder shows;
    TSendNetworkConfigFrm form(nullptr, sc.client.get(), shows.Show());
    auto selected = Message(DeviceV6(0x00ABCDEF, 15));
    form.SelectedMessage = [&] { return selected.get(); };
    // What the tool does with every V6 message of the network command.
    sc.client->OnUDPV6Received = [&](TQuorCommunicationClient*, Kestralib_ns::IUDPMsgV6* m) {
        if (m->GetUDPID() == TSendNetworkConfigFrm::kCommand)
            form.ShowDeviceReply(*m);
    };
    form.show();
    form.PrepareForDevice();
    ASSERT_TRUE(device.WaitReceived(1));
    EXPECT_EQ(device.Received()[0].Bytes.toHex(), Hex("FE000001 00ABCDEF").toHex());

    for (int i = 0; i < 300 && form.DeviceName->text().isEmpty(); ++i) {
        sc.client->DoTimerProc();
        QThread::msleep(10);
    }
    EXPECT_EQ(form.DeviceName->text(), QStringLiteral("Stage-Box_1"));
    EXPECT_EQ(form.IPAddress->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(form.TimeServer3->text(), QStringLiteral("10.0.0.3"));
    EXPECT_EQ(form.RuleText(), QStringLiteral("CET-1CEST"));
    EXPECT_TRUE(shows.shown.empty());
}

} // namespace
