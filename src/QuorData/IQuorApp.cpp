#include "IQuorApp.h"

#include <atomic>

namespace Quorapp {

namespace {
std::atomic<IQuorApp*> g_processApp{nullptr};
}

IQuorApp* GetProcessQuorApp()
{
    return g_processApp.load();
}

void SetProcessQuorApp(IQuorApp* app)
{
    g_processApp.store(app);
}

} // namespace Quorapp
