#include "QuorServer.h"
#include "Registry.h"
#include "TKestraOptions.h"
#include "TQuorCommunicationServer.h"
#include "UDPRingBuffer.h"

#include "NetTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

std::atomic<std::uint32_t> g_tick{500000};
std::uint32_t Tick()
{
    return g_tick.load();
}

QApplication &App()
{
    static int argc = 1;
    static char name[] = "serverTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
    return *qobject_cast<QApplication *>(QCoreApplication::instance());
}

// A device broadcast of the newer generation by hand: id, then MAC, DID, PID, TS, hardware name
// and device name of 10 characters each, firmware and device type.
QByteArray DeviceV6(std::uint32_t mac)
{
    QByteArray d = Hex("FE062005 00 00 002A 01 00 0026");
    char word[4];
    qToBigEndian(mac, word);
    d.append(word, 4);
    d.append(char(3));
    qToBigEndian(std::uint32_t(0x41424344), word);
    d.append(word, 4);
    d += Hex("00000000 4857000000000000 0000 4465736B000000000000 05630000 2A");
    return d;
}

// The main window over a core of its own: registry, log folder, UDP port and clock are the test's;
// no automation endpoint, no tray.
class MainForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        ASSERT_TRUE(m_dir.isValid());
        qputenv(platform::Registry::kRootVariable, m_dir.path().toUtf8());
        g_tick = 500000;
    }
    void TearDown() override
    {
        form.reset();
        qunsetenv(platform::Registry::kRootVariable);
    }
    void Make(bool withCore = true)
    {
        TQuorCommunicationServer::TEnvironment env;
        env.StartAutomation = false;
        env.UseTray = false;
        env.Ticks = &Tick;
        env.Now = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)); };
        env.ReleaseInstance = [this] { ++released; };
        env.Ask = [this](std::uint32_t id, const QString &letters) {
            asked.push_back(id);
            askedLetters.push_back(letters);
            return answer;
        };
        env.LiveObjects = [this] { return liveObjects; };
        if (withCore)
            env.MakeCore = [this] {
                QuorServer::TEnvironment core;
                core.Ticks = &Tick;
                core.ReadDeviceInfo = false;
                core.DefaultLogDir = m_dir.path() + QStringLiteral("/logs/");
                core.IsElevated = [] { return false; };
                core.ShowMessage = [](std::uint32_t, const QString &) {};
                // A free loopback port: the test's core stays off the broadcast port.
                core.UDP.AnyAddress = 0x7F000151;
                core.UDP.Ticks = &Tick;
                core.UDP.Port = TestSocket(SOCK_DGRAM, core.UDP.AnyAddress).port;
                return std::make_unique<QuorServer>(core);
            };
        form = std::make_unique<TQuorCommunicationServer>(env);
    }
    void Feed(const QByteArray &bytes, std::uint32_t from)
    {
        form->Core()->GetUDPRing()->UDPDataReceivedV5(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                      std::size_t(bytes.size()), 2009, from);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TQuorCommunicationServer> form;
    int released = 0;
    std::vector<std::uint32_t> asked;
    QStringList askedLetters;
    int answer = TQuorCommunicationServer::kAnswerYes;
    std::size_t liveObjects = 0;
};

} // namespace

TEST_F(MainForm, UnforcedRefreshesComeAtMostEveryTwoSeconds)
{
    Make();
    struct Step
    {
        std::uint32_t advanceMs;
        bool force;
        int refreshes;
    } steps[] = {
        {0, false, 0},    // the first call starts the interval
        {0, true, 1},     // forced: at once
        {500, false, 1},  // 500 ms later: nothing
        {1499, false, 1}, // 1999 ms after the refresh
        {1, false, 2},    // 2000 ms
        {10, true, 3},
    };
    for (const Step &step : steps)
    {
        g_tick += step.advanceMs;
        form->UpdateDeviceList(step.force);
        EXPECT_EQ(form->RefreshCount(), step.refreshes) << "at " << g_tick.load();
    }
}

