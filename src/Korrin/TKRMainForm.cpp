#include "TKRMainForm.h"

#include "BlockObject.h"
#include "IHWInfoDB.h"
#include "IKRProject.h"
#include "KRGuardedScope.h"
#include "NetDevice.h"
#include "TBaseFrame.h"
#include "TFrameRegistry.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "IQuorEditController.h"
#include "IKRConfig.h"
#include "IQuorServiceHWDB.h"
#include "KRProjectManager.h"
#include "MsgTarget.h"
#include "QuorAppComponents.h"
#include "QuorAppTrace.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "TKR5App.h"
#include "TKRConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr uint32_t kTraceGeneral = 0x105;
constexpr int kAutoSaveMinute = 60000;

TKRMainForm* g_mainForm = nullptr;
int32_t g_frameCounter = 0; // names the frames ShowFrame makes: "Frame0", "Frame1", ...

QWidget* NamedPanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1StringView(name));
    return panel;
}

} // namespace

TKRMainForm::TKRMainForm()
    : m_window(new platform::MsgTarget(
          [this](uint32_t msg, quintptr wParam, intptr_t lParam) { return WndProc(msg, wParam, lParam); }, this))
{
    setObjectName(QStringLiteral("KRMainForm"));
    setMinimumSize(780, 580);
    BuildForm();
    setWindowTitle(ApplicationTitle());
    Component(QStringLiteral("DockPanel"))->hide();
    Component(QStringLiteral("DockSplitter"))->hide();
    Menu(QStringLiteral("Edit1"))->menuAction()->setVisible(false);
    g_mainForm = this;
}

TKRMainForm::~TKRMainForm()
{
    StopKorrin();
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

TKRMainForm* TKRMainForm::Instance()
{
    return g_mainForm;
}

QString TKRMainForm::ApplicationTitle()
{
    return QStringLiteral("OSTREL Plemora Wizard");
}

QAction* TKRMainForm::Action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QMenu* TKRMainForm::Menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

QWidget* TKRMainForm::Component(const QString& name) const
{
    return findChild<QWidget*>(name);
}

QAction* TKRMainForm::AddAction(const QString& name, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // Commands come with their own parts of the window; until then they cannot run.
    action->setEnabled(false);
    return action;
}

QMenu* TKRMainForm::AddMenu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(menu);
    else if (auto* owner = qobject_cast<QMenu*>(parent))
        owner->addMenu(menu);
    return menu;
}

