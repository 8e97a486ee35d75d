#pragma once
// An application object that only has a window, which keeps every message it is sent, and a
// project manager that only says whether a project is being opened: what a project needs to
// pass its messages on to the application window.
#include "IKRProject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace krtest {

using namespace Krd_ns;
using namespace Bo_ns;

// An application object that only has a window.
class TWindowApp : public Quorapp::IQuorApp
{
public:
    TWindowApp()
        : window([this](uint32_t msg, quintptr w, intptr_t l) {
              received.push_back({msg, w, l});
              return intptr_t(0);
          })
    {
        Quorapp::SetProcessQuorApp(this);
    }
    ~TWindowApp() override { Quorapp::SetProcessQuorApp(nullptr); }
    bool StartUp() override { return true; }
    bool StartComponent(const QString&) override { return false; }
    void ShutDown() override {}
    bool IsInactive() override { return false; }
    bool RegisterComponent(const Quorapp::TQuorAppServiceInfo&) override { return false; }
    Quorapp::IQuorAppService* GetService(const TQuorClassID&, bool) override { return nullptr; }
    bool ReleaseService(Quorapp::IQuorAppService*, const TQuorClassID&) override { return false; }
    platform::MsgTarget* GetHandle() override { return &window; }
    bool SetMessageDispatching(uint32_t, platform::MsgTarget*, bool, bool) override { return false; }
    ::IQuorEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    IObjectTagManager* GetTagManager() override { return nullptr; }
    double GetScaleFactor() override { return 1; }
    uint32_t GetAppVersion() override { return 0; }
    QString GetLockFileName() override { return QString(); }
    bool SetQuorMode(int) override { return false; }
    int GetQuorMode() override { return 0; }
    bool SetVersionCallback(Quorapp::TVersionCallback) override { return false; }
    Inst_ns::IQuorInstaller* GetInstaller() override { return nullptr; }

    struct TGot
    {
        uint32_t msg;
        quintptr w;
        intptr_t l;
    };
    std::vector<TGot> received;
    platform::MsgTarget window;
};

class TManager final : public IKRProjectManager
{
public:
    bool IsOpenInProgress() override { return opening; }
    QString GetFileName() override { return QStringLiteral("/projects/studio.dvb"); }
    bool opening = false;
};

} // namespace krtest
