#include "TQuorCommunicationServer.h"

#include "KestraTlb.h"
#include "QuorServer.h"
#include "ServerTrace.h"
#include "TKestraAutomation.h"
#include "TKestraCommandLine.h"
#include "TKestraComRT.h"
#include "HResult.h"
#include "IQuorServiceQRCodeGen.h"
#include "IQuorServiceWeb.h"
#include "QuorAppComponents.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorInstaller.h"
#include "TQuorServiceQRCodeGen.h"
#include "TQuorServiceWeb.h"
#include "UDPMsgV6.h"
#include "KestraWindowMessages.h"
#include "ServerTokens.h"
#include "TDeviceListModel.h"
#include "TSendNetworkConfigFrm.h"
#include "UDPMsgV6.h"
#include "ProcessTools.h"
#include "TKestraKeepAlive.h"
#include "TQuorServerConnectionDlg.h"
#include "TWizAboutFrm.h"
#include "QuorPool.h"
#include "TKestraOptions.h"
#include "TKestraRpcServer.h"
#include "TLoggingForm.h"
#include "TPreferncesForm.h"
#include "TQuorServerCommunication.h"
#include "TQuorShellExecute.h"
#include "Registry.h"

#include <QAction>
#include <QMouseEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSessionManager>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QScopedValueRollback>
#include <QTimer>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "TQuorFI.h"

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

// The mark of actions that run with the rights to change the server's options: the platform's
// shield where it has one, else our own.
QIcon ShieldIcon(const QStyle *style)
{
    QIcon icon = style ? style->standardIcon(QStyle::SP_VistaShield) : QIcon();
    if (!icon.isNull())
        return icon;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(8, 1);
    shield.lineTo(14, 3);
    shield.cubicTo(14, 10, 11, 13, 8, 15);
    shield.cubicTo(5, 13, 2, 10, 2, 3);
    shield.closeSubpath();
    painter.setPen(QPen(QColor(40, 60, 120), 1));
    painter.setBrush(QColor(60, 110, 200));
    painter.drawPath(shield);
    painter.fillRect(QRectF(8, 3, 5.5, 6), QColor(240, 200, 40));
    return QIcon(pixmap);
}

// The tray's tip holds at most 63 characters.
QString TrayTip(const QString &text)
{
    return text.left(63);
}

const char *YesNo(bool value)
{
    return value ? "YES" : "NO";
}

const char *TrueFalse(bool value)
{
    return value ? "TRUE" : "FALSE";
}

} // namespace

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
    if (!m_env.IsElevated)
        m_env.IsElevated = [] { return TokenIsElevated() == 1; };
    if (!m_env.ExecModal)
        m_env.ExecModal = [](QDialog &dialog) { return dialog.exec(); };
    if (!m_env.RunOptionsProcess)
        m_env.RunOptionsProcess = [this](const QStringList &arguments, std::uint32_t &exitCode) {
            TQuorShellExecute call(this, QStringLiteral("runas"), QCoreApplication::applicationFilePath(),
                                   arguments.join(QLatin1Char(' ')));
            call.UseShellExecuteEx = true;
            call.TimeoutMs = -1;
            call.ShowCommand = 5;
            const bool ok = call.Call();
            exitCode = call.ExitCode;
            return ok;
        };
    if (!m_env.Quit)
        m_env.Quit = [] { QCoreApplication::exit(0); };
    if (!m_env.OpenDocument)
        m_env.OpenDocument = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (m_env.AutomationEndpoint.isEmpty())
        m_env.AutomationEndpoint = QString::fromLatin1(Kestra_tlb::kEndpoint);
    if (!m_env.Desktop)
        m_env.Desktop = [] {
            QScreen *screen = QGuiApplication::primaryScreen();
            return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
        };
    if (!m_env.Maintenance.MainFormMinimized)
        m_env.Maintenance.MainFormMinimized = [this] { return isMinimized(); };
    if (!m_env.Maintenance.ShowLogFile)
        m_env.Maintenance.ShowLogFile = [this] {
            QMetaObject::invokeMethod(this, &TQuorCommunicationServer::LoggingShowLogfileExecute, Qt::QueuedConnection);
        };
    m_loggingKeepAlive = std::make_unique<TKestraKeepAlive>(m_env.AutomationEndpoint);
    m_startupKeepAlive = std::make_unique<TKestraKeepAlive>(m_env.AutomationEndpoint);
    if (!m_env.LiveObjects)
        m_env.LiveObjects = [] {
            TKestraAutoServer *server = TKestraAutoServer::Instance();
            return server ? server->ObjectCount() : std::size_t(0);
        };
    setObjectName(QStringLiteral("QuorCommunicationServer"));
    setWindowTitle(QStringLiteral("Kestra"));
    BuildWidgets();
    BuildDeviceFilter();
    StartServer();
    m_busy = false;
    BuildTray();
    WatchUserActions(this);
    setVisible(TKestraCommandLine::HasNoHide(m_env.Arguments));
    m_highTraffic = false;
    m_sendSeen = false;
    m_recvSeen = false;
    StartAutomationServer();
    StartOptionsChannel();
    // The desktop session asks before it ends; a refused close query keeps it from ending.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!manager.allowsInteraction())
            return;
        if (!QueryEndSession())
            manager.cancel();
        manager.release();
    });
    m_loggingForm = new TLoggingForm({}, {}, this);
    m_addDeviceDlg = new TQuorServerConnectionDlg(this);
    // Without the rights to change the options, these two start the options process.
    if (!IsElevated())
    {
        const QIcon shield = ShieldIcon(style());
        m_optionsAction->setIcon(shield);
        m_preferencesAction->setIcon(shield);
    }
    m_preferencesForm = new TPreferncesForm({}, {}, this);
    // The maintenance tool comes with the first activation of the program.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && !m_busy)
            EnsureMaintenanceFrame();
    });
    m_starting = false;
}

