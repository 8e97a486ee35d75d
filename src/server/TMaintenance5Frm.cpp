/*
 * Runs the maintenance window for one selected device. SelectDevice copies the chosen message into
 * m_selected and opens the connection; the actions then work through m_client, as short blocks by
 * SendCommand or as file transfers between BeginProgress and EndProgress. Client events come back
 * through the DCC handlers, which update the panels, the progress display and the protocol window.
 * UpdateActions derives what is enabled from the connection and the device type. Order counts in
 * the constructor: the client comes first, then the child forms that borrow it, and
 * DisableComKestra takes it from them before destroying it.
 */
#include "TMaintenance5Frm.h"

#include "BCDevice.h"
#include "DeviceAddr.h"
#include "IQuorApp.h"
#include "ProcessTools.h"
#include "QuorAppExports.h"
#include "QuorCANBlock.h"
#include "ServerTrace.h"
#include "StringUtils.h"
#include "TFileTransferFrm.h"
#include "TKestraAutoServer.h"
#include "TKestraLocalServerProxy.h"
#include "TProgressDlg.h"
#include "TProtocolFrm.h"
#include "TQuorCommunicationClient.h"
#include "TQuorFI.h"
#include "TQuorFileCRC.h"
#include "TSendMailDummyForm.h"
#include "TSendNetworkConfigFrm.h"
#include "UDPMsg.h"
#include "UDPMsgV6.h"
#include "WideFormat.h"
#include "Windows1252.h"
#include "MsgTarget.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <iterator>

namespace {

// What Instance() returns. The frame built last takes it over, and a destructor clears it only if
// it still points to that frame, so an older frame going away does not hide a newer one.
TMaintenance5Frm *g_frame = nullptr;
// The serial number of the last device whose connection failed to open.
std::uint32_t g_lastFailedSerial = 0;

// The placeholders of each text must agree in number, order and kind with the arguments its
// callers give. The mixer questions, for example, take one %d, filled with the mixer number
// counted from 1.
const Quorinfo_ns::TQuorMessageEntry kFrameMessages[] = {
    {TMaintenance5Frm::kMsgMailFailed,
     u"An error occured. The email was not sent.\n\nCheck the configuration of your mail application."},
    {TMaintenance5Frm::kMsgChecksum, u"Checksum error. The file\n\n%s\n\ncould not be read or is not a valid %s file."},
    {TMaintenance5Frm::kMsgConfirmFirmware,
     u"Selected device type :  %s\nCurrent firmware version :  %s\n\nUpdate file device type :  %s\nUpdate file "
     u"firmware version :  %s\n\nDo you want to continue with firmware update?"},
    {TMaintenance5Frm::kMsgRebootNow, u"Update successful. Reboot operating system now?"},
    {TMaintenance5Frm::kMsgConfirmKernel,
     u"Selected device type :  %s\nKernel image device type :  %s\nKernel image version :  %s\n\nDo you want to "
     u"continue with kernel update?"},
    {TMaintenance5Frm::kMsgNotForDevice, u"The file %s is not suitable for this device!"},
    {TMaintenance5Frm::kMsgNotForFunction, u"The file %s is not suitable for this function!"},
    {TMaintenance5Frm::kMsgSnapshotNotSaved, u"The snapshot could not be saved!"},
    {TMaintenance5Frm::kMsgSaveDefaults, u"Save current mixer %d parameter settings as default?"},
    {TMaintenance5Frm::kMsgClearMemory, u"Clear current mixer %d parameter memory?"},
    {TMaintenance5Frm::kMsgClearFailed, u"The snapshot could not be saved!"},
    {TMaintenance5Frm::kMsgRestoreSummary,
     u"Number of files selected to transfer : %d\n\nNumber of successfully transfered files: %d\nNumber of failed "
     u"transfers: %d\nNumber of skipped files: %d (no snapshot files)"},
    {TMaintenance5Frm::kMsgServiceMode,
     u"Since the selected device is in Service mode, Korrin can not determine its real type and verify the "
     u"file.\n\nWrong files may damage the hardware! Are you shure the selected file\n\n%s\n\nis intended for the "
     u"selected device?"},
};

const char16_t *FrameMessageText(std::uint32_t id)
{
    for (const auto &entry : kFrameMessages)
        if (entry.Id == id)
            return entry.Text;
    // An unknown id gives an empty text, not a null pointer, so the caller can wrap the result in
    // a QStringView without a test.
    return u"";
}

// For texts with several or numeric arguments: Show hands on a single string, so these are
// formatted here and then shown through ShowFormatted as finished text.
template <typename... Args>
QString FormatFrameMessage(std::uint32_t id, const Args &...args)
{
    const std::array<platform::FormatArg, sizeof...(Args)> a{platform::FormatArg(args)...};
    return platform::WideFormat::format(QStringView(FrameMessageText(id)), a);
}

struct TFileType
{
    std::uint32_t Type;
    const char16_t *Name;
    bool Firmware;
};

// The numbers are the file types found in an update file's trailer. They have gaps, such as 12 to
// 17, and a number in a gap finds no entry. A new type needs a row here and a place in
// DeviceAcceptsFile before a file of that type is accepted for a particular device.
constexpr TFileType kFileTypes[] = {
    {1, u"KX571-046 Firmware", true},
    {2, u"KX571-046 Kernel", false},
    {3, u"KX5710/KX5840 Router/Mixer Firwmware", true},
    {4, u"KX5710/KX5840 Router/Mixer Kernel", false},
    {5, u"Stagebox Firmware", true},
    {6, u"61-8163 Controller Kernel", false},
    {7, u"61-3958 TFT Module Firmware", true},
    {8, u"Series61 Controller Firmware", true},
    {9, u"Series61 PT2/NH2/RB2 Kernel", false},
    {10, u"Series61 PT2/NH2/RB2 Firmware", true},
    {11, u"OSTREL Plemora Firmware", true},
    {18, u"61-8275 AoIP Module Firmware Image", true},
    {19, u"61-8346 AES67 Module Kernel Image", false},
    {20, u"61-8346 AES67 Module Firmware Image", true},
    {30, u"Series 61 NH3 Firmware Image", true},
    {31, u"Series 61 RB3 Firmware Image", true},
};

const TFileType *FindFileType(std::uint32_t type)
{
    for (const auto &entry : kFileTypes)
        if (entry.Type == type)
            return &entry;
    return nullptr;
}

bool OneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Keeps the message queue running for a while, as a restarting device needs.
void ProcessMessagesFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
    {
        // An exception from a handler is logged and the loop goes on, so the wait keeps its
        // length. The 10 ms bound applies to one pass; a handler that runs long can still stretch
        // the total.
        try
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        catch (...)
        {
            ServerTrace::Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
        }
        QThread::yieldCurrentThread();
    }
}

} // namespace

