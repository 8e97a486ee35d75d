#pragma once
// One queued ping of a host and what came of it.
#include <QByteArray>
#include <QString>

#include <cstdint>

enum TPingState : int { psInvalid = 0, psRunning = 1, psTimeout = 2, psSuccess = 3 };

struct TPingRequest
{
    QByteArray Host;          // 8-bit text
    std::uint32_t Timeout = 0; // ms
    std::int32_t ResultTime = 0; // ms; the time-out until the host answered
    int State = psInvalid;

    // "Invalid", "Running", "Timeout", "Success".
    static QString StateName(int state);
};
