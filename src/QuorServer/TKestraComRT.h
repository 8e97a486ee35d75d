#pragma once
// The run-time thread of the automation server: start-up procedures (the
// creation of the automation classes' factories) are registered with it and
// run on its thread when the main window asks, after which the automation
// server is initialised (the classes are served).
//
// Threads: AddInitProc from any thread; RunInitProcs from any thread but the
// run-time thread, and it blocks until the procedures have run there.
#include "TRuntime.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {
class MsgTarget;
}

class TKestraComRT : public Quorremote_ns::TRuntime
{
public:
    using InitProc = void (*)();
    // The message that asks the run-time thread to run the registered procedures.
    static constexpr std::uint32_t kRunInitProcs = 0x5800;

    // Creates the one instance on first use.
    static TKestraComRT *Instance();
    // Ends the instance's thread and deletes it (at the end of the program, or of a test).
    static void Destroy();

    ~TKestraComRT() override;

    bool AddInitProc(InitProc proc);
    bool RunInitProcs();
    // What "initialise the automation server" does after the procedures ran (serve the classes).
    void SetServerInit(std::function<void()> init);

protected:
    TKestraComRT();
    void Init() override;
    void Deinit() override;

private:
    std::intptr_t HandleMessage(std::uint32_t msg);

    std::unique_ptr<platform::MsgTarget> Window;
    std::deque<InitProc> InitProcs;
    std::recursive_mutex ProcLock;
    std::function<void()> m_serverInit;
};

// Queues a factory-creating procedure on the run-time thread; false for null or a repeat.
bool QuorRegisterFactory(TKestraComRT::InitProc proc);
