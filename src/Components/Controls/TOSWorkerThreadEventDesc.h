#pragma once

#include "Event.h"

#include <functional>

// One entry of a worker thread's event table (also its start-up and shut-down hooks): the event,
// the method it runs (unset: nothing runs) and whether the method runs on the main thread.
struct TOSWorkerThreadEventDesc
{
    platform::Event *Event = nullptr;
    std::function<void()> EventMethod;
    bool Synchronize = true;
};
