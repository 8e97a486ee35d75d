/*
 * Runs the GUI side of the program: it registers the services, builds controllers, clipboard,
 * communication client and start project, and relays window messages between controllers and
 * views. The constructor registers the components; Init for the GUI component then calls StartGUI,
 * and Exit calls StopGUI to take the parts down again. DoHandleMsg is the hub in between:
 * controllers announce themselves there, are recorded in m_controllers and linked to
 * m_appController, whose action notices arrive in OnAppActionState. Project-change depth, running
 * actions and focus are shared through m_appData, which StartGUI makes and StopGUI drops, so
 * message code tests it for null. Optional hooks such as OnStartup let the owner take part without
 * this code knowing the forms.
 */
#include "TKR5App.h"

#include "KRUtil.h"
#include "TItemRegisterNotice.h"

#include "KeyFunctionsConfig.h"

#include "RegisterKRLogicTypes.h"
#include "TCtrlKRProjectTree.h"
#include "KRControllerKinds.h"
#include "KRVisualizerFactory.h"
#include "ProjectEditorTypes.h"
#include "TECActionButtonBinder.h"
#include "TECLabelEditField.h"
#include "TQuorEditorFactory.h"
#include "VisualizerFactory.h"
#include "HWInfoDB.h"
#include "IKRProject.h"
#include "IQuorLanguageProvider.h"
#include "IQuorXMLDefinitionProvider.h"
#include "KRObject.h"
#include "KRProjectManager.h"
#include "MsgTarget.h"
#include "QuorAppComponents.h"
#include "QuorAppTrace.h"
#include "QuorResourceLoad.h"
#include "Quorfiletypes.h"
#include "StringParser.h"
#include "TKR5AppCtrlFactory.h"
#include "TKR5AppData.h"
#include "TKROTemp.h"
#include "TOPMRunable.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorConnectionDlgBase.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"
#include "TQuorKR5App_ECC.h"
#include "TQuorServiceDialogs.h"
#include "UDPMsgV6.h"
#include "TQuorServiceOpenGL.h"
#include "TQuorUnitPainter.h"
#include "TUPVisualizer.h"
#include "RegisterCtrlTypes.h"
#include "ProjectEditorTypes.h"

#include "ControlTypes.h"
#include "IBaseDevice.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <new>
#include <thread>

namespace {

// GetInstance sets it while holding g_creationLock, where 0 means free and 1 taken. The destructor
// clears it if it still names the object being destroyed.
TKR5App* g_instance = nullptr;
std::atomic<int> g_creationLock{0};

// What a project has no entry for.
const TKRFrameInfo& defaultFrameInfo()
{
    // A static object, so that GetGUIEditorInfo can return a reference to it that stays valid
    // after the call.
    static const TKRFrameInfo info;
    return info;
}

// The fitting-progress record on the bus: {0, state, -1}.
struct TFittingProgressRecord
{
    int32_t Zero;
    int32_t State;
    int32_t Position;
};

// Packs the low 16 bits of both numbers into one key: kind 0x1120057 with action 109 (0x6D) gives
// 0x0057006D. The kind's upper half is lost, so two kinds that differ just there would share keys.
uint32_t actionIdentity(uint32_t kind, uint32_t action)
{
    return ((kind & 0xFFFF) << 16) | (action & 0xFFFF);
}

// The program's visualizers: a unit painter's lives above the controllers' factory.
IVisualizer* CreateAppVisualizer(TQuorEditControllerBase* controller, QObject* control)
{
    if (auto* painter = qobject_cast<Krd_ns::TQuorUnitPainter*>(control))
        return new Krd_ns::TUPVisualizer(controller, painter);
    return CreateKRVisualizer(controller, control);
}

} // namespace

// Creation and access.

TKR5App::TKR5App(QWidget* mainForm) : m_mainForm(mainForm)
{
    // Set before the registrations, so code that they run can already find the application.
    SetQuorKR5App(this);
    try {
        RegisterComponent(ComponentInfo(Quorapp::kCompQuorInstaller, new Inst_ns::TQuorInstaller(),
                                        Quorapp::CID_QuorInstaller));
        RegisterComponent(ComponentInfo(Quorapp::kCompQuorKRGUIApp, static_cast<Krd_ns::TKRAppBase*>(this),
                                        Quorapp::CID_QuorKRGUIApp));
        // A service that could not be made is not registered; its users then draw nothing.
        if (TQuorServiceOpenGL* openGL = CreateServiceOpenGL())
            RegisterComponent(ComponentInfo(Quorapp::kCompQuorSvcOpenGL, openGL, Quorapp::CID_QuorSvcOpenGL));
        RegisterComponent(ComponentInfo(Quorapp::kCompQuorSvcDialogs, Quorsvc_dialogs::CreateServiceDialogs(this),
                                        Quorapp::CID_QuorSvcDialogs));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the global pointer has to be
        // cleared here or it would go on naming freed memory.
        SetQuorKR5App(nullptr);
        throw;
    }
}