TMaintenance5Frm::TMaintenance5Frm(QWidget *owner, TEnvironment environment)
    : QWidget(owner), m_env(std::move(environment))
{
    // A static local is initialised once per process, so further frames do not register the
    // message table again.
    static const bool registered = [] {
        TMaintenanceMessages::Register();
        return ServerTrace::Engine().RegisterMessages(kFrameMessages, int(std::size(kFrameMessages)));
    }();
    (void)registered;
    // The environment is completed before the child forms are built, because they receive
    // m_env.Show, and the network form also receives ProcessMessagesFor. A default filled in later
    // would not reach them.
    m_env.Show = TMaintenanceMessages::WithDefaults(m_env.Show);
    if (!m_env.QuorMode)
        m_env.QuorMode = [] {
            Quorapp::IQuorApp *app = GetProcessQuorApp();
            return app ? app->GetQuorMode() : 0;
        };
    // A cancelled dialog gives an empty list, which the callers take as "do nothing". A
    // replacement callback has to keep to that.
    if (!m_env.RunFileDialog)
        m_env.RunFileDialog = [](QFileDialog &dialog) {
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
        };
    if (!m_env.OpenUrl)
        m_env.OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!m_env.Now)
        m_env.Now = [] { return QDateTime::currentDateTime(); };
    if (!m_env.ProcessMessagesFor)
        m_env.ProcessMessagesFor = &ProcessMessagesFor;
    if (!m_env.ExecModal)
        m_env.ExecModal = [](QDialog &dialog) { return dialog.exec(); };
    if (!m_env.SendMail)
        m_env.SendMail = &TSendMailDummyForm::SendWithMailProgram;
    if (m_env.TempFolder.isEmpty())
        m_env.TempFolder = QDir::tempPath();
    setObjectName(QStringLiteral("Maintenance5Frm"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    m_progress = new Quor_ctrls::TProgressDlg(this);
    m_progress->SetProgressMessageViewActive(true);
    m_progress->SetProgressClipboardVisible(true);
    OpenDlg = new QFileDialog(this);
    OpenDlg->setObjectName(QStringLiteral("OpenDlg"));
    OpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("tgz"));
    SaveDialog1->setNameFilters({QStringLiteral("Zipped tar file (*.tgz)"), QStringLiteral("All Files (*)")});
    BuildMenus();
    BuildStatusBar();

    // Comes before the child forms, whose constructors take the client pointer. Their own pointers
    // are still null during this call, which is why EnableComKestra tests each before handing the
    // client over.
    EnableComKestra();
    g_frame = this;
    if (owner)
        setFont(owner->font());

    m_networkForm = new TSendNetworkConfigFrm(this, m_client.get(), m_env.Show);
    m_networkForm->SelectedMessage = [this]() -> Kestralib_ns::IUDPMsgV6 * { return m_selected.get(); };
    m_networkForm->Reconnect = [this] { ReconnectExecute(); };
    m_networkForm->ProcessMessagesFor = m_env.ProcessMessagesFor;
    m_fileTransferForm = new TFileTransferFrm(this, m_client.get(), m_env.Show);
    m_fileTransferForm->BeginProgress = [this](const QString &caption) { BeginProgress(caption, true); };
    m_fileTransferForm->EndProgress = [this] { EndProgress(); };
    m_protocolForm = new TProtocolFrm(this, m_client.get(), m_env.Show);
    m_protocolForm->OnEnableProtocol = [this](bool on) {
        // Setting the check in code does not emit triggered, so the handler is called by hand on
        // the next line.
        EnableProtocol->setChecked(on);
        EnableProtocolClick();
    };

    // Shows the client's present status and sets the actions now, without waiting for the first
    // change event.
    DCCStatusChanged();
    m_protocolForm->MemoLogUpdate->start();

    // The mode is read once, while the frame is built: expert mode shows the Quor menu and the
    // hour meter reset and gives the factory test its F12 key. A later change of mode does not
    // alter this frame.
    const bool expert = m_env.QuorMode() > 0;
    Quor1->menuAction()->setVisible(expert);
    ResetHourMeterActn->setVisible(expert);
    if (expert)
        LampTest->setShortcut(QKeySequence(Qt::Key_F12));

    m_progress->SetStayOnTop(true);
    FileMenu->menuAction()->setVisible(false);
    HelpMenu->menuAction()->setVisible(false);
    // The menu is hidden, but its EnableProtocol action stays in use: its check decides whether
    // received messages are logged. The next line takes away the F4 key that BuildMenus gave it.
    ProtocolMenu->menuAction()->setVisible(false);
    EnableProtocol->setShortcut(QKeySequence());
    UpdateActions();
}

TMaintenance5Frm::~TMaintenance5Frm()
{
    // The child forms are deleted later, by the QWidget destructor, when the members of this class
    // are already gone. The client therefore has to be taken from them here, while both still
    // exist.
    DisableComKestra();
    m_selected.reset();
    if (g_frame == this)
        g_frame = nullptr;
}

TMaintenance5Frm *TMaintenance5Frm::Instance()
{
    return g_frame;
}

