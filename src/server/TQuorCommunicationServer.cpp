#include "TQuorCommunicationServer.h"

#include "KestraTlb.h"
#include "QuorServer.h"
#include "ServerTrace.h"
#include "TKestraAutomation.h"
#include "TKestraCommandLine.h"
#include "TKestraComRT.h"
#include "TKestraOptions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <bitset>

namespace {

// The tray's traffic states: idle, sending and receiving, sending, receiving, high traffic.
QIcon TrafficIcon(int index)
{
    static const QColor kColours[] = {Qt::gray, QColor(0, 160, 0), QColor(0, 90, 200), QColor(230, 160, 0),
                                      QColor(200, 0, 0)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kColours[index]);
    painter.setPen(Qt::black);
    painter.drawEllipse(1, 1, 14, 14);
    return QIcon(pixmap);
}

const char *YesNo(bool value)
{
    return value ? "YES" : "NO";
}

} // namespace

const QStringList &TQuorCommunicationServer::DeviceColumns()
{
    static const QStringList kColumns{
        QStringLiteral("Device"),   QStringLiteral("Hardware"), QStringLiteral("Serial"),
        QStringLiteral("MAC"),      QStringLiteral("Type"),     QStringLiteral("Firmware"),
        QStringLiteral("Connection"), QStringLiteral("Pool"),   QStringLiteral("Clients"),
        QStringLiteral("Log"),      QStringLiteral("Rate")};
    return kColumns;
}

TQuorCommunicationServer::TQuorCommunicationServer(TEnvironment environment, QWidget *parent)
    : QMainWindow(parent),
      m_env(std::move(environment)),
      m_sendTimeout(500, true, m_env.Ticks),
      m_recvTimeout(500, true, m_env.Ticks)
{
    if (!m_env.Now)
        m_env.Now = [] { return QDateTime::currentDateTime(); };
    if (!m_env.Ask)
        m_env.Ask = [](std::uint32_t id, const QString &letters) {
            return ServerTrace::Engine().ShowMessageById(id, letters);
        };
    if (!m_env.LiveObjects)
        m_env.LiveObjects = [] {
            TKestraAutoServer *server = TKestraAutoServer::Instance();
            return server ? server->ObjectCount() : std::size_t(0);
        };
    setObjectName(QStringLiteral("QuorCommunicationServer"));
    setWindowTitle(QStringLiteral("Kestra"));
    BuildWidgets();
    StartServer();
    m_busy = false;
    BuildTray();
    setVisible(TKestraCommandLine::HasNoHide(m_env.Arguments));
    m_highTraffic = false;
    m_sendSeen = false;
    m_recvSeen = false;
    StartAutomationServer();
    m_starting = false;
}

TQuorCommunicationServer::~TQuorCommunicationServer()
{
    m_busy = true;
    m_sendRecvTimer->stop();
    m_linkTimer->stop();
    m_periodicTimer->stop();
    if (TKestraAutoServer *server = TKestraAutoServer::Instance())
    {
        server->SetLastReleased(nullptr);
        server->Stop();
    }
    if (m_automation)
        m_automation->SetServer(nullptr);
    if (TKestraAutoServer::Instance())
    {
        TKestraAutoServer::Destroy();
        TKestraComRT::Destroy();
    }
    if (m_env.ReleaseInstance)
        m_env.ReleaseInstance();
    m_devices.clear();
    m_tree->clear();
    if (m_core)
    {
        m_core->SetDevicesChanged(nullptr);
        m_core->SetPoolNotify(nullptr);
        m_core->Deinit();
        m_core.reset();
    }
    delete m_tray;
    m_tray = nullptr;
}

