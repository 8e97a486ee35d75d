#include "ErrorMessages.h"
#include "MaintenanceTestSupport.h"
#include "NetTestSupport.h"
#include "Registry.h"
#include "THighResTime.h"
#include "TProtocolFrm.h"
#include "UDPMsgV6.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

using Kestralib_ns::QuorCANBlock;
using MaintTest::ScriptedClient;
using MaintTest::ShowRecorder;

QByteArray DataOf(const QuorCANBlock& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.Data), b.Length);
}

TEST(ProtocolBlockText, ItemsAreHexadecimalAndTheFirstIsTheId)
{
    struct Case
    {
        const char* text;
        std::uint32_t id;
        const char* data; // hex
    } cases[] = {
        {"1,2,3", 0x1, "0203"},
        {"40100001", 0x40100001, ""},
        {"1, 1FF", 0x1, "FF"},                  // the low 8 bits of an item
        {"9A000000 12 34", 0x9A000000, "1234"}, // blanks separate too
        {"1,zz,0x5,,7", 0x1, "00000007"},       // what does not convert is 0
        {"1,\"2\",3", 0x1, "0203"},             // quotes group
        {"FFFFFFFF,100000000", 0xFFFFFFFF, "00"},
        {"1,", 0x1, "00"}, // a trailing comma leaves an empty item
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QuorCANBlock b = TProtocolFrm::ParseTCPBlock(QString::fromLatin1(c.text));
        EXPECT_EQ(b.Id, c.id);
        EXPECT_EQ(DataOf(b).toHex(), Hex(c.data).toHex());
    }
}

TEST(ProtocolBlockText, UdpTextsCarryTheIdBigEndianInFront)
{
    const auto m = TProtocolFrm::ParseUDPMessage(QStringLiteral("FE000008, 12,345"));
    EXPECT_EQ(m->GetDataBytes().toHex(), Hex("FE000008 12 45").toHex());
    EXPECT_EQ(m->GetFromIP(), 0xFFFFFFFFu);
}

TEST(ProtocolBlockText, MoreDataThanABlockHoldsIsRefused)
{
    QStringList items{QStringLiteral("1")};
    for (int i = 0; i < 255; ++i)
        items << QStringLiteral("AA");
    EXPECT_EQ(TProtocolFrm::ParseTCPBlock(items.join(u',')).Length, 255);
    items << QStringLiteral("BB");
    EXPECT_THROW(TProtocolFrm::ParseTCPBlock(items.join(u',')), std::exception);
}

// The form on a scripted client with a registry of its own and a fixed clock.
class ProtocolForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServerTestApp();
        ASSERT_TRUE(m_registry.isValid());
        qputenv(platform::Registry::kRootVariable, m_registry.path().toUtf8());
        THighResTime::SetClockSource([] { return 1000u; },
                                     [] { return QDateTime(QDate(2026, 12, 18), QTime(8, 30, 15, 250)); });
        Make();
    }
    void TearDown() override
    {
        form.reset();
        THighResTime::SetClockSource({}, {});
        qunsetenv(platform::Registry::kRootVariable);
    }
    void Make()
    {
        form.reset();
        form = std::make_unique<TProtocolFrm>(nullptr, sc.client.get(), shows.Show());
        form->MemoLogUpdate->stop();
    }
    QStringList Items(QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    void Type(QComboBox* box, const QString& text) { box->setEditText(text); }
    QStringList MemoLines()
    {
        form->MemoLogUpdateTimer();
        return form->ProtocolMemo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_registry;
    ScriptedClient sc;
    ShowRecorder shows;
    std::unique_ptr<TProtocolFrm> form;
};

TEST_F(ProtocolForm, SendsTheTypedBlockAndLogsIt)
{
    form->SetEnableProtocol(true);
    form->SetDeviceText(QStringLiteral("  Stagebox  "));
    Type(form->TCPBlock, QStringLiteral("1,2,3"));
    form->SendTCPClick();
    ASSERT_EQ(sc.state->sent.size(), 1u);
    EXPECT_EQ(sc.state->sent[0].Id, 1u);
    EXPECT_EQ(DataOf(sc.state->sent[0]).toHex(), QByteArray("0203"));
    const QStringList lines = MemoLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("2026-12-18 08:30:15.250 SNT TCP Stagebox        0x00000001")))
        << lines[0].toStdString();
    EXPECT_EQ(Items(form->TCPBlock), QStringList{QStringLiteral("1,2,3")});
    EXPECT_TRUE(shows.shown.empty());
}