TKR5App::~TKR5App()
{
    // Looked up before any goes: the look-up asks every started service about its ids.
    Quorapp::IQuorAppService* dialogs = GetService(Quorapp::CID_QuorSvcDialogs, false);
    Quorapp::IQuorAppService* installer = GetService(Quorapp::CID_QuorInstaller, false);
    Quorapp::IQuorAppService* openGL = GetService(Quorapp::CID_QuorSvcOpenGL, false);
    if (!Quorsvc_dialogs::DestroyServiceDialogs(dialogs))
        Quorapp::internal::Trace(kTraceError, u"TKR5App - could not delete the dialogs service");
    // The cast gives null for a missing installer or one of another type, and deleting null does
    // nothing.
    delete dynamic_cast<Inst_ns::TQuorInstaller*>(installer);
    // Deleted here rather than by the stop of "QuorKRGUIApp": its record lives as long as the
    // application does.
    DestroyServiceOpenGL(openGL);
    if (GetQuorKR5App() == this)
        SetQuorKR5App(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
}

// Returns null when the constructor threw. The instance pointer then stays null, so the next call
// tries the creation again.
TKR5App* TKR5App::GetInstance()
{
    // A second thread waits while the first one creates the application.
    while (g_creationLock.exchange(1) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Released however the creation ends: a lock left taken would keep every later caller waiting.
    struct TRelease
    {
        ~TRelease() { g_creationLock.exchange(0); }
    } release;
    // Tested under the lock, so a thread that had to wait finds the instance the first one made
    // and doesn't build a second.
    if (!g_instance) {
        try {
            g_instance = new TKR5App(nullptr);
        } catch (const std::exception& e) {
            Quorapp::internal::Trace(kTraceError, u"TKR5App - creation failed: %s", e.what());
            g_instance = nullptr;
        } catch (...) {
            Quorapp::internal::Trace(kTraceError, u"TKR5App - creation failed: unknown exception");
            g_instance = nullptr;
        }
    }
    return g_instance;
}

// Creates the application when neither the process application nor this one exists. If just one of
// them is there, nothing is created and the answer is false.
bool TKR5App::Instance()
{
    if (!Quorapp::GetProcessQuorApp() && !GetQuorKR5App())
        GetInstance();
    return Quorapp::GetProcessQuorApp() && GetQuorKR5App();
}

// Unlike GetInstance it neither creates nor waits, so the result is null before the creation and
// after DestroyInstance.
TKR5App* TKR5App::Current()
{
    return g_instance;
}

// May be called without an instance or twice in a row, since deleting null does nothing.
void TKR5App::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// The argument was a TKR5App pointer when StartGUI passed it as void*, so it must be cast back to
// exactly that type. The conversion to the interface on return can then adjust the address;
// casting straight to the interface would skip that step.
IQuorKR5App* TKR5App::AppOf(void* argument)
{
    return static_cast<TKR5App*>(argument);
}

// Returns whether the flag really changed, so a caller can tell a first call from a repeated one.
bool TKR5App::SetOpening(bool on)
{
    const bool changed = m_opening != on;
    m_opening = on;
    return changed;
}

bool TKR5App::SetMainForm(QWidget* form)
{
    if (form == m_mainForm)
        return false;
    m_mainForm = form;
    return true;
}

// Works out the factor once, with 0 meaning not known yet: 144 dots per inch give 144 / 96 = 1.5.
// The fallback of 1.0 for a missing screen is kept in the same way, so later calls don't ask for
// the screen again.
double TKR5App::GetScaleFactor()
{
    if (m_scaleFactor == 0) {
        QScreen* screen = m_mainForm ? m_mainForm->screen() : nullptr;
        // primaryScreen belongs to QGuiApplication, so it is asked just when the running
        // application is one. A console program or a process without an application object falls
        // through to 1.0.
        if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            screen = QGuiApplication::primaryScreen();
        m_scaleFactor = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    }
    return m_scaleFactor;
}

// Sends the message to the project tree first and then to the independent controllers, leaving out
// those whose edit mode is off. Kind 2 skips the tree's direct message, and kind 5 also
// invalidates the selected device's fitting in between.
void TKR5App::BroadcastHibernation(quintptr request, uint16_t kind)
{
    // Puts back the earlier value rather than false, so a broadcast started from within another
    // leaves the flag set until the outer one ends. As a destructor it also runs when a receiver
    // throws.
    struct TBroadcastScope
    {
        bool& flag;
        const bool was;
        ~TBroadcastScope() { flag = was; }
    } scope{m_broadcasting, m_broadcasting};
    m_broadcasting = true;
    if (kind != 2 && m_projectTree && m_projectTree->GetEditMode() != cmOff)
        m_projectTree->GetHandle()->send(kMsgHibernation, request, kind);
    // An undo ran through: a fitting it may have made stale is the selected device's to redo.
    if (kind == 5)
        if (Krd_ns::IBaseDevice* device = GetSelectedDevice())
            device->InvalidateHWFitting();
    // A receiver may register or release controllers, which would break a loop over the live set.
    // The loop walks a copy and looks each pointer up in the live set before using it, so one
    // released meanwhile is skipped without being touched.
    const auto controllers = m_controllers;
    for (TQuorEditControllerBase* controller : controllers)
        if (m_controllers.count(controller) && controller->GetEditMode() != cmOff
            && controller->GetOptions()->test(ecoIndependent))
            controller->GetHandle()->send(kMsgHibernation, request, kind);
}

// IQuorKR5App

Krd_ns::IBaseDevice* TKR5App::GetSelectedDevice()
{
    // Each step passes null on, so a missing project, device list or selected entry ends as null,
    // as does an element that is not a device.
    Krd_ns::IKRProject* project = GetActiveProject();
    Bo_ns::IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
    Bo_ns::IBlockObject* element = devices ? devices->GetByID(kSelectedDeviceID) : nullptr;
    return dynamic_cast<Krd_ns::IBaseDevice*>(element);
}

Bo_ns::IBlockObject* TKR5App::GetProjectTreeSelection(bool second)
{
    if (!m_projectTree)
        return nullptr;
    Bo_ns::IBlockObject* first = nullptr;
    Bo_ns::IBlockObject* other = nullptr;
    // The addresses of two locals travel in the message, so it has to be sent and not posted: they
    // are gone once this method returns. A tree that fills in nothing leaves both null.
    m_projectTree->GetHandle()->send(kMsgTreeSelection, quintptr(&first), intptr_t(&other));
    return second ? other : first;
}

bool TKR5App::RunProjectTreeAction(Bo_ns::IBlockObject* object)
{
    if (!m_projectTree)
        return false;
    // The tree navigates to the block object the message carries.
    return m_projectTree->GetHandle()->send(kMsgRunTreeAction, quintptr(object), 0) != 0;
}

// Compares the bytes of the ids and not their addresses, so two pointers to equal ids count as the
// same key. The order itself has no meaning beyond being consistent.
bool TKR5App::TLessGUID::operator()(const Bo_ns::TQuorClassID* a, const Bo_ns::TQuorClassID* b) const
{
    return std::memcmp(a, b, sizeof(Bo_ns::TQuorClassID)) < 0;
}

// A null id is ignored, and registering an equal id again replaces the info. The map is keyed by
// the pointer, so the id has to outlive its entry.
void TKR5App::RegisterGUIEditorInfo(const Bo_ns::TQuorClassID* classID, const TKRFrameInfo& info)
{
    if (classID)
        m_editorInfos[classID] = info;
}

// An unknown or null class is no failure: it is traced and answered with the shared default info,
// so callers get a usable reference in either case.
const TKRFrameInfo& TKR5App::GetGUIEditorInfo(const Bo_ns::TQuorClassID* classID)
{
    const auto entry = classID ? m_editorInfos.find(classID) : m_editorInfos.end();
    if (entry != m_editorInfos.end())
        return entry->second;
    Quorapp::internal::Trace(kTraceDebug, u"TKR5App::GetGUIEditorInfo - NO Editor configured for DataClass(%s)",
                             classID ? classID->toString() : QStringLiteral("(null)"));
    return defaultFrameInfo();
}

// Used twice: RegisterController links these actions of the tree to the application controller,
// and OnAppActionState passes them to OnProjectTreeAction. An action added here therefore takes
// part in both.
const TQuorECActionSet& TKR5App::TreeActions()
{
    static const TQuorECActionSet actions{7, 100, 101, 102, 103, 104};
    return actions;
}

const std::set<uint32_t>& TKR5App::DSPFittingActions()
{
    // The table is flattened into packed keys on the first call, so a later test is one look-up.
    // The order of numbers within a row doesn't matter, as they end in a set.
    static const std::set<uint32_t> actions = [] {
        const struct
        {
            uint32_t Kind;
            std::initializer_list<uint32_t> Actions;
        } table[] = {
            {0x1120027, {1, 5, 7, 4, 58}},
            {0x1120031, {1, 7, 5, 4}},
            {0x112001c, {1, 7, 5, 4}},
            {0x112002d, {1, 7, 5, 4}},
            {0x112004b, {100, 101, 102}},
            {0x112004c, {100, 101}},
            {0x112002e, {1, 7, 5, 4}},
            {0x112004f, {58, 7, 106, 107, 108, 110, 109, 111, 112, 152, 113}},
            {0x1120021, {105}},
            {0x1120065, {100, 101, 102, 103, 104, 105, 7}},
            {0x112005c, {7, 106, 107, 108, 110, 109, 111, 112}},
            {0x1120057, {109}},
        };
        std::set<uint32_t> set;
        for (const auto& row : table)
            for (uint32_t action : row.Actions)
                set.insert(actionIdentity(row.Kind, action));
        return set;
    }();
    return actions;
}

// Expects the action already packed as by actionIdentity; a bare 58 would not be found. For
// 0x0027003A the low half is 58, a property change, so the property's name decides: "PFader" gives
// false, another name true. For 0x0057006D the low half is 109 and the answer is true at once.
bool TKR5App::IsDSPUpdateFittingAction(uint32_t action, TQuorEditCtrlDragObject* params)
{
    if (!DSPFittingActions().count(action))
        return false;
    constexpr uint32_t kChangeProperty = 58;
    if ((action & 0xFFFF) != kChangeProperty)
        return true;
    return GetActionParamStr(params, QStringLiteral("PropertyName")) != u"PFader";
}

IQuorAppNavigate* TKR5App::GetAppNavigate()
{
    // Null when there is no project tree or when the tree doesn't offer navigation.
    return dynamic_cast<IQuorAppNavigate*>(m_projectTree);
}

// Only the item-register message can be switched, through bit 0 of the mask that
// OnItemRegisterChange tests. The result tells whether the bit changed: switching on twice gives
// true, then false.
bool TKR5App::SetNotification(uint32_t message, bool on)
{
    if (message != kMsgItemRegisterEvent)
        return false;
    const uint32_t before = m_notifyMask[0];
    m_notifyMask[0] = on ? (before | 1u) : (before & ~1u);
    return m_notifyMask[0] != before;
}

// IQuorEditorContainerProvider

IQuorEditControllerFactory* TKR5App::GetControllerFactory()
{
    return m_factory.get();
}

// Gives null when the memory for the object can't be had, so callers must test the result. Hand
// the object back through ReleaseTempObject.
Bo_ns::IBlockObject* TKR5App::CreateTempObject(const QString& className)
{
    return new (std::nothrow) TKROTemp(className);
}

void TKR5App::ReleaseTempObject(Bo_ns::IBlockObject* object)
{
    // Deletes through TKRObject, to which the cast must succeed. Null or an object of another
    // family is left alone.
    delete dynamic_cast<Krd_ns::TKRObject*>(object);
}

Bo_ns::IQuorXMLDefinitionProvider* TKR5App::GetXMLDefinitionProvider()
{
    Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
    return database ? database->AsXMLDefinitionProvider() : nullptr;
}

Hwinfo_ns::IQuorLanguageProvider* TKR5App::GetLanguageProvider()
{
    Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
    return database ? database->AsLanguageProvider() : nullptr;
}

int32_t TKR5App::EvaluateCondition(const QString& condition, Bo_ns::IQuorClass* object)
{
    return Hwinfo_ns::TStringParser::Evaluate(object, condition, QString(), 0);
}

// Searches the controllers that announced themselves by message, whichever container they belong
// to, and creates nothing. GetEditController looks in the application's own container instead.
TQuorEditControllerBase* TKR5App::FindEditController(uint32_t kind)
{
    for (TQuorEditControllerBase* controller : m_controllers)
        if (controller->GetControllerTypeID() == kind)
            return controller;
    return nullptr;
}

// Returns the container's controller of this kind. Just the message and clipboard-data kinds are
// made on demand; another kind that is not there gives null, as does a call before StartGUI or
// after StopGUI.
TQuorEditControllerBase* TKR5App::GetEditController(uint32_t kind)
{
    if (!m_container)
        return nullptr;
    for (TQuorEditControllerBase* controller : m_container->Controllers())
        if (controller->GetControllerTypeID() == kind)
            return controller;
    if ((kind != kCtrlKindMessages && kind != kCtrlKindClipboardKRData) || !m_factory)
        return nullptr;
    IQuorEditController* made = m_factory->CreateController(m_container.get(), kind, nullptr);
    TQuorEditControllerBase* controller = made ? made->GetSelf() : nullptr;
    // The application owns what it makes here: StopGUI deletes the members of this set.
    if (controller)
        m_ownControllers.insert(controller);
    return controller;
}

// Component start and stop.

void TKR5App::NotifyProjectModified()
{
    if (m_clipboard)
        m_clipboard->Changed();
}

// Called with a component's id, and the base class handles each of them first. For the GUI
// component StartGUI runs as well, and the answer is then true whatever the base returned.
bool TKR5App::Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID)
{
    const bool result = TKRAppBase::Init(app, componentID);
    if (componentID != Quorapp::CID_QuorKRGUIApp)
        return result;
    StartGUI();
    return true;
}

// Mirrors Init, with the base class again going first. StopGUI therefore runs after the base's
// exit and asks for the project manager anew, accepting null.
bool TKR5App::Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID)
{
    const bool result = TKRAppBase::Exit(app, componentID);
    if (componentID != Quorapp::CID_QuorKRGUIApp)
        return result;
    StopGUI();
    return true;
}