void TMaintenance5Frm::BuildMenus()
{
    FileMenu = new QMenu(QStringLiteral("&File"), this);
    FileMenu->addAction(QStringLiteral("E&xit"));
    FileMenu->menuAction()->setEnabled(false);

    DeviceMenu = new QMenu(QStringLiteral("&Device"), this);
    Reconnect = DeviceMenu->addAction(QStringLiteral("Reconnect"));
    connect(Reconnect, &QAction::triggered, this, &TMaintenance5Frm::ReconnectExecute);
    DeviceMenu->addSeparator();
    NetworkConfig = DeviceMenu->addAction(QStringLiteral("&Network Config ..."));
    connect(NetworkConfig, &QAction::triggered, this, [this] {
        m_networkForm->PrepareForDevice();
        m_networkForm->show();
        m_networkForm->raise();
    });
    DeviceMenu->addSeparator();
    ShowProtocolWindowDevice = DeviceMenu->addAction(QStringLiteral("Show &Protocol Window ..."));
    DeviceMenu->addSeparator();
    SystemStatus = DeviceMenu->addMenu(QStringLiteral("System Status"));
    SystemStatusSave = SystemStatus->addAction(QStringLiteral("Save to &File ..."));
    connect(SystemStatusSave, &QAction::triggered, this, &TMaintenance5Frm::SystemStatusSaveExecute);
    SystemStatusSend = SystemStatus->addAction(QStringLiteral("Send by &Mail ..."));
    connect(SystemStatusSend, &QAction::triggered, this, &TMaintenance5Frm::SystemStatusSendExecute);
    SystemStatusDownload = SystemStatus->addAction(QStringLiteral("Download..."));
    connect(SystemStatusDownload, &QAction::triggered, this, &TMaintenance5Frm::SystemStatusDownloadExecute);
    SystemStatus->addSeparator();
    SystemRestoreSnapshots = SystemStatus->addAction(QStringLiteral("Restore Snapshots..."));
    connect(SystemRestoreSnapshots, &QAction::triggered, this, &TMaintenance5Frm::SystemRestoreSnapshotsExecute);
    DeviceMenu->addSeparator();
    for (int mixer = 0; mixer < 4; ++mixer)
    {
        QMenu *menu = DeviceMenu->addMenu(QStringLiteral("Mixer %1").arg(mixer + 1));
        // The tag packs the mixer into the upper part and the snapshot into the low byte. "Mixer
        // 3" has index 2 and tag 512; SaveSnapShot gets the index back as 512 / 256 = 2 and
        // snapshot 0 from the low byte.
        const int tag = mixer * 256;
        QAction *save = menu->addAction(mixer == 3 ? QStringLiteral("SaveSnapshot 0") : QStringLiteral("Save Snapshot 0"));
        save->setData(tag);
        connect(save, &QAction::triggered, this, [this, tag] { SaveSnapShot(tag); });
        QAction *clear = menu->addAction(QStringLiteral("Clear Parameter Memory"));
        clear->setData(tag);
        connect(clear, &QAction::triggered, this, [this, tag] { ClearParameterMemory1Click(tag); });
        SaveSnapshotItems.push_back(save);
        ClearMemoryItems.push_back(clear);
    }
    DeviceMenu->addSeparator();
    ResetHourMeterActn = DeviceMenu->addAction(QStringLiteral("Reset Hour Meter"));
    connect(ResetHourMeterActn, &QAction::triggered, this, &TMaintenance5Frm::ResetHourMeterActnExecute);
    FirmwareReset = DeviceMenu->addAction(QStringLiteral("&Firmware Reset"));
    connect(FirmwareReset, &QAction::triggered, this, &TMaintenance5Frm::FirmwareResetExecute);
    SystemReboot = DeviceMenu->addAction(QStringLiteral("&System Reboot"));
    connect(SystemReboot, &QAction::triggered, this, &TMaintenance5Frm::SystemRebootExecute);
    LampTest = DeviceMenu->addAction(QStringLiteral("Factory Test"));
    LampTest->setCheckable(true);
    connect(LampTest, &QAction::triggered, this, &TMaintenance5Frm::LampTestExecute);

    ProtocolMenu = new QMenu(QStringLiteral("&Protocol"), this);
    EnableProtocol = ProtocolMenu->addAction(QStringLiteral("Enable Protocol"));
    EnableProtocol->setCheckable(true);
    EnableProtocol->setShortcut(QKeySequence(Qt::Key_F4));
    connect(EnableProtocol, &QAction::triggered, this, &TMaintenance5Frm::EnableProtocolClick);
    ShowProtocolWindow = ProtocolMenu->addAction(QStringLiteral("Show &Protocol Window"));
    ShowLogFile = ProtocolMenu->addAction(QStringLiteral("Show &Log File"));
    ShowLogFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(ShowLogFile, &QAction::triggered, this, [this] {
        if (m_env.ShowLogFile)
            m_env.ShowLogFile();
    });
    for (QAction *action : {ShowProtocolWindowDevice, ShowProtocolWindow})
        connect(action, &QAction::triggered, this, [this] {
            m_protocolForm->show();
            m_protocolForm->raise();
        });

    UpdateMenu = new QMenu(QStringLiteral("&Update"), this);
    UpdateFirmware = UpdateMenu->addAction(QStringLiteral("Update &Firmware ..."));
    connect(UpdateFirmware, &QAction::triggered, this, &TMaintenance5Frm::UpdateFirmwareExecute);
    UpdateKernel = UpdateMenu->addAction(QStringLiteral("Update &Kernel ..."));
    connect(UpdateKernel, &QAction::triggered, this, &TMaintenance5Frm::UpdateKernelExecute);

    Quor1 = new QMenu(QStringLiteral("&Quor"), this);
    Quor1->setObjectName(QStringLiteral("Quor1"));
    FileTransfer = Quor1->addAction(QStringLiteral("&File Transfer ..."));
    connect(FileTransfer, &QAction::triggered, this, [this] {
        m_fileTransferForm->show();
        m_fileTransferForm->raise();
    });

    HelpMenu = new QMenu(QStringLiteral("Help"), this);
    HelpMenu->menuAction()->setEnabled(false);

    // The actions' states follow the selection whenever a menu opens.
    for (QMenu *menu : {DeviceMenu, SystemStatus, UpdateMenu, Quor1})
        connect(menu, &QMenu::aboutToShow, this, &TMaintenance5Frm::UpdateActions);
}

void TMaintenance5Frm::BuildStatusBar()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("MtnStatusBar"));
    // One width per panel, so a change of kPanelCount has to be matched here. Panel 2 shows the
    // host address, panel 3 the client status, panel 4 holds the inline progress bar, and the last
    // one takes the spare width.
    static constexpr int kWidths[kPanelCount] = {120, 120, 120, 80, 200, 50};
    for (int i = 0; i < kPanelCount; ++i)
    {
        auto *panel = new QLabel(m_statusBar);
        panel->setMinimumWidth(kWidths[i]);
        m_statusBar->addWidget(panel, i + 1 == kPanelCount ? 1 : 0);
        m_panels.push_back(panel);
    }
    m_inlineProgress = new QProgressBar(m_panels[4]);
    m_inlineProgress->setRange(0, 100);
    m_inlineProgress->hide();
    layout->addWidget(m_statusBar);
}

std::vector<std::pair<int, QMenu *>> TMaintenance5Frm::MenuGroups() const
{
    return {{0, FileMenu}, {5, DeviceMenu}, {5, ProtocolMenu}, {23, UpdateMenu}, {24, Quor1}, {25, HelpMenu}};
}

QString TMaintenance5Frm::PanelText(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_panels[std::size_t(panel)]->text() : QString();
}

// Takes the index unchecked, unlike PanelText, which answers an index out of range with an empty
// text. The callers here pass 2 or 3.
void TMaintenance5Frm::SetPanel(int panel, const QString &text)
{
    m_panels[std::size_t(panel)]->setText(text);
}

// ---- client ----

