// The main window's start and stop: the application object it starts, the settings it fixes,
// the device edition's menus and captions, its placement, and the orderly stop.
#include "AppTestSupport.h"
#include "../diagnostics/CapturedEngineLog.h"
#include "BlockObject.h"
#include "IBaseDevice.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "KRControllerKinds.h"
#include "TQuorECContainerBase.h"
#include "TestControllers.h"
#include "Korrin5.h"
#include "MsgTarget.h"
#include "NetDevice.h"
#include "TBaseFrame.h"
#include "TFrameRegistry.h"
#include "TQuorMessagePresenter.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "RegistryIniFile.h"
#include "TKR5App.h"
#include "TKRConfig.h"
#include "TKRMainForm.h"
#include "TTreeFrm.h"
#include "TCloneStartFrm.h"
#include "CloneConfigHelper.h"
#include "TQuorEditorContainer.h"
#include "TWizAboutFrm.h"
#include "IUDPMsgV6.h"
#include "TQuorEditCtrlDragObject.h"
#include "TempRegistry.h"
#include "TraceRecorder.h"
#include "QuorTestPaths.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

platform::RegistryIniFile Store()
{
    return platform::RegistryIniFile(QString::fromUtf16(TKRConfig::kKeyPath));
}

int Setting(TKR5App* app, const char* name)
{
    Bo_ns::TQuorPropertyData value;
    EXPECT_TRUE(app->GetConfig()->GetPropertyManager()->GetPropertyValue(QLatin1StringView(name), value)) << name;
    return int(value);
}

// One injected set of monitors for the life of a test.
class Screens
{
public:
    explicit Screens(QList<QRect> screens)
    {
        TKRConfig::SetScreenSource([screens] { return screens; });
    }
    ~Screens() { TKRConfig::SetScreenSource({}); }
};

// The windows other than the main window and its own menus, by class and name.
QStringList WindowsBesides(QWidget* main)
{
    QStringList left;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QWidget* owner = w;
        while (owner && owner != main)
            owner = owner->parentWidget();
        if (!owner)
            left << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    }
    return left;
}

} // namespace