// The order matters. The factory and the container must exist before the clipboard, which is given
// raw pointers to both, and the container before the application controller. The project comes
// last, when callbacks, client and configuration are in place to serve it.
void TKR5App::StartGUI()
{
    Quorinfo_ns::TQuorFI fi(u"TKR5App::Init");
    auto& engine = Quorinfo_ns::QuorInfo();
    Quorapp::internal::Trace(0x105, u"TKR5App::Init begin");
    engine.EnableMessageDialogs(true);
    SetVisualizerFactory(&CreateAppVisualizer);
    TECLabelEditField::Install();
    TECActionButtonBinder::Install();
    RegisterControlTypes();
    RegisterEditorTypes();
    RegisterKRLogicTypes();
    RegisterCtrlTypes();
    // The program's own kinds, the group editor among them.
    RegisterProjectEditorTypes();
    RegisterKRLogicTypes(); // once per process: this call finds it done
    // A factory maker set beforehand takes the place of the program's own factory.
    m_factory = MakeControllerFactory ? MakeControllerFactory() : std::make_unique<TKR5AppCtrlFactory>();
    m_appData = std::make_unique<Krd_ns::TKR5AppData>();
    Quorinfo_ns::TFunctionProf prof(u"TKR5App::Init");
    engine.EnableMessageDialogs(true);

    for (uint32_t id : {kMsgKeyFunctionConfig, kMsgItemRegisterEvent, kMsgKeyEditEvent, kMsgFittingProgress,
                        kMsgProjectChangeCtrl, kMsgControllerReleased, kMsgControllerCreated,
                        kMsgControllerDataChanged, kMsgObjectsModified, kMsgProgressEvent, kMsgOutputFctPaste,
                        kMsgRegistration})
        EnableMessageID(id, true);
    // The observer keeps a raw pointer to this object, which is why StopGUI removes it before
    // anything else.
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().SetKFTreeObserver(&TKR5App::KeyFunctionTreeChanged, this);

    Kestralib_ns::RegisterKestraTypes();

    m_container = std::make_unique<TQuorKR5App_ECC>(this, &TKR5App::AppOf, this);
    m_appController = std::make_unique<TEditControllerKRBOBase>(m_container.get(), nullptr);
    // Controllers linked by SetMasterLink in RegisterController report their actions here. The
    // lambda also reorders the arguments: the callback has the action last, OnAppActionState has
    // it third.
    m_appController->SetOnNotifyActionState(
        [this](TQuorEditControllerBase* notified, TQuorEditControllerBase* acting, TQuorEditCtrlDragObject* params,
               int32_t state, TQuorEditControllerAction action) {
            OnAppActionState(notified, acting, action, state, params);
        });
    m_appController->SetEditMode(cmEdit);

    m_clipboard = std::make_unique<TQuorEditClipboard>(m_factory.get(), m_container.get());
    // The clipboard's change count follows the program's tick, which tests set.
    m_clipboard->SetTickSource([this] {
        // The count is cut to 32 bits, so with the steady clock's milliseconds it starts again
        // from 0 about every 49.7 days.
        return uint32_t(m_tickSource ? m_tickSource()
                                     : uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now().time_since_epoch())
                                                    .count()));
    });
    m_container->ActivateControllers(nullptr);

    QuorResourceLoad();

    Krd_ns::TKRProjectManager* manager = GetProjManager();
    if (manager) {
        // These callbacks are static functions with a data pointer, and each casts the pointer
        // back to TKR5App. What is passed must therefore be this object as a TKR5App.
        manager->GetFittingProvider()->SetFittingProgressCallback({&TKR5App::FittingProgress, this});
        manager->SetChangeCallback({&TKR5App::ProjectChanged, this});
        if (const uint32_t version = GetAppVersion()) // 0: no version record, the manager keeps its own
            manager->SetProgramVersion(version);
    }

    // The client reaches its device-selection forms through the factory they install.
    TQuorConnectionDlgBase::InstallFactory();
    m_commClient = std::make_unique<TQuorCommunicationClient>(nullptr);
    m_commClient->DeviceGeneration = qgKX5840;
    m_commClient->PeriodicReadBroadcasts = true;
    m_commClient->SetTimerInterval(10);
    // The hook is read when a message arrives and not captured now, so it may be set or replaced
    // after the start. OnProgress below works the same way.
    m_commClient->OnUDPV6Received = [this](TQuorCommunicationClient* client, Kestralib_ns::IUDPMsgV6* message) {
        if (OnUDPV6Received)
            OnUDPV6Received(client, message);
    };
    m_commClient->OnProgress = [this](TQuorCommunicationClient* client, uint32_t bytes, uint32_t done,
                                      uint32_t total) {
        if (OnProgress)
            OnProgress(client, bytes, done, total);
    };
    m_commClient->ShortClient = QStringLiteral("KR5");
    // Nothing is polled while the main window is minimised: the blocks wait at the server.
    m_commClient->MainFormMinimized = [this] { return m_mainForm && m_mainForm->isMinimized(); };

    m_config.Load();

    // A failed install is shown to the user and the start goes on, so the program can still be
    // used with the components it has.
    if (Inst_ns::IQuorInstaller* installer = GetInstaller()) {
        try {
            installer->Install(kInstallerItem);
        } catch (const std::exception& e) {
            engine.ShowMsg(kMsgInstallFailed,
                           platform::WideFormat::sprintf(u"A component Install/Update Failed!\n\nErr: %s",
                                                         QString::fromLocal8Bit(e.what())),
                           QString());
        }
    }

    // The hook runs before the start's project is made, so it must not count on finding that
    // project.
    if (OnStartup) {
        OnStartup(nullptr);
        prof.Step(u"OnStartup(NULL)");
    }

    if (manager)
        MakeStartProject(*manager, prof);
    Quorapp::internal::Trace(0x105, u"TKR5App::Init end");
}