void TQuorCommunicationServer::BuildWidgets()
{
    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("VSTDevTree"));
    m_tree->setRootIsDecorated(false);
    m_tree->setHeaderLabels(DeviceColumns());
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_log = new QPlainTextEdit(splitter);
    m_log->setObjectName(QStringLiteral("Logging"));
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    m_log->setFont(font);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *exit = file->addAction(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &TQuorCommunicationServer::ForceExit);
    QMenu *logging = menuBar()->addMenu(QStringLiteral("&Logging"));
    m_freezeLog = logging->addAction(QStringLiteral("&Freeze Log Window"));
    m_freezeLog->setCheckable(true);
    connect(m_freezeLog, &QAction::toggled, this, [this](bool frozen) {
        if (m_core)
            m_core->SetMemoLoggingOn(!frozen);
    });

    statusBar()->setObjectName(QStringLiteral("ServerStatusBar"));
    for (int i = 0; i < kPanelCount; ++i)
    {
        m_panels[i] = new QLabel(statusBar());
        m_panels[i]->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(m_panels[i], i + 1 == kPanelCount ? 1 : 0);
    }

    m_sendRecvTimer = new QTimer(this);
    m_sendRecvTimer->setInterval(50);
    connect(m_sendRecvTimer, &QTimer::timeout, this, &TQuorCommunicationServer::SendRecvStatusTimerTimer);
    m_linkTimer = new QTimer(this);
    m_linkTimer->setInterval(50);
    connect(m_linkTimer, &QTimer::timeout, this, &TQuorCommunicationServer::LinkTestTmerTimer);
    m_periodicTimer = new QTimer(this);
    m_periodicTimer->setInterval(1000);
    connect(m_periodicTimer, &QTimer::timeout, this, &TQuorCommunicationServer::PeriodicWorkTimer);
    m_sendRecvTimer->start();
    m_linkTimer->start();
    m_periodicTimer->start();
    resize(800, 500);
}