void TKRMainForm::BuildForm()
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    // Actions (their captions; the device edition renames some at start-up).
    const std::pair<const char*, const char*> actions[] = {
        {"FileNew", "&New"},
        {"FileOpen", "&Open ..."},
        {"FileSave", "&Save"},
        {"FileSaveAs", "Save &as ..."},
        {"FileSaveCopyAs", "Save Copy as ..."},
        {"ExportIDsActn", "Export IDs ..."},
        {"FileExportDoubleLogics", "Export List of non-unique LogicIDs"},
        {"FilePrint", "&Print ..."},
        {"FileExit", "E&xit"},
        {"GLProtoAction", "Global Logic Monitor"},
        {"FittingReportActn", "Fitting Report"},
        {"ShowLogicIDs", "&Audio and Logic ID View"},
        {"ShowXML", "&XML View"},
        {"TransferLoadToDevice", "Send to Device"},
        {"OptionsConfiguration", "&Configuration ..."},
        {"actnStartWizardMode", "Temporary disable WizardMode for Device"},
        {"ActnGraphViz", "Device Network View"},
        {"ActnSearch", "Search"},
        {"HelpAbout", "About"},
    };
    for (const auto& [name, caption] : actions)
        AddAction(QLatin1StringView(name), QString::fromUtf8(caption));
    // The one command the window runs itself.
    QAction* exit = Action(QStringLiteral("FileExit"));
    exit->setEnabled(true);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = AddMenu(bar, QStringLiteral("File1"), QStringLiteral("&Project"));
    file->addAction(Action(QStringLiteral("FileNew")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("FileOpen")));
    file->addAction(Action(QStringLiteral("FileSave")));
    file->addAction(Action(QStringLiteral("FileSaveAs")));
    file->addAction(Action(QStringLiteral("FileSaveCopyAs")));
    QAction* exportIds = file->addAction(Action(QStringLiteral("ExportIDsActn"))->text());
    exportIds->setObjectName(QStringLiteral("KVMZExportIDs"));
    exportIds->setEnabled(false);
    exportIds->setVisible(false);
    file->addSeparator();
    AddMenu(file, QStringLiteral("Import1"), QStringLiteral("Import"));
    QMenu* exports = AddMenu(file, QStringLiteral("Export1"), QStringLiteral("Export"));
    exports->addAction(Action(QStringLiteral("FileExportDoubleLogics")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("FilePrint")));
    file->addSeparator();
    file->addAction(exit);
    AddMenu(bar, QStringLiteral("Edit1"), QStringLiteral("Edit"));
    QMenu* view = AddMenu(bar, QStringLiteral("View1"), QStringLiteral("&View"));
    QAction* monitor = view->addAction(Action(QStringLiteral("GLProtoAction"))->text());
    monitor->setObjectName(QStringLiteral("GlobalLogicMonitor1"));
    monitor->setEnabled(false);
    view->addSeparator();
    view->addAction(Action(QStringLiteral("FittingReportActn")));
    view->addAction(Action(QStringLiteral("ShowLogicIDs")));
    view->addAction(Action(QStringLiteral("ShowXML")));
    QMenu* transfer = AddMenu(bar, QStringLiteral("Transfer1"), QStringLiteral("T&ransfer"));
    transfer->addAction(Action(QStringLiteral("TransferLoadToDevice")));
    QMenu* options = AddMenu(bar, QStringLiteral("Options2"), QStringLiteral("&Options"));
    options->addAction(Action(QStringLiteral("OptionsConfiguration")));
    QMenu* expert = AddMenu(bar, QStringLiteral("ExpertTools1"), QStringLiteral("&Expert Tools"));
    expert->addAction(Action(QStringLiteral("actnStartWizardMode")));
    expert->addAction(Action(QStringLiteral("ActnGraphViz")));
    QMenu* help = AddMenu(bar, QStringLiteral("Help1"), QStringLiteral("&Help"));
    help->addAction(Action(QStringLiteral("HelpAbout")));

    m_toolBar = addToolBar(QStringLiteral("ToolBar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->addAction(Action(QStringLiteral("FileNew")));
    m_toolBar->addAction(Action(QStringLiteral("FileOpen")));
    m_toolBar->addAction(Action(QStringLiteral("FileSave")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(QStringLiteral("FilePrint")));
    m_toolBar->addSeparator()->setObjectName(QStringLiteral("tbSplitter2"));
    m_toolBar->addAction(Action(QStringLiteral("TransferLoadToDevice")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(QStringLiteral("OptionsConfiguration")));
    m_toolBar->addSeparator();
    // A button of its own, so that hiding it leaves the menu's command alone.
    QAction* graphViz = m_toolBar->addAction(Action(QStringLiteral("ActnGraphViz"))->text());
    graphViz->setObjectName(QStringLiteral("tbGraphViz"));
    graphViz->setEnabled(false);

    m_statusBar = statusBar();
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    const int widths[] = {200, 200, 50};
    for (int i = 0; i < 3; ++i) {
        const int width = widths[i];
        auto* panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(width);
        m_statusBar->addWidget(panel);
    }

    QWidget* main = NamedPanel(this, "PanelMain");
    setCentralWidget(main);
    auto* mainLayout = new QHBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, main);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setHandleWidth(5);
    mainLayout->addWidget(splitter);

    QWidget* left = NamedPanel(splitter, "PanelLeft");
    left->setFixedWidth(241);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(3, 3, 3, 3);
    auto* project = new QGroupBox(QStringLiteral("Project"), left);
    project->setObjectName(QStringLiteral("GroupBoxProject"));
    leftLayout->addWidget(project);
    auto* projectLayout = new QVBoxLayout(project);
    QWidget* projectPanel = NamedPanel(project, "PanelProject");
    projectLayout->addWidget(projectPanel);
    auto* treeLayout = new QVBoxLayout(projectPanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(NamedPanel(projectPanel, "PanelTree"), 1);
    QWidget* resources = NamedPanel(projectPanel, "PanelResources");
    resources->setFixedHeight(144);
    treeLayout->addWidget(resources);
    splitter->addWidget(left);

    QWidget* rightBase = NamedPanel(splitter, "PanelRightBase");
    splitter->addWidget(rightBase);
    splitter->setStretchFactor(1, 1);
    auto* rightLayout = new QVBoxLayout(rightBase);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    QWidget* panel1 = NamedPanel(rightBase, "Panel1");
    rightLayout->addWidget(panel1, 1);
    auto* panel1Layout = new QVBoxLayout(panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    QWidget* header = NamedPanel(panel1, "Panel2");
    header->setFixedHeight(30);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Dark);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(5, 5, 5, 5);
    auto* topic = new QLabel(QStringLiteral("NO EDIT"), header);
    topic->setObjectName(QStringLiteral("DeviceTopicLabel"));
    topic->setTextFormat(Qt::PlainText);
    QFont topicFont(tahoma);
    topicFont.setPixelSize(21);
    topic->setFont(topicFont);
    topic->setStyleSheet(QStringLiteral("color: white"));
    headerLayout->addWidget(topic, 1);
    headerLayout->addWidget(NamedPanel(header, "pnFrameTools"));
    panel1Layout->addWidget(header);
    QWidget* right = NamedPanel(panel1, "PanelRight");
    panel1Layout->addWidget(right, 1);
    NamedPanel(right, "Dummy")->hide();

    QWidget* dockSplitter = NamedPanel(rightBase, "DockSplitter");
    dockSplitter->setFixedHeight(7);
    dockSplitter->setCursor(Qt::SizeVerCursor);
    rightLayout->addWidget(dockSplitter);
    QWidget* dock = NamedPanel(rightBase, "DockPanel");
    dock->setFixedHeight(216);
    auto* dockLayout = new QHBoxLayout(dock);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QTabWidget(dock);
    tools->setObjectName(QStringLiteral("ToolWndPageCtrl"));
    for (const auto& [name, caption] : {std::pair{"TabSheet1", "Navigator"}, std::pair{"TabSheet4", "Search"},
                                         std::pair{"TabSheet2", "Documentation"}, std::pair{"TabSheet5", "Messages"}}) {
        QWidget* sheet = NamedPanel(tools, name);
        tools->addTab(sheet, QLatin1StringView(caption));
    }
    tools->setCurrentIndex(3);
    dockLayout->addWidget(tools, 1);
    QWidget* panel3 = NamedPanel(dock, "Panel3");
    panel3->setFixedWidth(523);
    dockLayout->addWidget(panel3);
    rightLayout->addWidget(dock);

    m_autoSave = new QTimer(this);
    m_autoSave->setObjectName(QStringLiteral("AutoSave"));
    m_autoSave->setInterval(kAutoSaveMinute);
}

void TKRMainForm::StartKorrin()
{
    if (m_started)
        return;
    m_toolTabs = new QMap<int32_t, TToolTabInfo>();
    if (!TKR5App::Instance())
        return;
    FKR5App = TKR5App::GetInstance();
    m_started = true;
    FKR5App->SetMainForm(this);
    FKR5App->OnStartup = [this](void*) { KR5APP_HandleStartup(); };
    FKR5App->OnProjectChangeControl = [this](int code) { return KR5App_OnProjectChangeControl(code); };
    FKR5App->OnObjectsModified = [this](quintptr, intptr_t) { UpdateStatus(); };

    if (Quorapp::IQuorAppService* service = FKR5App->GetService(Quorapp::CID_QuorHWDB, false)) {
        if (auto* hwdb = dynamic_cast<Hwinfo_ns::IQuorServiceHWDB*>(service))
            for (uint32_t source : {3u, 1u, 2u})
                hwdb->SetSource(source, true);
        FKR5App->ReleaseService(service, Quorapp::CID_QuorHWDB);
    }
    FKR5App->StartUp();
    // Only registers: the id is enabled by the application's own start.
    FKR5App->SetMessageDispatching(kMsgProjectEvent, m_window, true, false);

    const bool expert = FKR5App->GetQuorMode() > 0;
    Menu(QStringLiteral("Options2"))->menuAction()->setVisible(expert);
    Action(QStringLiteral("OptionsConfiguration"))->setVisible(expert);
    FixSettings();
    Component(QStringLiteral("Panel2"))->hide();
    OnOptionsChanged(nullptr);
}

void TKRMainForm::FixSettings()
{
    IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    if (!settings)
        return;
    // The edition's values, on every start, whatever the store held.
    const std::pair<const char*, int> fixed[] = {
        {"BackupLevels", 5},  {"AutoSave", 0},     {"AutoSaveInterval", 5}, {"HideUnlabeled", 0},
        {"FollowNavigator", 0}, {"AutoSelectNext", 0}, {"LRUFileList", 1},   {"LRUFileCount", 4},
        {"RenderSoftware", 0}, {"ResetViews", 0},   {"ItemFilter", 1},
    };
    for (const auto& [name, value] : fixed)
        settings->SetPropertyValue(QLatin1StringView(name), Bo_ns::TQuorPropertyData(value));
    settings->SetPropertyValue(QStringLiteral("BackupDir"), Bo_ns::TQuorPropertyData(QString()));
}

void TKRMainForm::KR5APP_HandleStartup()
{
    if (const QScreen* screen = this->screen())
        m_scaleFactor = screen->logicalDotsPerInch() / 96.0;
    Component(QStringLiteral("PanelLeft"))->hide();
    Action(QStringLiteral("tbGraphViz"))->setVisible(false);
    Action(QStringLiteral("tbSplitter2"))->setVisible(false);
    Action(QStringLiteral("FileSaveCopyAs"))->setVisible(false);

    if (Quorapp::IQuorAppService* service = FKR5App->GetService(Quorapp::CID_QuorHWDB, false)) {
        if (auto* hwdb = dynamic_cast<Hwinfo_ns::IQuorServiceHWDB*>(service))
            if (Hwinfo_ns::IHWInfoDB* db = hwdb->GetHWInfoDB())
                db->SwitchLanguage(QStringLiteral("Plemora_EN"));
        FKR5App->ReleaseService(service, Quorapp::CID_QuorHWDB);
    }
    Menu(QStringLiteral("Import1"))->menuAction()->setVisible(false);
    Menu(QStringLiteral("Export1"))->menuAction()->setVisible(false);
    Action(QStringLiteral("FileSaveAs"))->setText(QStringLiteral("Save Device &as ..."));
    Action(QStringLiteral("FileSave"))->setText(QStringLiteral("&Save Device"));
    Action(QStringLiteral("FileOpen"))->setText(QStringLiteral("&Open Device..."));
    Action(QStringLiteral("FileNew"))->setText(QStringLiteral("&New Device"));
    Action(QStringLiteral("GlobalLogicMonitor1"))->setVisible(false);
    Action(QStringLiteral("ActnSearch"))->setVisible(false);
    Action(QStringLiteral("actnStartWizardMode"))->setVisible(false);
    Action(QStringLiteral("KVMZExportIDs"))->setVisible(true);
    ActiveFrame = nullptr;
    m_readProgressMode = 0;

    const int mode = FKR5App->GetQuorMode();
    for (const char* name : {"FittingReportActn", "ShowLogicIDs", "ShowXML"})
        Action(QLatin1StringView(name))->setVisible(mode > 0);
    Menu(QStringLiteral("ExpertTools1"))->menuAction()->setVisible(mode > 0);
    Action(QStringLiteral("FileExportDoubleLogics"))->setVisible(mode > 2);

    const QList<QRect> screens = TKRConfig::Screens();
    const QRect primary = screens.value(0);
    Quorapp::internal::Trace(kTraceGeneral, u"Screen size: %dx%d", primary.width(), primary.height());
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& r = screens[i];
        Quorapp::internal::Trace(kTraceGeneral, u"Monitor %d %s, Rect = (%d, %d):(%d, %d)", i,
                                 i == 0 ? QStringLiteral("(prim.)") : QString(), r.left(), r.top(),
                                 r.left() + r.width(), r.top() + r.height());
    }
    RegisterToolTabs();
}

void TKRMainForm::RegisterToolTabs()
{
    if (FKR5App)
        FKR5App->SetMessageDispatching(kMsgToolTabChanged, m_window, true, false);
    auto* pages = findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    if (!pages || !m_toolTabs)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* sheet = pages->widget(i);
        for (TBaseFrame* frame : sheet->findChildren<TBaseFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
            TToolTabInfo& entry = (*m_toolTabs)[i];
            entry.Sheet = sheet;
            entry.Caption = pages->tabText(i);
            entry.FrameWindow = frame->GetWindow();
            if (frame->GetWindow()->send(kMsgToolTabRegister, 1, 0) == 0)
                entry.FrameWindow = nullptr;
            else
                frame->GetWindow()->send(kMsgToolFrameActivate, 0, 0);
        }
    }
}

void TKRMainForm::UpdateToolTabCaptions()
{
    auto* pages = findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    if (!pages || !m_toolTabs)
        return;
    for (auto it = m_toolTabs->begin(); it != m_toolTabs->end(); ++it) {
        TToolTabInfo& entry = it.value();
        if (!entry.FrameWindow || !entry.Sheet)
            continue;
        const int index = pages->indexOf(entry.Sheet);
        TToolFrameQuery query;
        if (entry.FrameWindow->send(kMsgToolFrameQuery, quintptr(&query), 0) != 0 && query.Controller) {
            pages->setTabToolTip(index, query.Hint);
            const uint32_t count = query.Controller->GetObjectCount(nullptr, false, false);
            pages->setTabText(index, count > 99 ? QStringLiteral("%1 (\u221E)").arg(entry.Caption)
                                                : QStringLiteral("%1 (%2)").arg(entry.Caption).arg(count));
        } else {
            // A frame that no longer answers is not asked again.
            pages->setTabText(index, entry.Caption);
            entry.FrameWindow = nullptr;
        }
    }
}

void TKRMainForm::OnOptionsChanged(void*)
{
    IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr;
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    if (!settings)
        return;
    const auto number = [&](const char* name) {
        Bo_ns::TQuorPropertyData value;
        return settings->GetPropertyValue(QLatin1StringView(name), value) ? int(value) : 0;
    };
    m_autoSave->setInterval(number("AutoSaveInterval") * kAutoSaveMinute);
    if (number("AutoSave") != 0)
        m_autoSave->start();
    else
        m_autoSave->stop();
    if (Krd_ns::TKRProjectManager* manager = FKR5App->GetProjManager()) {
        manager->SetBackupCount(quint32(number("BackupLevels")));
        Bo_ns::TQuorPropertyData folder;
        manager->SetBackupDir(settings->GetPropertyValue(QStringLiteral("BackupDir"), folder) ? folder.AsText()
                                                                                              : QString());
    }
}

void TKRMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        FormShow();
    }
}