// Makes at most two attempts: the command line's project or a new one of kind 13, then an empty
// one. The attempt helper turns an exception into false and a text, so neither failure leaves this
// method.
void TKR5App::MakeStartProject(Krd_ns::TKRProjectManager& manager, Quorinfo_ns::TFunctionProf& prof)
{
    // A project that cannot be opened or made is reported and the program goes on with an
    // empty project (one without a device), or without any when not even that can be made.
    const auto attempt = [](const std::function<void()>& step, QString& failure) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        return false;
    };
    QString failure;
    // A false from OpenCommandLineProject is not a failure here but leads to a new project. Only
    // an exception from either call moves on to the message and the empty project.
    if (attempt([&] {
            if (!OpenCommandLineProject(prof))
                manager.NewProject(13);
        }, failure))
        return;
    auto& engine = Quorinfo_ns::QuorInfo();
    engine.ShowMsg(kMsgStartProjectFailed, QStringLiteral("Could not make the start's project: %1").arg(failure),
                   QStringLiteral("O"));
    if (!attempt([&] { manager.NewProject(kEmptyProjectKind); }, failure))
        engine.ShowMsg(kMsgStartProjectFailed, QStringLiteral("Could not make an empty project: %1").arg(failure),
                       QStringLiteral("O"));
}

