#pragma once
// What the server's form tests share: the application object, a server that
// records what the forms ask of it, a device broadcast, and the process-wide exit code.
#include "IQuorCommunicationServer.h"
#include "TKestraOptions.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

QApplication &ServerTestApp();

// A device broadcast of the newer generation by hand: id, then MAC, DID, PID, TS, hardware name
// and device name of 10 characters each, firmware and device type.
QByteArray DeviceV6(std::uint32_t mac, std::uint8_t type = 0x2A);

class RecordingServer : public IQuorCommunicationServer
{
public:
    struct TAddrs
    {
        std::uint32_t send, receive;
        bool force;
    };
    explicit RecordingServer(TKestraOptions::TEnvironment env = {}) : options(env) {}

    bool SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force) override
    {
        addrs.push_back({send, receive, force});
        options.SetPropUInt32(QStringLiteral("IP_BC_Send"), send);
        options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), receive);
        return true;
    }
    bool SetAutoBindOption(std::uint32_t value, bool) override
    {
        autoBind.push_back(value);
        return options.SetAutoBindOption(value);
    }
    QString GetLogfileName() override { return logFile; }
    int CutLogFile(int, bool) override
    {
        ++cuts;
        return 0;
    }
    TKestraOptions *GetOptions() override
    {
        ++fetches;
        return &options;
    }
    bool SetKestraOptions(TKestraOptions &sent) override
    {
        sentFlags.push_back(sent.OptionFlags());
        return true;
    }

    TKestraOptions options;
    QString logFile;
    std::vector<TAddrs> addrs;
    std::vector<std::uint32_t> autoBind;
    std::vector<std::uint32_t> sentFlags;
    int cuts = 0;
    int fetches = 0;
};