TEST_F(ProtocolForm, AFailedSendIsReportedAndTheTextStillKept)
{
    for (int i = 0; i < 20; ++i)
        sc.state->sendResults.push_back(qssGeneralFailure);
    form->SetEnableProtocol(true);
    Type(form->TCPBlock, QStringLiteral("40100001"));
    form->SendTCPClick();
    EXPECT_EQ(shows.Ids(), std::vector<std::uint32_t>{TMaintenanceMessages::kMsgCommunicationFailed});
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(Items(form->TCPBlock), QStringList{QStringLiteral("40100001")});

    // Too long a block: the error names it, nothing goes out, the text stays out of the history.
    shows.shown.clear();
    sc.state->sent.clear();
    Type(form->TCPBlock, QStringLiteral("1") + QStringLiteral(",0").repeated(256));
    form->SendTCPClick();
    ASSERT_EQ(shows.Ids(), std::vector<std::uint32_t>{TMaintenanceMessages::kMsgError});
    EXPECT_TRUE(shows.shown[0].Text.contains(QStringLiteral("255")));
    EXPECT_TRUE(sc.state->sent.empty());
    EXPECT_EQ(form->TCPBlock->count(), 1);
}

TEST_F(ProtocolForm, SendsAUdpMessageToEveryHost)
{
    form->SetEnableProtocol(true);
    Type(form->UDPBlock, QStringLiteral("FE000008,1,2"));
    form->SendUDPClick();
    ASSERT_EQ(sc.state->udpSent.size(), 1u);
    EXPECT_EQ(sc.state->udpSent[0].first, 0xFFFFFFFFu);
    EXPECT_EQ(sc.state->udpSent[0].second.toHex(), Hex("FE000008 01 02").toHex());
    const QStringList lines = MemoLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" SNT UDP 255.255.255.255 0xFE000008")));

    sc.state->udpResult = qssGeneralFailure;
    form->SendUDPClick();
    EXPECT_EQ(shows.Ids(), std::vector<std::uint32_t>{TMaintenanceMessages::kMsgCommunicationFailed});
}

TEST_F(ProtocolForm, SendButtonsNeedText)
{
    form->show();
    EXPECT_FALSE(form->SendTCP->isEnabled());
    EXPECT_FALSE(form->SendUDP->isEnabled());
    Type(form->TCPBlock, QStringLiteral("1"));
    EXPECT_TRUE(form->SendTCP->isEnabled());
    EXPECT_FALSE(form->SendUDP->isEnabled());
    Type(form->TCPBlock, QStringLiteral("  "));
    EXPECT_FALSE(form->SendTCP->isEnabled());
}

TEST_F(ProtocolForm, HistoryKeepsFiftyNewestFirstAcrossRuns)
{
    for (int i = 1; i <= 51; ++i) {
        Type(form->TCPBlock, QString::number(i, 16));
        form->SendTCPClick();
    }
    QStringList items = Items(form->TCPBlock);
    ASSERT_EQ(items.size(), 50);
    EXPECT_EQ(items.first(), QString::number(51, 16));
    EXPECT_EQ(items.last(), QStringLiteral("2")) << "the oldest went";

    // Sending an entry picked from the history does not add it again.
    form->TCPBlock->setCurrentIndex(10);
    form->SendTCPClick();
    EXPECT_EQ(Items(form->TCPBlock), items);

    Type(form->UDPBlock, QStringLiteral("FE000001,00"));
    form->SendUDPClick();
    Make(); // saved by the old form, read by the new one, in their order
    EXPECT_EQ(Items(form->TCPBlock), items);
    EXPECT_EQ(Items(form->UDPBlock), QStringList{QStringLiteral("FE000001,00")});

    form->Button1Click();
    EXPECT_EQ(form->TCPBlock->count(), 0);
    Make();
    EXPECT_EQ(form->TCPBlock->count(), 0) << "a cleared history stays cleared";
    EXPECT_EQ(form->UDPBlock->count(), 0);
}

TEST_F(ProtocolForm, LogLinesHaveAFixedDeviceColumn)
{
    struct Case
    {
        const char* device;
        const char* column;
    } cases[] = {
        {"", "               "},
        {"Box", "Box            "},
        {"  Box  ", "Box            "},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(TProtocolFrm::FormatLogLine(QStringLiteral("text"), 3, 1, QString::fromLatin1(c.device)),
                  QStringLiteral("2026-12-18 08:30:15.250 RCV UDP ") + QString::fromLatin1(c.column) +
                      QStringLiteral(" text"));
    }
    EXPECT_TRUE(
        TProtocolFrm::FormatLogLine(QString(), 4, 0, QString()).contains(QStringLiteral(" SNT USB ")));
    EXPECT_TRUE(
        TProtocolFrm::FormatLogLine(QString(), 0, 2, QString()).contains(QStringLiteral(" ERR Ukn ")));
    EXPECT_TRUE(
        TProtocolFrm::FormatLogLine(QString(), 1, 3, QString()).contains(QStringLiteral(" MSG COM ")));
}