// Tries the first argument that names an existing file and looks no further, whether it opens or
// not. With the arguments program, -x, missing, good: the program's own name is passed over by
// starting at 1, -x is skipped as an option, missing is remembered, and good is opened. The note
// about missing is then not shown.
bool TKR5App::OpenCommandLineProject(Quorinfo_ns::TFunctionProf& prof)
{
    const QStringList arguments =
        m_argumentsSet ? m_arguments : (QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
    if (arguments.size() < 2)
        return false;
    Krd_ns::TKRProjectManager* manager = GetProjManager();
    Quorinfo_ns::TOPMRunable progress;
    progress.Begin(platform::WideFormat::sprintf(u"Load %s configurations", QStringLiteral("Plemora")), 10);
    bool opened = false;
    // The first argument that named nothing to open: told when no later one opens a project, so
    // that a mistyped name does not end in a new project without a word.
    QString unopened;
    bool ended = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(u'-'))
            continue;
        if (!QFileInfo(argument).isFile()) {
            if (unopened.isEmpty())
                unopened = CannotOpenText(argument, FileOpenProblem(argument));
            continue;
        }
        // Set before the file is tried: once a real file was found, its own outcome is what the
        // user hears about, and not an earlier name that led nowhere.
        ended = true;
        // A file that cannot be read is told as such, not as one of the wrong type.
        if (const QString problem = FileOpenProblem(argument); !problem.isEmpty()) {
            Quorinfo_ns::QuorInfo().ShowMessageById(kMsgAnyError, QStringLiteral("O"), CannotOpenText(argument, problem));
            break;
        }
        TQuorFileKind kind = fkUKN;
        // On an exception the kind stays fkUKN, which leads to the wrong-type message below.
        try {
            kind = FileKindOfFile(argument);
        } catch (const std::exception&) {
            // A file that cannot be read is of no kind the program opens.
        }
        if (kind == fkPMX || kind == fkXP5) {
            // An opening that has begun must be closed by one of two calls: FinishOpenProject
            // after success, DiscardOpenProject after a false.
            opened = manager->BeginOpenProject(argument);
            prof.Step(u"CmdLineFileLoaded = GetProjManager().BeginOpenProject(ParamStr(i), NULL)");
            if (opened) {
                manager->FinishOpenProject(GetQuorMode());
                prof.Step(u"GetProjManager().FinishOpenProject(QuorApp->GetQuorMode())");
            } else
                manager->DiscardOpenProject();
        } else {
            Quorinfo_ns::QuorInfo().ShowMessageById(0xA102000Bu, QStringLiteral("O"));
        }
        break;
    }
    if (!ended && !unopened.isEmpty())
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgAnyError, QStringLiteral("O"), unopened);
    progress.End(true);
    return opened;
}

// Takes down what StartGUI built, cutting the callbacks first so that none reaches a
// half-dismantled object. Controllers are deactivated and released while their container still
// exists. The factory goes after the clipboard, which was given a pointer to it, and after the
// controllers made on demand.
void TKR5App::StopGUI()
{
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().SetKFTreeObserver(nullptr, nullptr);
    if (Krd_ns::TKRProjectManager* manager = GetProjManager())
        manager->GetFittingProvider()->SetFittingProgressCallback({});
    if (m_appController)
        m_appController->SetEditMode(cmOff);
    m_config.Save();
    m_commClient.reset();
    if (m_container) {
        m_container->DeactivateControllers(nullptr);
        m_container->ReleaseControllers();
    }
    m_clipboard.reset();
    m_container.reset();
    m_appController.reset();
    // The pointer leaves the set before its object is deleted, so the set holds no dangling
    // pointer while the destructor runs. Taking the first element anew each round also tolerates
    // changes to the set during a delete.
    while (!m_ownControllers.empty()) {
        TQuorEditControllerBase* controller = *m_ownControllers.begin();
        m_ownControllers.erase(m_ownControllers.begin());
        delete controller;
    }
    m_appData.reset();
    m_factory.reset();
    UnregisterControlTypes();
    SetVisualizerFactory({});
    SetLabelEditFieldMaker({});
    SetActionButtonBinder({});
    // Only released here: its record stays registered until the application goes, so the
    // destructor deletes it (a service deleted here would leave the record dangling).
    if (Quorapp::IQuorAppService* openGL = GetService(Quorapp::CID_QuorSvcOpenGL, false))
        ReleaseService(openGL, Quorapp::CID_QuorSvcOpenGL);
}

