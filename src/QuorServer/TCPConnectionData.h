#pragma once
// Everything a TCP device connection owns, in construction order.
#include "DeviceAddr.h"
#include "IPinger.h"
#include "QuorCANBlock.h"
#include "TQuorCommTCP.h"
#include "TQuorProtoCAN.h"
#include "TQuorProtoCANV6.h"
#include "TQuorSyncObject.h"
#include "TTimeout.h"

#include <QString>

#include <deque>
#include <memory>
#include <mutex>

class TCPConnection;

class TCPConnectionData
{
public:
    TCPConnectionData(TCPConnection *connection, const QString &host, std::unique_ptr<IPinger> pinger,
                      TTimeout::TickSource ticks);

    Quornetlib_ns::TQuorProtoCANV6Handler V6Handler;
    Quornetlib_ns::TQuorProtoCANHandler V5Handler;
    Quornetlib_ns::TQuorCommTCP Socket;
    std::unique_ptr<IPinger> Ping;
    Kestralib_ns::TDeviceAddr Address;
    QString Host;
    mutable std::mutex HostMutex;
    TTimeout ReceiveTimeout;
    TTimeout PingInterval;
    mutable std::mutex TimeoutMutex; // both time-outs: restarted on the process thread, read elsewhere
    std::deque<std::unique_ptr<Kestralib_ns::QuorCANBlock>> ReceiveList;
    mutable Quorutil_ns::TQuorSyncObject ReceiveListLock;
};
