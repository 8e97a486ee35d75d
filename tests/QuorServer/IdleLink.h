#pragma once
// A device link for tests that is always up: sends succeed, nothing arrives.
// Tests derive from it for links that answer.
#include "QuorConnection.h"
#include "QuorServerState.h"

class IdleLink : public QuorConnection
{
public:
    IdleLink() { State = qssOK; }
    int SendBlock(Kestralib_ns::QuorCANBlock &) override { return qssOK; }
    int ReadBlock(Kestralib_ns::QuorCANBlock &) override { return qssNoNewMessages; }
    int Reconnect(const Kestralib_ns::TDeviceAddr &) override { return qssOK; }
    int UpdateAddress(const Kestralib_ns::TDeviceAddr &) override { return qssOK; }
    int GetPort() override { return 3008; }
    std::uint8_t GetConnectionKind() override { return kConnectionTCP; }
    QString GetConnectionInfo() override { return QStringLiteral("idle"); }
    bool IsServicePort() override { return false; }
};
