/*
 * Drives a real TQuorCommunicationServer window through its public calls while the outside world
 * is replaced by the fixture: clock, questions, modal dialogs, the options process, the instance
 * lock and the core's UDP address. A test normally sets fixture fields, calls Make() to build
 * window and core, puts device datagrams straight into the core's ring with Feed(), then calls
 * timer and action handlers directly and reads panels, rows, menus and recorded questions. Timer
 * limits depend on a tick counter that moves when a test adds to it, so they can be checked to the
 * millisecond. The automation tests add a private endpoint and pump the event loop themselves,
 * because the requests are answered on the main thread.
 */
#include "CapturedServerLog.h"
#include "FakeKestraServer.h"
#include "FormTestSupport.h"
#include "IdleLink.h"
#include "KestraTlb.h"
#include "TMaintenance5Frm.h"
#include "TQuorCommunicationClient.h"
#include "UDPMsgV6.h"
#include "IQuorServiceQRCodeGen.h"
#include "IQuorServiceWeb.h"
#include "QuorAppComponents.h"
#include "QuorPool.h"
#include "QuorServer.h"
#include "TQuorAppBase.h"
#include "Registry.h"
#include "TKestraOptions.h"
#include "TKestraRpcClient.h"
#include "TKestraRpcServer.h"
#include "TKestraKeepAlive.h"
#include "KestraWindowMessages.h"
#include "TKestraAutoServer.h"
#include "TDeviceNodeData.h"
#include "TQuorServerConnectionDlg.h"
#include "TWizAboutFrm.h"
#include "TLoggingForm.h"
#include "TQuorCommunicationServer.h"
#include "KestraRemoteParams.h"
#include "RpcEndpoint.h"
#include "UDPRingBuffer.h"

#include "NetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenuBar>
#include <QAction>
#include <thread>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtEndian>

#include <QKeyEvent>
#include <QShortcutEvent>

#include <gtest/gtest.h>

namespace {

// Lives at namespace scope because Tick() is a plain function with no fixture to look into;
// SetUp() therefore has to put it back for the next test. It is atomic, so a read from another
// thread stays well defined.
std::atomic<std::uint32_t> g_tick{500000};
// Window, core and UDP layer are all given this one source, so a single addition to g_tick ages
// the refresh interval, the traffic lights and the devices' broadcasts together.
std::uint32_t Tick()
{
    return g_tick.load();
}



// The main window over a core of its own: registry, log folder, UDP port and clock are the test's;
// no automation endpoint, no tray.
class MainForm : public ::testing::Test
{
protected:
    // The registry root has to point at the temporary folder before Make() runs, since the window
    // and the core's options read their settings from there. A failed ASSERT ends SetUp(), but
    // TearDown() still runs.
    void SetUp() override
    {
        ServerTestApp();
        ASSERT_TRUE(m_dir.isValid());
        qputenv(platform::Registry::kRootVariable, m_dir.path().toUtf8());
        g_tick = 500000;
    }
    void TearDown() override
    {
        // The window goes first, while the registry root still names the temporary folder. The
        // reset is also needed for lifetime: the environment's callbacks write to members declared
        // after form, such as asked and quits, and those would be destroyed before form if it were
        // left to the fixture's destructor.
        form.reset();
        qunsetenv(platform::Registry::kRootVariable);
    }
    // Some fields are copied here and some are read later. mode, endpoint, withAutomation,
    // withChannel, whileStarting and maintenance are copied, so they must be set before the call.
    // answer, elevated, modal, live, liveObjects and onRelease are reached through the captured
    // this, so a test may change them while the window is up. The assignment at the end builds the
    // new window before it destroys an old one, which is why the tests that call Make() repeatedly
    // reset form first.
    void Make(bool withCore = true)
    {
        TQuorCommunicationServer::TEnvironment env;
        env.UseTray = false;
        env.Ticks = &Tick;
        env.Now = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)); };
        // The counter rises before the hook runs, and the hook runs inside the release itself, so
        // it can look at the state exactly as it is when the instance becomes free.
        env.ReleaseInstance = [this] {
            ++released;
            if (onRelease)
                onRelease();
        };
        // Records the question before answering it, so that a test can check which questions came,
        // in which order and with which letters. No dialog is opened.
        env.Ask = [this](std::uint32_t id, const QString &letters) {
            asked.push_back(id);
            askedLetters.push_back(letters);
            return answer;
        };
        // The function wins over the fixed number when it is set: plain tests pretend a count, the
        // automation tests report the server's real one.
        env.LiveObjects = [this] { return live ? live() : liveObjects; };
        env.StartAutomation = withAutomation;
        env.Mode = mode;
        env.AutomationEndpoint = endpoint;
        env.Desktop = [] { return QRect(0, 0, 1920, 1080); };
        env.AutomationStarted = whileStarting;
        env.StartOptionsChannel = withChannel;
        env.Quit = [this] { ++quits; };
        env.IsElevated = [this] { return elevated; };
        env.ExecModal = [this](QDialog &dialog) { return modal(dialog); };
        // Starts nothing: the arguments are kept in ranWith and the call reports success with exit
        // code 1.
        env.RunOptionsProcess = [this](const QStringList &arguments, std::uint32_t &exitCode) {
            ranWith.push_back(arguments);
            exitCode = 1;
            return true;
        };
        // The callback decides whether the window gets a core. Returning false leaves Core() null,
        // and the window must cope with that. idleLinks and coreLogDir are read when the callback
        // runs, so they too have to be set before Make().
        if (withCore)
            env.MakeCore = [this] {
                QuorServer::TEnvironment core;
                core.Ticks = &Tick;
                core.ReadDeviceInfo = false;
                // Log files land below the temporary folder unless a test names another one. The
                // path is given with its trailing slash, as coreLogDir has to be too.
                core.DefaultLogDir = coreLogDir.isEmpty() ? m_dir.path() + QStringLiteral("/logs/") : coreLogDir;
                core.IsElevated = [] { return false; };
                core.ShowMessage = [](std::uint32_t, const QString &) {};
                // A free loopback port: the test's core stays off the broadcast port.
                core.UDP.AnyAddress = 0x7F000151;
                core.UDP.Ticks = &Tick;
                // The port is looked up on AnyAddress, so that field has to be assigned before
                // this line.
                core.UDP.Port = TestSocket(SOCK_DGRAM, core.UDP.AnyAddress).port;
                core.Arguments = QStringList();
                // Tests that open connections to addresses where nothing listens need this;
                // without it MakeTCP stays unset and the core uses its own links.
                if (idleLinks)
                    core.MakeTCP = [](std::uint32_t, const QString &) { return std::make_unique<IdleLink>(); };
                return QuorServer::EnsureServerApp(core);
            };
        else
            env.MakeCore = [] { return false; };
        env.Maintenance = maintenance;
        form = std::make_unique<TQuorCommunicationServer>(env);
    }
    // The maintenance tool on a scripted server, its pages recorded.
    void ScriptedMaintenance()
    {
        // The callbacks below hold this state by shared pointer, so it outlives the function and
        // is shared by the fake servers and the client's clock. Call this before Make(), which
        // copies maintenance into the environment.
        auto s = std::make_shared<Quorcc_test::FakeState>();
        maintenance.Access.Create = [s](const QUuid &, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            hr = platform::hresult::S_OK;
            return std::make_unique<Quorcc_test::FakeKestraServer>(s);
        };
        maintenance.Access.Installer = [] { return nullptr; };
        maintenance.ClientCreated = [s](TQuorCommunicationClient &client) {
            // Each reading is one higher than the last, so two readings are never equal and the
            // client's time does not depend on g_tick or real time.
            client.Now = [s] { return ++s->clock; };
            client.UseInternalTimer = false;
            client.TicksSendFailed = 0;
            client.ShowUserMessage = [](std::uint32_t, const QString &) {};
        };
        // Answering 1 at once keeps the tool's message boxes from waiting for a user who is not
        // there.
        maintenance.Show.ById = [](std::uint32_t, const QString &, const QString &) { return 1; };
        maintenance.Show.Text = [](std::uint32_t, const QString &, const QString &) { return 1; };
        maintenance.QuorMode = [] { return 0; };
        maintenance.OpenUrl = [this](const QUrl &url) {
            pages.push_back(url);
            return true;
        };
    }
    // Keeps the menu bar's own order and skips hidden entries, so one comparison checks both which
    // menus show and where they stand.
    QStringList VisibleMenus() const
    {
        QStringList titles;
        for (QAction *action : form->menuBar()->actions())
            if (action->isVisible())
                titles << action->text();
        return titles;
    }
    // Bypasses the socket: the bytes go into the ring as if received, with the sender as a number,
    // so 0x7F000107 is 127.0.1.7. The list does not change until it is refreshed. It needs a
    // window with a core, as Core() is dereferenced unchecked.
    void Feed(const QByteArray &bytes, std::uint32_t from)
    {
        form->Core()->GetUDPRing()->UDPDataReceivedV5(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                      std::size_t(bytes.size()), 2009, from);
    }

    // Declared before form, so the folder outlives the window even without the reset in
    // TearDown().
    QTemporaryDir m_dir;
    std::unique_ptr<TQuorCommunicationServer> form;
    int released = 0;
    std::function<void()> onRelease;
    bool idleLinks = false; // the core's device links always up (else real ones)
    std::vector<std::uint32_t> asked;
    QStringList askedLetters;
    int answer = TQuorCommunicationServer::kAnswerYes;
    std::size_t liveObjects = 0;
    bool withChannel = false;
    int quits = 0;
    bool withAutomation = false;
    TKestraAutoServer::StartMode mode = TKestraAutoServer::StartMode::Normal;
    // Left empty, the fixed liveObjects is reported instead.
    std::function<std::size_t()> live;
    std::function<void()> whileStarting;
    bool elevated = false;
    // By default a dialog is constructed but not run, and counts as cancelled. Tests replace this
    // with a function that plays the user, and may do so after Make().
    std::function<int(QDialog &)> modal = [](QDialog &) { return int(QDialog::Rejected); };
    std::vector<QStringList> ranWith;
    // Make() hands a copy to the window; changes after that do not reach it.
    TMaintenance5Frm::TEnvironment maintenance;
    std::vector<QUrl> pages;
    QString endpoint = QStringLiteral("kestra-test");
    QString coreLogDir; // empty: a folder of the test's
};

} // namespace