void TKRMainForm::FormShow()
{
    int left = kDefaultLeft;
    int top = kDefaultTop;
    const QList<QRect> screens = TKRConfig::Screens();
    if (screens.size() == 1) {
        left = screens[0].width() / 2 - kDefaultWidth / 2;
        top = screens[0].height() / 2 - kDefaultHeight / 2;
    }
    if (IKRConfig* config = FKR5App ? FKR5App->GetConfig() : nullptr)
        config->LoadWindowBounds(this, kDefaultWidth, kDefaultHeight, left, top);
    else
        setGeometry(left, top, kDefaultWidth, kDefaultHeight);
    raise();
    Quorapp::internal::Trace(kTraceGeneral, u"TKRMainForm::FormShow - Bring to front done.");
}

bool TKRMainForm::FormCloseQuery()
{
    // Nothing of the project can be lost yet: the window's project actions are not there.
    return true;
}

void TKRMainForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

intptr_t TKRMainForm::WndProc(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case kMsgUpdateStatus:
        UpdateStatus();
        return 0;
    case kMsgFrameCaptionChanged:
        if (ActiveFrame && wParam == quintptr(ActiveFrame))
            static_cast<QLabel*>(Component(QStringLiteral("DeviceTopicLabel")))->setText(ActiveFrame->GetCaption());
        return 0;
    case kMsgLinkText: {
        // "link id, option"; a missing or malformed number is 0.
        const QStringList fields =
            wParam ? QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)).split(u',') : QStringList();
        const uint32_t linkId = fields.value(0).trimmed().toUInt();
        const uint32_t option = fields.value(1).trimmed().toUInt();
        m_window->post(kMsgLinkCommand, linkId, intptr_t(option));
        return 0;
    }
    case kMsgToolTabChanged:
        UpdateToolTabCaptions();
        return 0;
    case kMsgLinkCommand:
        LinkCommand(uint32_t(wParam), uint32_t(lParam));
        return 1;
    default:
        return 0;
    }
}