TEST(KRMainForm, StartsAsTheDeviceEditionWithItsFixedSettingsAndStopsInOrder)
{
    TempRegistry registry;
    {
        // What an earlier run (or a changed options dialog) left in the store.
        auto store = Store();
        store.writeInteger("Files", "BackupLevels", 9);
        store.writeInteger("Files", "AutoSave", 1);
        store.writeInteger("Files", "AutoSaveInterval", 30);
        store.writeString("Files", "BackupDir", "/srv/old-backups");
        store.writeInteger("View", "ItemFilter", 0);
    }
    TraceRecorder trace;
    auto form = std::make_unique<TKRMainForm>();
    EXPECT_EQ(form->windowTitle(), "OSTREL Plemora Wizard");
    EXPECT_TRUE(form->Component("DockPanel")->isHidden());
    EXPECT_FALSE(form->Menu("Edit1")->menuAction()->isVisible());
    form->StartKorrin();
    TKR5App* app = form->GetKR5App();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->GetMainForm(), form.get());

    const std::pair<const char*, int> fixed[] = {
        {"BackupLevels", 5},    {"AutoSave", 0},       {"AutoSaveInterval", 5}, {"HideUnlabeled", 0},
        {"FollowNavigator", 0}, {"AutoSelectNext", 0}, {"LRUFileList", 1},      {"LRUFileCount", 4},
        {"RenderSoftware", 0},  {"ResetViews", 0},     {"ItemFilter", 1},
    };
    for (const auto& [name, value] : fixed)
        EXPECT_EQ(Setting(app, name), value) << name;
    Bo_ns::TQuorPropertyData folder;
    ASSERT_TRUE(app->GetConfig()->GetPropertyManager()->GetPropertyValue(QStringLiteral("BackupDir"), folder));
    EXPECT_EQ(folder.AsText(), "");
    // Applied: no auto save, five backups.
    EXPECT_FALSE(form->AutoSave()->isActive());
    EXPECT_EQ(form->AutoSave()->interval(), 5 * 60000);
    EXPECT_EQ(app->GetProjManager()->GetBackupCount(), 5u);

    EXPECT_EQ(form->Action("FileNew")->text(), "&New Device");
    EXPECT_EQ(form->Action("FileOpen")->text(), "&Open Device...");
    EXPECT_EQ(form->Action("FileSave")->text(), "&Save Device");
    EXPECT_EQ(form->Action("FileSaveAs")->text(), "Save Device &as ...");
    EXPECT_TRUE(form->Component("PanelLeft")->isHidden());
    EXPECT_TRUE(form->Component("Panel2")->isHidden());
    for (const char* hidden : {"tbGraphViz", "tbSplitter2", "FileSaveCopyAs", "GlobalLogicMonitor1", "ActnSearch",
                               "actnStartWizardMode", "OptionsConfiguration", "FittingReportActn", "ShowLogicIDs",
                               "ShowXML", "FileExportDoubleLogics"})
        EXPECT_FALSE(form->Action(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(form->Action("KVMZExportIDs")->isVisible());
    // Mode 0: neither the options nor the expert tools.
    ASSERT_EQ(app->GetQuorMode(), 0);
    for (const char* menu : {"Options2", "ExpertTools1", "Import1", "Export1"})
        EXPECT_FALSE(form->Menu(menu)->menuAction()->isVisible()) << menu;

    auto* stray = new QWidget(nullptr, Qt::Window);
    stray->setObjectName("TFittingForm");
    form->StopKorrin();
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
    EXPECT_EQ(form->GetKR5App(), nullptr);
    EXPECT_EQ(WindowsBesides(form.get()), QStringList());
    for (const auto& [id, text] : trace.lines)
        EXPECT_FALSE(text.contains(u"Found registered TBlockObject instances")) << text.toStdString();
    form->StopKorrin(); // once only
}

// Without a saved placement one monitor centres the window, several put it at (100, 100); the
// placement is kept under "Windows8" by the form's name.

// A dialog that a caller runs on its stack outlives the stop: the caller frees it, once. The
// program's own windows go with the stop whatever their owner.
TEST(KRMainForm, TheStopLeavesTheDialogsOnACallersStackToTheCaller)
{
    TempRegistry registry;
    auto form = std::make_unique<TKRMainForm>();
    form->StartKorrin();
    {
        QDialog owned(form.get());
        QDialog ownerless;
        owned.show();
        ownerless.show();
        QPointer<QWidget> history = new QWidget(nullptr, Qt::Window);
        history->setObjectName("THistoryFrm");
        form->Action1Execute();
        form->LogicWatchesExecute();
        QList<QPointer<QWidget>> made;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->parentWidget() == form.get() && w != &owned)
                made << w;
        ASSERT_EQ(made.size(), 2);

        form->StopKorrin();
        EXPECT_FALSE(history);
        for (const QPointer<QWidget>& window : made)
            EXPECT_FALSE(window);
        const QWidgetList left = QApplication::topLevelWidgets();
        for (QWidget* dialog : {static_cast<QWidget*>(&owned), static_cast<QWidget*>(&ownerless)})
            EXPECT_TRUE(left.contains(dialog));
    }
    EXPECT_EQ(WindowsBesides(form.get()), QStringList());
}
TEST(KRMainForm, OpensCentredOnOneMonitorAndKeepsItsPlacement)
{
    struct TCase
    {
        const char* what;
        QList<QRect> screens;
        QPoint expected;
    };
    const TCase cases[] = {
        {"one monitor", {QRect(0, 0, 1920, 1080)}, QPoint(410, 165)},
        {"two monitors", {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}, QPoint(100, 100)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempRegistry registry;
        Screens screens(c.screens);
        TKRMainForm form;
        form.StartKorrin();
        form.show();
        EXPECT_EQ(form.geometry(), QRect(c.expected, QSize(1100, 750)));
        form.StopKorrin();
        auto store = Store();
        EXPECT_EQ(store.readInteger("Windows8", "KRMainFormLeft", -1), c.expected.x());
        EXPECT_EQ(store.readInteger("Windows8", "KRMainFormTop", -1), c.expected.y());
        EXPECT_EQ(store.readInteger("Windows8", "KRMainFormRight", -1), c.expected.x() + 1100);
        EXPECT_EQ(store.readInteger("Windows8", "KRMainFormBottom", -1), c.expected.y() + 750);
        EXPECT_EQ(store.readInteger("Windows8", "KRMainFormState", -1), 0);
    }
}

// A placement saved by an earlier run, in the store as written by hand, is where the window opens.
TEST(KRMainForm, ASavedPlacementIsRestored)
{
    TempRegistry registry;
    Screens screens({QRect(0, 0, 1920, 1080)});
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_FIXTURES_DIR "/settings/main-window-placement.ini"),
                            registry.path() + QStringLiteral("/HKEY_CURRENT_USER.ini")));
    QFile::setPermissions(registry.path() + QStringLiteral("/HKEY_CURRENT_USER.ini"),
                          QFile::ReadOwner | QFile::WriteOwner);
    TKRMainForm form;
    form.StartKorrin();
    form.show();
    EXPECT_EQ(form.geometry(), QRect(30, 40, 1200, 900));
    form.StopKorrin();
}