TEST_F(ProtocolForm, ForeignUdpIsFilteredOnlyWhenAskedAndOnlyForUdp)
{
    const std::uint32_t device = sc.client->HostIP();
    const std::uint32_t foreign = 0x0A0A0A0A;
    auto udp = [](std::uint32_t from) { return Quorcc_test::V6Message(from, Hex("FE062005 01")); };

    QuorCANBlock message{};
    message.Id = Kestralib_ns::kMessageBlockId;
    message.Length = 8;
    TMessageSource tcp{Kestralib_ns::qctTCP, QStringLiteral("Box")};
    TMessageSource viaUdp{Kestralib_ns::qctUDP, QStringLiteral("Other")};

    // Nothing while the protocol is off.
    form->LogUDPReceived(*udp(device));
    form->LogDeviceMessage(message, tcp, 0);
    EXPECT_TRUE(MemoLines().isEmpty());

    form->SetEnableProtocol(true);
    form->LogUDPReceived(*udp(foreign));
    form->LogDeviceMessage(message, viaUdp, foreign);
    EXPECT_EQ(MemoLines().size(), 2);

    form->ClearWindowClick();
    form->FilterForeign->setChecked(true);
    form->LogUDPReceived(*udp(foreign));
    form->LogUDPReceived(*udp(device));
    form->LogDeviceMessage(message, viaUdp, foreign);
    form->LogDeviceMessage(message, tcp, 0);
    const QStringList lines = MemoLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" RCV UDP 192.168.1.1     0xFE062005")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" MSG TCP Box             Level: ")));
}

TEST_F(ProtocolForm, DeviceErrorsReadAsTheirTexts)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Err.Err")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("01A2: Fan %d stopped\n");
    file.close();
    Kestralib_ns::ErrorMessages table(file.fileName());
    form->SetErrorMessages(&table);
    form->SetEnableProtocol(true);
    QuorCANBlock error{};
    error.Id = 0x0F100000;
    error.Length = 8;
    error.Data[0] = 0x01;
    error.Data[1] = 0xA2;
    error.Data[5] = 3; // the first parameter
    form->LogDeviceMessage(error, TMessageSource{Kestralib_ns::qctTCP, QStringLiteral("Box")}, 0);
    const QStringList lines = MemoLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" ERR TCP Box             ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Fan 3 stopped"))) << lines[0].toStdString();
}

TEST_F(ProtocolForm, LinesWaitForTheTickAndTheMemoIsTrimmed)
{
    form->AddLogLine(QStringLiteral("one"));
    EXPECT_TRUE(form->ProtocolMemo->toPlainText().isEmpty());
    form->MemoLogUpdateTimer();
    EXPECT_EQ(form->ProtocolMemo->toPlainText(), QStringLiteral("one"));

    for (int i = 0; i < TProtocolFrm::kMemoLineLimit; ++i)
        form->AddLogLine(QStringLiteral("line%1").arg(i, 5, 10, QLatin1Char('0')));
    form->MemoLogUpdateTimer();
    const int lines = form->ProtocolMemo->blockCount();
    EXPECT_LT(lines, TProtocolFrm::kMemoLineLimit / 4);
    EXPECT_GT(lines, TProtocolFrm::kMemoLineLimit / 6);
    EXPECT_TRUE(form->ProtocolMemo->toPlainText().endsWith(QStringLiteral("line32000")));
}

TEST_F(ProtocolForm, EnableProtocolIsKeptInStepWithTheTool)
{
    std::vector<bool> told;
    form->OnEnableProtocol = [&](bool on) { told.push_back(on); };
    form->SetEnableProtocol(true);
    EXPECT_TRUE(told.empty()) << "the tool's own change is not sent back";
    form->EnableProtocol->click();
    EXPECT_EQ(told, std::vector<bool>{false});
}

// The text 1,2,3 reaches the simulated device through the server as block 1 with 02 03.
class ProtocolFormWithSimulator : public MaintTest::SimulatedDevice
{
};

TEST_F(ProtocolFormWithSimulator, TheTypedBlockReachesTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(Start()); // with a registry of its own
    ShowRecorder shows;
    {
        TProtocolFrm form(nullptr, client.get(), shows.Show());
        form.TCPBlock->setEditText(QStringLiteral("1,2,3"));
        form.SendTCPClick();
    }
    EXPECT_TRUE(shows.shown.empty());
    // The device sees the server's own blocks beside ours.
    QList<DevSim::SimBlock> received;
    for (int i = 0; i < 300 && received.isEmpty(); ++i) {
        for (const DevSim::SimBlock& b : device.Received())
            if (b.Id == 1)
                received << b;
        if (received.isEmpty())
            QThread::msleep(10);
    }
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].Data.toHex(), QByteArray("0203"));
}

} // namespace