TQuorCommunicationServer::~TQuorCommunicationServer()
{
    m_busy = true;
    // The tool's client releases its objects while the automation server still serves them.
    m_maintenance.reset();
    SaveWindowLayout();
    m_rpc.reset();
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
    m_loggingKeepAlive->Release();
    m_startupKeepAlive->Release();
    if (TKestraAutoServer::Instance())
    {
        TKestraAutoServer::Destroy();
        TKestraComRT::Destroy();
    }
    ReleaseInstance();
    m_devices.clear();
    m_remembered.reset();
    m_model->Clear();
    m_loggingForm->SetServer(nullptr);
    m_preferencesForm->SetServer(nullptr);
    m_communication.reset();
    if (m_core)
    {
        m_core->SetDevicesChanged(nullptr);
        m_core->SetPoolNotify(nullptr);
        m_core->SetStateFlagsHandler(nullptr);
        // Every component stops, in reverse order; the core's stop ends its pools and links.
        m_core->ShutDown();
        DeleteServices();
        m_core = nullptr;
        QuorServer::DestroyServerApp();
    }
    delete m_tray;
    m_tray = nullptr;
}

void TQuorCommunicationServer::BuildWidgets()
{
    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_splitter = splitter;
    m_tree = new QTreeView(splitter);
    m_tree->setObjectName(QStringLiteral("VSTDevTree"));
    m_model = new TDeviceListModel(this);
    m_tree->setModel(m_model);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->header()->setStretchLastSection(true);
    for (int column = 0; column < TDeviceNodeData::kColumnCount; ++column)
        if (const int width = TDeviceListModel::Columns()[std::size_t(column)].width)
            m_tree->header()->resizeSection(column, width);
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeView::clicked, this, &TQuorCommunicationServer::VSTDevTreeClick);
    connect(m_tree, &QTreeView::doubleClicked, this, &TQuorCommunicationServer::VSTDevTreeDblClick);
    // The address column is the way into the maintenance view: the hand cursor says so.
    m_tree->setMouseTracking(true);
    connect(m_tree, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        m_tree->viewport()->setCursor(index.column() == TDeviceNodeData::kAddressColumn ? Qt::PointingHandCursor
                                                                                        : Qt::ArrowCursor);
    });
    connect(m_tree, &QAbstractItemView::viewportEntered, this, [this] { m_tree->viewport()->unsetCursor(); });
    // Every change of the selection by the user (mouse, keys, Escape, removal) reaches the
    // maintenance tool; a refresh that selects the remembered row again changes nothing there.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_selectingRow)
            UpdateDeviceActions();
        else
            VSTDevTreeChange(true);
    });
    m_log = new QPlainTextEdit(splitter);
    m_log->setObjectName(QStringLiteral("Logging"));
    m_log->setReadOnly(true);
    // Appends and trims of a read-only log are nothing to undo, and their history would keep every
    // line ever shown.
    m_log->setUndoRedoEnabled(false);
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
    m_addDevice = logging->addAction(QStringLiteral("&Add Device ..."));
    connect(m_addDevice, &QAction::triggered, this, &TQuorCommunicationServer::LoggingAddDeviceExecute);
    m_removeDevice = logging->addAction(QStringLiteral("&Remove Device"));
    connect(m_removeDevice, &QAction::triggered, this, &TQuorCommunicationServer::LoggingRemoveDeviceExecute);
    logging->addSeparator();
    m_freezeLog = logging->addAction(QStringLiteral("&Freeze Log Window"));
    m_freezeLog->setCheckable(true);
    m_freezeLog->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_freezeLog, &QAction::toggled, this, &TQuorCommunicationServer::LoggingSuppressMemoExecute);
    QAction *clear = logging->addAction(QStringLiteral("&Clear Log Window"));
    clear->setShortcut(QKeySequence(Qt::Key_F8));
    connect(clear, &QAction::triggered, this, &TQuorCommunicationServer::LoggingClearMemoExecute);
    QAction *show = logging->addAction(QStringLiteral("&Show Log File"));
    show->setShortcut(QKeySequence(Qt::Key_F4));
    connect(show, &QAction::triggered, this, &TQuorCommunicationServer::LoggingShowLogfileExecute);
    connect(logging->addAction(QStringLiteral("Start new Log file")), &QAction::triggered, this,
            &TQuorCommunicationServer::LoggingNewLogfileExecute);
    logging->addSeparator();
    m_optionsAction = logging->addAction(QStringLiteral("&Options ..."));
    connect(m_optionsAction, &QAction::triggered, this, &TQuorCommunicationServer::LoggingOptionsExecute);
    QMenu *settings = menuBar()->addMenu(QStringLiteral("Settings"));
    m_preferencesAction = settings->addAction(QStringLiteral("Preferences..."));
    connect(m_preferencesAction, &QAction::triggered, this, &TQuorCommunicationServer::SelectQuorNetwork1Click);
    QMenu *help = menuBar()->addMenu(QStringLiteral("?"));
    m_aboutAction = help->addAction(QStringLiteral("&About ..."));
    connect(m_aboutAction, &QAction::triggered, this, &TQuorCommunicationServer::AboutExecute);
    m_mainMenus = {{1, file}, {15, logging}, {30, settings}, {100, help}};

    m_devicePopup = new QMenu(this);
    m_devicePopup->setObjectName(QStringLiteral("DeviceListPopup"));
    for (int level = 0; level < int(m_logLevels.size()); ++level)
    {
        QAction *action = m_devicePopup->addAction(QStringLiteral("Log Level %1").arg(level));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, level] { LogLevelExecute(level); });
        m_logLevels[std::size_t(level)] = action;
    }
    m_devicePopup->addSeparator();
    m_devicePopup->addAction(m_removeDevice);
    m_devicePopup->addSeparator();
    m_protocolOn = m_devicePopup->addAction(QStringLiteral("TCP Protocol &ON (legacy)"));
    m_protocolOn->setCheckable(true);
    connect(m_protocolOn, &QAction::triggered, this, &TQuorCommunicationServer::LoggingOnExecute);
    m_protocolOff = m_devicePopup->addAction(QStringLiteral("TCP Protocol O&FF (legacy)"));
    m_protocolOff->setCheckable(true);
    connect(m_protocolOff, &QAction::triggered, this, &TQuorCommunicationServer::LoggingOffExecute);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A right click selects the row under it.
        const QModelIndex index = m_tree->indexAt(at);
        if (index.isValid())
            SelectRow(index.row());
        UpdateDeviceActions();
        m_devicePopup->popup(m_tree->viewport()->mapToGlobal(at));
    });
    UpdateDeviceActions();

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

