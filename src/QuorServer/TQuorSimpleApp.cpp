#include "TQuorSimpleApp.h"

#include "IQuorApp.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Creation and destruction wait for each other, as the server core's accessor does.
std::atomic_flag g_spin = ATOMIC_FLAG_INIT;
TQuorSimpleApp *g_app = nullptr;

class Spin
{
public:
    Spin()
    {
        while (g_spin.test_and_set(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Spin() { g_spin.clear(std::memory_order_release); }
    Spin(const Spin &) = delete;
    Spin &operator=(const Spin &) = delete;
};

} // namespace

TQuorSimpleApp::~TQuorSimpleApp() = default;

TQuorSimpleApp *TQuorSimpleApp::Instance()
{
    Spin spin;
    return g_app;
}

bool TQuorSimpleApp::Create()
{
    Spin spin;
    if (!Quorapp::GetProcessQuorApp() && !g_app) {
        try {
            g_app = new TQuorSimpleApp();
        } catch (...) {
            g_app = nullptr;
        }
    }
    return Quorapp::GetProcessQuorApp() != nullptr;
}

bool TQuorSimpleApp::Destroy()
{
    Spin spin;
    delete g_app;
    g_app = nullptr;
    return Quorapp::GetProcessQuorApp() == nullptr;
}