void TQuorCommunicationServer::BuildTray()
{
    m_trayMenu = new QMenu(this);
    m_openAction = m_trayMenu->addAction(QStringLiteral("Open"));
    m_trayMenu->setDefaultAction(m_openAction);
    connect(m_openAction, &QAction::triggered, this, &TQuorCommunicationServer::ToggleVisible);
    m_trayMenu->addSeparator();
    connect(m_trayMenu->addAction(QStringLiteral("Exit")), &QAction::triggered, this,
            &TQuorCommunicationServer::ForceExit);
    SetTrayIndex(0);
    if (!m_env.UseTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(TrafficIcon(0), this);
    m_tray->setToolTip(QStringLiteral("Kestra"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            ToggleVisible();
    });
    m_tray->show();
}

void TQuorCommunicationServer::StartServer()
{
    if (m_env.MakeCore)
        m_core = m_env.MakeCore();
    if (!m_core)
        return;
    m_core->SetPoolNotify(this);
    m_core->SetDevicesChanged([this](bool force) { PostUpdateDevices(force); });
    m_core->Init(m_env.Arguments);
    m_core->SetMemoLoggingOn(!m_freezeLog->isChecked());
}

void TQuorCommunicationServer::StartAutomationServer()
{
    using Mode = TKestraAutoServer::StartMode;
    if (!m_env.StartAutomation || m_env.Mode == Mode::ShowOptions || TKestraAutoServer::Instance())
        return;
    TKestraAutomation::TEnvironment env;
    env.ServerVersion = m_env.ServerVersion;
    env.ServerPath = QCoreApplication::applicationFilePath();
    QuorServer *core = m_core.get();
    env.LogfileName = [core] { return core ? core->GetLogfileName() : QString(); };
    m_automation = std::make_shared<TKestraAutomation>(env);
    m_automation->SetServer(core);
    TKestraAutoServer *server =
        TKestraAutoServer::Create(m_automation, m_env.Mode, QString::fromLatin1(Kestra_tlb::kEndpoint));
    server->SetLastReleased([this] {
        // Runs on the releasing thread: the decision and the quit belong to the main thread.
        QMetaObject::invokeMethod(
            this, [this] {
                if (HandleLastObjReleased(m_env.Mode == TKestraAutoServer::StartMode::Automation))
                    QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    });
    server->CreateFactories();
    if (!TKestraComRT::Instance()->RunInitProcs())
        ServerTrace::Print(0x102, u"%s - the automation classes could not be served",
                           u"TQuorCommunicationServer::TQuorCommunicationServer");
}

bool TQuorCommunicationServer::HandleLastObjReleased(bool shutdown)
{
    ServerTrace::Print(0x104, u"%s - Shutdown: ComServer(%s) Kestra(%s)",
                       u"TQuorCommunicationServer::DAXSvr_HandleLastObjReleased", YesNo(shutdown), YesNo(m_busy));
    if (shutdown && m_starting)
    {
        ServerTrace::Print(0x104, u"%s - stopped COM automated shutdown, Kestra-app is still starting.",
                           u"TQuorCommunicationServer::DAXSvr_HandleLastObjReleased");
        shutdown = false;
    }
    // A client may have come in between the release and this queued call.
    if (shutdown)
        if (TKestraAutoServer *server = TKestraAutoServer::Instance(); server && server->ObjectCount() > 0)
            shutdown = false;
    if ((shutdown || m_busy) && m_env.ReleaseInstance && QThread::currentThread() == qApp->thread())
        m_env.ReleaseInstance();
    return shutdown;
}

void TQuorCommunicationServer::CheckIntegrity()
{
    if (m_protoFileErrors & QuorServer::kProtoFailedFileAccess)
        ServerTrace::Print(0x102, u"%s - KESTRA_PROTO_FAILED_FILE_ACCESS", u"TQuorCommunicationServer::CheckIntegrity");
}

void TQuorCommunicationServer::SetProtocolFileError(bool failed)
{
    if (failed)
        m_protoFileErrors |= QuorServer::kProtoFailedFileAccess;
}

void TQuorCommunicationServer::PostUpdateDevices(bool force)
{
    if (force)
        m_updateForce = true;
    if (!m_updateQueued.exchange(true))
        QMetaObject::invokeMethod(this, &TQuorCommunicationServer::HandleQueuedUpdate, Qt::QueuedConnection);
}

void TQuorCommunicationServer::HandleQueuedUpdate()
{
    m_updateQueued = false;
    UpdateDeviceList(m_updateForce.exchange(false));
}

void TQuorCommunicationServer::UpdateDeviceList(bool force)
{
    if (!m_core)
        return;
    if (!m_refreshTimeout)
    {
        m_refreshTimeout = std::make_unique<TTimeout>(kRefreshIntervalMs, false, m_env.Ticks);
        m_lastRefreshTick = m_env.Ticks();
    }
    if (!force && !m_refreshTimeout->IsExpired())
        return;
    m_refreshTimeout->Restart();
    std::bitset<100> flags;
    m_core->GetDeviceList(m_devices, flags, m_lastRefreshTick);
    FillDeviceTree();
    m_highTraffic = flags[1];
    m_lastRefreshTick = m_env.Ticks();
    ++m_refreshCount;
}

void TQuorCommunicationServer::FillDeviceTree()
{
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    for (const TShortDevInfo &row : m_devices)
    {
        auto *item = new QTreeWidgetItem(m_tree);
        const QStringList texts{row.DeviceName,   row.HardwareName,
                                row.SerialNumber ? QString::number(row.SerialNumber) : QString(),
                                row.MACText,      row.TypeName,
                                row.FirmwareText, row.ConnTypeText,
                                row.PoolName,     row.ClientsText,
                                row.LogStateText, row.RateText};
        for (int column = 0; column < texts.size(); ++column)
            item->setText(column, texts[column]);
    }
    m_tree->setUpdatesEnabled(true);
}

bool TQuorCommunicationServer::ShowMainWindow(int wParam)
{
    if (wParam != 1)
        return false;
    if (isMinimized())
        showNormal();
    if (!isVisible())
        show();
    raise();
    activateWindow();
    m_openAction->setText(QStringLiteral("Close"));
    return true;
}

void TQuorCommunicationServer::ToggleVisible()
{
    if (isVisible())
    {
        hide();
        m_openAction->setText(QStringLiteral("Open"));
        return;
    }
    ShowMainWindow(1);
}

void TQuorCommunicationServer::SendRecvStatusTimerTimer()
{
    if (m_sendSeen.exchange(false))
        m_sendTimeout.Restart();
    if (m_recvSeen.exchange(false))
        m_recvTimeout.Restart();
    const bool sending = !m_sendTimeout.IsExpired();
    const bool receiving = !m_recvTimeout.IsExpired();
    SetPanel(1, sending ? QStringLiteral("SNT") : QString());
    SetPanel(2, receiving ? QStringLiteral("RCV") : QString());
    SetTrayIndex(m_highTraffic ? 4 : sending && receiving ? 1 : sending ? 2 : receiving ? 3 : 0);
}

void TQuorCommunicationServer::LinkTestTmerTimer()
{
    if (!m_core)
        return;
    m_core->CheckLinks();
    QStringList lines;
    if (m_core->GetMemoLog(&lines, true) > 0 && !lines.isEmpty())
        for (const QString &line : std::as_const(lines))
            m_log->appendPlainText(line);
}

void TQuorCommunicationServer::PeriodicWorkTimer()
{
    if (!m_core)
        return;
    const QDateTime now = m_env.Now();
    const QLocale locale;
    SetPanel(0, locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    now.time().toString(QStringLiteral("HH:mm:ss")));
    const TKestraOptions *options = m_core->GetOptions();
    if (!options)
        return;
    SetPanel(3, options->GetLogAllPools() ? QStringLiteral("Auto protocol: ON") : QStringLiteral("Auto protocol: OFF"));
    SetPanel(4, options->GetUDPEverythingLog() || options->GetUDPGlobalLogicLog() ? QStringLiteral("UDP protocol: ON")
                : options->GetNoUDPErrorLog()                                    ? QStringLiteral("UDP protocol: OFF")
                                                                                 : QStringLiteral("UDP protocol: Errors only"));
    SetPanel(5, m_freezeLog->isChecked() ? QStringLiteral("Log window freezed") : QString());
}

QString TQuorCommunicationServer::PanelText(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_panels[panel]->text() : QString();
}

void TQuorCommunicationServer::SetPanel(int panel, const QString &text)
{
    if (m_panels[panel]->text() != text)
        m_panels[panel]->setText(text);
}

void TQuorCommunicationServer::SetTrayIndex(int index)
{
    if (index == m_trayIndex)
        return;
    m_trayIndex = index;
    if (m_tray)
        m_tray->setIcon(TrafficIcon(index));
}

bool TQuorCommunicationServer::FormCloseQuery()
{
    bool canClose = true;
    if (m_core && m_core->GetIsLoggingActive() && m_env.Ask(kMsgProtocolActive, QStringLiteral("YN")) != kAnswerYes)
        canClose = false;
    if (canClose)
    {
        m_tree->clearSelection();
        // The window holds no automation object of its own yet: every live one is a client's.
        if (m_env.LiveObjects() > 0 && m_env.Ask(kMsgClientsConnected, QStringLiteral("Y!N")) != kAnswerYes)
            canClose = false;
    }
    if (canClose && m_env.ReleaseInstance)
        m_env.ReleaseInstance();
    return canClose;
}

void TQuorCommunicationServer::ForceExit()
{
    if (!FormCloseQuery())
        return;
    m_exiting = true;
    if (!close())
    {
        m_exiting = false;
        return;
    }
    QCoreApplication::exit(0);
}

void TQuorCommunicationServer::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Minimising hides the window into the tray.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray)
    {
        QTimer::singleShot(0, this, [this] {
            hide();
            m_openAction->setText(QStringLiteral("Open"));
        });
    }
}

void TQuorCommunicationServer::closeEvent(QCloseEvent *event)
{
    // The window's close button ends the server, like Exit.
    if (!m_exiting)
    {
        event->ignore();
        QTimer::singleShot(0, this, &TQuorCommunicationServer::ForceExit);
        return;
    }
    if (m_env.ReleaseInstance)
        m_env.ReleaseInstance();
    event->accept();
}