void TMaintenance5Frm::EnableComKestra()
{
    Quorinfo_ns::TQuorFI fi(u"TMaintenance5Frm::EnableComKestra");
    // An existing client is kept, so SelectDevice can call this before each selection at no cost.
    if (m_client)
        return;
    // Works on a copy, so m_env.Access stays as the owner gave it for a client created later,
    // after DisableComKestra.
    TKestraServerAccess access = m_env.Access;
    access.CCIntern = true;
    // In the server program its automation objects are at hand: the client calls them directly.
    if (!access.Create)
        access.Create = [](const QUuid &classId, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            TKestraAutoServer *server = TKestraAutoServer::Instance();
            platform::RpcPeer peer;
            std::shared_ptr<platform::IRpcObject> object;
            const std::uint32_t id = server ? server->CreateLocalObject(classId, peer, object) : 0;
            if (id == 0) {
                // Not served here (a test's frame, or the classes not made yet): through the endpoint.
                return TKestraRpcServerProxy::Create(classId, hr, false);
            }
            hr = 0;
            return std::make_unique<TKestraLocalServerProxy>(std::move(object), peer, [id] {
                // The server is looked up again at release time: the proxy may outlive the
                // instance that made the object, and then there is nothing left to release.
                if (TKestraAutoServer *current = TKestraAutoServer::Instance())
                    current->ReleaseLocalObject(id);
            });
        };
    m_client = std::make_unique<TQuorCommunicationClient>(nullptr, access);
    m_client->DeviceGeneration = qgKX5840;
    m_client->SetTimerInterval(10);
    m_client->TicksSend = 1;
    m_client->MainFormMinimized = m_env.MainFormMinimized;
    m_client->TCPPort = 2008;
    m_client->UDPPort = 2009;
    m_client->OnStatusChanged = [this](TQuorCommunicationClient *) { DCCStatusChanged(); };
    m_client->OnProgress = [this](TQuorCommunicationClient *, int bytes, int sum, int total) {
        DCCProgress(bytes, sum, total);
    };
    // One handler serves both error events, so a message takes the same path into the protocol
    // window whichever of them reports it.
    const auto errorMessage = [this](TQuorCommunicationClient *, Kestralib_ns::QuorCANBlock block,
                                     TMessageSource source, std::uint32_t udpIp) {
        DCCErrorMsgReceivedV6(block, source, udpIp);
    };
    m_client->OnErrorMsgReceived = errorMessage;
    m_client->OnErrorMsgReceivedV6 = errorMessage;
    m_client->OnUDPV6Received = [this](TQuorCommunicationClient *, Kestralib_ns::IUDPMsgV6 *message) {
        DCCUDPV6Received(message);
    };
    // The owner's hook sees a client with its ports, timer and handlers in place and can still
    // replace any of them. The child forms that exist already get the client after the hook has
    // run.
    if (m_env.ClientCreated)
        m_env.ClientCreated(*m_client);
    m_client->SetLogging(-1);
    if (m_networkForm)
        m_networkForm->SetClient(m_client.get());
    if (m_fileTransferForm)
        m_fileTransferForm->SetClient(m_client.get());
    if (m_protocolForm)
        m_protocolForm->SetClient(m_client.get());
}

void TMaintenance5Frm::DisableComKestra()
{
    if (!m_client)
        return;
    // The handlers capture this frame. They are cleared before the client is destroyed, so
    // whatever it reports while closing down no longer reaches the frame.
    m_client->OnProgress = nullptr;
    m_client->OnErrorMsgReceived = nullptr;
    m_client->OnErrorMsgReceivedV6 = nullptr;
    m_client->OnStatusChanged = nullptr;
    m_client->OnUDPV6Received = nullptr;
    // The forms must not keep a client that is going away.
    if (m_networkForm)
        m_networkForm->SetClient(nullptr);
    if (m_fileTransferForm)
        m_fileTransferForm->SetClient(nullptr);
    if (m_protocolForm)
        m_protocolForm->SetClient(nullptr);
    m_client.reset();
}

int TMaintenance5Frm::GetComInterfaceCount() const
{
    return m_client ? m_client->GetInterfaceCount() : 0;
}

bool TMaintenance5Frm::IsTransferActive() const
{
    return m_client && m_client->TransferActive();
}

// ---- selection ----

Kestralib_ns::TBCDevice *TMaintenance5Frm::GetSelectedDevice() const
{
    if (!m_selected)
        return nullptr;
    // Null when the selected message carries no device record or one of another class. Callers
    // have to test for it even with a selection in place.
    return dynamic_cast<Kestralib_ns::TBCDevice *>(m_selected->GetBCDevice());
}

// Wider than GetSelectedDevice: a routing or logic record is enough. Reconnect, the snapshot
// restore and the factory test go by this and do not ask for a device record.
bool TMaintenance5Frm::DecodesToRecord() const
{
    return m_selected && (m_selected->GetBCDevice() || m_selected->GetBCRouting() || m_selected->GetBCLogic());
}

int TMaintenance5Frm::SelectedDeviceType() const
{
    const Kestralib_ns::TBCDevice *device = GetSelectedDevice();
    // No device gives -1 because 0 is a real type, the one UpdateDevice treats as a device in
    // service mode.
    return device ? int(device->GetDeviceType()) : -1;
}

// A null message drops the selection and closes the connection. The result is true only when this
// call opened a connection; a device that was connected already gives false as well.
bool TMaintenance5Frm::SelectDevice(Kestralib_ns::TUDPMsgV6 *message)
{
    static constexpr char16_t kName[] = u"TMaintenance5Frm::SelectDevice";
    Quorinfo_ns::TQuorFI fi(kName);
    bool opened = false;
    // The branches for a message use m_client without a test and rely on this. Dropping a
    // selection does not create a client, so that branch tests for one.
    if (message)
        EnableComKestra();
    if (!message)
    {
        m_selected.reset();
        if (m_client)
        {
            m_client->SetLogging(0);
            m_client->CloseConnection();
        }
    }
    else if (m_client->HostIP() == message->GetFromIP() && m_client->Status() == qcsConnected)
    {
        // That device is connected already.
    }
    else
    {
        // Address, port and data are copied, so the selection does not depend on how long the
        // caller keeps its message.
        auto copy = std::make_unique<Kestralib_ns::TUDPMsgV6>();
        copy->SetFromIP(message->GetFromIP());
        copy->SetFromPort(message->GetFromPort());
        copy->SetData(message->GetDataBytes());
        m_selected = std::move(copy);
        m_client->SetLogging(0);
        ServerTrace::Print(0x8005, u"%s - NewIP/OldIP(%s/%s)", kName, IPToStr(m_selected->GetFromIP()),
                           m_client->Hostname());
        // The old connection is closed and its address wiped from the panel before the new one
        // opens, so a failed attempt does not leave the former device's address on show.
        m_client->CloseConnection();
        SetPanel(2, QString());
        Kestralib_ns::TDeviceAddr address(*m_selected, m_client->ShortClient);
        opened = m_client->OpenConnection(address);
        m_deviceText.clear();
        // The first failure of a device stores its serial number and leaves the address panel
        // empty. If the next attempt with the same serial fails too, the address and hardware name
        // are shown all the same, while the result stays false. A failure of another device
        // replaces the remembered number.
        const std::uint32_t serial = address.GetSerialNumber();
        // A second try for a device that failed before proceeds as if it were connected.
        if (opened || serial == g_lastFailedSerial)
        {
            m_client->SetLogging(EnableProtocol->isChecked() ? 1 : 0);
            if (const Kestralib_ns::TBCDevice *device = GetSelectedDevice())
                m_deviceText = device->GetHardwareName();
            SetPanel(2, IPToStr(m_client->HostIP()));
        }
        else
            g_lastFailedSerial = serial;
    }
    m_protocolForm->SetDeviceText(m_deviceText);
    PostMessageOrDump(m_networkForm->WindowTarget(), TSendNetworkConfigFrm::kWmPrepareForDevice, 0, 0, kName);
    UpdateActions();
    return opened;
}