void TKRMainForm::LinkCommand(uint32_t linkId, uint32_t option)
{
    // Link 1 opens a page of the options dialog, which this program does not have yet.
    if (linkId == 1)
        return;
    const QString text = QStringLiteral("Unable to process LinkID(%1), Option(%2)").arg(linkId).arg(option);
    if (const auto presenter = Quorinfo_ns::MessagePresenter(); presenter.ShowSimpleBox)
        presenter.ShowSimpleBox(ApplicationTitle(), text);
}

void TKRMainForm::UpdateStatus()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    if (auto* panel = findChild<QLabel*>(QStringLiteral("StatusPanel1")))
        panel->setText(manager && manager->IsModified() ? QStringLiteral("Project modified") : QString());
}

bool TKRMainForm::ShowFrame(Bo_ns::IBlockObject* object)
{
    const bool ok = !ActiveFrame || ActiveFrame->CanLeave();
    if (!ok)
        return false;
    QString frameClass;
    for (Bo_ns::IBlockObject* o = object; o && Bo_ns::IBlockObject::IsBlockObject(o); o = o->GetParent())
        if (dynamic_cast<Krd_ns::TNetDevice*>(o)) {
            frameClass = QLatin1StringView(kWizardFrameClass);
            break;
        }
    // A failure here must not reach the event loop that called in.
    RunGuardedScope(this, __FILE__, "TKRMainForm::ShowFrame", __LINE__, "ShowFrame(Editor, Editable)",
                    [&] { SwitchFrame(frameClass, object); });
    return ok;
}