void TQuorCommunicationServer::BuildDeviceFilter()
{
    // Above the splitter, so that the device list's stored height stays the list's own.
    QWidget *splitter = takeCentralWidget();
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_filterEdit = new QLineEdit(central);
    m_filterEdit->setObjectName(QStringLiteral("VSTDevTreeFilter"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Filter"));
    m_filterEdit->setClearButtonEnabled(true);
    layout->addWidget(m_filterEdit);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    m_filterTimer = new QTimer(this);
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(kFilterDelayMs);
    connect(m_filterTimer, &QTimer::timeout, this, &TQuorCommunicationServer::ApplyDeviceFilter);
    connect(m_filterEdit, &QLineEdit::textChanged, m_filterTimer, qOverload<>(&QTimer::start));
    // A refresh re-fills the rows: the filter applies to the new ones at once.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TQuorCommunicationServer::ApplyDeviceFilter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TQuorCommunicationServer::ApplyDeviceFilter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TQuorCommunicationServer::ApplyDeviceFilter);
}

void TQuorCommunicationServer::ApplyDeviceFilter()
{
    m_filterTimer->stop();
    const QString text = m_filterEdit->text().trimmed();
    for (int row = 0; row < m_model->rowCount(); ++row)
    {
        bool shown = text.isEmpty();
        for (int column = 0; column < m_model->columnCount() && !shown; ++column)
            shown = m_model->index(row, column).data().toString().contains(text, Qt::CaseInsensitive);
        m_tree->setRowHidden(row, QModelIndex(), !shown);
    }
}

void TQuorCommunicationServer::BuildTray()
{
    m_trayMenu = new QMenu(this);
    m_openAction = m_trayMenu->addAction(QStringLiteral("Open"));
    m_trayMenu->setDefaultAction(m_openAction);
    connect(m_openAction, &QAction::triggered, this, &TQuorCommunicationServer::ToggleVisible);
    m_trayMenu->addAction(m_optionsAction);
    m_trayMenu->addAction(m_aboutAction);
    m_trayMenu->addSeparator();
    connect(m_trayMenu->addAction(QStringLiteral("Exit")), &QAction::triggered, this,
            &TQuorCommunicationServer::ForceExit);
    SetTrayIndex(0);
    if (!m_env.UseTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(TrafficIcon(0), this);
    m_tray->setToolTip(TrayTip(windowTitle()));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            ToggleVisible();
    });
    m_tray->show();
}

void TQuorCommunicationServer::StartServer()
{
    bool made = false;
    if (m_env.MakeCore)
        made = m_env.MakeCore();
    else
    {
        QuorServer::TEnvironment core;
        core.Arguments = m_env.Arguments;
        made = QuorServer::EnsureServerApp(std::move(core));
    }
    // Another application object of the process is left alone: the window then runs without a core.
    m_core = made ? dynamic_cast<QuorServer *>(Quorapp::GetProcessQuorApp()) : nullptr;
    if (!m_core)
        return;
    m_core->SetPoolNotify(this);
    m_core->SetDevicesChanged([this](bool force) { PostUpdateDevices(force); });
    m_core->SetStateFlagsHandler([this](std::uint32_t flags) {
        if (flags & QuorServer::kProtoFailedFileAccess)
            SetProtocolFileError(true);
    });
    RegisterServices();
    // The core's own start comes first, then the services in the order registered.
    m_core->StartUp();
    // The broadcast messages are made by class; the class registry exists once the start has
    // started the data core.
    Kestralib_ns::RegisterKestraTypes();
    m_core->SetMemoLoggingOn(!m_freezeLog->isChecked());
    m_communication = std::make_unique<TQuorServerCommunication>(*m_core);
}

void TQuorCommunicationServer::RegisterServices()
{
    auto add = [this](const char16_t *name, Quorapp::IQuorAppService *service, const Bo_ns::TQuorClassID &id) {
        if (!service)
            return; // its creation logged why
        Quorapp::TQuorAppServiceInfo info;
        info.Name = QString::fromUtf16(name);
        info.Service = service;
        info.ComponentID = id;
        m_core->RegisterComponent(info);
    };
    add(Quorapp::kCompQuorInstaller, new Inst_ns::TQuorInstaller(), Quorapp::CID_QuorInstaller);
    add(Quorsvc_web::WebServiceName, Quorsvc_web::CreateServiceWeb(m_core), Quorsvc_web::WebServiceID);
    add(Quorsvc_qrcode::QRCodeServiceName, Quorsvc_qrcode::CreateServiceQRCodeGen(m_core),
        Quorsvc_qrcode::QRCodeServiceID);
}

void TQuorCommunicationServer::DeleteServices()
{
    // Looked up before any goes: the look-up asks the started services about their ids.
    Quorapp::IQuorAppService *qrCode = m_core->GetService(Quorsvc_qrcode::QRCodeServiceID, false);
    Quorapp::IQuorAppService *web = m_core->GetService(Quorsvc_web::WebServiceID, false);
    Quorapp::IQuorAppService *installer = m_core->GetService(Quorapp::CID_QuorInstaller, false);
    Quorsvc_qrcode::DestroyServiceQRCodeGen(qrCode);
    Quorsvc_web::DestroyServiceWeb(web);
    delete dynamic_cast<Inst_ns::TQuorInstaller *>(installer);
}

void TQuorCommunicationServer::StartOptionsChannel()
{
    if (!m_env.StartOptionsChannel || m_rpc)
        return;
    TKestraRpcServer::TEnvironment env;
    env.Core = [this]() -> IQuorCommunicationServer * { return m_communication.get(); };
    env.ServerVersion = [version = m_env.ServerVersion] { return version; };
    m_rpc = std::make_unique<TKestraRpcServer>(env);
}

bool TQuorCommunicationServer::IsElevated() const
{
    return m_env.IsElevated();
}

void TQuorCommunicationServer::LoggingOptionsExecute()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorCommunicationServer::LoggingOptionsExecute");
    if (IsElevated())
    {
        m_loggingForm->SetServer(m_communication.get());
        if (m_env.ExecModal(*m_loggingForm) == QDialog::Accepted && m_core)
        {
            // The form edited the live options: the pools and the log follow them from now on, and
            // the core weighs its log file against them.
            m_core->ApplyOptions();
            m_core->CutLogFile(0, false);
            m_core->SaveOptionsIfElevated();
        }
    }
    else
        ShowOptionsElevated(QStringLiteral("Logging"));
    PostUpdateDevices(true);
}