TEST_F(MainForm, UnforcedRefreshesComeAtMostEveryTwoSeconds)
{
    Make();
    // The steps build on each other: the clock keeps running and refreshes is the running total.
    // After the forced refresh, 500 + 1499 = 1999 ms bring nothing, and one more millisecond
    // completes the interval and makes it 2. The last step shows that force ignores the interval,
    // coming 10 ms after a refresh.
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
    // The clock stands still from here on, so the interval stays unfinished for the whole test.
    // That is why ten unforced requests add no refresh, while a single forced one among them adds
    // exactly one.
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
    // Checks the sum over both cases, so a refresh left over from the first case and arriving
    // during the second would show.
    EXPECT_EQ(form->RefreshCount(), before + 1);
}

TEST_F(MainForm, DeviceListShowsTheCoresDevices)
{
    Make();
    Feed(DeviceV6(0x000000A1), 0x7F000107);
    Feed(DeviceV6(0x000000B2), 0x7F000108);
    form->UpdateDeviceList(true);
    QAbstractItemModel *model = form->DeviceTree()->model();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(form->Devices().size(), 2u);
    // Finds the column by its caption, so the test does not depend on the column order. A missing
    // caption gives a marker text that fails the comparison with a clear message instead of
    // reading a wrong column.
    auto text = [model](int row, const char *caption) {
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == QLatin1String(caption))
                return model->index(row, column).data().toString();
        return QStringLiteral("(no column)");
    };
    EXPECT_EQ(text(0, "Device Name"), QStringLiteral("Desk"));
    EXPECT_EQ(text(0, "MAC-Addr."), QStringLiteral("Quor:00:00:a1"));
    EXPECT_EQ(text(0, "Project ID"), QStringLiteral("ABCD"));
    // The sender's number is shown byte by byte: 0x7F000108 gives 127, 0, 1 and 8.
    EXPECT_EQ(text(1, "IP-Address"), QStringLiteral("127.0.1.8"));
    EXPECT_EQ(text(1, "Broadcast"), QStringLiteral("Yes"));
    EXPECT_FALSE(form->HighTraffic());
}

// The selected device stays selected when a connection to it comes (its row's address changes);
// the Applications column lists the connected clients' names, an unnamed one by the unknown
// client's name, without a separator after the last.
TEST_F(MainForm, TheSelectedRowStaysAndNamesItsClientsWhenConnectionsCome)
{
    // Nothing listens on the device's address, so OpenConnection is given links that count as up.
    // Set before Make(), which builds the core with them.
    idleLinks = true;
    ScriptedMaintenance();
    Make();
    Feed(DeviceV6(0x000000A1, 2), 0x7F000107);
    form->UpdateDeviceList(true);
    form->EnsureMaintenanceFrame();
    form->SelectRow(0);
    form->VSTDevTreeChange(true);
    ASSERT_NE(form->RememberedAddress(), nullptr);
    QAbstractItemModel *model = form->DeviceTree()->model();
    int applications = -1;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == QLatin1String("Applications"))
            applications = column;
    ASSERT_GE(applications, 0);
    Kestralib_ns::TDeviceAddr address;
    // Same IP and MAC as the broadcast fed above, so the connections belong to the row already
    // shown: the list must still have one row afterwards, not two.
    address.ConnectionKind = Kestralib_ns::qckBroadcast;
    address.IP = 0x7F000107;
    address.MAC = 0xA1;
    address.Client.SetText(QStringLiteral("KR5"));
    ASSERT_EQ(form->Core()->OpenConnection(11, address), 0);
    // The same address is used again with its client name emptied, which makes the second client
    // the unnamed one. It appears as UKN after KR5, in the order the connections were opened.
    address.Client.SetText(QString());
    ASSERT_EQ(form->Core()->OpenConnection(12, address), 0);
    form->UpdateDeviceList(true);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, applications).data().toString(), QStringLiteral("KR5; UKN"));
    EXPECT_TRUE(form->DeviceTree()->selectionModel()->isRowSelected(0, {}));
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
        // Expected tray icon: 0 with no light, 1 with both, 2 for sending alone, 3 for receiving
        // alone. A light holds for less than 500 ms, so the rows at 499 and 500 ms sit on either
        // side of the limit.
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
        // One second is longer than the 500 ms a light holds, so the timer call that follows puts
        // out whatever the previous case lit.
        g_tick += 1000; // the previous case's lights are out
        form->SendRecvStatusTimerTimer();
        if (c.send)
            form->TriggerSendBlockStatus();
        if (c.receive)
            form->TriggerRecvBlockStatus();
        // This call takes up the triggers at the present tick. The clock then moves by laterMs and
        // the second call decides whether the light is still on, so both calls are needed to
        // measure the holding time.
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
    // Only the end is compared, so whatever the panel puts before the time does not matter. The
    // time is the fixed one from Make().
    EXPECT_TRUE(form->PanelText(0).endsWith(QStringLiteral("09:30:05")));
    EXPECT_EQ(form->PanelText(3), QStringLiteral("Auto protocol: OFF"));
    EXPECT_EQ(form->PanelText(4), QStringLiteral("UDP protocol: Errors only"));
    EXPECT_EQ(form->PanelText(5), QString());
    form->Core()->GetOptions()->SetLogOptions(true, false, false, true);
    // Checking the action does not change panel 5 by itself; the text appears with the next
    // PeriodicWorkTimer().
    form->FreezeLogAction()->setChecked(true);
    form->PeriodicWorkTimer();
    EXPECT_EQ(form->PanelText(3), QStringLiteral("Auto protocol: ON"));
    EXPECT_EQ(form->PanelText(5), QStringLiteral("Log window freezed"));
}