void TKRMainForm::SwitchFrame(const QString& frameClass, Bo_ns::IBlockObject* object)
{
    const bool same =
        ActiveFrame && QString::fromLatin1(ActiveFrame->metaObject()->className()) == frameClass;
    if (ActiveFrame)
        ActiveFrame->DisableFrame();
    if (object && !Bo_ns::IBlockObject::IsBlockObject(object))
        object = nullptr;
    QWidget* right = Component(QStringLiteral("PanelRight"));
    if (ActiveFrame && !same) {
        ActiveFrame->hide();
        ActiveFrame->setParent(nullptr);
        ActiveFrame = nullptr;
    }
    if (frameClass.isEmpty())
        return;
    try {
        if (!same) {
            TBaseFrame* frame = m_frameCache.value(frameClass);
            if (!frame) {
                frame = TFrameRegistry::Create(frameClass, this);
                if (!frame)
                    return;
                frame->hide();
                frame->setObjectName(QStringLiteral("Frame%1").arg(g_frameCounter++));
                m_frameCache.insert(frameClass, frame);
            }
            ActiveFrame = frame;
            frame->setParent(right);
            frame->setGeometry(right->rect());
            frame->show();
        }
        ActiveFrame->EnableFrame();
        if (object)
            ActiveFrame->SelectObject(object);
        static_cast<QLabel*>(Component(QStringLiteral("DeviceTopicLabel")))->setText(ActiveFrame->GetCaption());
    } catch (const std::exception& e) {
        if (ActiveFrame)
            ActiveFrame->setParent(nullptr);
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgViewChangeFailed, QStringLiteral("O"),
                                                QStringLiteral("TKRMainForm::ShowFrame"), frameClass,
                                                QString::fromLocal8Bit(e.what()));
    }
}