void TQuorCommunicationServer::SelectQuorNetwork1Click()
{
    if (IsElevated())
    {
        m_preferencesForm->SetServer(m_communication.get());
        m_env.ExecModal(*m_preferencesForm);
    }
    else
        ShowOptionsElevated(QStringLiteral("Preferences"));
}

QStringList TQuorCommunicationServer::OptionsProcessArguments(const QString &formName) const
{
    // The window's handle first: making it may settle the frame.
    const auto window = unsigned(std::uint32_t(const_cast<TQuorCommunicationServer *>(this)->winId()));
    const QPoint position = frameGeometry().topLeft();
    // The top position carries "x" alone; the options process reads both prefixes.
    return {QStringLiteral("-showoptions"), QStringLiteral("-optionsform:") + formName,
            QStringLiteral("-initload:0"), QString::asprintf("-wnd:0x%08x", window),
            QString::asprintf("-posx:0x%08x", unsigned(position.x())),
            QString::asprintf("-posy:x%08x", unsigned(position.y()))};
}

void TQuorCommunicationServer::ShowOptionsElevated(const QString &formName)
{
    const QStringList arguments = OptionsProcessArguments(formName);
    const QPoint position = frameGeometry().topLeft();
    ServerTrace::Print(0x104,
                       u"TQuorCommunicationServer::ShowOptionsElevated - Params: Parent-HWND(0x%08x) Screen-Left(%i) "
                       u"Screen-Top(%i) OptionsForm(%s)",
                       unsigned(std::uint32_t(winId())), position.x(), position.y(), formName);
    // The options process talks to this channel.
    StartOptionsChannel();
    std::uint32_t exitCode = 0;
    if (!m_env.RunOptionsProcess(arguments, exitCode))
        ServerTrace::Print(0x8002, u"TQuorCommunicationServer::ShowOptionsElevated - Error on elevate Options! ExitCode(0x%08x)",
                           exitCode);
}

void TQuorCommunicationServer::StartAutomationServer()
{
    using Mode = TKestraAutoServer::StartMode;
    if (!m_env.StartAutomation || m_env.Mode == Mode::ShowOptions || TKestraAutoServer::Instance())
        return;
    TKestraAutomation::TEnvironment env;
    env.ServerVersion = m_env.ServerVersion;
    env.ServerPath = QCoreApplication::applicationFilePath();
    QuorServer *core = m_core;
    env.LogfileName = [core] { return core ? core->GetLogfileName() : QString(); };
    env.ObjectCreated = [this](const void *object) { OnComObjCreated(object); };
    env.ObjectGone = [this](const void *) {
        QMetaObject::invokeMethod(this, &TQuorCommunicationServer::ComClientGone, Qt::QueuedConnection);
    };
    m_automation = std::make_shared<TKestraAutomation>(env);
    m_automation->SetServer(core);
    TKestraAutoServer *server =
        TKestraAutoServer::Create(m_automation, m_env.Mode, m_env.AutomationEndpoint);
    // "Show the main window" from the configuration program: posted, not awaited.
    server->SetControlHandler([this](const platform::RpcPeer &, std::uint32_t code, const platform::RpcArgs &in,
                                     platform::RpcArgs &) -> std::int32_t {
        if (code != Kestra_wm::QUOR_WM_SHOW_MAINWINDOW || in.empty() || !in[0].isInteger())
            return platform::hresult::DISP_E_MEMBERNOTFOUND;
        const int wParam = in[0].toInt();
        QMetaObject::invokeMethod(this, [this, wParam] { ShowMainWindow(wParam); }, Qt::QueuedConnection);
        return platform::hresult::S_OK;
    });
    server->SetLastReleased([this] {
        // Runs on the releasing thread: the decision and the quit belong to the main thread.
        QMetaObject::invokeMethod(
            this, [this] {
                if (HandleLastObjReleased(m_env.Mode == TKestraAutoServer::StartMode::Automation))
                    m_env.Quit();
            },
            Qt::QueuedConnection);
    });
    server->CreateFactories();
    if (!TKestraComRT::Instance()->RunInitProcs())
        ServerTrace::Print(0x102, u"%s - the automation classes could not be served",
                           u"TQuorCommunicationServer::TQuorCommunicationServer");
    if (m_env.AutomationStarted)
        m_env.AutomationStarted();
}