// Callbacks of the project manager.

void TKR5App::ProjectChanged(void* data, Krd_ns::TKRProjectManager*, int event)
{
    auto* app = static_cast<TKR5App*>(data);
    int code = 0;
    // Folds the manager's events into pairs: 1, 3 and 5 begin a change, 2, 4 and 6 end one, and 8
    // and 9 enclose an opening. For example, event 3 sends pcBegin and event 4 pcEnd. Other
    // events, 7 among them, are ignored.
    switch (event) {
    case 1:
    case 3:
    case 5:
        code = pcBegin;
        break;
    case 2:
    case 4:
    case 6:
        code = pcEnd;
        break;
    case 8:
        code = pcOpenBegins;
        break;
    case 9:
        code = pcOpenEnded;
        break;
    default:
        return;
    }
    platform::MsgTarget* window = app->GetHandle();
    // Goes through the window, so DoHandleMsg and ProjectChangeControl produce the answer. Without
    // a window it counts as 0. An answer other than kProjectChangeDone is just traced; the change
    // itself goes on.
    const intptr_t answer = window ? window->send(kMsgProjectChangeCtrl, quintptr(code), 0) : 0;
    if (answer != kProjectChangeDone)
        Quorapp::internal::Trace(kTraceError, u"QUOR_WM_KR5APP_PROJECT_CHANGE_CTRL code(%i) failed with return(%i)!",
                                 code, int(answer));
}

void TKR5App::KeyFunctionTreeChanged(int code, void* data)
{
    // The pointer is tested because StopGUI registers a null one when it removes the observer.
    auto* app = static_cast<TKR5App*>(data);
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(kMsgKeyFunctionConfig, quintptr(code), 0);
}

void TKR5App::SendFittingProgress(int state)
{
    if (!IsMessageRegistered(kMsgFittingProgress))
        return;
    // Lives on the stack with its address in the message, so receivers have to read it during the
    // dispatch and must not keep the pointer.
    TFittingProgressRecord record{0, state, -1};
    DispatchMsg(kMsgFittingProgress, quintptr(&record), 0);
}

void TKR5App::SendProgressEvent(uint32_t first, uint16_t second, uint32_t third)
{
    if (!IsMessageRegistered(kMsgProgressEvent))
        return;
    // Packed as the monitor gives them: the 16-bit value at offset 4, the last one at 6.
    uint8_t record[10];
    // Copied byte by byte because a plain struct would pad the last value to offset 8 and take 12
    // bytes instead of 10. Offset 6 is also not aligned for a direct 32-bit write.
    std::memcpy(record, &first, 4);
    std::memcpy(record + 4, &second, 2);
    std::memcpy(record + 6, &third, 4);
    DispatchMsg(kMsgProgressEvent, quintptr(record), 0);
}

void TKR5App::MonitorStateEvent(Quorinfo_ns::IOPMProgressMonitor* monitor, uint16_t code, uint32_t value)
{
    // The record's first field is 32 bits wide: receivers read only the code and the value.
    SendProgressEvent(uint32_t(quintptr(monitor)), code, value);
}

void TKR5App::FittingProgress(void* data, void*, int state, int)
{
    static_cast<TKR5App*>(data)->SendFittingProgress(state);
}

void TKR5App::OnItemRegisterChange(Bo_ns::IItemRegister* reg, Bo_ns::IItemIDProvider* provider, int event)
{
    // Both gates must be open: the bit set through SetNotification and a registration for the
    // message. The notice below is a local, valid just during the dispatch.
    if ((m_notifyMask[0] & 1u) == 0 || !IsMessageRegistered(kMsgItemRegisterEvent))
        return;
    TItemRegisterNotice notice{reg, provider, event};
    DispatchMsg(kMsgItemRegisterEvent, quintptr(&notice), 0);
}

// Messages of the application window.

