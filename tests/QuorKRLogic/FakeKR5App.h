#pragma once
// A program application for the controller tests: publishes itself as the
// process's IQuorKR5App and answers with the project, the manager, the
// navigator and the translations the test gives it.
#include "IQuorAppNavigate.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorKR5App.h"

#include "IQuorKRAppBase.h"
#include "IQuorLanguageProvider.h"
#include "KRProjectManager.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"
#include "UIDLookupRecord.h"

#include <QMap>

#include <map>

#include <functional>
#include <vector>

namespace krlogictest {

class TFakeNavigator final : public IQuorAppNavigate
{
public:
    bool NavigateTo(Bo_ns::IBlockObject* object) override
    {
        navigated = object;
        return true;
    }
    Bo_ns::IBlockObject* GetNavigatedObject(uint32_t category, bool onlyWhileNavigating, bool node) override
    {
        asked.push_back({category, onlyWhileNavigating, node});
        if (category != kCategoryProject || (onlyWhileNavigating && !navigating))
            return nullptr;
        return node ? nodeObject : navigated;
    }
    struct TAsk
    {
        uint32_t category;
        bool onlyWhileNavigating;
        bool node;
    };
    std::vector<TAsk> asked;
    bool navigating = false;
    Bo_ns::IBlockObject* navigated = nullptr;
    Bo_ns::IBlockObject* nodeObject = nullptr;
};

// Also the process application object, whose window records what it is sent.
class TFakeKR5App : public Quorapp::IQuorApp,
                    public IQuorKR5App,
                    public IQuorEditorContainerProvider,
                    public Krd_ns::IQuorKRAppBase,
                    public Hwinfo_ns::IQuorLanguageProvider
{
public:
    struct TGot
    {
        uint32_t msg;
        quintptr w;
        intptr_t l;
    };

    TFakeKR5App()
        : window([this](uint32_t msg, quintptr w, intptr_t l) -> intptr_t {
              if (msg == Quorapp::WM_QUOR_GETOBJECTBYUID) {
                  auto* record = reinterpret_cast<Bo_ns::TUIDLookupRecord*>(w);
                  record->Result = root ? root->GetByUID(record->UID) : nullptr;
                  return record->Result ? 1 : 0;
              }
              received.push_back({msg, w, l});
              if (onReceived)
                  onReceived(msg, w, l);
              return 0;
          })
    {
        SetQuorKR5App(this);
        Quorapp::SetProcessQuorApp(this);
    }
    ~TFakeKR5App() override
    {
        Quorapp::SetProcessQuorApp(nullptr);
        SetQuorKR5App(nullptr);
    }

    // IQuorApp
    bool StartUp() override { return true; }
    bool StartComponent(const QString&) override { return false; }
    void ShutDown() override {}
    bool IsInactive() override { return inactive; }
    bool RegisterComponent(const Quorapp::TQuorAppServiceInfo&) override { return false; }
    Quorapp::IQuorAppService* GetService(const Bo_ns::TQuorClassID&, bool) override { return nullptr; }
    bool ReleaseService(Quorapp::IQuorAppService*, const Bo_ns::TQuorClassID&) override { return false; }
    platform::MsgTarget* GetHandle() override { return &window; }
    // Kept, as the bus keeps them, so that a test can deliver a bus message to its receivers.
    bool SetMessageDispatching(uint32_t msg, platform::MsgTarget* target, bool on, bool) override
    {
        std::vector<platform::MsgTarget*>& targets = dispatching[msg];
        std::erase(targets, target);
        if (on && target)
            targets.push_back(target);
        return false;
    }
    // Sends the message to every window registered for it, in order; the last answer.
    intptr_t Dispatch(uint32_t msg, quintptr w, intptr_t l)
    {
        intptr_t answer = 0;
        const std::vector<platform::MsgTarget*> targets = dispatching[msg];
        for (platform::MsgTarget* target : targets)
            answer = target->send(msg, w, l);
        return answer;
    }
    ::IQuorEditorContainerProvider* GetEditorContainerProvider() override { return this; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    double GetScaleFactor() override { return 1; }
    uint32_t GetAppVersion() override { return 0; }
    QString GetLockFileName() override { return QString(); }
    bool SetQuorMode(int) override { return false; }
    int GetQuorMode() override { return quorMode; }
    bool SetVersionCallback(Quorapp::TVersionCallback) override { return false; }
    Inst_ns::IQuorInstaller* GetInstaller() override { return nullptr; }

    // The messages of the kind the window was sent.
    std::vector<TGot> Got(uint32_t msg) const
    {
        std::vector<TGot> got;
        for (const TGot& one : received)
            if (one.msg == msg)
                got.push_back(one);
        return got;
    }

    // IQuorKR5App
    Quorapp::IQuorAppService* AsAppService() override { return nullptr; }
    Krd_ns::IQuorKRAppBase* AsKRBase() override { return this; }
    IQuorEditClipboard* GetClipBoard() override { return nullptr; }
    IKRConfig* GetConfig() override { return config; }
    Krd_ns::IBaseDevice* GetSelectedDevice() override { return selectedDevice; }
    Bo_ns::IBlockObject* GetProjectTreeSelection(bool) override { return nullptr; }
    bool RunProjectTreeAction(Bo_ns::IBlockObject*) override { return false; }
    IQuorCommunicationClient* GetCommunicationClient() override { return nullptr; }
    void RegisterGUIEditorInfo(const Bo_ns::TQuorClassID*, const TKRFrameInfo&) override {}
    const TKRFrameInfo& GetGUIEditorInfo(const Bo_ns::TQuorClassID*) override { return frameInfo; }
    bool IsDSPUpdateFittingAction(uint32_t, TQuorEditCtrlDragObject*) override { return false; }
    QWidget* GetMainForm() override { return nullptr; }
    IQuorAppNavigate* GetAppNavigate() override { return &navigator; }
    void SetRestoreTreeSelection(bool) override {}
    int GetAppVariant() override { return 0; }
    bool SetNotification(uint32_t, bool) override { return false; }

    // IQuorEditorContainerProvider
    IQuorEditControllerFactory* GetControllerFactory() override { return controllerFactory; }
    Bo_ns::IBlockObject* CreateTempObject(const QString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return definitions; }
    Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() override { return this; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    int32_t EvaluateCondition(const QString& condition, Bo_ns::IQuorClass* object) override
    {
        return evaluate ? evaluate(condition, object) : 0;
    }
    TQuorEditControllerBase* FindEditController(uint32_t) override { return nullptr; }
    TQuorEditControllerBase* GetEditController(uint32_t) override { return nullptr; }

    // IQuorKRAppBase
    Quorapp::IQuorApp* AsAppAPI() override { return this; }
    Krd_ns::TKRProjectManager* GetProjManager() override { return manager; }
    Krd_ns::IKRProject* GetActiveProject() override { return project; }
    Bo_ns::IUndoManager* GetUndoRecorder() override { return nullptr; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    Bo_ns::TQuorPropertyManager* GetConfigProperties() override { return configProperties; }

    // IQuorLanguageProvider: the translations the test names; none for any other key.
    QString TranslateWithWildcard(const QString& key, const QString&) override { return translations.value(key); }

    TFakeNavigator navigator;
    bool inactive = false;
    // Where object paths are resolved.
    Bo_ns::IBlockObject* root = nullptr;
    std::vector<TGot> received;
    // The windows registered per bus message.
    std::map<uint32_t, std::vector<platform::MsgTarget*>> dispatching;
    int quorMode = 0;
    // The factory frames make their containers with; none unless the test gives one.
    IQuorEditControllerFactory* controllerFactory = nullptr;
    // Sees each recorded message while its parameters are still alive.
    std::function<void(uint32_t msg, quintptr w, intptr_t l)> onReceived;
    platform::MsgTarget window;
    Krd_ns::TKRProjectManager* manager = nullptr;
    Krd_ns::IKRProject* project = nullptr;
    QMap<QString, QString> translations;
    TKRFrameInfo frameInfo;
    // The settings object the controllers reach; none unless the test gives one.
    IKRConfig* config = nullptr;
    // The device the program has selected; none unless a test sets one.
    Krd_ns::IBaseDevice* selectedDevice = nullptr;
    // The program settings by name; none unless the test gives them.
    Bo_ns::TQuorPropertyManager* configProperties = nullptr;
    // How conditions are evaluated; every condition is 0 unless the test gives an evaluator.
    std::function<int32_t(const QString& condition, Bo_ns::IQuorClass* object)> evaluate;
    // The class definitions editor containers build their frames from; none unless the test gives them.
    Bo_ns::IQuorXMLDefinitionProvider* definitions = nullptr;
};

} // namespace krlogictest