// The application's events each log their own line: activation (which also brings the window to
// front), and minimising and restoring the window from any state; other state changes log nothing.
TEST(KRMainForm, TheApplicationsActivationMinimizingAndRestoringAreLogged)
{
    TempRegistry registry;
    TKRMainForm form;
    form.StartKorrin();
    form.show();
    // The window system's own activation of the shown window comes first.
    QCoreApplication::processEvents();
    const QString activated = QStringLiteral("TKRMainForm::AppEventsActivate - activated.");
    const QString minimized = QStringLiteral("TKRMainForm::AppEventsMinimize - minimized.");
    const QString restored = QStringLiteral("TKRMainForm::AppEventsRestore - restored.");
    struct TCase
    {
        const char* what;
        std::function<void()> act;
        QStringList lines;
    };
    const TCase cases[] = {
        {"minimised", [&] { form.showMinimized(); }, {minimized}},
        {"restored", [&] { form.showNormal(); }, {restored}},
        {"maximised", [&] { form.showMaximized(); }, {}},
        {"minimised from maximised", [&] { form.setWindowState(form.windowState() | Qt::WindowMinimized); }, {minimized}},
        {"restored to maximised", [&] { form.setWindowState(Qt::WindowMaximized); }, {restored}},
        {"full screen", [&] { form.showFullScreen(); }, {}},
        {"another application left", [] { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }, {}},
        {"activated", [] { emit qApp->applicationStateChanged(Qt::ApplicationActive); }, {activated}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TraceRecorder trace;
        c.act();
        QCoreApplication::processEvents();
        QStringList lines;
        for (const auto& [id, text] : trace.lines)
            if (text.startsWith(u"TKRMainForm::AppEvents")) {
                EXPECT_EQ(id, 0x105u);
                lines << text;
            }
        EXPECT_EQ(lines, c.lines);
    }
    form.StopKorrin();
}

// For people to look at: the main window as the program starts it on the seed database, with
// its menus, tool bar and status bar.
TEST(KRMainForm, ScreenshotShowsTheStartedMainWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TempRegistry registry;
    TKRMainForm form;
    form.StartKorrin();
    QFont fixed(QStringLiteral("DejaVu Sans"));
    fixed.setPixelSize(11);
    form.setFont(fixed);
    form.show();
    QApplication::processEvents();
    const QImage shot = form.grab().toImage();
    form.StopKorrin();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral("plemora-mainwindow.png"));
}

// For people to look at: the main window after File New, a save under a name and the file
// opened again from the recent files, with the file in the caption.
TEST(KRMainForm, ScreenshotAfterANewProjectWasSavedAndOpenedAgain)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TempRegistry registry;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("studio-a.pmx"));
    // Nothing may wait for a person: every question is answered, the dialogs name the file.
    const auto oldPresenter = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter = oldPresenter;
    presenter.ShowForm = [](int, const QString&, uint32_t, const QString&) { return 1; };
    Quorinfo_ns::SetMessagePresenter(presenter);
    TKRMainForm form;
    form.FileDialogRunner = [&](TKRFileDialog& dialog) {
        dialog.FileName = path;
        return true;
    };
    form.StartKorrin();
    QFont fixed(QStringLiteral("DejaVu Sans"));
    fixed.setPixelSize(11);
    form.setFont(fixed);
    form.show();
    form.Action("FileNew")->trigger();
    form.Action("FileSave")->trigger();
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_FALSE(form.RecentFileEntries().isEmpty());
    form.RecentFileEntries().front()->trigger();
    form.GetKR5App()->GetProjManager()->SetModified();
    form.UpdateStatus();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString caption = form.windowTitle();
    const QImage shot = form.grab().toImage();
    form.StopKorrin();
    Quorinfo_ns::SetMessagePresenter(oldPresenter);
    EXPECT_EQ(caption, "OSTREL Plemora Wizard - " + path);
    ASSERT_FALSE(shot.isNull());
    // Xvfb has no window manager to draw the caption: a strip above the window carries it.
    QImage framed(shot.width(), shot.height() + 24, QImage::Format_RGB32);
    framed.fill(QColor(0x3c, 0x3c, 0x3c));
    {
        QPainter painter(&framed);
        painter.setPen(Qt::white);
        painter.setFont(fixed);
        painter.drawText(QRect(8, 0, shot.width() - 16, 24), Qt::AlignVCenter | Qt::AlignLeft, caption);
        painter.drawImage(0, 24, shot);
    }
    framed.save(QStringLiteral("plemora-mainwindow-reopened.png"));
}

