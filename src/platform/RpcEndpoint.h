#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

// Where the local RPC layer's sockets live: one Unix domain socket per endpoint name in the folder
// "quor-rpc" under $QUOR_RPC_ROOT (tests point it at a temporary folder), else $XDG_RUNTIME_DIR,
// else a folder "quor-<uid>" of the user's own in /tmp, or, when that name is taken by a folder that
// fails the checks below (another user may make it first), "quor-<uid>" in $HOME/.cache. A runtime
// folder so deep that a socket address would not hold its sockets' paths is replaced by a folder
// "rpc-<16 hex digits of its path's hash>" in that folder of the user's. The folder is the user's
// alone (0700); a folder that another user owns, that others may enter or that is a link is refused.
class RpcEndpoint
{
public:
    static constexpr const char *kRootVariable = "QUOR_RPC_ROOT";
    static constexpr int kMaxNameLength = 64;

    // Creates the folder when missing; an empty text when it is missing and cannot be made or fails
    // the checks above.
    static QString folder();
    // The socket path of an endpoint; empty for a name that is not a plain file name of letters,
    // digits, '-', '_' and '.', or a path too long for a socket address.
    static QString socketPath(const QString &name);
    static bool isValidName(const QString &name);
    // Tests: the shared temporary folder in place of /tmp (empty: /tmp again).
    static void setTemporaryRoot(const QString &path);

    // Connects to an endpoint; the connected descriptor, or -1 with errno set.
    static int connectTo(const QString &path);
    // The user id of the process at the other end of a connected socket, or -1.
    static int peerUid(int fd);
    // The process id at the other end, or -1.
    static int peerPid(int fd);

    // Whole-buffer reads and writes that go on after interruptions; false at the end of the stream
    // or on an error.
    static bool readAll(int fd, char *buffer, std::size_t size);
    static bool writeAll(int fd, const char *buffer, std::size_t size);
};

} // namespace platform
