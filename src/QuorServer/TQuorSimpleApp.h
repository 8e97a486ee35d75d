#pragma once
// A bare process application object for the moment when the server program needs one but the
// server core must not exist yet: the check of a server started by hand, before the single-instance
// lock is taken. Its start brings the data core and the class registry; it adds nothing of its own.
//
// Threads: made, started, stopped and deleted on the main thread.
#include "TQuorAppBase.h"

class TQuorSimpleApp : public Quorapp::TQuorAppBase
{
public:
    ~TQuorSimpleApp() override;

    // The one instance while it exists, else null.
    static TQuorSimpleApp *Instance();
    // Makes the instance when the process has no application object; whether the process has one
    // now (it may be another's).
    static bool Create();
    // Deletes the instance; whether the process is left without an application object.
    static bool Destroy();

private:
    TQuorSimpleApp() = default;
};
