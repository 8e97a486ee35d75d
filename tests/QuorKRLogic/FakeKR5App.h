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

#include <QMap>

namespace krlogictest {

class TFakeNavigator : public IQuorAppNavigate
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

class TFakeKR5App : public IQuorKR5App,
                    public IQuorEditorContainerProvider,
                    public Krd_ns::IQuorKRAppBase,
                    public Hwinfo_ns::IQuorLanguageProvider
{
public:
    TFakeKR5App() { SetQuorKR5App(this); }
    ~TFakeKR5App() { SetQuorKR5App(nullptr); }

    // IQuorKR5App
    Quorapp::IQuorAppService* AsAppService() override { return nullptr; }
    Krd_ns::IQuorKRAppBase* AsKRBase() override { return this; }
    IQuorEditClipboard* GetClipBoard() override { return nullptr; }
    IKRConfig* GetConfig() override { return nullptr; }
    Krd_ns::IBaseDevice* GetSelectedDevice() override { return nullptr; }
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
    IQuorEditControllerFactory* GetControllerFactory() override { return nullptr; }
    Bo_ns::IBlockObject* CreateTempObject(const QString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return nullptr; }
    Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() override { return this; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    int32_t Evaluate(const QString&, Bo_ns::IBlockObject*) override { return 0; }
    TQuorEditControllerBase* FindEditController(uint32_t) override { return nullptr; }
    TQuorEditControllerBase* GetEditController(uint32_t) override { return nullptr; }

    // IQuorKRAppBase
    Quorapp::IQuorApp* AsAppAPI() override { return nullptr; }
    Krd_ns::TKRProjectManager* GetProjManager() override { return manager; }
    Krd_ns::IKRProject* GetActiveProject() override { return project; }
    Bo_ns::IUndoManager* GetUndoRecorder() override { return nullptr; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    Bo_ns::TQuorPropertyManager* GetConfigProperties() override { return nullptr; }

    // IQuorLanguageProvider: the translations the test names; none for any other key.
    QString TranslateWithWildcard(const QString& key, const QString&) override { return translations.value(key); }

    TFakeNavigator navigator;
    Krd_ns::TKRProjectManager* manager = nullptr;
    Krd_ns::IKRProject* project = nullptr;
    QMap<QString, QString> translations;
    TKRFrameInfo frameInfo;
};

} // namespace krlogictest
