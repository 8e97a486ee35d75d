// The module side of host logging: an engine inside a loaded module hands its
// lines to the program's engine through the program's exports.

#include "TQuorInfoFormatter.h"

#include <QFileInfo>

#include <atomic>
#include <dlfcn.h>

namespace Quorinfo_ns {

namespace {

using TLogFn = void (*)(const char16_t *, std::uint32_t, const char16_t *);
using TFilterFn = std::uint32_t (*)();

// Looked up in the program's global scope (the program file and what it was
// linked with); modules do not link the exports, so they cannot answer.
void *programSymbol(const char *name)
{
    void *program = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    if (!program)
        return nullptr;
    void *symbol = dlsym(program, name);
    dlclose(program);
    return symbol;
}

std::atomic<TLogFn> g_hostLog{nullptr};
std::atomic<bool> g_hostLogLooked{false};

} // namespace

bool TQuorInfoFormatter::HostHasLog()
{
    if (!g_hostLogLooked.load()) {
        g_hostLog.store(reinterpret_cast<TLogFn>(programSymbol("QIFF_Log")));
        g_hostLogLooked.store(true);
    }
    return g_hostLog.load() != nullptr;
}

std::uint32_t TQuorInfoFormatter::HostGetMsgFilter()
{
    static const TFilterFn filter = reinterpret_cast<TFilterFn>(programSymbol("QIFF_GetMsgFilter"));
    return filter ? filter() : 0;
}

void TQuorInfoFormatter::HostLog(const char16_t *source, std::uint32_t id, const QString &text)
{
    if (HostHasLog())
        g_hostLog.load()(source, id, reinterpret_cast<const char16_t *>(text.utf16()));
}

void TQuorInfoFormatter::ForwardToHost(std::uint32_t id, const QString &text)
{
    HostLog(u"IFF", id, text);
}

bool EngineInLoadedModule(QString *moduleFile)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&EngineInLoadedModule), &info) || !info.dli_fname)
        return false;
    const QString holder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (moduleFile)
        *moduleFile = holder;
    return !holder.isEmpty() && holder != program;
}

} // namespace Quorinfo_ns