namespace {

// Stands for the wizard host frame of a network device until it lands.
class TTestWizardFrame : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TTestWizardFrame(QWidget* owner = nullptr) : TBaseFrame(owner) { ++made; }
    bool CanLeave() override { return leave; }
    void SelectObject(Bo_ns::IBlockObject* object) override { selected = object; }
    QString GetCaption() override { return QStringLiteral("Wizard"); }
    void OnBroadcastMessage(const void* message) override { broadcasts.push_back(message); }
    static inline int made = 0;
    std::vector<const void*> broadcasts;
    bool leave = true;
    Bo_ns::IBlockObject* selected = nullptr;
};

class KRMainFormSwitching : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TTestWizardFrame::made = 0;
        TFrameRegistry::Register(QStringLiteral("TWizardFrm"),
                                 [](QWidget* owner) -> TBaseFrame* { return new TTestWizardFrame(owner); });
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        project = form->GetKR5App()->GetProjManager()->GetActive();
    }
    void TearDown() override
    {
        form->StopKorrin();
        form.reset();
        TFrameRegistry::Unregister(QStringLiteral("TWizardFrm"));
    }
    // A network device added to the start's project (made once).
    Bo_ns::IBlockObject* NetDevice()
    {
        if (!net && project)
            net = dynamic_cast<Krd_ns::TNetDevice*>(project->GetNetDevices()->InsertNew(Bo_ns::BO_END_POS));
        return net;
    }
    Krd_ns::TNetDevice* net = nullptr;
    TempRegistry registry;
    std::unique_ptr<TKRMainForm> form;
    Krd_ns::TKRProject* project = nullptr;
};

} // namespace

// A network device shows the wizard host, made once as "Frame0" and reused; anything else
// empties the right panel; a frame that refuses to be left stays.
TEST_F(KRMainFormSwitching, ANetworkDeviceShowsTheWizardFrameMadeOnce)
{
    Bo_ns::IBlockObject* device = NetDevice();
    ASSERT_TRUE(device);
    ASSERT_TRUE(form->ShowFrame(device));
    auto* frame = qobject_cast<TTestWizardFrame*>(form->GetActiveFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->objectName().left(5), "Frame");
    EXPECT_EQ(frame->parentWidget(), form->Component("PanelRight"));
    EXPECT_EQ(frame->selected, device);
    EXPECT_TRUE(frame->IsInitialized());
    EXPECT_EQ(static_cast<QLabel*>(form->Component("DeviceTopicLabel"))->text(), "Wizard");

    EXPECT_TRUE(form->ShowFrame(device));
    EXPECT_EQ(form->GetActiveFrame(), frame);
    EXPECT_EQ(TTestWizardFrame::made, 1);

    frame->leave = false;
    EXPECT_FALSE(form->ShowFrame(nullptr));
    EXPECT_EQ(form->GetActiveFrame(), frame);
    frame->leave = true;

    EXPECT_TRUE(form->ShowFrame(nullptr));
    EXPECT_EQ(form->GetActiveFrame(), nullptr);
    EXPECT_EQ(frame->parentWidget(), nullptr); // kept in the cache, off the window
    EXPECT_EQ(form->FrameCache().value("TWizardFrm"), frame);
    EXPECT_TRUE(form->ShowFrame(device));
    EXPECT_EQ(form->GetActiveFrame(), frame);
    EXPECT_EQ(TTestWizardFrame::made, 1);

    form->FreeViews(false);
    EXPECT_EQ(form->GetActiveFrame(), nullptr);
    EXPECT_TRUE(form->FrameCache().isEmpty());
}