bool TKR5App::DoHandleMsg(Quorapp::TMessage& msg)
{
    const quintptr w = msg.WParam;
    const intptr_t l = msg.LParam;
    switch (msg.Msg) {
    case Quorapp::WM_QUOR_GETOBJECTBYUID:
        return TKRAppBase::DoHandleMsg(msg);
    case kMsgActionRunning:
        TrackRunningAction(reinterpret_cast<TQuorEditCtrlDragObject*>(w));
        msg.Result = 1;
        return true;
    case kMsgRunningRegistry:
        // Lends the raw pointer, which is null outside the time between StartGUI and StopGUI.
        msg.Result = intptr_t(m_appData.get());
        return true;
    case kMsgActionIsRunning:
        // Having an entry is enough to count as running, because TrackRunningAction erases a count
        // that drops to zero.
        msg.Result = m_appData && m_appData->RunningCounts.count(TQuorEditControllerAction(w)) ? 1 : 0;
        return true;
    case kMsgMonitorChanged:
        // The old monitor is cleared before the new one is set. In the other order, a message
        // naming the same monitor twice would leave it without a handler.
        if (auto* old = reinterpret_cast<Quorinfo_ns::IOPMProgressMonitor*>(l))
            old->SetAbortHandler({});
        if (auto* current = reinterpret_cast<Quorinfo_ns::IOPMProgressMonitor*>(w))
            current->SetAbortHandler(Quorinfo_ns::TOPMStateHandler::Bind<&TKR5App::MonitorStateEvent>(this));
        return true;
    case kMsgProjectDataChanged:
        // Claims the message while a project change runs or the data is gone. Otherwise false is
        // returned, as for a message that is not handled here.
        return !m_appData || m_appData->ProjectChangeDepth != 0;
    case kMsgFocusedObject:
        // FocusChanged calls this hook without testing it, so the test here is its precondition.
        // Without the hook the focus is neither recorded nor dispatched.
        if (OnCenterFocusedObject)
            FocusChanged(reinterpret_cast<TQuorEditControllerBase*>(w), reinterpret_cast<void*>(l));
        return true;
    case kMsgSelectLogicSource:
    case kMsgSelectLogicSource2:
        // In this pair and the two below, the messages differ just in the flag handed to the hook.
        if (OnSelectLogicSource)
            OnSelectLogicSource(w, l, msg.Msg == kMsgSelectLogicSource2);
        return true;
    case kMsgSelectAudioSource:
    case kMsgSelectAudioSource2:
        if (OnSelectAudioSource)
            OnSelectAudioSource(w, l, msg.Msg == kMsgSelectAudioSource2);
        return true;
    case kMsgSelectPotSource:
    case kMsgSelectPotSource2:
        if (OnSelectPotSource)
            OnSelectPotSource(w, l, msg.Msg == kMsgSelectPotSource2);
        return true;
    case kMsgLinkControlGone:
        if (OnLinkControlGone)
            OnLinkControlGone(w, l);
        return true;
    case kMsgOutputFctPaste:
        // Held back during a project change but still reported as handled. OnAppActionState sends
        // its paste notice through this window to get this test.
        if (!m_appData || m_appData->ProjectChangeDepth == 0)
            DispatchMsg(msg.Msg, w, l);
        return true;
    case kMsgControllerCreated:
        // Registered before the dispatch, so that receivers can already find the new controller
        // through FindEditController.
        RegisterController(reinterpret_cast<TQuorEditControllerBase*>(w));
        DispatchMsg(msg.Msg, w, 0);
        return true;
    case kMsgControllerReleased:
        // Removed before the dispatch, so that receivers no longer find it in a look-up.
        ReleaseController(reinterpret_cast<TQuorEditControllerBase*>(w));
        DispatchMsg(msg.Msg, w, 0);
        return true;
    case kMsgSelectedObjectChanged:
        if (OnSelectedObjectChanged)
            OnSelectedObjectChanged(0);
        return true;
    case kMsgControllerDataChanged:
    case kMsgControllerNotice:
        DispatchMsg(msg.Msg, w, l);
        return true;
    case kMsgShowProgress:
        // Two flags share one word: 0x00010000 gives true and false, 0x00000001 false and true.
        // The text is zero-terminated UTF-16, and a null pointer becomes an empty string.
        if (OnShowProgress)
            OnShowProgress((w >> 16) != 0, (w & 0xFFFF) != 0,
                           l ? QString::fromUtf16(reinterpret_cast<const char16_t*>(l)) : QString());
        return true;
    case kMsgObjectsModified:
        if (OnObjectsModified)
            OnObjectsModified(w, l);
        DispatchMsg(msg.Msg, w, l);
        return true;
    case kMsgProjectChangeCtrl:
        msg.Result = ProjectChangeControl(int(w));
        return true;
    default:
        return false;
    }
}

// Counts nested changes so that the views see one pair. Begin, begin, end, end takes the depth
// through 1, 2, 1, 0, and just the first and the last call reach the hook and the bus. Each end
// therefore needs its begin. The opening codes are acknowledged without further work.
intptr_t TKR5App::ProjectChangeControl(int code)
{
    intptr_t answer = kProjectChangeUnanswered;
    Krd_ns::TKR5AppData* data = m_appData.get();
    if (code == pcOpenBegins || code == pcOpenEnded)
        return kProjectChangeDone;
    if (code == pcBegin && data) {
        const bool outermost = data->ProjectChangeDepth == 0;
        ++data->ProjectChangeDepth;
        // An inner pair is handled by being counted: only the outermost reaches the views.
        if (!outermost)
            return kProjectChangeDone;
        // The selection is saved before the hook and the bus announce the change, while the tree
        // still shows the old project. A tree that can't give its path falls back to the root.
        auto* tree = dynamic_cast<TCtrlKRProjectTree*>(m_projectTree);
        if (m_restoreTreeSelection && tree && !tree->GetSelectionPath(data->SavedTreeSelection)) {
            data->SavedTreeSelection.Clear();
            data->SavedTreeSelection.Append(2); // "UID_2": the project root
        }
    } else if (code == pcEnd && data) {
        if (--data->ProjectChangeDepth != 0)
            return kProjectChangeDone;
        // The change may have put another project in place, so the handler is set on whichever one
        // is active now.
        if (Krd_ns::IKRProject* project = GetActiveProject())
            project->AsIR()->SetChangeHandler(this);
        if (m_projectTree) {
            // The list is rebuilt first, because the saved path has to be looked up among the new
            // project's entries.
            m_projectTree->UpdateObjectsList();
            if (m_restoreTreeSelection)
                m_projectTree->SelectByUID(data->SavedTreeSelection);
        }
    }
    if (OnProjectChangeControl)
        answer = OnProjectChangeControl(code);
    // The dispatch stands first in the condition so that it runs even when the hook has answered.
    // Receivers turn an unanswered change into a done one but don't override the hook.
    if (DispatchMsg(kMsgProjectChangeCtrl, quintptr(code), 0) && answer == kProjectChangeUnanswered)
        answer = kProjectChangeDone;
    return answer;
}

// Called at the start and at the end of an action, told apart by IsElementActionRunning. Counting
// per action handles nesting: if the same action starts twice, the first end lowers 2 to 1 and it
// still counts as running.
void TKR5App::TrackRunningAction(TQuorEditCtrlDragObject* params)
{
    if (!params || !m_appData)
        return;
    auto& counts = m_appData->RunningCounts;
    const TQuorEditControllerAction action = params->GetActionID();
    if (params->IsElementActionRunning()) {
        ++counts[action];
        m_appData->RunningActions.push_back(params);
        return;
    }
    const auto entry = counts.find(action);
    if (entry != counts.end() && --entry->second <= 0)
        counts.erase(entry);
    // Drops the newest entry without looking for params, which relies on nested actions ending in
    // the reverse order of their starts.
    if (!m_appData->RunningActions.empty())
        m_appData->RunningActions.pop_back();
}