TEST_F(MainForm, WithoutACoreTheWindowStillComesUpAndTimersDoNothing)
{
    // Builds the window with a MakeCore that reports failure. Even the forced refresh below must
    // then leave the counter at 0, and the periodic timer must leave the panels empty.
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
    // Has to exist before the two calls below, whose log lines it collects.
    CapturedServerLog log;
    EXPECT_FALSE(form->IsStarting());
    // The argument tells whether this was an automation start. With false the server stays and the
    // instance is kept; with true the call reports the end and frees the instance once.
    EXPECT_FALSE(form->HandleLastObjReleased(false));
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(form->HandleLastObjReleased(true));
    EXPECT_EQ(released, 1);
    // With a core the state line tells the core's side too.
    const QStringList lines = log.matching(QStringLiteral("DAXSvr_HandleLastObjReleased"));
    // The filter looks for the text as a substring, so blanks and punctuation must match the log
    // line exactly. The first call logged ComServer-Shutdown(NO), the second YES, hence one hit
    // for each state.
    EXPECT_EQ(lines.filter(QStringLiteral("TQuorCommunicationServer::DAXSvr_HandleLastObjReleased : ComServer-Shutdown(NO) "
                                          "DS-Shutdown(NO) DS-StartUP(NO); smAutomation(FALSE), IsLoggingActive(FALSE)"))
                  .size(),
              1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("ComServer-Shutdown(YES) DS-Shutdown(NO)")).size(), 1);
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
    // Lets the window lay itself out and paint before the picture without rows is taken; otherwise
    // later differences could come from the first painting instead of the device rows.
    QCoreApplication::processEvents();
    // The viewport is grabbed without the header, so what differs later lies in the row area.
    const QImage empty = form->DeviceTree()->viewport()->grab().toImage();
    Feed(DeviceV6(0x000000A1), 0x7F000107);
    Feed(DeviceV6(0x000000B2), 0x7F000108);
    form->UpdateDeviceList(true);
    QCoreApplication::processEvents();
    const QImage shot = form->grab().toImage();
    const QImage rows = form->DeviceTree()->viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The loops read the same coordinates from both pictures, which is valid only if their sizes
    // agree.
    ASSERT_EQ(rows.size(), empty.size());
    // Both rows' area holds text now: many pixels changed in the top two row heights.
    const int rowHeight = form->DeviceTree()->visualRect(form->DeviceTree()->model()->index(0, 0)).height();
    ASSERT_GT(rowHeight, 0);
    int changed = 0;
    // Also bounded by the picture's height, so a viewport lower than two rows is not read past its
    // end.
    for (int y = 0; y < 2 * rowHeight && y < rows.height(); ++y)
        for (int x = 0; x < rows.width(); ++x)
            changed += rows.pixel(x, y) != empty.pixel(x, y) ? 1 : 0;
    // The threshold asks for more than a few stray pixels, without depending on font or theme.
    EXPECT_GT(changed, 50);
    // Written to the working directory for a person to look at; the test does not check whether
    // saving worked.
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
        // The fixture's records outlive a window, so they are cleared for each case; otherwise the
        // size check would count questions from the case before.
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
        // Takes the old window and its core down before the next Make(), which would otherwise
        // build the new ones beside them.
        form.reset();
    }
}

// A next server may start as soon as the instance is free: what it reads at its start is kept first.
TEST_F(MainForm, TheDeviceLoggingListIsKeptBeforeTheInstanceGoes)
{
    idleLinks = true;
    Make();
    QuorServer *core = form->Core();
    ASSERT_NE(core, nullptr);
    // Turned on so that the core keeps the list of logged devices for its next start.
    core->GetOptions()->SetPropBool(QStringLiteral("RestoreLogging"), true);
    Kestralib_ns::TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x7F000105;
    address.Client.SetText(QStringLiteral("c"));
    ASSERT_EQ(core->OpenConnection(77, address), 0);
    // Logging is set on the pool that connection 77 opened, which gives the saved list one entry
    // for 127.0.1.5.
    ASSERT_TRUE(core->SetDeviceLogging(core->GetPoolByClient(77).get(), 0, lmProtocolOn, -1));
    QString atRelease;
    // Reads the registry at the very moment of release. A check after FormCloseQuery() could not
    // tell whether the list was written before the instance was freed or just after it.
    onRelease = [&] {
        platform::Registry reg(platform::Registry::Hive::CurrentUser, platform::Registry::Access::Read);
        if (reg.openKey(QStringLiteral("\\Software\\Quor\\SERVER"), false) && reg.valueExists(QStringLiteral("LogDevice0")))
            atRelease = reg.readString(QStringLiteral("LogDevice0"));
    };
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(atRelease.contains(QStringLiteral("; 2; ")) && atRelease.contains(QStringLiteral("127.0.1.5")))
        << atRelease.toStdString();
    // The hook refers to the local atRelease, while the window lives on until TearDown(). Clearing
    // it keeps a later release from writing to a string that is gone.
    onRelease = nullptr;
}

TEST_F(MainForm, WithoutWriteRightsTheOptionsRunInTheOptionsProcess)
{
    Make();
    form->move(300, 200);
    // elevated is false by default, so both commands hand their form to RunOptionsProcess, which
    // records one argument list for each, in this order.
    form->LoggingOptionsExecute();
    form->SelectQuorNetwork1Click();
    ASSERT_EQ(ranWith.size(), 2u);
    const QStringList &logging = ranWith[0];
    ASSERT_EQ(logging.size(), 6);
    EXPECT_EQ(logging.mid(0, 3), (QStringList{"-showoptions", "-optionsform:Logging", "-initload:0"}));
    EXPECT_TRUE(logging[3].startsWith(QStringLiteral("-wnd:0x")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-posx:0x[0-9a-f]{8}$")).match(logging[4]).hasMatch()) << logging[4].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-posy:x[0-9a-f]{8}$")).match(logging[5]).hasMatch()) << logging[5].toStdString();
    // The options process reads the window's place back from them.
    const KestraRemote::TParams params = KestraRemote::ReadParams(logging);
    // A round trip: the window's place is written into the arguments as hexadecimal text and
    // parsed back. It is compared with the frame's corner, which includes the title bar, not with
    // the client area's.
    EXPECT_EQ(QPoint(params.Left, params.Top), form->frameGeometry().topLeft());
    EXPECT_FALSE(params.InitialLoad);
    EXPECT_EQ(KestraRemote::GetOptionsForm(logging), KestraRemote::kFormLogging);
    EXPECT_EQ(KestraRemote::GetOptionsForm(ranWith[1]), KestraRemote::kFormPreferences);
}