TEST_F(KRMainFormSwitching, ProjectChangeCodesAreAnsweredAndCaptionsFollowTheFrame)
{
    struct TCase
    {
        int code;
        intptr_t answer;
    };
    {
        CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0xFFFFFF0F);
        for (const TCase& c : {TCase{1, 50}, TCase{3, 50}, TCase{2, 103}, TCase{5, 102}, TCase{6, 102}})
            EXPECT_EQ(form->KR5App_OnProjectChangeControl(c.code), c.answer) << c.code;
        // Every code is handled inside the step profile of its own name.
        EXPECT_EQ(log.count(QStringLiteral("Begin: TKRMainForm::KR5App_OnProjectChangeControl")), 5) << log.dump();
    }

    ASSERT_TRUE(form->ShowFrame(NetDevice()));
    TBaseFrame* frame = form->GetActiveFrame();
    ASSERT_TRUE(frame);
    form->GetWindow()->send(TKRMainForm::kMsgFrameCaptionChanged, quintptr(frame), 0);
    EXPECT_EQ(static_cast<QLabel*>(form->Component("DeviceTopicLabel"))->text(), "Wizard");
    // Code 1, as the application passes it on, lets every frame go; the image cache's own
    // pair of codes inside it stays with the application.
    platform::MsgTarget* application = form->GetKR5App()->GetHandle();
    EXPECT_EQ(application->send(TKR5App::kMsgProjectChangeCtrl, 1, 0), 50);
    EXPECT_EQ(form->GetActiveFrame(), nullptr);
    EXPECT_TRUE(form->FrameCache().isEmpty());
    EXPECT_EQ(application->send(TKR5App::kMsgProjectChangeCtrl, 3, 0), 50);
}

TEST_F(KRMainFormSwitching, LinkTextsOtherThanTheOptionsLinkCannotBeProcessed)
{
    QStringList shown;
    const auto oldPresenter = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter = oldPresenter;
    presenter.ShowSimpleBox = [&](const QString&, const QString& text) { shown << text; };
    Quorinfo_ns::SetMessagePresenter(presenter);
    for (const char16_t* text : {u"2", u"x, y", u"1, 3"}) {
        const QString link = QString::fromUtf16(text);
        form->GetWindow()->send(TKRMainForm::kMsgLinkText, quintptr(link.utf16()), 0);
        QCoreApplication::sendPostedEvents(form->GetWindow());
    }
    Quorinfo_ns::SetMessagePresenter(oldPresenter);
    EXPECT_EQ(shown, QStringList({"Unable to process LinkID(2), Option(0)", "Unable to process LinkID(0), Option(0)"}));
}

