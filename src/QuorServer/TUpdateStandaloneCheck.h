#pragma once
// The check a server program started by hand runs before it takes its single-instance lock: under a
// temporary application object it makes the server's own client component and frees it at once
// (the component registers this program when the registered server is missing or older, and ends
// an older one), then waits a while for other server programs to end.
//
// Threads: the main thread, before the server core exists.
#include "TKestraServerAccess.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class TUpdateStandaloneCheck
{
public:
    // How long other server programs may take to end, and how often they are counted meanwhile.
    static constexpr std::int64_t kWaitMs = 5000;
    static constexpr int kPollMs = 100;

    // What the check uses of the process; every part left empty gets the process's own.
    struct TEnvironment
    {
        // The command line without the program; empty: the process's.
        std::optional<QStringList> Arguments;
        // The component's ways to the server; the check sets CCIntern and the standalone hook.
        TKestraServerAccess Access;
        // Makes the client component with the access and frees it; answers whether it replaced the
        // registered server. Default: the server's own TQuorCommunicationClient, without owner.
        std::function<bool(TKestraServerAccess access)> MakeClient;
        // Whether a server of this user serves already. Default: the access's.
        std::function<bool()> ServerServes;
        // With none serving: registers this program as the automation server when none is
        // registered or the registered one is older. Default: the automation server's registration.
        std::function<void()> RegisterIfOlder;
        // The server programs of this user that run, this one included. Default: the access's list.
        std::function<int()> CountServers;
        std::function<std::int64_t()> Ticks; // milliseconds; default: the message engine's clock
        std::function<void(int ms)> Sleep;
    };

    // True when the check ran up to its wait for other server programs; false when the program was
    // not started by hand (automation, registration, options process) or the check failed before.
    // Never throws.
    static bool Run(TEnvironment environment);
    // Whether a check runs now.
    static bool IsRunning();
    // The access a check hands to the client component: the server's own kind, which installs only
    // while a check runs.
    static TKestraServerAccess ClientAccess(TKestraServerAccess access);
};