TEST_F(MainForm, WithWriteRightsTheLoggingFormEditsTheLiveOptions)
{
    elevated = true;
    int shownWith = -1;
    // Plays the user: ticks the box, presses OK through its handler and returns the form's result
    // without running an event loop. The cast is to a reference, so a dialog of another type
    // throws and fails the test instead of passing unnoticed.
    modal = [&shownWith](QDialog &dialog) {
        auto &logging = dynamic_cast<TLoggingForm &>(dialog);
        shownWith = logging.Options() ? 1 : 0;
        logging.findChild<QCheckBox *>(QStringLiteral("LogEverything"))->setChecked(true);
        logging.OKBtnClick();
        return logging.result();
    };
    Make();
    ASSERT_FALSE(form->Core()->GetOptions()->GetLogAllPools());
    ASSERT_TRUE(form->Core()->MemoLog.load());
    form->LoggingOptionsExecute();
    EXPECT_EQ(shownWith, 1);
    EXPECT_TRUE(ranWith.empty());
    EXPECT_TRUE(form->Core()->GetOptions()->GetLogAllPools());
    // The pools and the log follow at once, not after a restart.
    EXPECT_TRUE(form->Core()->LogAllPools.load());
    // "Log to" the file only: the log window gets no more lines.
    modal = [](QDialog &dialog) {
        auto &logging = dynamic_cast<TLoggingForm &>(dialog);
        for (QRadioButton *button : logging.findChildren<QRadioButton *>())
            if (button->text() == QStringLiteral("File"))
                button->setChecked(true);
        logging.OKBtnClick();
        return logging.result();
    };
    form->LoggingOptionsExecute();
    EXPECT_FALSE(form->Core()->MemoLog.load());
    // The second dialog changed just the target, so the logging ticked in the first one is still
    // on, and panel 3 says so although the log window gets no lines.
    form->PeriodicWorkTimer();
    EXPECT_EQ(form->PanelText(3), QStringLiteral("Auto protocol: ON"));
}

TEST_F(MainForm, ServesTheOptionsProcessOnTheLocalChannel)
{
    QTemporaryDir rpc;
    // Set before Make() and before the client thread starts, so both ends look for the channel in
    // the same private folder. The fixture does not know this variable, so the test removes it at
    // its end, after the window is gone.
    qputenv(platform::RpcEndpoint::kRootVariable, rpc.path().toUtf8());
    withChannel = true;
    Make();
    ASSERT_NE(form->OptionsChannel(), nullptr);
    EXPECT_EQ(form->OptionsChannel()->RpcState(), 0);
    QString answered = QStringLiteral("(none)");
    std::atomic<bool> done{false};
    // The call is answered through this thread's event loop, so it has to be made from another
    // thread; made here, it would wait for an answer that this same thread must give.
    std::thread client([&] {
        TKestraRpcClient channel(QStringLiteral("kestra-remote"));
        channel.Bind();
        answered = channel.Kestra_GetLogfileName();
        done = true;
    });
    // Gives up after 500 rounds of at least 10 ms, about five seconds, so a missing answer does
    // not keep this loop running for ever.
    for (int i = 0; i < 500 && !done; ++i)
    {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // answered is a plain string written by the client thread. Joining before the comparison is
    // what makes reading it here well defined.
    client.join();
    EXPECT_EQ(answered, form->Core()->GetLogfileName());
    form.reset();
    qunsetenv(platform::RpcEndpoint::kRootVariable);
}

namespace {

// The automation classes served on a private endpoint; the live objects counted by the server.
class MainFormAutomation : public MainForm
{
protected:
    // The base comes first because it prepares the folder and the registry root. The endpoint
    // folder must be known before a test's Make() starts the automation server.
    void SetUp() override
    {
        MainForm::SetUp();
        ASSERT_TRUE(rpc.isValid());
        qputenv(platform::RpcEndpoint::kRootVariable, rpc.path().toUtf8());
        withAutomation = true;
        // There may be no automation server yet, or no longer; that counts as no objects.
        live = [] { return TKestraAutoServer::Instance() ? TKestraAutoServer::Instance()->ObjectCount() : 0; };
    }
    void TearDown() override
    {
        // The client gives up its object while the server can still answer, then the window goes,
        // and the endpoint folder's variable last.
        client.reset();
        MainForm::TearDown();
        qunsetenv(platform::RpcEndpoint::kRootVariable);
    }
    // Serves the main thread until the condition holds (bounded).
    template <typename Condition>
    static bool Serve(Condition condition)
    {
        // Runs at most 400 rounds of 10 ms or more, about four seconds. The condition is evaluated
        // many times and once more for the result, so it should not change anything itself.
        for (int i = 0; i < 400 && !condition(); ++i)
        {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }
    QTemporaryDir rpc;
    // Tied to the same name as the default endpoint. A test that changes endpoint has to build
    // this client anew; nothing is counted until Create() succeeds.
    std::unique_ptr<TKestraKeepAlive> client = std::make_unique<TKestraKeepAlive>(QStringLiteral("kestra-test"));
};

} // namespace

TEST_F(MainFormAutomation, TheConfigurationProgramsRequestShowsTheWindow)
{
    Make();
    ASSERT_FALSE(form->isVisible());
    std::atomic<int> sent{-1};
    // Sent from another thread, as a second program would do it, while this thread serves the
    // request. sent starts at -1, so a request that did not finish differs from one that failed
    // with 0.
    std::thread sender([&sent] { sent = Kestra_wm::PostShowMainWindow(QStringLiteral("kestra-test")) ? 1 : 0; });
    EXPECT_TRUE(Serve([&] { return form->isVisible(); }));
    sender.join();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(Kestra_wm::QUOR_WM_SHOW_MAINWINDOW, 2026u);
    // Nobody serving the endpoint: the request reports it could not be made.
    EXPECT_FALSE(Kestra_wm::PostShowMainWindow(QStringLiteral("kestra-none")));
}

TEST_F(MainFormAutomation, AClientLeavingDuringTheStartDoesNotEndTheServer)
{
    mode = TKestraAutoServer::StartMode::Automation;
    // Runs inside Make(), before the finished window is assigned to form, so the function must not
    // use form.
    whileStarting = [this] {
        // A client comes and goes while the window is still starting.
        ASSERT_TRUE(client->Create());
        client->Release();
    };
    Make();
    // The window holds an object of its own during the start. It keeps the count above zero when
    // the client leaves, so that release is not the last one and must not end the server.
    EXPECT_TRUE(form->HoldsStartupKeepAlive());
    EXPECT_EQ(released, 0);
    // Once the loop runs, the window gives its object up: that was the last one, so the server ends.
    EXPECT_TRUE(Serve([&] { return !form->HoldsStartupKeepAlive() && quits > 0; }));
    EXPECT_GT(released, 0);
    EXPECT_EQ(live(), 0u);
}

TEST_F(MainFormAutomation, DeviceLoggingKeepsAnObjectUntilItStopsWhileAClientRemains)
{
    mode = TKestraAutoServer::StartMode::Automation;
    Make();
    ASSERT_TRUE(client->Create());
    TKestraOptions *options = form->Core()->GetOptions();
    options->SetPropBool(QStringLiteral("UDPEverythingLog"), true); // logging counts as active
    form->UpdateDeviceList(true);
    EXPECT_TRUE(form->HoldsLoggingKeepAlive());
    // Two objects: the client's and the one the window holds while logging is active.
    EXPECT_EQ(live(), 2u);
    // Logging stopped while the client is still there: the window gives its object up.
    options->SetPropBool(QStringLiteral("UDPEverythingLog"), false);
    form->UpdateDeviceList(true);
    EXPECT_FALSE(form->HoldsLoggingKeepAlive());
    // The count is awaited with the event loop running, because the server may learn of the
    // release only when it serves its requests. The client's object remains.
    EXPECT_TRUE(Serve([&] { return live() == 1; }));
    // Logging again, then Exit: both questions, and the window's object goes with the answer.
    options->SetPropBool(QStringLiteral("UDPEverythingLog"), true);
    form->UpdateDeviceList(true);
    ASSERT_TRUE(form->HoldsLoggingKeepAlive());
    EXPECT_TRUE(form->FormCloseQuery());
    // The question about active logging comes first, the one about clients second. answer is Yes
    // by default, so the first does not stop the exit and the second is reached.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{TQuorCommunicationServer::kMsgProtocolActive,
                                                 TQuorCommunicationServer::kMsgClientsConnected}));
    EXPECT_FALSE(form->HoldsLoggingKeepAlive());
}

