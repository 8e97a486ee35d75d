#pragma once

#include <QTimer>

#include <cstdint>

// What a service keeps beside its pool: one main-thread timer, armed for the earliest due time
// of its delayed tasks, in place of a cycle that polls for them.
class TQuorAsynchServiceBaseData
{
public:
    QTimer dueTimer;
    int64_t armedFor = 0; // due time the timer is armed for, 0 when idle
};