bool TMaintenance5Frm::ClearDeviceSelection(Kestralib_ns::TUDPMsgV6 *message)
{
    Quorinfo_ns::TQuorFI fi(u"TMaintenance5Frm::ClearDeviceSelection");
    // With a message, the selection is dropped only if it has the same address, so news about
    // another device does not disturb the current one. A null message drops whatever is selected.
    if (message && !(m_selected && m_selected->GetFromIP() == message->GetFromIP()))
        return false;
    SelectDevice(nullptr);
    return true;
}

// ---- client events ----

void TMaintenance5Frm::DCCStatusChanged()
{
    if (!m_client)
        return;
    SetPanel(3, m_client->GetStatusText());
    // Draws at once instead of waiting for the event loop, which may not run again soon when the
    // change is reported from within a longer operation.
    m_statusBar->repaint();
    // Override cursors form a stack, and restoring one would merely uncover the one beneath, so
    // the loop empties the stack.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    ServerTrace::Print(0x8005, u"%s - ClientStatus(%hi)", u"TMaintenance5Frm::DCCStatusChanged",
                       std::int16_t(m_client->Status()));
    UpdateActions();
}

void TMaintenance5Frm::DCCUDPV6Received(Kestralib_ns::IUDPMsgV6 *message)
{
    if (!message)
        return;
    // Replies with network settings go to the network form whether or not the protocol is on; the
    // check below governs the protocol window alone.
    if (message->GetUDPID() == kNetworkSettingsId)
        m_networkForm->ShowDeviceReply(*message);
    if (EnableProtocol->isChecked())
        m_protocolForm->LogUDPReceived(*message);
}

void TMaintenance5Frm::DCCErrorMsgReceivedV6(const Kestralib_ns::QuorCANBlock &block, const TMessageSource &source,
                                             std::uint32_t udpIp)
{
    if (EnableProtocol->isChecked())
        m_protocolForm->LogDeviceMessage(block, source, udpIp);
}

void TMaintenance5Frm::DCCProgress(int bytes, int /*bytesSum*/, int bytesTotal)
{
    // The inline bar shows a percentage, worked out in 64 bits: 30000000 of 40000000 bytes gives
    // 3000000000 / 40000000 = 75, where the product would overflow a 32-bit int. A total of 0 or
    // less shows 0 and avoids the division.
    if (m_inlineProgress->isVisible())
        m_inlineProgress->setValue(bytesTotal > 0 ? int(std::int64_t(bytes) * 100 / bytesTotal) : 0);
    else if (bytes == 0 && bytes < m_progress->GetLastProgressValue())
    {
        // A new pass of the transfer (the device writing the file) begins.
        m_progress->NewStep(bytesTotal, 0, true, m_pendingStepCaption);
        // The caption serves one new step. UpdateDevice sets it for the pass that follows the
        // upload; a later pass starts with an empty caption.
        m_pendingStepCaption.clear();
    }
    else
        m_progress->Progress(bytesTotal, std::uint32_t(std::max(bytes, 0)));
    try
    {
        // Painting and timers go on while clicks and keys stay queued, so the user cannot start
        // another action from inside a transfer's callback. An exception from a handler is logged
        // here and does not travel back into the client.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    catch (...)
    {
        ServerTrace::Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
    }
    QThread::yieldCurrentThread();
}

void TMaintenance5Frm::BeginProgress(const QString &caption, bool useDialog)
{
    if (useDialog)
    {
        // With Cancel: a transfer's waits serve the window and end when it is pressed.
        m_progress->Start(caption, true, true, true, false, 0);
        // The client asks this callback whether to stop, and the answer is the abort state of the
        // progress dialog. EndProgress removes it, so a press of Cancel does not carry over to a
        // later transfer.
        if (m_client)
            m_client->TransferCancelled = [this] { return m_progress->GetAbort(); };
        return;
    }
    // The bar is fitted to its panel at each start, because the panel may have changed its size
    // since the last use.
    m_inlineProgress->setGeometry(m_panels[4]->rect().adjusted(0, 0, -2, 0));
    m_inlineProgress->setValue(0);
    m_inlineProgress->show();
}

void TMaintenance5Frm::EndProgress()
{
    // The visible inline bar tells which kind of progress is running, so the caller need not say.
    // Each BeginProgress needs its EndProgress, also when the transfer throws.
    if (m_inlineProgress->isVisible())
    {
        m_inlineProgress->hide();
        m_statusBar->repaint();
        return;
    }
    m_progress->Finish();
    if (m_client)
        m_client->TransferCancelled = nullptr;
}

// ---- enabling ----

void TMaintenance5Frm::UpdateActions()
{
    const bool connected = m_client && m_client->Status() == qcsConnected;
    const Kestralib_ns::TBCDevice *device = GetSelectedDevice();
    const int type = SelectedDeviceType();
    // Stands for a known device that is not of type 4 or 5, the two types that take stagebox
    // firmware. Without a device record it is false, which also hides the system status menu.
    const bool notStagebox = device && type != 4 && type != 5;
    for (QAction *action : {SystemReboot, SystemStatusSave, SystemStatusSend, FileTransfer, ResetHourMeterActn})
        action->setEnabled(connected);
    Reconnect->setEnabled(DecodesToRecord());
    FirmwareReset->setEnabled(connected && notStagebox);
    LampTest->setEnabled(connected && notStagebox);
    SystemStatus->menuAction()->setVisible(notStagebox);
    // Stays enabled with nothing selected or with a record that is no device; it is closed for
    // device types 3 and 7 only.
    NetworkConfig->setEnabled(!m_selected || !device || (type != 3 && type != 7));
    // The firmware and kernel lists differ by types 4 and 5, for which DeviceAcceptsFile takes a
    // firmware file alone. Both follow the cases of that method, so a new device type has to be
    // added in all three places.
    UpdateFirmware->setEnabled(connected && device &&
                               OneOf(type, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21, 42}));
    UpdateKernel->setEnabled(connected && device &&
                             OneOf(type, {0, 1, 2, 3, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21, 42}));
}

// ---- small actions ----

void TMaintenance5Frm::ReconnectExecute()
{
    // The next selection must not take the old address for the connected device.
    if (m_client)
        m_client->SetHostIP(0);
}

// Reached from the menu action and from the protocol form's own switch; both end here, so the
// client's logging and the form follow the one check.
void TMaintenance5Frm::EnableProtocolClick()
{
    const bool on = EnableProtocol->isChecked();
    if (m_client)
        m_client->SetLogging(on ? 1 : 0);
    m_protocolForm->SetEnableProtocol(on);
}

// ---- messages ----

int TMaintenance5Frm::Show(std::uint32_t id, const QString &letters, const QString &argument)
{
    return m_env.Show.ById(id, letters, argument);
}

// Takes text that is already formatted; the id still says which message it is. The letters name
// the choices, as in "YN", and callers compare the answer with kAnswerYes.
int TMaintenance5Frm::ShowFormatted(std::uint32_t id, const QString &letters, const QString &text)
{
    return m_env.Show.Text(id, text, letters);
}

