#pragma once
// The data core is built into both programs; the server program runs its own
// revision of a few units (longer block messages, UTF-8 byte limits of
// strings, string clones with every option). The program chooses once at
// start; the configuration program keeps the shared behaviour.

#include <atomic>

namespace Bo_ns {

enum class TDataCoreRevision { Shared, Server };

namespace internal {
// Constant-initialised, and read inline: every block's IO state asks for it.
inline std::atomic<TDataCoreRevision> g_dataCoreRevision{TDataCoreRevision::Shared};
} // namespace internal

inline TDataCoreRevision DataCoreRevision()
{
    return internal::g_dataCoreRevision.load();
}
void SetDataCoreRevision(TDataCoreRevision revision);
inline bool IsServerRevision() { return DataCoreRevision() == TDataCoreRevision::Server; }

} // namespace Bo_ns
