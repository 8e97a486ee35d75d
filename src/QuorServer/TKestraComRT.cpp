#include "TKestraComRT.h"

#include "MsgTarget.h"
#include "ServerTrace.h"
#include "TQuorFI.h"

#include <algorithm>

namespace {
std::mutex g_instanceLock;
TKestraComRT *g_instance = nullptr;
} // namespace

TKestraComRT *TKestraComRT::Instance()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) {
        try {
            g_instance = new TKestraComRT();
        } catch (...) {
            g_instance = nullptr;
        }
    }
    return g_instance;
}

void TKestraComRT::Destroy()
{
    std::lock_guard lock(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

TKestraComRT::TKestraComRT() : TRuntime(true, nullptr)
{
    Quorinfo_ns::TQuorFI fi(u"TKestraComRT::TKestraComRT");
    Start();
}

TKestraComRT::~TKestraComRT()
{
    Quorinfo_ns::TQuorFI fi(u"~TKestraComRT::TKestraComRT");
    Stop();
}

void TKestraComRT::Init()
{
    // No apartments here: joining the multithreaded one always succeeds.
    ServerTrace::Print(0x104, u"%s - COINIT_MULTITHREADED - S-OK", "TKestraComRT::Init");
    if (!Window) {
        Window = std::make_unique<platform::MsgTarget>(
            [this](std::uint32_t msg, quintptr, std::intptr_t) { return HandleMessage(msg); });
        ServerTrace::Print(0x104, u"TKestraComRT::Init allocated new window handle(0x%08X)", Window->handle());
    }
}

void TKestraComRT::Deinit()
{
    Quorinfo_ns::TQuorFI fi(u"TKestraComRT::Deinit");
    Window.reset();
}

bool TKestraComRT::AddInitProc(InitProc proc)
{
    std::lock_guard lock(ProcLock);
    if (!proc || std::find(InitProcs.begin(), InitProcs.end(), proc) != InitProcs.end())
        return false;
    InitProcs.push_back(proc);
    return true;
}

void TKestraComRT::SetServerInit(std::function<void()> init)
{
    std::lock_guard lock(ProcLock);
    m_serverInit = std::move(init);
}

bool TKestraComRT::RunInitProcs()
{
    return Window && Window->send(kRunInitProcs, 0, 0) != 0;
}

std::intptr_t TKestraComRT::HandleMessage(std::uint32_t msg)
{
    if (msg != kRunInitProcs)
        return 0;
    std::lock_guard lock(ProcLock);
    for (InitProc proc : InitProcs)
        proc(); // they stay registered
    if (m_serverInit)
        m_serverInit();
    return 1;
}

bool QuorRegisterFactory(TKestraComRT::InitProc proc)
{
    if (!proc)
        return false;
    TKestraComRT *rt = TKestraComRT::Instance();
    return rt && rt->AddInitProc(proc);
}