void TMaintenance5Frm::ShowTransferError(std::uint32_t result)
{
    if (m_client && m_client->TransferWasCancelled())
        return; // the user asked for it
    // The transfer's result code serves as the message id, and the text is the error the client
    // recorded. Without a client the text is empty.
    ShowFormatted(result, QStringLiteral("O"), m_client ? m_client->ErrorMsg : QString());
}

// ---- updates ----

QString TMaintenance5Frm::UpdateFileTypeName(std::uint32_t fileType)
{
    const TFileType *entry = FindFileType(fileType);
    return entry ? QString::fromUtf16(entry->Name) : QStringLiteral("(unknown)");
}

bool TMaintenance5Frm::IsFirmwareType(std::uint32_t fileType)
{
    const TFileType *entry = FindFileType(fileType);
    return entry && entry->Firmware;
}

// Not simply the opposite of IsFirmwareType: a type missing from the table, such as 25, gives
// false in both, so an unknown file fits neither kind of update.
bool TMaintenance5Frm::IsKernelType(std::uint32_t fileType)
{
    const TFileType *entry = FindFileType(fileType);
    return entry && !entry->Firmware;
}

// Pairs device types with the file types they take: type 17 accepts 9 and 11, for instance. Types
// 0 and 16 pass any number at this point, and CheckUpdateFile still asks whether it is firmware or
// a kernel. A device type without a case accepts nothing.
bool TMaintenance5Frm::DeviceAcceptsFile(int deviceType, std::uint32_t fileType)
{
    const int f = int(fileType);
    switch (deviceType)
    {
    case 0:
    case 16:
        return true;
    case 1:
    case 2:
    // The newest device line has no file types of its own: it takes those of its line's mixers.
    case 42:
        return OneOf(f, {3, 4});
    case 3:
        return OneOf(f, {1, 2});
    case 4:
    case 5:
        return f == 5;
    case 7:
        return OneOf(f, {6, 7});
    case 8:
    case 9:
    case 10:
        return OneOf(f, {6, 8});
    case 12:
        return OneOf(f, {6, 18});
    case 13:
    case 14:
    case 15:
        return OneOf(f, {9, 10});
    case 17:
        return OneOf(f, {9, 11});
    case 18:
        return OneOf(f, {19, 20});
    case 20:
        return OneOf(f, {19, 30});
    case 21:
        return OneOf(f, {19, 31});
    default:
        return false;
    }
}

bool TMaintenance5Frm::CheckUpdateFile(int purpose, int deviceType, std::uint32_t fileType, const QString &fileName)
{
    // The device is checked before the purpose, and each has its own message. For device type 12,
    // file type 6 passes the first check, but it is a kernel: picked for a firmware update it is
    // refused as unsuitable for this function.
    if (!DeviceAcceptsFile(deviceType, fileType))
    {
        Show(kMsgNotForDevice, QString(), fileName);
        return false;
    }
    const bool fits = (purpose == kPurposeFirmware && IsFirmwareType(fileType)) ||
                      (purpose == kPurposeKernel && IsKernelType(fileType));
    if (!fits)
    {
        Show(kMsgNotForFunction, QString(), fileName);
        return false;
    }
    return true;
}

QString TMaintenance5Frm::VersionText(std::uint32_t version)
{
    return QString::asprintf("%02d.%02d.%02d.%02d", int(version >> 24), int((version >> 16) & 0xFF),
                             int((version >> 8) & 0xFF), int(version & 0xFF));
}

void TMaintenance5Frm::PrepareOpenDialog(int purpose, const Kestralib_ns::TBCDevice *device)
{
    // One dialog serves the three purposes, so the single-file mode is set again each time; the
    // snapshot case may have left it selecting several.
    OpenDlg->setFileMode(QFileDialog::ExistingFile);
    switch (purpose)
    {
    case kPurposeFirmware: {
        OpenDlg->setDefaultSuffix(QStringLiteral("fw9"));
        OpenDlg->setNameFilters({QStringLiteral("Firmware Update (*.fw9)"), QStringLiteral("Firmware Update (*.fw8)"),
                                 QStringLiteral("Firmware Update (*.fw6)")});
        if (device && device->GetDeviceType() == 18)
            OpenDlg->selectFile(QStringLiteral("*.fw8"));
        else if (device)
        {
            // Each later rule overrides the earlier one.
            const std::uint32_t version = device->GetFirmwareVersion();
            QString name;
            // The tests overlap, and the last one that holds wins. 0x07620000 meets all three and
            // ends with *.fw6, 0x08620000 ends with *.fw8, 0x08630000 with *.fw9. From 0x09630000
            // on no pattern is preselected.
            if (version < 0x09630000)
                name = QStringLiteral("*.fw9");
            if (version < 0x08630000)
                name = QStringLiteral("*.fw8");
            if (version <= 0x0762FFFF)
                name = QStringLiteral("*.fw6");
            if (!name.isEmpty())
                OpenDlg->selectFile(name);
        }
        break;
    }
    case kPurposeKernel:
        OpenDlg->setDefaultSuffix(QStringLiteral("img"));
        OpenDlg->setNameFilters({QStringLiteral("Kernel image (*.img)")});
        OpenDlg->selectFile(QStringLiteral("*.img"));
        break;
    case kPurposeSnapshots:
        OpenDlg->setFileMode(QFileDialog::ExistingFiles);
        OpenDlg->setDefaultSuffix(QStringLiteral("sf?"));
        OpenDlg->setNameFilters({QStringLiteral("Quor Snapshot File (*.sfc *.sfm)")});
        OpenDlg->selectFile(QStringLiteral("*.sf?"));
        break;
    default:
        break;
    }
}

void TMaintenance5Frm::UpdateFirmwareExecute()
{
    UpdateDevice(kPurposeFirmware);
}

void TMaintenance5Frm::UpdateKernelExecute()
{
    UpdateDevice(kPurposeKernel);
}