bool TQuorCommunicationServer::HandleLastObjReleased(bool shutdown)
{
    const QString state =
        m_core ? platform::WideFormat::sprintf(
                     u"%s : ComServer-Shutdown(%s) DS-Shutdown(%s) DS-StartUP(%s); smAutomation(%s), IsLoggingActive(%s)",
                     u"TQuorCommunicationServer::DAXSvr_HandleLastObjReleased", YesNo(shutdown), YesNo(m_busy),
                     YesNo(m_starting), TrueFalse(m_env.Mode == TKestraAutoServer::StartMode::Automation),
                     TrueFalse(m_core->GetIsLoggingActive()))
               : platform::WideFormat::sprintf(u"%s - Shutdown: ComServer(%s) Kestra(%s)",
                                               u"TQuorCommunicationServer::DAXSvr_HandleLastObjReleased",
                                               YesNo(shutdown), YesNo(m_busy));
    if (Quorinfo_ns::InfoFormatterReady)
        ServerTrace::Print(0x104, u"%s", state);
    else
        ServerTrace::DebugOutput(state);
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
    if ((shutdown || m_busy) && QThread::currentThread() == qApp->thread())
        ReleaseInstance();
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

    // While device logging runs, the last client leaving must not end a server started for
    // automation: the window holds an object of its own until logging has stopped and another
    // client is still there.
    if (m_busy || m_env.Mode != TKestraAutoServer::StartMode::Automation)
        return;
    const std::size_t live = m_env.LiveObjects();
    if (m_core->GetIsLoggingActive() && !m_startupKeepAlive->Held() && live >= 1)
    {
        if (!m_loggingKeepAlive->Held())
        {
            ServerTrace::Print(0x104, u"TQuorCommunicationServer::UpdateDeviceList - Create Logging interface ...");
            ServerTrace::Engine().FlushLog();
            m_loggingKeepAlive->Create();
        }
    }
    else if (m_loggingKeepAlive->Held() && live >= 2)
        m_loggingKeepAlive->Release();
}

void TQuorCommunicationServer::OnComObjCreated(const void *object)
{
    if (!m_starting || m_env.Mode != TKestraAutoServer::StartMode::Automation || m_keepAliveCreated ||
        m_startupKeepAlive->Held())
        return;
    ServerTrace::Print(0x104,
                       u"TQuorCommunicationServer::OnComObjCreated(0x%08x) - Create keep interface to prevent "
                       u"com-server deinit while startup is in progress",
                       unsigned(quintptr(object)));
    ServerTrace::Engine().FlushLog();
    m_keepAliveCreated = true;
    m_startupKeepAlive->Create();
    // Handled once the message loop runs, when the start is done.
    QMetaObject::invokeMethod(this, &TQuorCommunicationServer::KeepAliveDelete, Qt::QueuedConnection);
}

void TQuorCommunicationServer::ComClientGone()
{
    const int live = int(m_env.LiveObjects());
    const int own = m_maintenance ? m_maintenance->GetComInterfaceCount() : -1;
    const bool transfer = m_maintenance && m_maintenance->IsTransferActive();
    ServerTrace::Print(0x8005,
                       u"TQuorCommunicationServer::WndProc - QUOR_WM_COMCLIENT_GONE : ObjCount(%i) "
                       u"MtnKestra_IfCount(%i) MtnActionInPgs(%s)",
                       live, own, m_maintenance ? (transfer ? u"YES" : u"NO") : u"NONE");
    ServerTrace::Engine().FlushLog();
    // Only the tool's own objects are left: let them go, so that a server started for automation
    // can end.
    if (m_maintenance && own == live && !m_userActionSeen && !transfer)
    {
        ServerTrace::Print(0x104, u"TQuorCommunicationServer::WndProc - Disable local Kestra-Client in maintenance "
                                  u"component ...");
        m_maintenance->DisableComKestra();
    }
}

void TQuorCommunicationServer::KeepAliveDelete()
{
    ServerTrace::Print(0x8005,
                       u"TQuorCommunicationServer::WndProc - QUOR_WM_IF_COM_KEEPALIVE_DELETE : ObjCount(%i) "
                       u"MtnKestra_IfCount(%i) MtnActionInPgs(%s)",
                       int(m_env.LiveObjects()), m_maintenance ? m_maintenance->GetComInterfaceCount() : -1,
                       m_maintenance ? (m_maintenance->IsTransferActive() ? u"YES" : u"NO") : u"NONE");
    ServerTrace::Engine().FlushLog();
    m_startupKeepAlive->Release();
    m_keepAliveCreated = false;
}

bool TQuorCommunicationServer::HoldsLoggingKeepAlive() const
{
    return m_loggingKeepAlive->Held();
}

bool TQuorCommunicationServer::HoldsStartupKeepAlive() const
{
    return m_startupKeepAlive->Held();
}

bool TQuorCommunicationServer::QueryEndSession()
{
    if (m_core)
        m_core->LogAndFlush(QStringLiteral("System: session end requested"));
    return FormCloseQuery();
}

void TQuorCommunicationServer::EndSession(bool ending)
{
    if (!ending)
        return;
    if (m_core)
        m_core->LogAndFlush(QStringLiteral("System: session end signaled"));
    m_exiting = true;
    m_env.Quit();
}

void TQuorCommunicationServer::SaveWindowLayout()
{
    platform::Registry registry(platform::Registry::Hive::CurrentUser);
    if (!registry.openKey(QString::fromUtf16(kLayoutKey), true))
        return;
    const QRect bounds = frameGeometry();
    try
    {
        registry.writeInteger(QStringLiteral("QuorCommunicationServerLeft"), bounds.left());
        registry.writeInteger(QStringLiteral("QuorCommunicationServerTop"), bounds.top());
        registry.writeInteger(QStringLiteral("QuorCommunicationServerRight"), bounds.left() + bounds.width());
        registry.writeInteger(QStringLiteral("QuorCommunicationServerBottom"), bounds.top() + bounds.height());
        registry.writeInteger(QStringLiteral("VSTDevTreeHeight"), m_tree->height());
    }
    catch (const platform::RegistryError &)
    {
        // A layout that cannot be kept is no reason to stop.
    }
}