void TKR5App::FocusChanged(TQuorEditControllerBase* controller, void* object)
{
    // Progress state 4 is sent when the focus moved to another object, the selected device differs
    // from the one remembered, and there is a device. Moving between objects of one device sends
    // nothing.
    if (m_appData && object != m_appData->FocusObject) {
        m_appData->FocusObject = object;
        Krd_ns::IBaseDevice* device = GetSelectedDevice();
        if (device != m_appData->FocusDevice) {
            m_appData->FocusDevice = device;
            if (device)
                SendFittingProgress(4);
        }
    }
    // Stored before the hook runs, so code called from it sees the new focus. The bus is told
    // last, after the hook had its turn.
    m_focusController = controller;
    const bool processed = OnCenterFocusedObject(controller, object, 0);
    if (object && !processed)
        Quorapp::internal::Trace(
            kTraceDebug, u"TKR5App::DoHandleMsg - NO Center processing for focused object(%s) from EC-\"%s\"",
            platform::WideFormat::sprintf(u"%p", object), controller ? controller->GetName() : QString());
    DispatchMsg(kMsgFocusedObject, quintptr(controller), intptr_t(object));
}

// Brings the project tree and the other controllers together in either order of arrival. With a
// tree present it is told of the newcomer; if the newcomer is the tree, it is told of those
// already registered. It joins m_controllers after that loop, so it gets no notice about itself.
void TKR5App::RegisterController(TQuorEditControllerBase* controller)
{
    if (!controller)
        return;
    if (m_projectTree) {
        m_projectTree->GetHandle()->send(kMsgControllerCreated, quintptr(controller), 0);
    } else if (controller->GetControllerTypeID() == kCtrlKindProjectTree) {
        m_projectTree = controller;
        // Copied for the same reason as in BroadcastHibernation: a receiver may change the set
        // during the loop.
        const auto registered = m_controllers;
        for (TQuorEditControllerBase* other : registered)
            if (m_controllers.count(other))
                m_projectTree->GetHandle()->send(kMsgControllerCreated, quintptr(other), 0);
        if (m_appController) {
            TQuorECActionSet actions = TreeActions();
            // Action 105 is linked as well but is not in TreeActions, so it reaches
            // OnAppActionState without going to OnProjectTreeAction.
            actions.insert(105);
            m_appController->SetMasterLink(controller, true, 0x140, actions);
        }
    }
    m_controllers.insert(controller);
    // The application controller must not be linked to itself, and before it exists there is
    // nothing to link to.
    if (!m_appController || controller == m_appController.get())
        return;
    if (controller->GetControllerTypeID() == kCtrlKindObjGroups)
        m_appController->SetMasterLink(controller, true, 0x100, {251});
    // These are the actions OnAppActionState calls remove and paste. Without the link, a removal
    // in this controller would not clear the clipboard or reach the other controllers.
    if (controller->IsActionSupported(7) || controller->IsActionSupported(4))
        m_appController->SetMasterLink(controller, true, 0x140, {7, 4});
    // Lets OnAppActionState see action 110 of the key-function tree and pass it to the main form.
    if (controller->GetControllerTypeID() == kCtrlKindKeyFunctionTree)
        m_appController->SetMasterLink(controller, true, 0x40, {110});
}

// Only compares the pointer and doesn't look into the object, so it makes no demand on the
// controller's state. Clearing the tree and focus members keeps later messages from going to a
// controller that has gone.
void TKR5App::ReleaseController(TQuorEditControllerBase* controller)
{
    if (!controller)
        return;
    m_controllers.erase(controller);
    if (m_projectTree == controller)
        m_projectTree = nullptr;
    if (m_focusController == controller)
        m_focusController = nullptr;
}

// Sorts the reports of the linked controllers. The remove and group steps carry on to the tests
// below them, while a tree action or a key-function action ends the method, so OnActionStateNotify
// doesn't see it. The paste step passes its notice on and still reaches that hook.
void TKR5App::OnAppActionState(TQuorEditControllerBase* notified, TQuorEditControllerBase* acting,
                               TQuorEditControllerAction action, int state, TQuorEditCtrlDragObject* params)
{
    constexpr TQuorEditControllerAction kRemove = 7;
    constexpr TQuorEditControllerAction kPaste = 4;
    constexpr TQuorEditControllerAction kGroupsChanged = 251;
    constexpr TQuorEditControllerAction kKeyFunction = 110;
    if (action == kRemove && (state == eatActionEnter || state == eatActionDone)) {
        // The clipboard is emptied as a removal begins, before the objects go. During a paste it
        // is kept, because the paste still needs its contents.
        if (state == eatActionEnter && m_clipboard && !m_clipboard->IsPasteRunning())
            m_clipboard->Clear();
        const auto controllers = m_controllers;
        for (TQuorEditControllerBase* controller : controllers)
            if (controller != acting && m_controllers.count(controller))
                controller->NotifyActionStateIfActive(acting, notified, action, state, params);
    }
    if (action == kGroupsChanged && state == eatActionDone) {
        // Redraws the other controllers that are in edit mode and have a view. The acting one is
        // left out.
        for (TQuorEditControllerBase* controller : m_controllers)
            if (controller != acting && controller->GetEditMode() == cmEdit && controller->GetVisualizer())
                controller->GetVisualizer()->UpdateView(controller);
    }
    // Reported once, on entering the action, and not again when it is done.
    if (acting && acting == m_projectTree && state == eatActionEnter && TreeActions().count(action)
        && OnProjectTreeAction) {
        OnProjectTreeAction(0);
        return;
    }
    if (acting && acting->GetControllerTypeID() == kCtrlKindKeyFunctionTree && action == kKeyFunction
        && state == eatActionEnter) {
        // The window is looked up among the main form's children each time, so a missing or
        // replaced form needs no extra care here.
        if (platform::MsgTarget* window = m_mainForm ? m_mainForm->findChild<platform::MsgTarget*>() : nullptr)
            window->send(kMsgKeyFunctionTreeAction, 0, 0);
        return;
    }
    if (acting && acting->GetControllerTypeID() == kCtrlKindOutputFct && action == kPaste
        && (state == eatActionEnter || state == eatActionDone)) {
        // Sent to the own window rather than dispatched directly, with the state as its value, so
        // receivers can tell the start of the paste from its end.
        if (platform::MsgTarget* window = GetHandle())
            window->send(kMsgOutputFctPaste, quintptr(state), 0);
    }
    if (OnActionStateNotify)
        OnActionStateNotify(notified, acting, action, state, params);
}