TEST_F(MainForm, QueuedRequestsFoldIntoOneRefreshForcedWhenAnyWas)
{
    Make();
    form->UpdateDeviceList(true); // the interval runs from here
    const int before = form->RefreshCount();
    struct Case
    {
        const char *name;
        bool anyForced;
        int added;
    } cases[] = {{"ten unforced and one forced", true, 1}, {"ten unforced", false, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        const int start = form->RefreshCount();
        for (int i = 0; i < 10; ++i)
            form->PostUpdateDevices(false);
        if (c.anyForced)
            form->PostUpdateDevices(true);
        EXPECT_EQ(form->RefreshCount(), start); // nothing before the queue runs
        QCoreApplication::processEvents();
        EXPECT_EQ(form->RefreshCount(), start + c.added);
    }
    EXPECT_EQ(form->RefreshCount(), before + 1);
}

TEST_F(MainForm, DeviceListShowsTheCoresDevices)
{
    Make();
    Feed(DeviceV6(0x000000A1), 0x7F000107);
    Feed(DeviceV6(0x000000B2), 0x7F000108);
    form->UpdateDeviceList(true);
    QTreeWidget *tree = form->DeviceTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    ASSERT_EQ(form->Devices().size(), 2u);
    const QStringList columns = TQuorCommunicationServer::DeviceColumns();
    EXPECT_EQ(tree->topLevelItem(0)->text(int(columns.indexOf(QStringLiteral("Device")))), QStringLiteral("Desk"));
    EXPECT_EQ(tree->topLevelItem(0)->text(int(columns.indexOf(QStringLiteral("MAC")))),
              QStringLiteral("Quor:00:00:a1"));
    EXPECT_EQ(tree->topLevelItem(1)->text(int(columns.indexOf(QStringLiteral("Pool")))), QStringLiteral("127.0.1.8"));
    EXPECT_FALSE(form->HighTraffic());
}

TEST_F(MainForm, TrafficLightsFollowSendAndReceive)
{
    Make();
    struct Case
    {
        const char *name;
        bool send, receive;
        std::uint32_t laterMs;
        const char *panel1, *panel2;
        int icon;
    } cases[] = {
        {"idle", false, false, 0, "", "", 0},
        {"both", true, true, 0, "SNT", "RCV", 1},
        {"sending", true, false, 0, "SNT", "", 2},
        {"receiving", false, true, 0, "", "RCV", 3},
        {"receiving, 499 ms later", false, true, 499, "", "RCV", 3},
        {"receiving, 500 ms later", false, true, 500, "", "", 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        g_tick += 1000; // the previous case's lights are out
        form->SendRecvStatusTimerTimer();
        if (c.send)
            form->TriggerSendBlockStatus();
        if (c.receive)
            form->TriggerRecvBlockStatus();
        form->SendRecvStatusTimerTimer();
        g_tick += c.laterMs;
        form->SendRecvStatusTimerTimer();
        EXPECT_EQ(form->PanelText(1), QString::fromLatin1(c.panel1));
        EXPECT_EQ(form->PanelText(2), QString::fromLatin1(c.panel2));
        EXPECT_EQ(form->TrayIconIndex(), c.icon);
    }
}

TEST_F(MainForm, StatusBarShowsTimeAndLogOptions)
{
    Make();
    form->Core()->GetOptions()->SetLogOptions(false, false, false, true);
    form->PeriodicWorkTimer();
    EXPECT_TRUE(form->PanelText(0).endsWith(QStringLiteral("09:30:05")));
    EXPECT_EQ(form->PanelText(3), QStringLiteral("Auto protocol: OFF"));
    EXPECT_EQ(form->PanelText(4), QStringLiteral("UDP protocol: Errors only"));
    EXPECT_EQ(form->PanelText(5), QString());
    form->Core()->GetOptions()->SetLogOptions(true, false, false, true);
    form->FreezeLogAction()->setChecked(true);
    form->PeriodicWorkTimer();
    EXPECT_EQ(form->PanelText(3), QStringLiteral("Auto protocol: ON"));
    EXPECT_EQ(form->PanelText(5), QStringLiteral("Log window freezed"));
}

TEST_F(MainForm, WithoutACoreTheWindowStillComesUpAndTimersDoNothing)
{
    Make(false);
    EXPECT_EQ(form->Core(), nullptr);
    form->UpdateDeviceList(true);
    form->LinkTestTmerTimer();
    form->PeriodicWorkTimer();
    EXPECT_EQ(form->RefreshCount(), 0);
    EXPECT_EQ(form->PanelText(0), QString());
    EXPECT_EQ(form->PanelText(3), QString());
}

TEST_F(MainForm, LastReleaseEndsOnlyAnAutomationStart)
{
    Make();
    EXPECT_FALSE(form->IsStarting());
    EXPECT_FALSE(form->HandleLastObjReleased(false));
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(form->HandleLastObjReleased(true));
    EXPECT_EQ(released, 1);
}

TEST_F(MainForm, ShowMainWindowOnlyForOne)
{
    Make();
    EXPECT_FALSE(form->isVisible()); // started hidden without NOHIDE
    EXPECT_FALSE(form->ShowMainWindow(0));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->ShowMainWindow(1));
    EXPECT_TRUE(form->isVisible());
}

// Run under a real X server (the screenshot test of CTest starts it with xvfb-run): the rows of
// simulated devices are painted into the window.
TEST_F(MainForm, ScreenshotShowsTheDeviceRows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    Make();
    form->resize(900, 500);
    form->show();
    QCoreApplication::processEvents();
    const QImage empty = form->DeviceTree()->viewport()->grab().toImage();
    Feed(DeviceV6(0x000000A1), 0x7F000107);
    Feed(DeviceV6(0x000000B2), 0x7F000108);
    form->UpdateDeviceList(true);
    QCoreApplication::processEvents();
    const QImage shot = form->grab().toImage();
    const QImage rows = form->DeviceTree()->viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_EQ(rows.size(), empty.size());
    // Both rows' area holds text now: many pixels changed in the top two row heights.
    const int rowHeight = form->DeviceTree()->visualItemRect(form->DeviceTree()->topLevelItem(0)).height();
    ASSERT_GT(rowHeight, 0);
    int changed = 0;
    for (int y = 0; y < 2 * rowHeight && y < rows.height(); ++y)
        for (int x = 0; x < rows.width(); ++x)
            changed += rows.pixel(x, y) != empty.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 50);
    shot.save(QStringLiteral("kestra-device-list.png"));
}

TEST_F(MainForm, CloseQueryAsksOnlyWhileClientsAreConnected)
{
    struct Case
    {
        const char *name;
        std::size_t live;
        int answer;
        bool closes;
        bool asks;
    } cases[] = {
        {"no clients", 0, 7, true, false},
        {"a client, Yes", 1, TQuorCommunicationServer::kAnswerYes, true, true},
        {"two clients, No", 2, 7, false, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Make();
        asked.clear();
        askedLetters.clear();
        released = 0;
        liveObjects = c.live;
        answer = c.answer;
        EXPECT_EQ(form->FormCloseQuery(), c.closes);
        EXPECT_EQ(released, c.closes ? 1 : 0); // the instance lock goes only with a real close
        if (c.asks)
        {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], TQuorCommunicationServer::kMsgClientsConnected);
            EXPECT_EQ(askedLetters[0], QStringLiteral("Y!N"));
        }
        else
            EXPECT_TRUE(asked.empty());
        form.reset();
    }
}
