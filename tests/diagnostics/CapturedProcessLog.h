#pragma once
// Every line of the process's own engine while it lives: the engine that the libraries without
// an engine redirect of their own write to.

#include "CapturedEngineLog.h"

class CapturedProcessLog : public CapturedEngineLog
{
public:
    explicit CapturedProcessLog(uint32_t mask = 0x3FFFFF0F) : CapturedEngineLog(&Install, mask) {}

private:
    static void Install(Quorinfo_ns::TQuorInfoFormatter *engine)
    {
        static Quorinfo_ns::TQuorInfoFormatter *saved = nullptr;
        if (engine) {
            saved = &Quorinfo_ns::QuorInfo();
            Quorinfo_ns::ProcessInfoFormatter.store(engine);
        } else {
            Quorinfo_ns::ProcessInfoFormatter.store(saved);
        }
    }
};