TEST_F(MainForm, WindowLayoutComesBackButNeverOutsideTheDesktop)
{
    Make();
    form->resize(700, 500);
    struct Case
    {
        const char *name;
        // Right and bottom are stored as edges, not sizes: 900 - 100 = 800 wide and 720 - 120 =
        // 600 high. The cases depend on their order, since the refused ones expect the 800 x 600
        // left by the first. The desktop is 1920 x 1080, so a top of 1061 would leave just 19
        // lines of the window visible.
        int left, top, right, bottom;
        QRect expected;
    } cases[] = {
        {"on the desktop", 100, 120, 900, 720, QRect(100, 120, 800, 600)},
        // Refused: the window keeps its size at the desktop's corner.
        {"right of every screen", 2500, 100, 3100, 500, QRect(0, 0, 800, 600)},
        {"above the desktop", 100, -50, 500, 300, QRect(0, 0, 800, 600)},
        {"too low", 100, 1061, 500, 1400, QRect(0, 0, 800, 600)},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            // The block closes this registry object before RestoreWindowLayout() reads the same
            // key.
            platform::Registry user(platform::Registry::Hive::CurrentUser);
            ASSERT_TRUE(user.openKey(QString::fromUtf16(TQuorCommunicationServer::kLayoutKey), true));
            user.writeInteger(QStringLiteral("QuorCommunicationServerLeft"), c.left);
            user.writeInteger(QStringLiteral("QuorCommunicationServerTop"), c.top);
            user.writeInteger(QStringLiteral("QuorCommunicationServerRight"), c.right);
            user.writeInteger(QStringLiteral("QuorCommunicationServerBottom"), c.bottom);
        }
        form->RestoreWindowLayout();
        EXPECT_EQ(form->frameGeometry(), c.expected);
    }
    // ... but no larger than the desktop.
    form->resize(2400, 1300);
    // The registry still holds the last, refused place, so the window keeps its own size, which is
    // now cut from 2400 x 1300 to the desktop's 1920 x 1080.
    form->RestoreWindowLayout();
    EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 1920, 1080));
    // What is saved comes back as it was.
    form->move(40, 30);
    form->resize(640, 480);
    const QRect saved = form->frameGeometry();
    form->SaveWindowLayout();
    form->move(300, 300);
    form->RestoreWindowLayout();
    EXPECT_EQ(form->frameGeometry(), saved);
    platform::Registry user(platform::Registry::Hive::CurrentUser, platform::Registry::Access::Read);
    ASSERT_TRUE(user.openKey(QString::fromUtf16(TQuorCommunicationServer::kLayoutKey), false));
    // The stored edge is left + width. QRect::right() would be one less, so it must not be used
    // here: a frame at 40 with width 640 is stored as 680.
    EXPECT_EQ(user.readInteger(QStringLiteral("QuorCommunicationServerRight")), saved.left() + saved.width());
    EXPECT_TRUE(user.valueExists(QStringLiteral("VSTDevTreeHeight")));
}

TEST_F(MainForm, SessionEndIsAskedLikeExitAndLogged)
{
    Make();
    // Makes logging count as active, which is what brings up the question below; there are no
    // clients in this test.
    form->Core()->GetOptions()->SetPropBool(QStringLiteral("UDPEverythingLog"), true);
    answer = TQuorCommunicationServer::kAnswerNo;
    EXPECT_FALSE(form->QueryEndSession());
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{TQuorCommunicationServer::kMsgProtocolActive}));
    // Called with false, it must leave the server running: the request from QueryEndSession() is
    // in the log, but no line says that the session ended, and the instance is still held.
    form->EndSession(false); // the session goes on: so does the server
    QStringList lines;
    form->Core()->GetMemoLog(&lines, true);
    EXPECT_EQ(lines.filter(QStringLiteral("System: session end requested")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("System: session end signaled")).isEmpty());
    EXPECT_EQ(released, 0);
}

TEST_F(MainForm, DeviceActionsFollowTheSelectedDevicesType)
{
    Make();
    struct Case
    {
        // Two separate abilities depend on the type: switching logging on or off, and choosing a
        // level. 0x2A has the first alone, 6 neither, 2 and 18 both.
        std::uint8_t type;
        bool protocol, levels;
    } cases[] = {{0x2A, true, false}, {6, false, false}, {2, true, true}, {18, true, true}};
    std::uint32_t mac = 0xA1;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(int(c.type));
        // Each case uses a new MAC at the same IP, so the device is a new one and not an update of
        // the last.
        Feed(DeviceV6(++mac, c.type), 0x7F000107);
        form->UpdateDeviceList(true);
        ASSERT_EQ(form->DeviceTree()->model()->rowCount(), 1);
        form->SelectRow(0);
        ASSERT_NE(form->GetSelectedNodeData(), nullptr);
        EXPECT_EQ(form->ProtocolOnAction()->isEnabled(), c.protocol);
        EXPECT_EQ(form->ProtocolOffAction()->isEnabled(), c.protocol);
        for (int level = 0; level <= 8; ++level)
            EXPECT_EQ(form->LogLevelAction(level)->isEnabled(), c.levels) << level;
        // No pool for the device: logging is off, at level 0.
        EXPECT_FALSE(form->ProtocolOnAction()->isChecked());
        EXPECT_TRUE(form->ProtocolOffAction()->isChecked());
        EXPECT_TRUE(form->LogLevelAction(0)->isChecked());
        EXPECT_FALSE(form->LogLevelAction(3)->isChecked());
        form->DeviceTree()->clearSelection();
        // Without a selection the logging actions go grey, but removing stays available.
        EXPECT_FALSE(form->ProtocolOnAction()->isEnabled());
        EXPECT_TRUE(form->RemoveDeviceAction()->isEnabled());
        g_tick += 60000; // the broadcast ages out before the next device comes
        // Drops the aged broadcast from the core, so that the next refresh finds a single device
        // and the row count of 1 holds in the following case.
        form->Core()->PeriodicWork();
    }
}

TEST_F(MainForm, FreezingTheLogWindowCountsTheLinesItMissed)
{
    Make();
    form->FreezeLogAction()->setChecked(true);
    EXPECT_EQ(form->PanelText(5), QString());
    form->PeriodicWorkTimer();
    EXPECT_EQ(form->PanelText(5), QStringLiteral("Log window freezed"));
    for (int i = 0; i < 3; ++i)
        form->Core()->LogToMemo(QStringLiteral("line %1").arg(i));
    // Takes the three lines from the core while the window is frozen: they are counted but not
    // shown, and the count appears as one summary line when the freeze ends.
    form->UpdateLogWindow();
    EXPECT_FALSE(form->LogWindow()->toPlainText().contains(QStringLiteral("line 0")));
    form->FreezeLogAction()->setChecked(false);
    EXPECT_TRUE(form->LogWindow()->toPlainText().endsWith(
        QStringLiteral("3 log lines suppressed. See log file for details.")));
    form->Core()->LogToMemo(QStringLiteral("after"));
    form->UpdateLogWindow();
    EXPECT_TRUE(form->LogWindow()->toPlainText().endsWith(QStringLiteral("after")));
    form->LoggingClearMemoExecute();
    EXPECT_TRUE(form->LogWindow()->toPlainText().isEmpty());
}

TEST_F(MainForm, TheLogWindowKeepsItsNewestFifthBeyondTheLimit)
{
    Make();
    // 400 lines of 99 characters and a line break each, the last one longer: 40000 characters.
    for (int i = 0; i < 400; ++i)
        form->Core()->LogToMemo(QString(95, QLatin1Char('a' + i % 26)) + QString::asprintf("%04d", i) +
                                (i == 399 ? QStringLiteral("!") : QString()));
    form->UpdateLogWindow();
    const QString text = form->LogWindow()->toPlainText();
    EXPECT_EQ(text.size(), 8000);
    EXPECT_TRUE(text.endsWith(QStringLiteral("0399!")));
    EXPECT_TRUE(text.startsWith(QString(95, QLatin1Char('a' + 320 % 26)) + QStringLiteral("0320")));
}

