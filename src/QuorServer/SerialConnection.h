#pragma once
// A device on a serial line "COM%d" at 38400 baud, 8N1: a sender thread frames
// one block at a time and waits for the receipt, a reader thread unframes,
// answers and queues what the device sends. The line is a terminal device: the
// one that the user's settings name for the port, else /dev/ttyS<n-1>; tests give
// a pseudo terminal.
#include "QuorConnection.h"
#include "TQuorSyncObject.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>

class SerialSenderThread;
class SerialReaderThread;

class SerialConnection : public QuorConnection
{
public:
    // devicePath empty: the path of the port number (DevicePath).
    explicit SerialConnection(int portNumber, const QString &devicePath = {});
    ~SerialConnection() override;

    // "/dev/ttyS<n-1>".
    static QString DefaultDevicePath(int portNumber);
    // The path that the user's settings give the port: the text value "COM<n>" of the key
    // kPortsKey (current user), else the default path.
    static QString DevicePath(int portNumber);
    static const QString kPortsKey;

    int SendBlock(Kestralib_ns::QuorCANBlock &block) override;
    int ReadBlock(Kestralib_ns::QuorCANBlock &block) override;
    int Reconnect(const Kestralib_ns::TDeviceAddr &) override { return 0; }
    int UpdateAddress(const Kestralib_ns::TDeviceAddr &) override { return 0; }
    int GetPort() override { return m_portNumber; }
    void SetOnReceived(TOnReceived callback) override;
    std::uint8_t GetConnectionKind() override { return kConnectionSerial; }
    QString GetConnectionInfo() override;
    bool IsServicePort() override { return false; }

    // How long SendBlock waits for its block's exchange (10 s; tests shorten it).
    void SetSendTimeLimit(std::chrono::milliseconds limit) { m_sendLimit = limit; }

    // 0 after a successful open, 6 when any step of opening failed.
    int OpenState() const { return m_openState; }
    bool HasThreads() const { return m_sender != nullptr; }

private:
    bool OpenPort(const QString &path);

    std::deque<std::unique_ptr<Kestralib_ns::QuorCANBlock>> m_txQueue;
    std::deque<std::unique_ptr<Kestralib_ns::QuorCANBlock>> m_rxQueue;
    Quorutil_ns::TQuorSyncObject m_queueLock;
    std::mutex m_sendMutex; // one caller at a time; each gets its own block's outcome
    std::uint64_t m_queued = 0; // blocks queued by SendBlock, under m_sendMutex
    std::chrono::milliseconds m_sendLimit{10000};
    int m_port = -1;
    int m_openState = 0;
    int m_portNumber;
    std::unique_ptr<SerialReaderThread> m_reader;
    std::unique_ptr<SerialSenderThread> m_sender;
};
