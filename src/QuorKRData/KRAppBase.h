#pragma once
// The application object of a program working on projects: the process
// application object with the project-data service ("QuorKRData"), the
// hardware-database service ("QuorHWDB") and its own component "QuorKRApp",
// whose start makes the project manager and whose stop deletes it. The
// configuration program's application object derives from it. Main thread
// only.
#include "IQuorKRAppBase.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"

#include <memory>

namespace Krd_ns {

class TKRAppBase : public Quorapp::TQuorAppBase, public IQuorKRAppBase
{
public:
    TKRAppBase();
    ~TKRAppBase() override;

    // IQuorKRAppBase
    Quorapp::IQuorApp* AsAppAPI() override { return this; }
    TKRProjectManager* GetProjManager() override { return m_manager.get(); }
    IKRProject* GetActiveProject() override;
    Bo_ns::IUndoManager* GetUndoRecorder() override;
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override;
    Bo_ns::IItemRegister* GetItemRegister() override;
    Bo_ns::TQuorPropertyManager* GetConfigProperties() override { return nullptr; }

    // IQuorApp: the active project's tag store.
    Bo_ns::IObjectTagManager* GetTagManager() override;

    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    // Answers the object look-up by path (WM_USER+1) from the active project.
    bool DoHandleMsg(Quorapp::TMessage& msg) override;

    // The services this object made and keeps one use of.
    Quorapp::IQuorAppService* GetKRDataService() const { return m_krDataService; }
    Quorapp::IQuorAppService* GetHWDBService() const { return m_hwdbService; }

protected:
    // The record a component is registered with.
    static Quorapp::TQuorAppServiceInfo ComponentInfo(const char16_t* name, Quorapp::IQuorAppService* service,
                                                      const Bo_ns::TQuorClassID& id);

private:
    std::unique_ptr<TKRProjectManager> m_manager;
    Quorapp::IQuorAppService* m_krDataService = nullptr;
    Quorapp::IQuorAppService* m_hwdbService = nullptr;
};

} // namespace Krd_ns