TEST_F(MainForm, TheLogWindowKeepsNoHistoryAndTheCoreABoundedBacklog)
{
    Make();
    // Rounds of lines far beyond the window's limit: what it trims is gone, nothing is kept to undo.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 1000; ++i)
            form->Core()->LogToMemo(QString(60, QLatin1Char('x')) + QString::number(i));
        form->UpdateLogWindow();
    }
    QTextDocument *document = form->LogWindow()->document();
    // With undo on, the document would remember the trimmed text and go on growing although the
    // window shows little, so both the setting and the number of undo steps are checked.
    EXPECT_FALSE(document->isUndoRedoEnabled());
    EXPECT_EQ(document->availableUndoSteps(), 0);
    // The margin of 100 allows for a little more than the limit, such as one further line.
    EXPECT_LE(document->characterCount(), TQuorCommunicationServer::kLogWindowLimit + 100);

    // Nobody takes the lines: the newest are kept, up to the bound.
    const int extra = 10;
    for (int i = 0; i < int(QuorServer::kMaxMemoLines) + extra; ++i)
        form->Core()->LogToMemo(QStringLiteral("pending %1").arg(i));
    QStringList pending;
    EXPECT_EQ(form->Core()->GetMemoLog(&pending, true), int(QuorServer::kMaxMemoLines));
    ASSERT_FALSE(pending.isEmpty());
    // Ten lines more than the bound were logged, numbered from 0, so 0 to 9 were dropped. The
    // oldest one kept is number 10 and the newest is the bound plus 9.
    EXPECT_EQ(pending.first(), QStringLiteral("pending %1").arg(extra));
    EXPECT_EQ(pending.last(), QStringLiteral("pending %1").arg(int(QuorServer::kMaxMemoLines) + extra - 1));
}

TEST_F(MainForm, AddDeviceNeedsAValidAddress)
{
    // Accepts the dialog with an address that cannot be a device's, so the refusal has to come
    // from the window after the dialog has closed.
    modal = [](QDialog &dialog) {
        auto &add = dynamic_cast<TQuorServerConnectionDlg &>(dialog);
        add.IPEdit()->setText(QStringLiteral("0.0.0.0"));
        return int(QDialog::Accepted);
    };
    Make();
    form->LoggingAddDeviceExecute();
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{TQuorCommunicationServer::kMsgNoValidIP}));
    asked.clear();
    // Cancelling must end the command before the address is checked, so no message appears.
    modal = [](QDialog &) { return int(QDialog::Rejected); };
    form->LoggingAddDeviceExecute();
    EXPECT_TRUE(asked.empty());
}

TEST_F(MainForm, AboutWritesVersionAndPathAndShowsTheAboutBox)
{
    QString shown;
    // Notes the title of the dialog it is given and closes it at once, so the box is not run.
    modal = [&shown](QDialog &dialog) {
        shown = dialog.windowTitle();
        return int(QDialog::Accepted);
    };
    Make();
    form->AboutExecute();
    EXPECT_EQ(shown, QStringLiteral("About"));
    const QStringList lines = form->LogWindow()->toPlainText().split(QLatin1Char('\n'));
    // Ensures that the index size() - 2 below is valid. The two lines are the newest ones, version
    // first and path after it.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version: 0x[0-9A-F]{8}$")).match(lines[lines.size() - 2]).hasMatch());
    EXPECT_EQ(lines.last(), QStringLiteral("Path   : ") + QCoreApplication::applicationFilePath());
}