void TKRMainForm::FreeViews(bool keepActive)
{
    if (!keepActive)
        ActiveFrame = nullptr;
    for (auto it = m_frameCache.begin(); it != m_frameCache.end();) {
        if (keepActive && it.value() == ActiveFrame) {
            ++it;
            continue;
        }
        TBaseFrame* frame = it.value();
        it = m_frameCache.erase(it);
        frame->DisableFrame();
        TBaseFrame::Destroy(frame);
    }
}

intptr_t TKRMainForm::KR5App_OnProjectChangeControl(int code)
{
    switch (code) {
    case 1:
        PreProjectChange();
        return 50;
    case 3:
        ProjectChange();
        return 50;
    case 2:
        return 103;
    default:
        return 102;
    }
}

void TKRMainForm::PreProjectChange()
{
    FreeViews(false);
}

void TKRMainForm::ProjectChange()
{
    Krd_ns::TKRProjectManager* manager = FKR5App ? FKR5App->GetProjManager() : nullptr;
    // A project without a file yet keeps the plain title.
    const QString file = manager ? manager->GetFileName() : QString();
    setWindowTitle(file.isEmpty() ? ApplicationTitle() : QStringLiteral("%1 - %2").arg(ApplicationTitle(), file));
    UpdateStatus();
}

