#pragma once
// The configuration program's application object: the one object through
// which the main window, the frames, the controllers and the editors reach
// the program's shared services. It is the process application object (with
// the project-data components of its base), answers for component
// "QuorKRGUIApp", turns the messages of the application window into its own
// bookkeeping and the main window's events, and owns the settings, the
// controller factory and containers and the communication client. One per
// process; main thread only (its creation tolerates a second thread).
#include "IOPMProgressMonitor.h"
#include "IItemRegister.h"
#include "IKRClipboardNotify.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorKR5App.h"
#include "QuorEditControllerTypes.h"
#include "TQuorEditClipboard.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorInstaller.h"
#include "KRAppBase.h"
#include "QuorClassID.h"
#include "QuorEditObject.h"
#include "TQuorCommunicationClient.h"
#include "TKRConfig.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>

class TEditControllerKRBOBase;
class TKR5AppCtrlFactory;
class TQuorKR5App_ECC;

namespace Krd_ns {
struct TKR5AppData;
}
namespace Quorinfo_ns {
class TFunctionProf;
}

class TKR5App : public Krd_ns::TKRAppBase,
                public Bo_ns::TQuorEditObject,
                public IQuorKR5App,
                public IQuorEditorContainerProvider,
                public Krd_ns::IKRClipboardNotify,
                private Bo_ns::IItemRegisterChangeHandler
{
public:
    // Messages of the application window, relative to WM_USER.
    enum : uint32_t {
        kMsgActionRunning = 0x400 + 3,
        kMsgRunningRegistry = 0x400 + 4,
        kMsgActionIsRunning = 0x400 + 5,
        kMsgMonitorChanged = 0x400 + 9,
        kMsgProgressEvent = 0x400 + 10,
        kMsgItemRegisterEvent = 0x400 + 50,
        kMsgProjectDataChanged = 0x400 + 0x34,
        kMsgFocusedObject = 0x400 + 54,
        kMsgSelectLogicSource = 0x400 + 103,
        kMsgSelectLogicSource2 = 0x400 + 104,
        kMsgKeyFunctionTreeAction = 0x400 + 112,
        kMsgSelectAudioSource = 0x400 + 113,
        kMsgSelectAudioSource2 = 0x400 + 114,
        kMsgSelectPotSource = 0x400 + 115,
        kMsgSelectPotSource2 = 0x400 + 116,
        kMsgLinkControlGone = 0x400 + 117,
        kMsgOutputFctPaste = 0x400 + 118,
        kMsgControllerCreated = 0x400 + 202,
        kMsgControllerReleased = 0x400 + 203,
        kMsgRunTreeAction = 0x400 + 204,
        kMsgSelectedObjectChanged = 0x400 + 205,
        kMsgTreeSelection = 0x400 + 206,
        kMsgHibernation = 0x400 + 207,
        kMsgControllerDataChanged = 0x400 + 209,
        kMsgControllerNotice = 0x400 + 212,
        kMsgShowProgress = 0x400 + 301,
        kMsgObjectsModified = 0x400 + 302,
        kMsgProjectChangeCtrl = 0x400 + 303, // QUOR_WM_KR5APP_PROJECT_CHANGE_CTRL
        kMsgKeyFunctionConfig = 0x400 + 304,
        kMsgKeyEditEvent = 0x400 + 305, // QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT
        kMsgRegistration = 0x400 + 309,
        kMsgFittingProgress = 0x400 + 400,
    };
    // Codes of the project-change control and its answers.
    enum : int { pcBegin = 1, pcEnd = 3, pcOpenBegins = 5, pcOpenEnded = 6 };
    static constexpr intptr_t kProjectChangeDone = 50;
    static constexpr intptr_t kProjectChangeUnanswered = 101;
    static constexpr uint32_t kMsgInstallFailed = 0x20020000;
    // A project the start could not make (shown as an error).
    static constexpr uint32_t kMsgStartProjectFailed = 0xA0020000;
    // A new project without a device: what the start falls back to.
    static constexpr int kEmptyProjectKind = -1;
    static constexpr uint32_t kInstallerItem = 2;
    static constexpr int kAppVariant = 3;
    static constexpr uint32_t kSelectedDeviceID = 64;
    static constexpr uint32_t kTraceDebug = 0x100;
    static constexpr uint32_t kTraceError = 0x20002;

    // The main window's events (each set by one listener; unset ones are skipped).
    std::function<void(void*)> OnStartup;
    std::function<void(TQuorCommunicationClient*, const void*)> OnUDPV6Received;
    std::function<void(TQuorCommunicationClient*, uint32_t, uint32_t, uint32_t)> OnProgress;
    std::function<void(int)> OnProjectTreeAction;
    std::function<void(int)> OnSelectedObjectChanged;
    std::function<bool(TQuorEditControllerBase*, void*, int)> OnCenterFocusedObject;
    std::function<void(bool show, bool withRange, const QString& text)> OnShowProgress;
    std::function<intptr_t(int code)> OnProjectChangeControl;
    std::function<void(quintptr, intptr_t)> OnObjectsModified;
    std::function<void(quintptr, intptr_t, bool)> OnSelectLogicSource;
    std::function<void(quintptr, intptr_t, bool)> OnSelectAudioSource;
    std::function<void(quintptr, intptr_t, bool)> OnSelectPotSource;
    std::function<void(quintptr, intptr_t)> OnLinkControlGone;
    std::function<void(TQuorEditControllerBase* notified, TQuorEditControllerBase* acting,
                       TQuorEditControllerAction action, int state, TQuorEditCtrlDragObject* params)>
        OnActionStateNotify;
    // Makes the controller factory at start-up; unset, the program's own.
    std::function<std::unique_ptr<TKR5AppCtrlFactory>()> MakeControllerFactory;

    explicit TKR5App(QWidget* mainForm = nullptr);
    ~TKR5App() override;

    // The one application, made on first call; null when its construction failed.
    static TKR5App* GetInstance();
    // Makes the application unless one exists; true when it exists afterwards.
    static bool Instance();
    // The application made by GetInstance, without making one.
    static TKR5App* Current();
    // Deletes the application made by GetInstance (the program's end).
    static void DestroyInstance();

    bool SetMainForm(QWidget* form);
    // Raised while a project file is read; true when the flag changed.
    bool SetOpening(bool on);
    bool IsOpening() const { return m_opening; }
    // The program's arguments, the program first; read from the GUI application unless set.
    void SetCommandLine(const QStringList& arguments) { m_arguments = arguments, m_argumentsSet = true; }
    // Tells the project tree and the controllers that listen to hibernate or wake up.
    void BroadcastHibernation(quintptr request, uint16_t kind);
    // True while the broadcast runs: what the controllers tell meanwhile comes from their sleep
    // or wake-up, not from the user.
    bool IsBroadcastingHibernation() const { return m_broadcasting; }

    // IQuorApp / IQuorAppService / the application's own look at its messages.
    IQuorEditorContainerProvider* GetEditorContainerProvider() override { return this; }
    double GetScaleFactor() override;
    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool DoHandleMsg(Quorapp::TMessage& msg) override;

    // IQuorKRAppBase
    Bo_ns::IItemRegister* GetItemRegister() override { return TKRAppBase::GetItemRegister(); }
    Bo_ns::TQuorPropertyManager* GetConfigProperties() override { return m_config.GetPropertyManager(); }

    // IQuorEditObject
    QString GetName() const override { return QStringLiteral("KR5App"); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}

    // IQuorKR5App
    Quorapp::IQuorAppService* AsAppService() override { return this; }
    Krd_ns::IQuorKRAppBase* AsKRBase() override { return this; }
    IQuorEditClipboard* GetClipBoard() override { return m_clipboard.get(); }
    IKRConfig* GetConfig() override { return &m_config; }
    Krd_ns::IBaseDevice* GetSelectedDevice() override;
    Bo_ns::IBlockObject* GetProjectTreeSelection(bool second) override;
    bool RunProjectTreeAction(Bo_ns::IBlockObject* object) override;
    IQuorCommunicationClient* GetCommunicationClient() override { return m_commClient.get(); }
    void RegisterGUIEditorInfo(const Bo_ns::TQuorClassID* classID, const TKRFrameInfo& info) override;
    const TKRFrameInfo& GetGUIEditorInfo(const Bo_ns::TQuorClassID* classID) override;
    bool IsDSPUpdateFittingAction(uint32_t action, TQuorEditCtrlDragObject* params) override;
    QWidget* GetMainForm() override { return m_mainForm; }
    IQuorAppNavigate* GetAppNavigate() override;
    void SetRestoreTreeSelection(bool on) override { m_restoreTreeSelection = on; }
    int GetAppVariant() override { return kAppVariant; }
    bool SetNotification(uint32_t message, bool on) override;

    // IKRClipboardNotify: the clipboard records when the project last changed.
    void NotifyProjectModified() override;
    // The millisecond tick count of that record; tests set their own.
    void SetTickSource(std::function<uint64_t()> source) { m_tickSource = std::move(source); }

    // IQuorEditorContainerProvider
    IQuorEditControllerFactory* GetControllerFactory() override;
    Bo_ns::IBlockObject* CreateTempObject(const QString& className) override;
    void ReleaseTempObject(Bo_ns::IBlockObject* object) override;
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override;
    Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() override;
    int32_t EvaluateCondition(const QString& condition, Bo_ns::IQuorClass* object) override;
    TQuorEditControllerBase* FindEditController(uint32_t kind) override;
    TQuorEditControllerBase* GetEditController(uint32_t kind) override;

    // What the start made and the bookkeeping, for the main window and for tests.
    Krd_ns::TKR5AppData* GetAppData() const { return m_appData.get(); }
    TQuorKR5App_ECC* GetContainer() const { return m_container.get(); }
    TEditControllerKRBOBase* GetAppController() const { return m_appController.get(); }
    TQuorEditControllerBase* GetProjectTree() const { return m_projectTree; }
    TQuorEditControllerBase* GetFocusController() const { return m_focusController; }
    const std::set<TQuorEditControllerBase*>& GetControllers() const { return m_controllers; }
    TQuorCommunicationClient* GetClient() const { return m_commClient.get(); }
    TKRConfig& Config() { return m_config; }

    // The actions whose start the project tree reports (7, 100 to 104).
    static const TQuorECActionSet& TreeActions();
    // Action identities (kind's low 16 bits * 65536 + action id) that require a new DSP fitting.
    static const std::set<uint32_t>& DSPFittingActions();

private:
    void StartGUI();
    void StopGUI();
    void MakeStartProject(Krd_ns::TKRProjectManager& manager, Quorinfo_ns::TFunctionProf& prof);
    bool OpenCommandLineProject(Quorinfo_ns::TFunctionProf& prof);
    intptr_t ProjectChangeControl(int code);
    void TrackRunningAction(TQuorEditCtrlDragObject* params);
    void FocusChanged(TQuorEditControllerBase* controller, void* object);
    void RegisterController(TQuorEditControllerBase* controller);
    void ReleaseController(TQuorEditControllerBase* controller);
    void OnAppActionState(TQuorEditControllerBase* notified, TQuorEditControllerBase* acting,
                          TQuorEditControllerAction action, int state, TQuorEditCtrlDragObject* params);
    void SendFittingProgress(int state);
    // The installed progress monitor's event, passed on to the bus (WM_USER+10).
    void SendProgressEvent(uint32_t first, uint16_t second, uint32_t third);
    // The state-event handler given to every installed progress monitor.
    void MonitorStateEvent(Quorinfo_ns::IOPMProgressMonitor* monitor, uint16_t code, uint32_t value);
    void OnItemRegisterChange(Bo_ns::IItemRegister* reg, Bo_ns::IItemIDProvider* provider, int event) override;
    static void ProjectChanged(void* data, Krd_ns::TKRProjectManager* manager, int event);
    static void FittingProgress(void* data, void* sender, int state, int position);
    // Passes the key-function tree's observer codes on to the application window.
    static void KeyFunctionTreeChanged(int code, void* data);
    static IQuorKR5App* AppOf(void* argument);

    struct TLessGUID
    {
        bool operator()(const Bo_ns::TQuorClassID* a, const Bo_ns::TQuorClassID* b) const;
    };

    std::unique_ptr<Krd_ns::TKR5AppData> m_appData;
    std::unique_ptr<TKR5AppCtrlFactory> m_factory;
    std::unique_ptr<TQuorKR5App_ECC> m_container;
    TKRConfig m_config;
    std::unique_ptr<TQuorCommunicationClient> m_commClient;
    std::unique_ptr<TQuorEditClipboard> m_clipboard;
    TQuorEditControllerBase* m_projectTree = nullptr;
    bool m_broadcasting = false;
    std::set<TQuorEditControllerBase*> m_controllers;
    std::set<TQuorEditControllerBase*> m_ownControllers;
    std::map<const Bo_ns::TQuorClassID*, TKRFrameInfo, TLessGUID> m_editorInfos;
    std::unique_ptr<TEditControllerKRBOBase> m_appController;
    TQuorEditControllerBase* m_focusController = nullptr;
    QWidget* m_mainForm = nullptr;
    uint32_t m_notifyMask[2] = {0, 0};
    double m_scaleFactor = 0;
    bool m_restoreTreeSelection = false;
    bool m_opening = false;
    QStringList m_arguments;
    bool m_argumentsSet = false;
    std::function<uint64_t()> m_tickSource;
};
