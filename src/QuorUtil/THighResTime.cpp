#include "THighResTime.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {
std::atomic<std::uint32_t> g_period{0};
std::atomic<std::uint32_t> g_begins{0};
std::atomic<std::uint32_t> g_ends{0};
std::mutex g_mutex;
std::unique_ptr<THighResTime::TInit> g_instance;
} // namespace

THighResTime::TInit::TInit() : m_period(kMinimumPeriodMs)
{
    g_period = m_period;
    ++g_begins;
}

THighResTime::TInit::~TInit()
{
    if (m_period == 0)
        return;
    g_period = 0;
    ++g_ends;
}

void THighResTime::Initialize()
{
    std::lock_guard lock(g_mutex);
    if (!g_instance)
        g_instance = std::make_unique<TInit>();
}

void THighResTime::Finalize()
{
    std::lock_guard lock(g_mutex);
    g_instance.reset();
}

std::uint32_t THighResTime::ActivePeriod()
{
    return g_period;
}

std::uint32_t THighResTime::BeginCount()
{
    return g_begins;
}

std::uint32_t THighResTime::EndCount()
{
    return g_ends;
}