TEST_F(MainForm, ARefusedLoggingSwitchIsReportedExceptForOff)
{
    Make();
    Feed(DeviceV6(0xA1, 2), 0x7F000107); // nothing listens on its address
    form->UpdateDeviceList(true);
    form->SelectRow(0);
    struct Case
    {
        const char *name;
        std::function<void()> run;
        bool reported;
    } cases[] = {
        {"protocol on", [this] { form->LoggingOnExecute(); }, true},
        {"protocol off", [this] { form->LoggingOffExecute(); }, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        asked.clear();
        const int before = form->RefreshCount();
        c.run();
        EXPECT_EQ(asked.size(), c.reported ? 1u : 0u);
        // The size check above does not stop the test on failure, so an empty list has to be kept
        // away from asked[0].
        if (c.reported && !asked.empty())
        {
            EXPECT_EQ(asked[0], TQuorCommunicationServer::kMsgNoDeviceLogging);
        }
        QCoreApplication::processEvents(); // the list is refreshed anyway
        // The clock has not moved since the forced refresh above, so an unforced request would
        // fall within the two seconds and add nothing. The one refresh counted here must have been
        // a forced one.
        EXPECT_EQ(form->RefreshCount(), before + 1);
    }
}

TEST_F(MainForm, WithoutWriteRightsTheOptionsItemsCarryTheShield)
{
    for (const bool rights : {false, true})
    {
        SCOPED_TRACE(rights);
        elevated = rights;
        Make();
        // The icon is the shield, so it is missing exactly when the user has the rights. The right
        // is read through elevated, which is set before Make().
        EXPECT_EQ(form->OptionsAction()->icon().isNull(), rights);
        EXPECT_EQ(form->PreferencesAction()->icon().isNull(), rights);
        form.reset();
    }
}

TEST_F(MainForm, TheMaintenanceToolFollowsTheSelectedDeviceAndMergesItsMenus)
{
    ScriptedMaintenance();
    Make();
    Feed(DeviceV6(0x000000A1, 2), 0x7F000107);
    form->UpdateDeviceList(true);
    ASSERT_EQ(form->DeviceTree()->model()->rowCount(), 1);
    // The window's own menus before the tool exists; the comparison after EnsureMaintenanceFrame()
    // shows where the two added ones were put.
    EXPECT_EQ(VisibleMenus(), (QStringList{"&File", "&Logging", "Settings", "?"}));
    form->EnsureMaintenanceFrame();
    TMaintenance5Frm *frame = form->MaintenanceFrame();
    ASSERT_NE(frame, nullptr);
    // The tool's menus go between the window's own by their group indices.
    EXPECT_EQ(VisibleMenus(), (QStringList{"&File", "&Device", "&Logging", "&Update", "Settings", "?"}));
    EXPECT_EQ(frame->GetSelectedMessage(), nullptr);

    form->SelectRow(0);
    form->VSTDevTreeChange(true);
    EXPECT_TRUE(form->UserActionSeen());
    ASSERT_NE(frame->GetSelectedMessage(), nullptr);
    EXPECT_EQ(frame->GetSelectedMessage()->GetFromIP(), 0x7F000107u);
    ASSERT_NE(form->RememberedAddress(), nullptr);
    EXPECT_EQ(form->RememberedAddress()->IP, 0x7F000107u);

    // A device whose broadcast the core no longer knows clears the tool's selection.
    g_tick += 60000;
    form->Core()->PeriodicWork();
    // The list was not refreshed, so the row is still there and still selected. The handler has to
    // ask the core again and clear the tool when the device is no longer found.
    form->VSTDevTreeChange(true);
    EXPECT_EQ(frame->GetSelectedMessage(), nullptr);
}

// Keys reach the maintenance tool as a click does: a row chosen with the arrow keys is its device,
// Escape and removal leave it without one. While the window is minimised its client polls nothing.
TEST_F(MainForm, KeysInTheDeviceListReachTheMaintenanceToolAsAClickDoes)
{
    ScriptedMaintenance();
    Make();
    Feed(DeviceV6(0x000000A1, 2), 0x7F000107);
    Feed(DeviceV6(0x000000A2, 2), 0x7F000108);
    form->UpdateDeviceList(true);
    ASSERT_EQ(form->DeviceTree()->model()->rowCount(), 2);
    form->EnsureMaintenanceFrame();
    TMaintenance5Frm *frame = form->MaintenanceFrame();
    ASSERT_NE(frame, nullptr);
    // Sends press and release straight to the tree, so the result does not depend on keyboard
    // focus. sendEvent() returns after handling, so the selection can be checked right away.
    const auto key = [&](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(form->DeviceTree(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QApplication::sendEvent(form->DeviceTree(), &release);
    };
    const auto selectedIP = [&] { return frame->GetSelectedMessage() ? frame->GetSelectedMessage()->GetFromIP() : 0u; };
    // Goes through the selection itself, not SelectRow(). The address found is remembered instead
    // of assumed, so the test does not rely on the order of the rows.
    form->DeviceTree()->setCurrentIndex(form->DeviceTree()->model()->index(0, 0));
    const std::uint32_t first = selectedIP();
    EXPECT_NE(first, 0u);
    key(Qt::Key_Down);
    EXPECT_NE(selectedIP(), 0u);
    EXPECT_NE(selectedIP(), first);
    EXPECT_TRUE(form->UserActionSeen());
    key(Qt::Key_Escape);
    EXPECT_EQ(selectedIP(), 0u);
    EXPECT_EQ(form->RememberedAddress(), nullptr);
    key(Qt::Key_Up);
    EXPECT_NE(selectedIP(), 0u);
    key(Qt::Key_Delete);
    EXPECT_EQ(selectedIP(), 0u);

    // This is a callback the window installs in the tool's client. It is checked first because
    // calling an empty function object would throw.
    ASSERT_TRUE(frame->Client()->MainFormMinimized);
    form->show();
    EXPECT_FALSE(frame->Client()->MainFormMinimized());
    form->showMinimized();
    EXPECT_TRUE(frame->Client()->MainFormMinimized());
    form->hide();
}

TEST_F(MainForm, TheAddressColumnOpensTheDevicesPage)
{
    ScriptedMaintenance();
    Make();
    Feed(DeviceV6(0x000000A1, 2), 0x7F000107);
    form->UpdateDeviceList(true);
    QAbstractItemModel *model = form->DeviceTree()->model();
    // Without the tool a click is a selection only.
    form->VSTDevTreeClick(model->index(0, TDeviceNodeData::kAddressColumn));
    EXPECT_TRUE(pages.empty());
    form->EnsureMaintenanceFrame();
    // A click on another column opens no page, even with the tool present.
    form->VSTDevTreeClick(model->index(0, 0));
    EXPECT_TRUE(pages.empty());
    form->VSTDevTreeClick(model->index(0, TDeviceNodeData::kAddressColumn));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], QUrl(QStringLiteral("http://127.0.1.7/")));
    form->SelectRow(0);
    // The double click passes no row, so a row has to be selected first. It opens a second page on
    // top of the one from the address column.
    form->VSTDevTreeDblClick();
    EXPECT_EQ(pages.size(), 2u);
}

TEST_F(MainForm, AClientLeavingLetsTheToolGiveUpItsObjectsUnlessTheUserWorkedWithIt)
{
    ScriptedMaintenance();
    Make();
    form->EnsureMaintenanceFrame();
    TMaintenance5Frm *frame = form->MaintenanceFrame();
    // The tool's own two objects are the yardstick for the counts below: 3 live objects mean that
    // somebody else is connected, 2 mean that the tool is alone.
    ASSERT_EQ(frame->GetComInterfaceCount(), 2);
    // Another client is still there: the tool keeps its client.
    liveObjects = 3;
    form->ComClientGone();
    EXPECT_EQ(frame->GetComInterfaceCount(), 2);
    // Only the tool's own objects are left.
    liveObjects = 2;
    form->ComClientGone();
    EXPECT_EQ(frame->GetComInterfaceCount(), 0);
    // Shown again, it has its client back; once the user selected a device, it keeps it.
    form->EnsureMaintenanceFrame();
    EXPECT_EQ(frame->GetComInterfaceCount(), 2);
    // No device was fed, so nothing is really selected. Reporting the change as the user's is
    // enough to let the tool keep its objects when the same situation comes up again.
    form->VSTDevTreeChange(true);
    form->ComClientGone();
    EXPECT_EQ(frame->GetComInterfaceCount(), 2);
}

// An action of the window or of the tool that the user runs is a user action, seen before its
// handler runs; the tool then keeps its client when the last other client goes. The tray's Open
// toggle is none.
TEST_F(MainForm, RunningAnActionOfTheWindowOrTheToolIsAUserAction)
{
    ScriptedMaintenance();
    struct Case
    {
        const char *name;
        bool tool;       // an action of the tool, else of the window
        const char *text;
        bool seen;
    } cases[] = {
        {"the tool's Restore Snapshots", true, "Restore Snapshots...", true},
        {"the window's Clear Log Window", false, "&Clear Log Window", true},
        {"the tray's Open", false, "Open", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Make();
        form->EnsureMaintenanceFrame();
        TMaintenance5Frm *frame = form->MaintenanceFrame();
        ASSERT_EQ(frame->GetComInterfaceCount(), 2);
        QAction *action = nullptr;
        // The action is looked up by its text below either the tool or the window. The cast gives
        // both sides of the choice a common type.
        for (QAction *a : (c.tool ? static_cast<QObject *>(frame) : form.get())->findChildren<QAction *>())
            if (a->text() == QLatin1String(c.text))
                action = a;
        ASSERT_NE(action, nullptr);
        bool seenWhileRunning = false;
        // Samples the flag while triggered is being delivered, which proves that it is set before
        // a handler runs and not just afterwards. The window is the context object, so the
        // connection ends with it at the end of the pass.
        QObject::connect(action, &QAction::triggered, form.get(), [&] { seenWhileRunning = form->UserActionSeen(); });
        // The action's shortcut, as the key would fire it.
        QShortcutEvent shortcut(action->shortcut(), 0);
        // Sent straight to the action, so neither focus nor a visible window is needed for it to
        // fire.
        QCoreApplication::sendEvent(action, &shortcut);
        EXPECT_EQ(seenWhileRunning, c.seen);
        EXPECT_EQ(form->UserActionSeen(), c.seen);
        // Only the tool's objects are left when a client goes.
        liveObjects = 2;
        form->ComClientGone();
        // Two live objects are the tool's own, so without a user action it gives both up. After
        // one it keeps them.
        EXPECT_EQ(frame->GetComInterfaceCount(), c.seen ? 2 : 0);
        form.reset();
    }
}

TEST_F(MainFormAutomation, TheMaintenanceToolIsAClientOfItsOwnServerAndLetsItEnd)
{
    // The tool's client reaches the server's own endpoint (private to this test).
    endpoint = QString::fromLatin1(Kestra_tlb::kEndpoint);
    // ScriptedMaintenance() is not used here, since it would put a fake server in place of the
    // real connection. Just the message boxes and the mode are replaced.
    maintenance.Show.ById = [](std::uint32_t, const QString &, const QString &) { return 1; };
    maintenance.Show.Text = [](std::uint32_t, const QString &, const QString &) { return 1; };
    maintenance.QuorMode = [] { return 0; };
    Make();
    form->EnsureMaintenanceFrame();
    TMaintenance5Frm *frame = form->MaintenanceFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Client(), nullptr);
    EXPECT_TRUE(frame->Client()->CCIntern());
    EXPECT_EQ(frame->Client()->Status(), qcsDisconnected);
    EXPECT_EQ(frame->GetComInterfaceCount(), 2);
    EXPECT_EQ(live(), 2u);
    // Only the tool's objects are left when a client goes: it gives them up.
    form->ComClientGone();
    EXPECT_EQ(frame->GetComInterfaceCount(), 0);
    // These are real objects on the server, so the count is awaited with the event loop running
    // until it reaches zero.
    EXPECT_TRUE(Serve([&] { return live() == 0; }));
}

// The exit asks about connected clients only for objects beyond the window's and its tool's own.
TEST_F(MainFormAutomation, TheExitAsksAboutClientsOnlyForObjectsOfClients)
{
    endpoint = QString::fromLatin1(Kestra_tlb::kEndpoint);
    maintenance.Show.ById = [](std::uint32_t, const QString &, const QString &) { return 1; };
    maintenance.Show.Text = [](std::uint32_t, const QString &, const QString &) { return 1; };
    maintenance.QuorMode = [] { return 0; };
    // The fixture's client was built for the default endpoint, so it is replaced by one that
    // reaches the endpoint set above.
    client = std::make_unique<TKestraKeepAlive>(endpoint);
    Make();
    form->EnsureMaintenanceFrame();
    ASSERT_EQ(form->MaintenanceFrame()->GetComInterfaceCount(), 2);
    ASSERT_TRUE(client->Create());
    // Two objects of the tool and one of the client.
    ASSERT_EQ(live(), 3u);
    // A client is connected: the question comes; No keeps the server.
    answer = 7;
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(asked, std::vector<std::uint32_t>{TQuorCommunicationServer::kMsgClientsConnected});
    // Without the client only the tool's objects are left: no question.
    client->Release();
    // Waits for at most 2 instead of exactly 2, because the tool may give up its own objects when
    // the client leaves. The EnsureMaintenanceFrame() that follows gives them back, so the count
    // is exactly 2 for the question.
    ASSERT_TRUE(Serve([&] { return live() <= 2; }));
    form->EnsureMaintenanceFrame();
    ASSERT_EQ(live(), 2u);
    asked.clear();
    // answer is still 7, which refused the exit above. The exit succeeds now because no question
    // is put at all.
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(asked.empty());
}

// The window makes the server core the process's application object, adds the installer, web and
// QR-code services to it and starts them with it (the QR-code service waits for its first user);
// the window's end stops and deletes them all.
TEST_F(MainForm, TheCoreIsTheApplicationAndCarriesTheServerServices)
{
    Make();
    ASSERT_NE(form->Core(), nullptr);
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), form->Core());
    EXPECT_NE(form->Core()->GetHandle(), nullptr); // the application's start ran
    EXPECT_TRUE(form->Core()->IsUDPEnabled());
    EXPECT_NE(form->Core()->GetInstaller(), nullptr);
    struct Case
    {
        // Each service is reached in two ways, by its class ID and by its component name, and the
        // pairs must belong together. The core itself is in the table too, as a component of its
        // own.
        const char16_t *name;
        Bo_ns::TQuorClassID id;
    } cases[] = {
        {Quorapp::kCompQuorInstaller, Quorapp::CID_QuorInstaller},
        {Quorsvc_web::WebServiceName, Quorsvc_web::WebServiceID},
        {Quorsvc_qrcode::QRCodeServiceName, Quorsvc_qrcode::QRCodeServiceID},
        {QuorServer::kComponentName, QuorServer::kComponentID},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        Quorapp::IQuorAppService *service = form->Core()->GetService(c.id, false);
        EXPECT_NE(service, nullptr);
        // Hands back what GetService() gave out, with the same ID, before the window is taken
        // down.
        form->Core()->ReleaseService(service, c.id);
        EXPECT_TRUE(form->Core()->StartComponent(QString::fromUtf16(c.name)));
    }
    form.reset();
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
}