void TKRMainForm::StopKorrin()
{
    if (!m_started)
        return;
    m_started = false;
    TKR5App* app = std::exchange(FKR5App, nullptr);
    // Every view lets go of the project before the forms go.
    if (platform::MsgTarget* appWindow = app->GetHandle())
        appWindow->send(kMsgProjectChangeCtrl, 1, 0);
    if (IKRConfig* config = app->GetConfig())
        config->SaveWindowBounds(this);
    if (Krd_ns::TKRProjectManager* manager = app->GetProjManager())
        manager->CloseProject();
    FreeViews(false);
    // Every other form and frame goes before the application that they may still use.
    QList<QPointer<QWidget>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this)
            forms << w;
    for (const QPointer<QWidget>& form : forms)
        delete form.data();
    app->OnStartup = nullptr;
    app->OnProjectChangeControl = nullptr;
    app->OnObjectsModified = nullptr;
    app->ShutDown();
    TKR5App::DestroyInstance();
    delete std::exchange(m_toolTabs, nullptr);
}

void DestroyRemainingForms()
{
    TKRMainForm* mainForm = TKRMainForm::Instance();
    if (mainForm)
        mainForm->StopKorrin();
    // Guarded pointers: deleting one form may delete others it owns.
    QList<QPointer<QWidget>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainForm)
            forms << w;
    for (const QPointer<QWidget>& form : forms)
        delete form.data();
}