void TQuorCommunicationServer::RestoreWindowLayout()
{
    const QRect current = frameGeometry();
    const int h = current.height();
    const int w = current.width();
    int left = current.left();
    int top = current.top();
    int right = current.left() + w;
    int bottom = current.top() + h;
    int treeHeight = m_tree->height();
    platform::Registry registry(platform::Registry::Hive::CurrentUser, platform::Registry::Access::Read);
    if (registry.openKey(QString::fromUtf16(kLayoutKey), false))
    {
        auto read = [&registry](const char *name, int &value, int fallback) {
            const QString key = QLatin1String(name);
            if (!registry.valueExists(key))
                return;
            try
            {
                value = registry.readInteger(key);
            }
            catch (const platform::RegistryError &)
            {
                value = fallback;
            }
        };
        read("QuorCommunicationServerLeft", left, 100);
        read("QuorCommunicationServerTop", top, 100);
        read("QuorCommunicationServerRight", right, left + 600);
        read("QuorCommunicationServerBottom", bottom, top + 400);
        read("VSTDevTreeHeight", treeHeight, 100);
    }
    const QRect desktop = m_env.Desktop();
    const int deskRight = desktop.left() + desktop.width();
    const int deskBottom = desktop.top() + desktop.height();
    // A window that would lie outside every screen comes back at the desktop's corner.
    if (!(top >= desktop.top() && top <= deskBottom - 20 && right >= desktop.left() + 20 && left <= deskRight - 20))
    {
        top = 0;
        bottom = top + std::min(h, desktop.height());
        left = 0;
        right = left + std::min(w, desktop.width());
    }
    resize(std::max(right - left, 1) - (frameGeometry().width() - width()),
           std::max(bottom - top, 1) - (frameGeometry().height() - height()));
    move(left, top);
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() == 2)
    {
        const int total = sizes[0] + sizes[1];
        sizes[0] = std::clamp(treeHeight, 0, std::max(total, treeHeight));
        sizes[1] = std::max(total - sizes[0], 0);
        m_splitter->setSizes(sizes);
    }
}

void TQuorCommunicationServer::FillDeviceTree()
{
    m_model->Refill(m_devices);
    // The device the maintenance view took stays selected across refreshes.
    if (m_remembered)
        if (const int row = m_model->RowOf(*m_remembered); row >= 0)
            SelectRow(row);
    UpdateDeviceActions();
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
    UpdateLogWindow();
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

void TQuorCommunicationServer::ReleaseInstance()
{
    if (m_instanceReleased || !m_env.ReleaseInstance)
        return;
    // A next server may start as soon as the instance is free and reads what this one keeps.
    if (m_core)
        m_core->OnBeforeReleaseSingleInstanceMutex();
    m_env.ReleaseInstance();
    m_instanceReleased = true;
}

bool TQuorCommunicationServer::FormCloseQuery()
{
    bool canClose = true;
    if (m_core && m_core->GetIsLoggingActive())
    {
        if (m_env.Ask(kMsgProtocolActive, QStringLiteral("YN")) != kAnswerYes)
            canClose = false;
        else
            m_loggingKeepAlive->Release();
    }
    if (canClose)
    {
        m_tree->clearSelection();
        // Objects beyond the window's own and its maintenance tool's belong to clients. The tool is
        // counted rather than deleted here: the question may come while one of its actions runs.
        const std::size_t own = (m_loggingKeepAlive->Held() ? 1 : 0) +
                                std::size_t(m_maintenance ? std::max(0, m_maintenance->GetComInterfaceCount()) : 0);
        if (m_env.LiveObjects() > own && m_env.Ask(kMsgClientsConnected, QStringLiteral("Y!N")) != kAnswerYes)
            canClose = false;
    }
    if (canClose)
    {
        m_loggingKeepAlive->Release();
        m_startupKeepAlive->Release();
        m_keepAliveCreated = false;
        ReleaseInstance();
    }
    return canClose;
}

void TQuorCommunicationServer::ForceExit()
{
    if (!FormCloseQuery())
    {
        EnsureMaintenanceFrame();
        return;
    }
    m_exiting = true;
    if (!close())
    {
        m_exiting = false;
        return;
    }
    m_env.Quit();
}

void TQuorCommunicationServer::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
    {
        if (isActiveWindow())
            RestoreWindowLayout();
        else
            SaveWindowLayout();
    }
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
    ReleaseInstance();
    event->accept();
}

const TDeviceNodeData *TQuorCommunicationServer::GetSelectedNodeData() const
{
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->Node(rows.first().row());
}