// A frame that cannot be made is told to the user with the view class and the error; the
// window goes on without a frame.
TEST_F(KRMainFormSwitching, AFrameThatCannotBeMadeIsShownAsAFailedViewChange)
{
    TFrameRegistry::Register(QStringLiteral("TWizardFrm"),
                             [](QWidget*) -> TBaseFrame* { throw std::runtime_error("no wizard"); });
    std::vector<std::pair<uint32_t, QString>> shown;
    const auto oldPresenter = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter = oldPresenter;
    presenter.ShowForm = [&](int, const QString& text, uint32_t id, const QString&) {
        shown.emplace_back(id, text);
        return 1;
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    // The program's texts, as its entry registers them.
    Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
    // The start showed the selected device's frame; it must be made anew.
    form->FreeViews(false);
    const bool ok = form->ShowFrame(NetDevice());
    Quorinfo_ns::SetMessagePresenter(oldPresenter);
    EXPECT_TRUE(ok);
    EXPECT_EQ(form->GetActiveFrame(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 0xA002003Eu);
    EXPECT_TRUE(shown[0].second.contains(QStringLiteral("Function: TKRMainForm::ShowFrame\nViewClass:TWizardFrm")))
        << shown[0].second.toStdString();
    EXPECT_TRUE(shown[0].second.contains("Error:no wizard")) << shown[0].second.toStdString();
}

namespace {

class TCountingController : public TRecordingKRController
{
public:
    using TRecordingKRController::TRecordingKRController;
    uint32_t GetObjectCount(const Bo_ns::TListObject*, bool, bool) override { return count; }
    uint32_t count = 0;
};

// A tool frame on a tool-window page: it answers the window's query with its controller.
class TTestToolFrame : public TBaseFrame
{
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;
    intptr_t FrameMessage(uint32_t msg, quintptr wParam, intptr_t lParam) override
    {
        if (msg == TKRMainForm::kMsgToolFrameActivate)
            ++activated;
        if (msg == TKRMainForm::kMsgToolFrameDeactivate)
            ++deactivated;
        if (msg == TKRMainForm::kMsgToolTabRegister && !registers)
            return 0;
        if (msg != TKRMainForm::kMsgToolFrameQuery)
            return TBaseFrame::FrameMessage(msg, wParam, lParam);
        if (!answer)
            return 0;
        auto* query = reinterpret_cast<TToolFrameQuery*>(wParam);
        query->Controller = controller;
        query->Hint = QStringLiteral("Messages of the project");
        return 1;
    }
    IQuorEditController* controller = nullptr;
    bool answer = true;
    bool registers = true;
    int activated = 0;
    int deactivated = 0;
};

} // namespace

TEST_F(KRMainFormSwitching, AToolFrameCountsItsObjectsInItsTabCaption)
{
    auto* pages = static_cast<QTabWidget*>(form->Component("ToolWndPageCtrl"));
    ASSERT_TRUE(pages);
    TQuorECContainerBase container;
    TCountingController controller(&container, nullptr, kCtrlKindKRBOBase);
    auto* tool = new TTestToolFrame(form->Component("TabSheet5"));
    tool->controller = &controller;
    form->RegisterToolTabs();
    EXPECT_EQ(tool->activated, 1);
    const int messages = pages->indexOf(form->Component("TabSheet5"));
    struct TCase
    {
        uint32_t count;
        const char16_t* caption;
    };
    for (const TCase& c : {TCase{150, u"Messages (\u221E)"}, TCase{7, u"Messages (7)"}, TCase{99, u"Messages (99)"},
                           TCase{100, u"Messages (\u221E)"}}) {
        controller.count = c.count;
        form->GetWindow()->send(TKRMainForm::kMsgToolTabChanged, 0, 0);
        EXPECT_EQ(pages->tabText(messages), QString::fromUtf16(c.caption)) << c.count;
    }
    EXPECT_EQ(pages->tabToolTip(messages), "Messages of the project");
    // A frame that stops answering gets its caption back and is not asked again.
    tool->answer = false;
    form->GetWindow()->send(TKRMainForm::kMsgToolTabChanged, 0, 0);
    EXPECT_EQ(pages->tabText(messages), "Messages");
    tool->answer = true;
    form->GetWindow()->send(TKRMainForm::kMsgToolTabChanged, 0, 0);
    EXPECT_EQ(pages->tabText(messages), "Messages");
}

// Switching tool-window pages: the frame of the page entered is activated; the frame of the
// page left is deactivated unless it registered.
TEST_F(KRMainFormSwitching, SwitchingToolPagesActivatesAndDeactivatesTheirFrames)
{
    auto* pages = static_cast<QTabWidget*>(form->Component("ToolWndPageCtrl"));
    ASSERT_TRUE(pages);
    auto* registered = new TTestToolFrame(form->Component("TabSheet5"));
    auto* unregistered = new TTestToolFrame(form->Component("TabSheet1"));
    unregistered->registers = false;
    form->RegisterToolTabs();
    ASSERT_EQ(registered->activated, 1);
    ASSERT_EQ(unregistered->activated, 0);
    const int messages = pages->indexOf(form->Component("TabSheet5"));
    const int navigator = pages->indexOf(form->Component("TabSheet1"));
    ASSERT_EQ(pages->currentIndex(), messages);

    pages->setCurrentIndex(navigator);
    EXPECT_EQ(registered->deactivated, 0) << "a registered frame stays active";
    EXPECT_EQ(unregistered->activated, 1);
    pages->setCurrentIndex(pages->indexOf(form->Component("TabSheet4"))); // a page without a frame
    EXPECT_EQ(unregistered->deactivated, 1);
    pages->setCurrentIndex(messages);
    EXPECT_EQ(registered->activated, 2);
    EXPECT_EQ(unregistered->deactivated, 1);
}

namespace {

// A broadcast of the given id, as the client hands it on.
class TTestUDPMsg final : public Kestralib_ns::IUDPMsgV6
{
public:
    explicit TTestUDPMsg(uint32_t id) : m_id(id) {}
    Bo_ns::IBlockObject* AsBlockObject() override { return nullptr; }
    uint32_t GetUDPID() override { return m_id; }
    Kestralib_ns::IBCLogic* GetBCLogic() override { return nullptr; }
    Kestralib_ns::IBCDevice* GetBCDevice() override { return nullptr; }
    Kestralib_ns::TBCRouting* GetBCRouting() override { return nullptr; }
    QString ToString(bool) override { return QString(); }
    uint32_t GetFromIP() const override { return 0; }
    QIODevice* GetData() override { return nullptr; }
    Kestralib_ns::QuorCANBlock* GetCANBlock() override { return nullptr; }

private:
    uint32_t m_id;
};

} // namespace

// The project tree is made at start, enabled without ever being shown, and follows the project:
// its controller is the application's project tree.
TEST_F(KRMainFormSwitching, TheProjectTreeWorksHiddenAndFollowsTheProject)
{
    TTreeFrm* tree = form->GetTreeFrame();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->parentWidget(), nullptr);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(tree->IsInitialized());
    EXPECT_TRUE(form->Component("PanelLeft")->isHidden());
    EXPECT_EQ(form->GetKR5App()->GetProjectTree(), &tree->Tree());
    EXPECT_EQ(tree->Tree().GetContext(), project->AsKRO()->AsBO());

    // A new project: the tree lets go of the old one and shows the new one.
    form->FileNewExecute();
    Krd_ns::TKRProject* fresh = form->GetKR5App()->GetProjManager()->GetActive();
    ASSERT_NE(fresh, project);
    EXPECT_EQ(tree->Tree().GetContext(), fresh->AsKRO()->AsBO());
}

// The tree's selection notice (WM_USER+110) shows the frame of the selected device.
TEST_F(KRMainFormSwitching, TheTreesSelectionShowsTheFrameOfTheSelectedDevice)
{
    Bo_ns::IBlockObject* device = NetDevice();
    ASSERT_TRUE(device);
    form->FreeViews(false);
    ASSERT_EQ(form->GetActiveFrame(), nullptr);
    TTreeFrm* tree = form->GetTreeFrame();
    tree->Tree().UpdateObjectsList();
    tree->SelectTreeObject(device);
    auto* frame = qobject_cast<TTestWizardFrame*>(form->GetActiveFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->selected, device);
}

// The application's callbacks reach the window: the tree's extended-feature action frees the
// frames, the busy window runs the shared progress, broadcasts of three ids reach the shown
// frame, and no focused object is centred.
TEST_F(KRMainFormSwitching, TheApplicationsCallbacksReachTheWindow)
{
    TKR5App* app = form->GetKR5App();
    ASSERT_TRUE(form->ShowFrame(NetDevice()));
    auto* frame = qobject_cast<TTestWizardFrame*>(form->GetActiveFrame());
    ASSERT_TRUE(frame);

    struct TCase
    {
        uint32_t id;
        bool forwarded;
    };
    for (const TCase& c : {TCase{0xFE000003, true}, TCase{0xFE000004, true}, TCase{0xFE000008, true},
                           TCase{0xFE000005, false}, TCase{0x9A000004, false}}) {
        frame->broadcasts.clear();
        TTestUDPMsg message(c.id);
        ASSERT_TRUE(app->OnUDPV6Received);
        app->OnUDPV6Received(app->GetClient(), static_cast<Kestralib_ns::IUDPMsgV6*>(&message));
        EXPECT_EQ(frame->broadcasts.size(), c.forwarded ? 1u : 0u) << std::hex << c.id;
    }

    ASSERT_TRUE(app->OnCenterFocusedObject);
    EXPECT_FALSE(app->OnCenterFocusedObject(nullptr, nullptr, 0));

    ASSERT_TRUE(app->OnShowProgress);
    app->OnShowProgress(true, false, QStringLiteral("Duplicating Device ..."));
    EXPECT_TRUE(form->IsProgressRunning());
    EXPECT_FALSE(form->Action("TransferLoadToDevice")->isEnabled());
    app->OnShowProgress(false, false, QString());
    app->OnShowProgress(false, false, QString()); // a second close finds nothing
    EXPECT_FALSE(form->IsProgressRunning());

    // Other actions of the tree, and action 105 in other states, keep the frames.
    ASSERT_TRUE(app->OnActionStateNotify);
    TQuorEditControllerBase* tree = &form->GetTreeFrame()->Tree();
    app->OnActionStateNotify(nullptr, tree, 105, 3, nullptr);
    app->OnActionStateNotify(nullptr, tree, 101, 2, nullptr);
    EXPECT_EQ(form->GetActiveFrame(), frame);
    app->OnActionStateNotify(nullptr, tree, 105, 2, nullptr);
    EXPECT_EQ(form->GetActiveFrame(), nullptr);
    EXPECT_TRUE(form->FrameCache().isEmpty());
}

// An objects-modified notice brings the status bar up to date.
TEST_F(KRMainFormSwitching, AModifiedProjectIsShownInTheStatusBar)
{
    auto* panel = static_cast<QLabel*>(form->Component("StatusPanel1"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), "");
    form->GetKR5App()->GetProjManager()->SetModified();
    form->GetKR5App()->OnObjectsModified(0, 0);
    EXPECT_EQ(panel->text(), "Project modified");
}

// "About" shows the about form over the main window with the application's title.
TEST_F(KRMainFormSwitching, AboutShowsTheAboutFormWithTheApplicationsTitle)
{
    QString title;
    QString caption;
    QWidget* owner = nullptr;
    form->ModalRunner = [&](QDialog& dialog) {
        auto& about = dynamic_cast<TWizAboutFrm&>(dialog);
        about.FormShow();
        title = about.lblTitle->text();
        caption = about.windowTitle();
        owner = about.parentWidget();
        return 1;
    };
    ASSERT_TRUE(form->Action("HelpAbout")->isEnabled());
    form->Action("HelpAbout")->trigger();
    EXPECT_EQ(title, "OSTREL Plemora Wizard");
    EXPECT_EQ(caption, "About");
    EXPECT_EQ(owner, form.get());
}

// The clone form shows its helper's "GUI_ADDCLONEDEVICES" editors, the draft being the device
// the caller named.
TEST_F(KRMainFormSwitching, TheCloneFormShowsTheEditorsOfItsHelper)
{
    Krd_ns::IBaseDevice* device = form->GetKR5App()->GetSelectedDevice();
    ASSERT_TRUE(device);
    TCloneStartFrm clone(form.get());
    ASSERT_TRUE(clone.GetCloneHelper());
    clone.SetDraft(device);
    clone.FormShow();
    EXPECT_EQ(clone.GetCloneHelper()->GetDraft(), device->AsKRO()->AsBO()->GetID());
    EXPECT_EQ(clone.GetCloneHelper()->GetNumberOfDevices(), 1u);
    ASSERT_TRUE(clone.Editors()->GetCurrentFrame());
    QStringList labels;
    for (QLabel* label : clone.Panel4->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            labels << label->text();
    EXPECT_TRUE(labels.contains("Number of devices:")) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains("Draft:")) << labels.join(u'|').toStdString();
}

// The window messages of the views: the image-cache requests around a change of the pictures,
// undo (nothing to do), the re-import through the options dialog when it is there, and the
// project event that brings the fitting bars up to date.
TEST_F(KRMainFormSwitching, AnswersTheWindowMessagesOfTheViews)
{
    platform::MsgTarget* window = form->GetWindow();
    ASSERT_TRUE(form->ShowFrame(NetDevice()));
    ASSERT_TRUE(form->GetActiveFrame());
    struct TCase
    {
        quintptr request;
        intptr_t answer;
    };
    EXPECT_EQ(window->send(TKRMainForm::kMsgHWDBImageCache, 1, 0), 100);
    EXPECT_EQ(form->GetActiveFrame(), nullptr); // the views let go before the pictures change
    for (const TCase& c : {TCase{2, 100}, TCase{3, 100}, TCase{0, 101}, TCase{4, 101}})
        EXPECT_EQ(window->send(TKRMainForm::kMsgHWDBImageCache, c.request, 0), c.answer) << c.request;

    EXPECT_EQ(window->send(TKRMainForm::kMsgUndo, 0, 0), 0);

    EXPECT_EQ(window->send(TKRMainForm::kMsgReimportHWDBXML, 0, 0), 0);
    QWidget options(nullptr, Qt::Window);
    options.setObjectName("TConfigDlg");
    auto* reimport = new QAction(&options);
    reimport->setObjectName("ActReImportHWDB_XML");
    int reimported = 0;
    QObject::connect(reimport, &QAction::triggered, [&] { ++reimported; });
    EXPECT_EQ(window->send(TKRMainForm::kMsgReimportHWDBXML, 0, 0), 1);
    EXPECT_EQ(reimported, 1);

    // Only event 4 of the project manager updates the bars.
    Krd_ns::IBaseDevice* device = form->GetKR5App()->GetSelectedDevice();
    ASSERT_TRUE(device);
    QWidget* resources = form->Component("PanelResources");
    resources->setVisible(true);
    device->AsKRO()->AsPropertyManager()->SetPropValue(u"WizType", quint8(1));
    uint32_t otherEvent[3] = {0, 3, 0};
    window->send(TKRMainForm::kMsgProjectEvent, quintptr(otherEvent), 0);
    EXPECT_FALSE(resources->isHidden());
    uint32_t event4[3] = {0, 4, 0};
    window->send(TKRMainForm::kMsgProjectEvent, quintptr(event4), 0);
    EXPECT_TRUE(resources->isHidden()); // a device of the first guided type has no fitting bars
}

#include "MainFormTest.moc"