// Goes from choosing a file through its trailer, its fit for device and purpose, and the user's
// consent to the upload. Each stage that fails or is declined returns at once, so nothing is sent
// before all of them have passed.
void TMaintenance5Frm::UpdateDevice(int purpose)
{
    const bool firmware = purpose == kPurposeFirmware;
    Kestralib_ns::TBCDevice *device = GetSelectedDevice();
    if (!device || !m_client)
        return;
    const int type = int(device->GetDeviceType());
    if (firmware)
    {
        // Kept for DCCProgress, which shows it when the byte count falls back to 0 and a second
        // pass begins.
        m_pendingStepCaption = QStringLiteral("Check and flash firmware");
        m_client->TicksSend = type == 4 ? 2 : 1;
    }
    PrepareOpenDialog(purpose, device);
    const QStringList chosen = m_env.RunFileDialog(*OpenDlg);
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    // The file is read once: the bytes checked are the bytes sent.
    QFile file(path);
    QByteArray image;
    if (file.open(QIODevice::ReadOnly))
    {
        image = file.readAll();
        // After a read error the bytes collected so far are thrown away, so a partly read file is
        // not taken for an image. A file that could not be opened leaves the image empty as well.
        if (file.error() != QFileDevice::NoError)
            image.clear();
    }
    const TQuorFileCRC::TTrailer trailer = TQuorFileCRC::ReadTrailer(image);
    if (!trailer.Valid)
    {
        ShowFormatted(kMsgChecksum, QString(),
                      FormatFrameMessage(kMsgChecksum, path,
                                         firmware ? QStringLiteral("firmware") : QStringLiteral("kernel image")));
        return;
    }
    if (!CheckUpdateFile(purpose, type, trailer.FileType, path))
        return;
    // Shows the device's values beside those from the file's trailer. The kernel question gives no
    // current version, so its text has three placeholders where the firmware text has four.
    const QString question =
        firmware ? FormatFrameMessage(kMsgConfirmFirmware, device->GetDeviceTypeName(),
                                      VersionText(device->GetFirmwareVersion()), UpdateFileTypeName(trailer.FileType),
                                      VersionText(trailer.Version))
                 : FormatFrameMessage(kMsgConfirmKernel, device->GetDeviceTypeName(),
                                      UpdateFileTypeName(trailer.FileType), VersionText(trailer.Version));
    if (ShowFormatted(firmware ? kMsgConfirmFirmware : kMsgConfirmKernel, QStringLiteral("YN"), question) != kAnswerYes)
        return;
    // A device in service mode cannot tell its type: the user vouches for the file, kernel or firmware.
    if (type == 0 && Show(kMsgServiceMode, QStringLiteral("YN"), path) != kAnswerYes)
        return;
    BeginProgress(QStringLiteral("Uploading file"), true);
    // The buffer reads straight from image and copies nothing, so image has to stay alive and
    // unchanged until SendFile returns.
    QBuffer stream(&image);
    stream.open(QIODevice::ReadOnly);
    std::uint32_t result = 0;
    try
    {
        result = m_client->SendFile(stream, firmware ? kFirmwareFile : kKernelFile);
    }
    catch (...)
    {
        // Without this an exception would leave the progress dialog open and the cancel callback
        // set on the client. It is thrown on, so the caller still learns of it.
        EndProgress();
        throw;
    }
    EndProgress();
    if (result != 0)
    {
        ShowTransferError(result);
        return;
    }
    // The offer comes after a transfer that returned 0. A failed or cancelled upload has left the
    // method before this point.
    if (Show(kMsgRebootNow, QStringLiteral("YN")) == kAnswerYes)
        SystemRebootExecute();
}

// ---- status archive ----

QString TMaintenance5Frm::SanitizedStatusName(const QString &name)
{
    static const QString kAllowed =
        QStringLiteral("0123456789abcdefghijlkmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-+");
    QString result = name;
    // Each character outside the list turns into an underscore: "KX 57/A" becomes "KX_57_A".
    // Slashes go this way too, so a device's name cannot add a folder to the path.
    for (QChar &c : result)
        if (!kAllowed.contains(c))
            c = QLatin1Char('_');
    return result;
}

QString TMaintenance5Frm::GetStatusFileName() const
{
    QString name = QStringLiteral("System_Status");
    const Kestralib_ns::TBCDevice *device = GetSelectedDevice();
    if (!device)
        return SanitizedStatusName(name);
    name += QLatin1Char('_') + Kestralib_ns::FourCC2String(device->GetPID()) + QLatin1Char('_') +
            device->GetHardwareName().trimmed() + QLatin1Char('_') +
            m_env.Now().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    // The suffix is added after the clean-up, because the dot is not among the allowed characters
    // and would become an underscore.
    return SanitizedStatusName(name) + QStringLiteral(".tgz");
}