void TQuorCommunicationServer::SelectRow(int row)
{
    const QScopedValueRollback selecting(m_selectingRow, true);
    if (row < 0 || row >= m_model->rowCount())
    {
        m_tree->clearSelection();
        return;
    }
    m_tree->selectionModel()->select(m_model->index(row, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tree->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void TQuorCommunicationServer::VSTDevTreeChange(bool userAction)
{
    Quorinfo_ns::TQuorFI fi(u"TQuorCommunicationServer::VSTDevTreeChange");
    if (userAction)
    {
        m_userActionSeen = true;
        ServerTrace::Print(0x104, u"TQuorCommunicationServer::VSTDevTreeChange - Got user-action(Select device)");
    }
    if (m_maintenance)
    {
        const TDeviceNodeData *node = GetSelectedNodeData();
        Kestralib_ns::TUDPMsgV6 message;
        if (node && SelectedDeviceMessage(message))
        {
            m_remembered = node->Addr;
            m_maintenance->SelectDevice(&message);
        }
        else
        {
            if (node)
                m_remembered.reset();
            m_maintenance->ClearDeviceSelection(nullptr);
        }
    }
    UpdateDeviceActions();
}

bool TQuorCommunicationServer::SelectedDeviceMessage(Kestralib_ns::TUDPMsgV6 &message) const
{
    const TDeviceNodeData *node = GetSelectedNodeData();
    return m_core && node && m_core->GetDeviceMessage(node->Addr, message) == 0;
}

void TQuorCommunicationServer::VSTDevTreeClick(const QModelIndex &index)
{
    if (index.isValid() && index.column() == TDeviceNodeData::kAddressColumn && m_maintenance && m_core)
    {
        const TDeviceNodeData *node = m_model->Node(index.row());
        Kestralib_ns::TUDPMsgV6 message;
        if (node && m_core->GetDeviceMessage(node->Addr, message) == 0)
        {
            m_maintenance->OpenDeviceWebPage(&message);
            return;
        }
    }
    VSTDevTreeChange(true);
}

void TQuorCommunicationServer::VSTDevTreeDblClick()
{
    Kestralib_ns::TUDPMsgV6 message;
    if (m_maintenance && SelectedDeviceMessage(message))
        m_maintenance->OpenDeviceWebPage(&message);
}

void TQuorCommunicationServer::EnsureMaintenanceFrame()
{
    if (!m_maintenance)
    {
        m_maintenance = std::make_unique<TMaintenance5Frm>(nullptr, m_env.Maintenance);
        WatchUserActions(m_maintenance.get());
    }
    m_maintenance->EnableComKestra();
    MergeMaintenanceMenu();
    VSTDevTreeChange(false);
}

void TQuorCommunicationServer::WatchUserActions(QObject *root)
{
    // A user who works with the window or the tool keeps the tool's client: it is not given up
    // when the last other client goes, so a server started for automation does not end under
    // him. The action is seen before it runs: its handler may wait in a dialog meanwhile.
    for (QMenu *menu : root->findChildren<QMenu *>())
        menu->installEventFilter(this);
    for (QAction *action : root->findChildren<QAction *>())
        action->installEventFilter(this); // its shortcut
}

void TQuorCommunicationServer::SeeUserAction(const QAction *action)
{
    if (!action || action == m_openAction || action->isSeparator() || action->menu() || !action->isEnabled())
        return;
    m_userActionSeen = true;
    ServerTrace::Print(0x104, u"TQuorCommunicationServer::ApplicationEvents1ActionExecute - Got user-action(%s)",
                       action->text());
}

void TQuorCommunicationServer::MergeMaintenanceMenu()
{
    // The menus in the order of their group indices, the window's own first among equals.
    std::vector<std::pair<int, QMenu *>> menus = m_mainMenus;
    if (m_maintenance)
        for (const auto &entry : m_maintenance->MenuGroups())
            menus.push_back(entry);
    std::stable_sort(menus.begin(), menus.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QMenuBar *bar = menuBar();
    for (QAction *action : bar->actions())
        bar->removeAction(action);
    for (const auto &entry : menus)
        bar->addAction(entry.second->menuAction());
}

bool TQuorCommunicationServer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut)
        SeeUserAction(qobject_cast<QAction *>(watched));
    else if (auto *menu = qobject_cast<QMenu *>(watched))
    {
        if (event->type() == QEvent::MouseButtonRelease)
            SeeUserAction(menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        else if (event->type() == QEvent::KeyPress)
        {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                SeeUserAction(menu->activeAction());
        }
    }
    if (watched == m_tree && event->type() == QEvent::KeyRelease)
    {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape)
        {
            m_remembered.reset();
            // An open network configuration form reloads for no device.
            if (m_maintenance && m_maintenance->NetworkConfigForm())
                PostMessageOrDump(m_maintenance->NetworkConfigForm()->WindowTarget(),
                                  TSendNetworkConfigFrm::kWmPrepareForDevice, 0, 0,
                                  u"TQuorCommunicationServer::VSTDevTreeKeyUp");
            m_tree->clearSelection();
        }
        else if (key == Qt::Key_Delete)
            LoggingRemoveDeviceExecute();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TQuorCommunicationServer::SetLogging(const char16_t *caller, std::uint8_t mode, int level, bool reportFailure)
{
    Quorinfo_ns::TQuorFI fi(caller);
    const TDeviceNodeData *node = GetSelectedNodeData();
    bool ok = false;
    if (m_core && node)
    {
        const QuorServer::PoolHandle pool = m_core->GetPoolByDeviceAddr(node->Addr);
        ok = m_core->SetDeviceLogging(pool.get(), node->Addr.GetSerialNumber(), mode, level);
        if (ok)
            m_core->SavePools();
        else if (reportFailure)
            m_env.Ask(kMsgNoDeviceLogging, QStringLiteral("O"));
    }
    PostUpdateDevices(true);
    return ok;
}

void TQuorCommunicationServer::LoggingOnExecute()
{
    SetLogging(u"TQuorCommunicationServer::LoggingOnExecute", 2, -1, true);
}

void TQuorCommunicationServer::LoggingOffExecute()
{
    SetLogging(u"TQuorCommunicationServer::LoggingOffExecute", 1, -1, false);
}

void TQuorCommunicationServer::LogLevelExecute(int level)
{
    SetLogging(u"TQuorCommunicationServer::LogLevelExecute", 255, level, true);
}

void TQuorCommunicationServer::UpdateDeviceActions()
{
    const TDeviceNodeData *node = GetSelectedNodeData();
    const QuorServer::PoolHandle pool = node && m_core ? m_core->GetPoolByDeviceAddr(node->Addr) : nullptr;
    const bool legacy = node && node->DeviceType != std::uint32_t(QuorServer::kDeviceTypeNoLink);
    m_protocolOn->setEnabled(legacy);
    m_protocolOff->setEnabled(legacy);
    m_protocolOn->setChecked(pool && (pool->GetLogMode() & 2));
    m_protocolOff->setChecked(!pool || (pool->GetLogMode() & 1));
    static constexpr std::uint32_t kLevelTypes[] = {1, 2, 3, 8, 9, 10, 13, 14, 15, 17, 18, 255};
    const bool levels =
        node && std::find(std::begin(kLevelTypes), std::end(kLevelTypes), node->DeviceType) != std::end(kLevelTypes);
    for (int tag = 0; tag < int(m_logLevels.size()); ++tag)
    {
        QAction *action = m_logLevels[std::size_t(tag)];
        action->setEnabled(levels);
        action->setChecked(pool ? pool->DeviceLogLevel.load() == tag : tag == 0);
    }
}

void TQuorCommunicationServer::LoggingAddDeviceExecute()
{
    if (m_env.ExecModal(*m_addDeviceDlg) != QDialog::Accepted)
        return;
    Kestralib_ns::TDeviceAddr address;
    if (!m_addDeviceDlg->GetDeviceAddress(address))
    {
        m_env.Ask(kMsgNoValidIP, QStringLiteral("O"));
        return;
    }
    if (!m_core)
        return;
    if (!m_core->AddDevice(address, false, true))
        m_env.Ask(kMsgCannotConnect, QStringLiteral("O"));
    else
        m_core->SavePools();
}

void TQuorCommunicationServer::LoggingRemoveDeviceExecute()
{
    static constexpr char16_t kName[] = u"TQuorCommunicationServer::LoggingRemoveDeviceExecute";
    Quorinfo_ns::TQuorFI fi(kName);
    if (!m_core)
        return;
    const TDeviceNodeData *selected = GetSelectedNodeData();
    std::optional<Kestralib_ns::TDeviceAddr> address;
    // Held across the questions: a client may close it meanwhile.
    QuorServer::PoolHandle pool;
    if (selected)
    {
        address = selected->Addr;
        m_tree->clearSelection();
        m_remembered.reset();
        pool = m_core->GetPoolByDeviceAddr(*address);
    }
    if (pool)
    {
        if (((pool->GetLogMode() & 2) || pool->DeviceLogLevel > 0) &&
            m_env.Ask(kMsgRemoveLogged, QStringLiteral("OC")) != kAnswerOK)
            return;
        if (pool->GetRecipientCount() > 0 && m_env.Ask(kMsgRemoveWithClients, QStringLiteral("OC")) != kAnswerOK)
            return;
        const Kestralib_ns::TDeviceAddr poolAddress = pool->GetDeviceAddr();
        ServerTrace::Print(0x105, u"%s - DA-ND(%s) DA-Pool(%s)", kName, Kestralib_ns::DeviceAddr2String(*address),
                           Kestralib_ns::DeviceAddr2String(poolAddress));
        m_core->RemoveDevice(poolAddress);
    }
    else if (address)
    {
        ServerTrace::Print(0x105, u"%s - DA-ND(%s)", kName, Kestralib_ns::DeviceAddr2String(*address));
        m_core->RemoveDevice(*address);
    }
    m_core->SavePools();
}

void TQuorCommunicationServer::LoggingSuppressMemoExecute()
{
    const bool frozen = m_freezeLog->isChecked();
    if (frozen == m_freezeApplied)
        return;
    m_freezeApplied = frozen;
    if (!m_core)
        return;
    m_core->SetMemoLoggingOn(!frozen);
    if (!frozen)
        m_log->appendPlainText(QString::number(m_core->TakeMemoSuppressed()) +
                               QStringLiteral(" log lines suppressed. See log file for details."));
}

void TQuorCommunicationServer::LoggingClearMemoExecute()
{
    m_log->clear();
}

void TQuorCommunicationServer::LoggingShowLogfileExecute()
{
    // Opened by the desktop's handler for log files; no command line is built from the name.
    if (m_core)
        m_env.OpenDocument(m_core->GetLogfileName());
}

void TQuorCommunicationServer::LoggingNewLogfileExecute()
{
    if (m_core)
        m_core->CutLogFile(0, true);
}

void TQuorCommunicationServer::AboutExecute()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorCommunicationServer::AboutExecute");
    m_log->appendPlainText(QString::asprintf("Version: 0x%08X", unsigned(m_env.ServerVersion)));
    m_log->appendPlainText(QStringLiteral("Path   : ") + QCoreApplication::applicationFilePath());
    TWizAboutFrm about(this, QStringLiteral("Communication Server"));
    // Without a version of its own the server shows its program file's.
    if (m_env.ServerVersion)
        about.ProgramVersion = [version = m_env.ServerVersion] { return uint32_t(version); };
    m_env.ExecModal(about);
}

namespace {

// The user has scrolled up to read: new lines must not move the view.
bool ScrolledUp(const QPlainTextEdit *log)
{
    const QScrollBar *bar = log->verticalScrollBar();
    return bar && bar->value() + bar->pageStep() < bar->maximum() - 20;
}

} // namespace

void TQuorCommunicationServer::UpdateLogWindow()
{
    if (!m_core || m_core->GetMemoLog(nullptr, false) == 0)
        return;
    QStringList lines;
    m_core->GetMemoLog(&lines, true);
    if (lines.isEmpty())
        return;
    const bool scrolledUp = ScrolledUp(m_log);
    const int position = m_log->verticalScrollBar()->value();
    m_log->setUpdatesEnabled(false);
    for (const QString &line : std::as_const(lines))
        m_log->appendPlainText(line);
    LoggingChange();
    m_log->setUpdatesEnabled(true);
    if (scrolledUp)
        m_log->verticalScrollBar()->setValue(position);
    else
        m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void TQuorCommunicationServer::LoggingChange()
{
    QTextDocument *document = m_log->document();
    const int length = document->characterCount() - 1;
    if (length <= kLogWindowLimit)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(0);
    cursor.setPosition(int(length * 0.8), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
