#pragma once
// Every line of the server core while it lives.

#include "../diagnostics/CapturedEngineLog.h"

#include "ServerTrace.h"

class CapturedServerLog : public CapturedEngineLog
{
public:
    explicit CapturedServerLog(uint32_t mask = 0x3FFFFF06) : CapturedEngineLog(&ServerTrace::SetEngine, mask) {}
};