TEST_F(MainForm, AnotherApplicationObjectIsLeftAloneAndTheWindowRunsWithoutACore)
{
    // Being constructed is enough to make it the process's application object, as the checks below
    // show. It is declared before the window is built, so the window finds the place taken.
    Quorapp::TQuorAppBase other;
    // Built without Make(), so no MakeCore is supplied and the window's own way of getting a core
    // runs. That is the path which must notice the other application object.
    form = std::make_unique<TQuorCommunicationServer>([] {
        TQuorCommunicationServer::TEnvironment env;
        env.UseTray = false;
        env.StartAutomation = false;
        env.StartOptionsChannel = false;
        env.Ticks = &Tick;
        env.IsElevated = [] { return false; };
        return env;
    }());
    EXPECT_EQ(form->Core(), nullptr);
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), &other);
    // The window's end must not clear a registration that is not its own.
    form.reset();
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), &other);
}

TEST_F(MainForm, ACoreThatCannotOpenItsLogFileTellsTheWindow)
{
    const QString present = m_dir.path() + QStringLiteral("/present/");
    // The link's target exists, so a refusal comes from the link and not from a missing folder.
    // The second half uses the same target directly and must report no error.
    ASSERT_TRUE(QDir().mkpath(present));
    // A folder reached through a symbolic link is not written to.
    ASSERT_TRUE(QFile::link(present, m_dir.path() + QStringLiteral("/linked")));
    coreLogDir = m_dir.path() + QStringLiteral("/linked/");
    Make();
    EXPECT_EQ(form->ProtocolFileErrors(), QuorServer::kProtoFailedFileAccess);
    form.reset();
    coreLogDir = present;
    Make();
    EXPECT_EQ(form->ProtocolFileErrors(), 0u);
}

// Rows without the filter's text in any column are hidden once the text has rested for the filter's
// delay, and stay hidden across refreshes; an empty filter shows every row.
TEST_F(MainForm, TheDeviceFilterHidesRowsWithoutItsText)
{
    Make();
    Feed(DeviceV6(0x000000A1), 0x7F000107);
    Feed(DeviceV6(0x000000B2), 0x7F000108);
    form->UpdateDeviceList(true);
    ASSERT_EQ(form->DeviceTree()->model()->rowCount(), 2);
    QAbstractItemModel *model = form->DeviceTree()->model();
    // Finds the row by the address shown in column 8, so the row order does not matter. The filter
    // hides rows in the view and leaves the model as it is, so hidden devices can still be found
    // here. An address without a row is reported as a failure and counts as not hidden.
    auto hidden = [this, model](const char *ip) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 8).data().toString() == QLatin1String(ip))
                return form->DeviceTree()->isRowHidden(row, QModelIndex());
        ADD_FAILURE() << "no row for " << ip;
        return false;
    };

    // Written in capitals although the list shows "Quor:00:00:b2", so this also checks that the
    // filter ignores case.
    form->DeviceFilterEdit()->setText(QStringLiteral("QUOR:00:00:b2"));
    EXPECT_FALSE(hidden("127.0.1.7")); // not before the text has rested
    // The delay runs in real time, not on g_tick, so the test has to wait with the event loop
    // running. It stops as soon as the row is hidden, or after 200 rounds of at least 10 ms.
    for (int i = 0; i < 200 && !hidden("127.0.1.7"); ++i)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(hidden("127.0.1.7"));
    EXPECT_FALSE(hidden("127.0.1.8"));

    Feed(DeviceV6(0x000000C3), 0x7F000109);
    // The new device lacks the text and must come up hidden, and the two older rows must keep
    // their state, although nobody touched the filter.
    form->UpdateDeviceList(true);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(hidden("127.0.1.7"));
    EXPECT_FALSE(hidden("127.0.1.8"));
    EXPECT_TRUE(hidden("127.0.1.9"));

    form->DeviceFilterEdit()->setText(QStringLiteral("127.0.1.7"));
    // Applies the text at once, without waiting for the delay, so the rows can be checked on the
    // next line.
    form->ApplyDeviceFilter();
    EXPECT_FALSE(hidden("127.0.1.7"));
    EXPECT_TRUE(hidden("127.0.1.8"));
    form->DeviceFilterEdit()->clear();
    form->ApplyDeviceFilter();
    EXPECT_FALSE(hidden("127.0.1.7"));
    EXPECT_FALSE(hidden("127.0.1.8"));
    EXPECT_FALSE(hidden("127.0.1.9"));
}