QString TMaintenance5Frm::WritePrivateTempFile(const QString &tempFolder, const QString &name,
                                               const QByteArray &bytes, QString &error)
{
    // The temporary folder is shared: anybody may plant a link or a file under a name we will use.
    QByteArray folder = QFile::encodeName(QDir(tempFolder).filePath(QStringLiteral("quor-status-XXXXXX")));
    // mkdtemp creates a folder open to this user alone and replaces the XXXXXX in place. That is
    // why the template is a writable byte array and the file's path is put together afterwards.
    if (!::mkdtemp(folder.data()))
    {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    const QString path = QDir(QFile::decodeName(folder)).filePath(name);
    // O_EXCL makes the call fail if the name exists already, so the file is certain to be new, and
    // mode 0600 keeps its content to this user.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
    {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    qsizetype done = 0;
    // A write may take fewer bytes than asked. If 65536 of 100000 go out, the next round starts at
    // offset 65536 with 34464 left. An interrupted call is repeated without counting.
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // The error text is taken before close and unlink, since either may overwrite errno.
            error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            return QString();
        }
        done += n;
    }
    // Some file systems report a failed write only at close, so the path is not handed out until
    // close has succeeded.
    if (::close(fd) != 0)
    {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    return path;
}

bool TMaintenance5Frm::ReadStatusArchive(const char *remoteName, QByteArray &bytes)
{
    if (!m_client)
        return false;
    // The stream writes directly into the caller's array. After false that array may hold part of
    // an archive, so callers use it only after true.
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    BeginProgress(QStringLiteral("Reading system state..."), true);
    std::uint32_t result = 0;
    try
    {
        result = m_client->ReadFile(stream, remoteName);
    }
    catch (...)
    {
        EndProgress();
        throw;
    }
    EndProgress();
    if (result != 0)
    {
        ShowTransferError(result);
        return false;
    }
    return true;
}

void TMaintenance5Frm::SaveStatusArchive(const QByteArray &bytes)
{
    SaveDialog1->setDefaultSuffix(QStringLiteral("tgz"));
    SaveDialog1->setNameFilters({QStringLiteral("Zipped tar file (*.tgz)"), QStringLiteral("All Files (*)")});
    SaveDialog1->selectFile(GetStatusFileName());
    const QStringList chosen = m_env.RunFileDialog(*SaveDialog1);
    if (chosen.isEmpty())
        return;
    // QSaveFile writes to a temporary file and puts it in place at commit. If opening, writing or
    // committing fails, a file already under that name keeps its old content. Comparing the
    // written count with the size also catches a short write.
    QSaveFile file(chosen.first());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Show(TMaintenanceMessages::kMsgError, QString(), file.errorString());
}

void TMaintenance5Frm::SystemStatusSaveExecute()
{
    QByteArray bytes;
    if (ReadStatusArchive(kStateFile, bytes))
        SaveStatusArchive(bytes);
}

// Differs from SystemStatusSaveExecute only in the remote file it reads; choosing a name and
// saving are shared.
void TMaintenance5Frm::SystemStatusDownloadExecute()
{
    QByteArray bytes;
    if (ReadStatusArchive(kStateDownloadFile, bytes))
        SaveStatusArchive(bytes);
}

void TMaintenance5Frm::SystemStatusSendExecute()
{
    QByteArray bytes;
    if (!ReadStatusArchive(kStateFile, bytes))
        return;
    QString error;
    // The mail form is given a path, not the bytes, so the archive has to be on disk before the
    // form opens.
    const QString path = WritePrivateTempFile(m_env.TempFolder, GetStatusFileName(), bytes, error);
    if (path.isEmpty())
    {
        Show(TMaintenanceMessages::kMsgError, QString(), error);
        return;
    }
    TSendMailDummyForm form(this, path, m_env.SendMail, m_env.Show);
    m_env.ExecModal(form);
}

// ---- snapshots ----

void TMaintenance5Frm::SaveSnapShot(int tag)
{
    // Unpacks the tag made in BuildMenus: 770 would mean mixer index 3 and snapshot 2. The menu
    // items pass a low byte of 0, so they lead to the question about saving defaults.
    const int mixer = tag / 256;
    const int snapshot = tag & 0xFF;
    if (snapshot == 0 &&
        ShowFormatted(kMsgSaveDefaults, QStringLiteral("YN"), FormatFrameMessage(kMsgSaveDefaults, mixer + 1)) !=
            kAnswerYes)
        return;
    // A missing client and a refused request end in the same message, as the test for the client
    // comes first and stops the call.
    if (!m_client || !m_client->LoadSaveSetup(10, 1, std::uint8_t(mixer), std::uint8_t(snapshot)))
        Show(kMsgSnapshotNotSaved, QString());
}

void TMaintenance5Frm::ClearParameterMemory1Click(int tag)
{
    const int mixer = tag / 256;
    if (ShowFormatted(kMsgClearMemory, QStringLiteral("YN"), FormatFrameMessage(kMsgClearMemory, mixer + 1)) !=
        kAnswerYes)
        return;
    // The device gets the mixer counted from 0, while the question above shows it counted from 1.
    if (!SendCommand(kClearMemoryId, {std::uint8_t(mixer)}))
        Show(kMsgClearFailed, QString());
}

void TMaintenance5Frm::SystemRestoreSnapshotsExecute()
{
    if (!DecodesToRecord() || !m_client)
        return;
    PrepareOpenDialog(kPurposeSnapshots, GetSelectedDevice());
    const QStringList files = m_env.RunFileDialog(*OpenDlg);
    if (files.isEmpty())
        return;
    BeginProgress(QStringLiteral("Transfering snapshots ..."), true);
    int failed = 0;
    int skipped = 0;
    for (int i = 0; i < files.size(); ++i)
    {
        QFile file(files[i]);
        // A file that cannot be read is a failed transfer; the others still go.
        if (!file.open(QIODevice::ReadOnly))
        {
            ++failed;
            continue;
        }
        // The first three bytes, "QSF", mark a snapshot file. A shorter file or one that starts
        // differently is counted as skipped, not as failed.
        const QByteArray head = file.read(20);
        if (head.size() < 3 || !head.startsWith("QSF"))
        {
            ++skipped;
            continue;
        }
        // The check has moved the read position; without going back the file would be sent without
        // its beginning.
        file.seek(0);
        // The remote name uses the bare file name without its local folder, encoded in
        // Windows-1252.
        const QByteArray remote =
            QByteArray(kSnapshotFolder) + platform::Windows1252::fromUnicode(QFileInfo(files[i]).fileName());
        if (m_client->SendFile(file, remote) != 0)
            ++failed;
        m_progress->Progress(int(files.size()), std::uint32_t(i));
    }
    EndProgress();
    const int selected = int(files.size());
    // Each file is counted at most once as failed or skipped, so the rest were transferred: 5
    // selected with 1 failed and 1 skipped gives 3.
    ShowFormatted(kMsgRestoreSummary, QStringLiteral("O"),
                  FormatFrameMessage(kMsgRestoreSummary, selected, selected - failed - skipped, failed, skipped));
}

// ---- device commands ----

bool TMaintenance5Frm::SendCommand(std::uint32_t id, std::initializer_list<std::uint8_t> data)
{
    if (!m_client)
        return false;
    // Zero-initialised, so data bytes a command does not fill are sent as 0. The data has to fit
    // block.Data; the callers here pass two bytes at most.
    Kestralib_ns::QuorCANBlock block{};
    block.Id = id;
    block.Length = std::uint8_t(data.size());
    std::copy(data.begin(), data.end(), block.Data);
    return m_client->SendBlock(block, kFlagsCommand);
}

// Shared by reboot and firmware reset. Even when the command could not be sent, the wait and the
// closing follow, so the method ends with the connection closed in either case.
void TMaintenance5Frm::RestartCommand(std::uint32_t id, std::initializer_list<std::uint8_t> data)
{
    if (!SendCommand(id, data))
        Show(TMaintenanceMessages::kMsgCommunicationFailed, QStringLiteral("O"));
    m_env.ProcessMessagesFor(kRestartWaitMs);
    // The wait runs message handlers, which may have changed things, so the client is tested
    // afresh before it is used.
    if (m_client)
        m_client->CloseConnection();
}

void TMaintenance5Frm::SystemRebootExecute()
{
    // The command carries two confirmation bytes. It is sent from the menu and, when the user
    // agrees, after a successful update.
    RestartCommand(kRebootId, {kRebootConfirm[0], kRebootConfirm[1]});
}

void TMaintenance5Frm::FirmwareResetExecute()
{
    RestartCommand(kFirmwareResetId, {});
}

void TMaintenance5Frm::ResetHourMeterActnExecute()
{
    SendCommand(kResetHourMeterId, {});
}

void TMaintenance5Frm::LampTestExecute()
{
    // The action has toggled its check already; its new state goes to the device.
    if (!DecodesToRecord())
        return;
    if (!SendCommand(kLampTestId, {std::uint8_t(LampTest->isChecked() ? 1 : 0)}))
        Show(TMaintenanceMessages::kMsgError, QString(),
             QStringLiteral("Could not send command. Please check connection to device."));
}

// ---- web page ----

QString TMaintenance5Frm::GetDeviceUrl(Kestralib_ns::TUDPMsgV6 *message)
{
    if (!message)
        return QString();
    return QStringLiteral("http://") + IPToStr(message->GetFromIP()) + QLatin1Char('/');
}

void TMaintenance5Frm::OpenDeviceWebPage(Kestralib_ns::TUDPMsgV6 *message)
{
    if (!message)
        return;
    // Every device page opens in the desktop's browser: nothing is started by name.
    const QString target = GetDeviceUrl(message);
    // openUrl reports whether the desktop took the request, so a logged success does not mean that
    // the page has loaded.
    const bool opened = m_env.OpenUrl(QUrl(target));
    if (opened)
        ServerTrace::Print(0x8004, u"MTN: Open device URL(%s) succeeded, , ExitCode(%u)", target, 0u);
    else
        ServerTrace::Print(0x8003, u"MTN: Open device URL(%s) FAILED, ExitCode(%u)", target, 1u);
}
