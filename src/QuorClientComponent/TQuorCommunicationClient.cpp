#include "TQuorCommunicationClient.h"

#include "HResult.h"
#include "QuorServerState.h"
#include "StreamCRC.h"
#include "StringUtils.h"
#include "TQuorInfoFormatter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDevice>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

using platform::RpcValue;
using Kestralib_ns::QuorCANBlock;
using Disp = Kestra_tlb::DispV4;
namespace hr = platform::hresult;

namespace {

const TClientMessage kMessages[] = {
    {0xA1010001, u"Kestra program could not be started or initialized: ACCESS DENIED.\nPlease refer to the Quor manual and contact your system administrator to check your user rights on this work station!\n\nConnections to audio devices are not possible."},
    {0xA1010003, u"The Kestra program is not responding!\n\nCommunication with Quor devices is not possible without the Communication Server. Please save your data and restart this application in order to start the server again."},
    {0xA1010002, u"Couldn't connect to remote Kestra instance."},
    {0x81010004, u"The Kestra program on this system was successfully updated."},
    {0xA1010005, u"Kestra program could not be installed or initialized.\nPlease refer to the Quor manual and contact your system administrator to check your user rights on this workstation!\n\nConnections to audio devices are not possible."},
    {0xA1010006, u"On your system a Kestra instance is running, \nwhich is older than expected by this application. \n\nConnections to audio devices are not possible.\n\nPlease close all Quor programs and the server in the system tray bar. \nThen start this application again in order to install\nthe latest Kestra program version."},
    {0xA1010008, u"Server update failed. COM interface could not be initialized."},
    {0xA1010007, u"On your system a Kestra program is installed,\nwhich is older than expected by this application. \nUpdating the Kestra program failed.\n\nConnections to audio devices are not possible.\n\nPlease refer to the Quor manual and contact your system administrator \nto check your user rights on this workstation."},
    {0xA1010009, u"Kestra program could not be installed.\nPossible cause: no write access to server directory %s.\nConnections to audio devices are not possible.\n"},
    {0xA101000A, u"Kestra program could not be installed.\nPossible cause: You are not allowed to create the server executable file.\n\nConnections to audio devices are not possible.\n"},
    {0xA101000B, u"Device doesn't respond. \n\nCheck the connection and device status, then try again."},
    {0xA101000C, u"Data transfer interrupted. \n\nCheck the connection and device status, then try again."},
    {0xA101000D, u"File transfer end not reached. \n\nCheck the connection and device status, then try again."},
    {0xA101000E, u"Checksum not correct.\n\nTry again. If the problem persists, check the connection cables."},
    {0xA101000F, u"File transferred, but no status received from flash burn operation.\n\nCheck the connection and device status, then try again."},
    {0x21010010, u"Kestra program on this system was successfully updated.\n\nPlease restart the application to use the new Kestra program."},
    {0xA1010011, u"An general error occured. Please try again later."},
    {0xA1010012, u"Could not update to new Kestra, found a runnig instance!\n\nPlease stop all running instances of Kestra.exe before try update again."},
};

// Shared by every component of the process, touched only on the main thread.
std::uint32_t g_lastPopup = 0xFFFFFFFFu;
bool g_popupShowing = false;
int g_pumpDepth = 0;

struct TNameState
{
    QString Text;
    int Id = -1;
    int Sequence = -1;
};
TNameState g_chSetupName, g_mxSetupName, g_faderChName;
unsigned g_lastProgressPosition = 0x40000000u;

// Milliseconds of the monotonic clock (time since boot), as the system tick count counts.
std::int64_t SystemMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString TrimName(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString ServerStateName(std::int64_t result)
{
    if (result >= 0 && result <= 25)
        return QuorServerStateText(result);
    return TQuorCommunicationClient::GetStatusName(int(result));
}

std::uint64_t First8(const QuorCANBlock &b)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | b.Data[i];
    return v;
}

} // namespace

const TClientMessage *ClientMessages(int &count)
{
    count = int(std::size(kMessages));
    return kMessages;
}

TQuorCommunicationClient::TQuorCommunicationClient(QObject *owner, TServerFactory factory)
    : QObject(owner)
    , FFactory(std::move(factory))
{
    static const bool registered = [] {
        std::vector<Quorinfo_ns::TQuorMessageEntry> table;
        for (const auto &m : kMessages)
            table.push_back({m.Id, m.Text});
        return Quorinfo_ns::QuorInfo().RegisterMessages(table.data(), int(table.size()));
    }();
    (void)registered;
    FStatusTexts = {{qcsCOMInitializationFailed, QStringLiteral("Kestra program init failed")},
                    {qcsDisconnected, QStringLiteral("Not connected")},
                    {qcsConnected, QStringLiteral("Connected")},
                    {qcsReconnect, QStringLiteral("Trying Reconnect")},
                    {qcsCOMInterfaceBroken, QStringLiteral("Kestra program not responding. Restart the software.")}};
    FClientHandle = std::int32_t(QRandomGenerator::global()->bounded(1u, 0x80000000u));
    Now = [] { return SystemMilliseconds(); };
    ShowUserMessage = [](std::uint32_t id) { Quorinfo_ns::QuorInfo().ShowMessageById(id, QStringLiteral("O")); };
    if (!FFactory)
        FFactory = [](std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
            return TKestraRpcServerProxy::Create(hr);
        };

    FPollTimer = new QTimer(this);
    FPollTimer->setObjectName(QStringLiteral("QUOR_CCPoll_TIMER"));
    Quorinfo_ns::QuorInfo().Print(0x8005, u"QuorCC(0x%08x)::Construct - connect server.", quintptr(this));
    ConnectServer();
    FPollTimer->setInterval(int(FTimerInterval));
    connect(FPollTimer, &QTimer::timeout, this, &TQuorCommunicationClient::OnTimer);
    FPollTimer->start();

    FCategoryTypes = {{ccMaintainance, {}},
                      {ccConfig, {0, 1, 2, 8, 9, 10, 13, 14, 15, 17}},
                      {ccConfig57, {1}},
                      {ccConfigLW, {2}},
                      {ccConfig61, {8, 9, 10, 13, 14, 15}},
                      {ccQuorOSDevice, {4, 5}}};
}

TQuorCommunicationClient::~TQuorCommunicationClient()
{
    FPollTimer->stop();
    delete FPollTimer;
    FPollTimer = nullptr;
    DisconnectServer();
}

QString TQuorCommunicationClient::GetStatusText() const
{
    auto it = FStatusTexts.find(FStatus);
    return it == FStatusTexts.end() ? QString() : it->second;
}

QString TQuorCommunicationClient::GetStatusName(int status)
{
    switch (status) {
    case qcsCOMInitializationFailed: return QStringLiteral("qcsCOMInitializationFailed");
    case qcsDisconnected: return QStringLiteral("qcsDisconnected");
    case qcsConnected: return QStringLiteral("qcsConnected");
    case qcsReconnect: return QStringLiteral("qcsReconnect");
    case qcsInvalidCANBlock: return QStringLiteral("qcsInvalidCANBlock");
    case qcsCOMInterfaceBroken: return QStringLiteral("qcsCOMInterfaceBroken");
    default: return QStringLiteral("UNKONWN QuorClientStatus(%1)").arg(status);
    }
}

TConnectionType TQuorCommunicationClient::GetConnectionType() const
{
    switch (ConnectionKind) {
    case Kestralib_ns::qckBroadcast: return SerialNr > 255 ? Kestralib_ns::qctTCP : Kestralib_ns::qctCOM;
    case Kestralib_ns::qckFixedIP: return Kestralib_ns::qctTCP;
    case Kestralib_ns::qckCOMPort: return Kestralib_ns::qctCOM;
    default: return Kestralib_ns::qctUnknown;
    }
}

bool TQuorCommunicationClient::IsDeviceTypeExcluded(int deviceType) const
{
    auto it = FCategoryTypes.find(FConnectionCategory);
    if (it == FCategoryTypes.end() || it->second.empty())
        return false;
    return it->second.count(deviceType) == 0;
}

void TQuorCommunicationClient::SetStatus(TQuorClientStatus status)
{
    if (status == qcsCOMInterfaceBroken && FReconnectTried == 0) {
        FReconnectTried = 1;
        DisconnectServer();
        Quorinfo_ns::QuorInfo().Print(0x8005, u"QuorCC(0x%08x)::SetStatus - retry to connect server.",
                                      quintptr(this));
        ConnectServer();
        return;
    }
    if (status == qcsCOMInterfaceBroken) {
        FStatus = status;
        if (OnStatusChanged)
            OnStatusChanged(this);
        const std::uint32_t now = std::uint32_t(Now());
        if (TicksPopupMessage != 0 && std::uint32_t(now - g_lastPopup) > TicksPopupMessage && !g_popupShowing) {
            g_popupShowing = true;
            if (ShowUserMessage)
                ShowUserMessage(0xA1010003);
            g_popupShowing = false;
            g_lastPopup = std::uint32_t(Now());
        }
        return;
    }
    if (status != FStatus) {
        FStatus = status;
        if (OnStatusChanged)
            OnStatusChanged(this);
    }
}

void TQuorCommunicationClient::SetTransferActive(bool active)
{
    if (active == FTransferActive)
        return;
    FileTransferID = active ? std::uint8_t(QRandomGenerator::global()->generateDouble() * 255) : 0;
    FTransferActive = active;
    if (OnStatusChanged)
        OnStatusChanged(this);
}

void TQuorCommunicationClient::SetRetries(unsigned n)
{
    if (n == FRetries)
        return;
    Quorinfo_ns::QuorInfo().Print(0x8005, u"QuorCC(0x%08x)::SetRetries - value changed old(%u) new(%u)",
                                  quintptr(this), FRetries, n);
    FRetries = n;
}

void TQuorCommunicationClient::SetHostIP(std::uint32_t address)
{
    FHostIP = address;
    FHostname = IPToStr(address);
}

void TQuorCommunicationClient::SetHostname(const QString &text)
{
    FHostname = text;
    // A text that is no dotted address keeps the previous address.
    StrToIP(text, FHostIP);
}

void TQuorCommunicationClient::SetFilter(std::uint32_t value)
{
    FFilter = value;
    std::int32_t result = 0;
    if (CanCall())
        CallServer(Disp::SetFilter,
                   {RpcValue::i4(FClientHandle), RpcValue::i4(std::int32_t(FFilter)), RpcValue::i4(std::int32_t(FFilterMask))},
                   result);
}

void TQuorCommunicationClient::SetFilterMask(std::uint32_t value)
{
    FFilterMask = value;
    SetFilter(FFilter);
}

void TQuorCommunicationClient::SetTimerInterval(unsigned ms)
{
    FTimerInterval = ms;
    if (FPollTimer)
        FPollTimer->setInterval(int(ms));
}

void TQuorCommunicationClient::SetOptions(unsigned options)
{
    if ((options & qcoRemoteServerAllowed) != (FOptions & qcoRemoteServerAllowed))
        FOptions = options;
}

void TQuorCommunicationClient::DisconnectServer()
{
    FServer.reset();
}

void TQuorCommunicationClient::ConnectServer()
{
    std::int32_t result = hr::E_FAIL;
    FServer = FFactory(result);
    if (!FServer) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::ConnectServer - failed (0x%08x).", quintptr(this),
                                      std::uint32_t(result));
        SetStatus(qcsCOMInitializationFailed);
        return;
    }
    SetStatus(qcsDisconnected);
    FReconnectTried = 0;
}

bool TQuorCommunicationClient::CanCall() const
{
    return FStatus != qcsCOMInitializationFailed && FServer;
}

std::int32_t TQuorCommunicationClient::CallServer(Disp method, const platform::RpcArgs &args, std::int32_t &result,
                                                  platform::RpcArgs *outputs)
{
    auto answer = FServer->Call(method, args);
    result = answer.outputs.empty() ? std::int32_t(qssGeneralFailure) : answer.outputs.back().toInt();
    if (answer.hr < 0)
        result = qssGeneralFailure;
    if (outputs)
        *outputs = std::move(answer.outputs);
    return answer.hr;
}

void TQuorCommunicationClient::EnableTimerByHr(std::int32_t hrValue)
{
    if (!FPollTimer)
        return;
    if (hrValue < 0)
        FPollTimer->stop();
    else if (!FPollTimer->isActive())
        FPollTimer->start();
}

void TQuorCommunicationClient::PumpMessages()
{
    ++g_pumpDepth;
    try {
        QCoreApplication::processEvents();
    } catch (...) {
        Quorinfo_ns::QuorInfo().Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
    }
    std::this_thread::yield();
    --g_pumpDepth;
}

bool TQuorCommunicationClient::OpenConnection(Kestralib_ns::TDeviceAddr &address)
{
    if (!CanCall())
        return false;
    address.Client = ShortClient;
    QVariant var;
    if (!address.ToVariant(var))
        return false;
    std::int32_t result = 0;
    const std::int32_t h =
        CallServer(Disp::OpenConnection, {RpcValue::i4(FClientHandle), RpcValue::fromVariant(var)}, result);
    const bool ok = h == hr::S_OK && result == qssOK;
    if (ok) {
        SetHostIP(address.IP);
        const std::uint32_t serial = address.MAC & 0xFFFFFF;
        COMPort = serial <= 254 ? int(serial & 0xFF) : int(address.GetCOMPort() & 0xFF);
        ConnectionKind = TQuorConnectionKind(address.ConnectionKind);
        SerialNr = serial;
    }
    SetStatus(ok ? qcsConnected : qcsDisconnected);
    EnableTimerByHr(h);
    return ok;
}

bool TQuorCommunicationClient::CloseConnection()
{
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    const std::int32_t h = CallServer(Disp::CloseConnection, {RpcValue::i4(FClientHandle)}, result);
    const bool ok = h == hr::S_OK && result == qssOK;
    if (!ok)
        Quorinfo_ns::QuorInfo().Print(0x8003, u"QuorCC(0x%08x)::CloseConnection - failed, set client disconnected!",
                                      quintptr(this));
    SetStatus(qcsDisconnected);
    EnableTimerByHr(h);
    return ok;
}

void TQuorCommunicationClient::HandleErrorBlock(const QuorCANBlock &block)
{
    if ((block.Id & Kestralib_ns::kBlockClassMask) == Kestralib_ns::kErrorBlockClass)
        DoErrorMsgReceived(block, Kestralib_ns::qctTCP, 0, false);
    else if (block.Id == Kestralib_ns::kMessageBlockIdAlt)
        DoErrorMsgReceived(block, Kestralib_ns::qctTCP, 0, true);
}

bool TQuorCommunicationClient::ReadBlock(QuorCANBlock &block)
{
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    platform::RpcArgs out;
    const std::int32_t h = CallServer(Disp::ReadBlock2, {RpcValue::i4(FClientHandle)}, result, &out);
    if (h < 0) {
        SetStatus(qcsCOMInterfaceBroken);
        return false;
    }
    if (result == qssRecipientNotConnected) {
        Quorinfo_ns::QuorInfo().Print(
            0x8003, u"QuorCC(0x%08x)::ReadBlock - got error state(qssRecipientNotConnected) from ReadBlock2-call!",
            quintptr(this));
        CloseConnection();
        return false;
    }
    if (h != hr::S_OK || result != qssOK || out.size() < 2)
        return false;
    QVariant var = out[0].toVariant();
    if (!Kestralib_ns::Variant2CANBlock(var, block))
        return false;
    HandleErrorBlock(block);
    return true;
}

bool TQuorCommunicationClient::ReadBlockEx(unsigned timeout, QuorCANBlock &block)
{
    if (!CanCall())
        return false;
    const std::int64_t start = Now();
    std::int64_t remaining = timeout;
    std::int32_t h = 0, result = 0;
    platform::RpcArgs out;
    do {
        h = CallServer(Disp::ReadBlockEx2, {RpcValue::i4(FClientHandle), RpcValue::i4(std::int32_t(remaining))},
                       result, &out);
        remaining = start + std::int64_t(timeout) - Now();
    } while (remaining > 0 && result == qssNoNewMessages && h >= 0);
    if (h < 0) {
        SetStatus(qcsCOMInterfaceBroken);
        return false;
    }
    const bool ok = h == hr::S_OK && result == qssOK && out.size() >= 2;
    if (remaining < -50)
        Quorinfo_ns::QuorInfo().Print(
            0x8002, u"QuorCC(0x%08x)::ReadBlockEx - timeout(%u) %s ms exceeded for CAN-block %08X %3d %s, success(%s)",
            quintptr(this), timeout, QString::number(-remaining), block.Id, int(block.Length),
            QStringLiteral("%1").arg(First8(block), 16, 16, QLatin1Char('0')).toUpper(),
            ok ? QStringLiteral("YES") : QStringLiteral("NO"));
    if (ok) {
        QVariant var = out[0].toVariant();
        if (!Kestralib_ns::Variant2CANBlock(var, block))
            return false;
        HandleErrorBlock(block);
        return true;
    }
    if (result != qssNoNewMessages)
        Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::ReadBlockEx - Failed with status(%s),  timeout(%u) %s ms exceeded.",
                                      quintptr(this), ServerStateName(result), timeout,
                                      QString::number(remaining < 0 ? -remaining : remaining));
    return false;
}

bool TQuorCommunicationClient::ReadUDPBlock(Kestralib_ns::TUDPMsg &message)
{
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    platform::RpcArgs out;
    const std::int32_t h = CallServer(Disp::ReadUDPBlock, {RpcValue::i4(FClientHandle)}, result, &out);
    if (h < 0) {
        SetStatus(qcsCOMInterfaceBroken);
        return false;
    }
    if (h != hr::S_OK || result != qssOK || out.size() < 2)
        return false;
    QVariant var = out[0].toVariant();
    return Kestralib_ns::Variant2UDPMsg(var, message);
}

bool TQuorCommunicationClient::SendBlock(const QuorCANBlock &block, std::uint32_t flags)
{
    QVariant var;
    if (!Kestralib_ns::CANBlock2Variant(block, var)) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::SendBlock - CANBlock2Variant failed!", quintptr(this));
        return false;
    }
    if (!CanCall())
        return false;
    if (TicksSend != 0) {
        // Bounded: the clock moves on while we yield.
        while (Now() - FLastSend < std::int64_t(TicksSend) && Now() >= FLastSend)
            std::this_thread::sleep_for(std::chrono::milliseconds(0));
    }
    unsigned tries = 0;
    bool sent = false;
    std::int32_t result = qssOK;
    const RpcValue arg = RpcValue::fromVariant(var);
    while (tries < FRetries && !sent && FStatus == qcsConnected) {
        const std::int32_t h = CallServer(Disp::SendBlock, {RpcValue::i4(FClientHandle), arg}, result);
        sent = h == hr::S_OK && result == qssOK;
        if (!sent) {
            if (result == qssSendFailedTryReconnection && h >= 0) {
                SetStatus(qcsReconnect);
                std::this_thread::sleep_for(std::chrono::milliseconds(TicksSendFailed));
                continue; // not counted; the status ends the loop
            }
            if (h >= 0 && (result == qssReconnectionFailed || result == qssPortNotOpen)) {
                SetStatus(qcsDisconnected);
                break;
            }
            if (!(flags & kFlagNoMessagePump))
                PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(TicksSendFailed));
        }
        ++tries;
    }
    if (!sent)
        Quorinfo_ns::QuorInfo().Print(
            0x8002, u"QuorCC(0x%08x)::SendBlock - failed last sendstate(%s) retries(%u) device connection state(%s)!",
            quintptr(this), ServerStateName(result), tries, GetStatusName(FStatus));
    FLastSend = Now();
    return sent;
}

bool TQuorCommunicationClient::MatchesMasks(const QuorCANBlock &candidate, const QuorCANBlock &pattern,
                                            std::uint32_t idMask, std::uint8_t lengthMask, std::uint64_t dataMask,
                                            std::uint8_t transferId)
{
    if ((candidate.Id & idMask) != (pattern.Id & idMask))
        return false;
    if ((candidate.Length & lengthMask) != (pattern.Length & lengthMask))
        return false;
    const unsigned n = pattern.Length >= 8 ? 8 : pattern.Length;
    // Keep the n most significant bytes: the mask's top byte lies over data byte 0.
    const std::uint64_t kept = n == 0 ? 0 : (n == 8 ? dataMask : dataMask & ~((~0ull) >> (8 * n)));
    if ((First8(candidate) & kept) != (First8(pattern) & kept))
        return false;
    return candidate.Handle == transferId || candidate.Handle == 0;
}

bool TQuorCommunicationClient::MatchesMaskBlock(const QuorCANBlock &candidate, const QuorCANBlock &pattern,
                                                const QuorCANBlock &mask, std::uint8_t transferId)
{
    if ((candidate.Id & mask.Id) != (pattern.Id & mask.Id))
        return false;
    if ((candidate.Length & mask.Length) != (pattern.Length & mask.Length))
        return false;
    if (mask.Length != 0) {
        if (candidate.Length != pattern.Length)
            return false;
        for (unsigned i = 0; i < mask.Length; ++i)
            if ((pattern.Data[i] & mask.Data[i]) != (candidate.Data[i] & mask.Data[i]))
                return false;
    }
    return candidate.Handle == transferId || candidate.Handle == 0;
}

template <typename Match>
bool TQuorCommunicationClient::ReadFilteredLoop(QuorCANBlock &pattern, int timeout, std::uint32_t flags,
                                                bool bufferFirst, Match match)
{
    if (timeout < 0)
        timeout = int(TicksRead);
    if (FReadDepth == 0 && (flags & kFlagClearReadBuffer))
        ClearReadBuffer();
    ++FReadDepth;
    const std::int64_t deadline = Now() + timeout;
    std::size_t scanStart = 0;
    bool found = false;
    std::int64_t remaining = timeout;
    for (;;) {
        QuorCANBlock block{};
        if (!ReadBlockEx(unsigned(remaining > 0 ? remaining : 0), block))
            break;
        bool isAnswer = false;
        if (!bufferFirst && match(block)) {
            pattern = block;
            found = isAnswer = true;
        } else {
            FReadBuffer.push_back(block);
            for (std::size_t i = scanStart; i < FReadBuffer.size(); ++i) {
                if (match(FReadBuffer[i])) {
                    pattern = FReadBuffer[i];
                    isAnswer = i + 1 == FReadBuffer.size();
                    FReadBuffer.erase(FReadBuffer.begin() + std::ptrdiff_t(i));
                    found = true;
                    break;
                }
            }
        }
        if (!isAnswer) {
            scanStart = FReadBuffer.size();
            ProcessBlock(block);
        }
        if (found)
            break;
        remaining = deadline - Now();
        if (!(flags & kFlagNoMessagePump) && remaining > 0) {
            PumpMessages();
            remaining = deadline - Now();
        }
        if (remaining <= 0)
            break;
    }
    --FReadDepth;
    if (FReadDepth == 0 && (flags & kFlagClearReadBuffer))
        ClearReadBuffer();
    return found;
}

bool TQuorCommunicationClient::ReadBlockFiltered(QuorCANBlock &pattern, std::uint32_t idMask,
                                                 std::uint8_t lengthMask, std::uint64_t dataMask, int timeout,
                                                 std::uint32_t flags)
{
    const QuorCANBlock want = pattern;
    const std::uint8_t transfer = FileTransferID;
    return ReadFilteredLoop(pattern, timeout, flags, false, [&](const QuorCANBlock &c) {
        return MatchesMasks(c, want, idMask, lengthMask, dataMask, transfer);
    });
}

bool TQuorCommunicationClient::ReadBlockFiltered2(QuorCANBlock &pattern, const QuorCANBlock &mask, int timeout,
                                                  std::uint32_t flags)
{
    const QuorCANBlock want = pattern;
    const std::uint8_t transfer = FileTransferID;
    return ReadFilteredLoop(pattern, timeout, flags, true,
                            [&](const QuorCANBlock &c) { return MatchesMaskBlock(c, want, mask, transfer); });
}

bool TQuorCommunicationClient::RequestBlockFiltered(QuorCANBlock &request, QuorCANBlock &pattern,
                                                    std::uint32_t idMask, std::uint8_t lengthMask,
                                                    std::uint64_t dataMask, int timeout, std::uint32_t flags)
{
    bool found = false;
    const QuorCANBlock want = pattern;
    for (unsigned t = 0; t < FRetries && !found; ++t) {
        request.Handle = FileTransferID;
        if (!SendBlock(request, flags))
            break;
        pattern = want;
        found = ReadBlockFiltered(pattern, idMask, lengthMask, dataMask, timeout, flags);
    }
    if (!found)
        pattern = want;
    return found;
}

bool TQuorCommunicationClient::RequestBlockFiltered2(QuorCANBlock &request, QuorCANBlock &pattern,
                                                     const QuorCANBlock &mask, int timeout, std::uint32_t flags)
{
    if (FStatus == qcsCOMInitializationFailed) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::RequestBlockFiltered2 - COM not initialized!",
                                      quintptr(this));
        return false;
    }
    const std::uint64_t processedAtStart = FBlocksProcessed;
    bool found = false;
    const QuorCANBlock want = pattern;
    for (unsigned t = 0; t < FRetries && !found; ++t) {
        request.Handle = FileTransferID;
        if (!SendBlock(request, flags)) {
            Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::RequestBlockFiltered2 - SendBlock failed!",
                                          quintptr(this));
            break;
        }
        pattern = want;
        found = ReadBlockFiltered2(pattern, mask, timeout, flags);
        if (!found)
            Quorinfo_ns::QuorInfo().Print(
                0x8002,
                u"QuorCC(0x%08x)::RequestBlockFiltered2 - ReadBlockFiltered2 failed!\n\ttries(%u) processed CANBlock-during/all(%s/%s)\n\tCANRcvMask(%s)\n\tCANSndMask(%s)\n\tTO(%i ms) RBFCtrlMask(0x%08x), RBF-deep(%u), RBF-Buffer-size(%u), state(%s)",
                quintptr(this), t, QString::number(FBlocksProcessed - processedAtStart), QString::number(FBlocksProcessed),
                Kestralib_ns::CANBlock2String(mask), Kestralib_ns::CANBlock2String(request), timeout, flags, FReadDepth,
                unsigned(FReadBuffer.size()), GetStatusName(FStatus));
    }
    if (!found)
        pattern = want;
    return found;
}

bool TQuorCommunicationClient::ClearReadBuffer()
{
    if (FReadDepth != 0)
        return false;
    FReadBuffer.clear();
    return true;
}

void TQuorCommunicationClient::OnTimer()
{
    if (!UseInternalTimer || FReadDepth > 0 || !FServer)
        return;
    if (MainFormMinimized && MainFormMinimized())
        return;
    DoTimerProc();
}

void TQuorCommunicationClient::DoTimerProc()
{
    if (FStatus == qcsConnected) {
        QuorCANBlock block{};
        int passed = 0;
        while (passed < 64 && ReadBlock(block)) {
            ProcessBlock(block);
            ++passed;
        }
        if (FLastCANReceived > 0 && Now() >= FLastCANReceived + std::int64_t(TicksNoCANReceived)) {
            if (OnNoCANBlockReceived)
                OnNoCANBlockReceived(this);
            FLastCANReceived = 0;
        }
        if (FPollTimer && !FPollTimer->isActive())
            FPollTimer->start();
    }
    Kestralib_ns::TUDPMsg message;
    while (PeriodicReadBroadcasts && DeviceGeneration == qgKX5710 && ReadUDPBlock(message)) {
        std::uint32_t word = 0;
        std::memcpy(&word, message.Data + 10, 4);
        if ((word & 0xFFFF0000u) == Kestralib_ns::kErrorBlockClass) {
            if (FStatus == qcsConnected && message.SenderIP == FHostIP)
                continue; // that device's errors arrive over TCP
            QuorCANBlock block{};
            block.Length = message.Data[8];
            block.Id = word;
            std::memcpy(block.Data, message.Data + 14, 8);
            DoErrorMsgReceived(block, Kestralib_ns::qctUDP, message.SenderIP, false);
        } else if (OnBroadcastReceived) {
            OnBroadcastReceived(this, message);
        }
    }
}

void TQuorCommunicationClient::ProcessBlock(const QuorCANBlock &block)
{
    FLastCANReceived = Now();
    if (FLastCANReceived == 0)
        FLastCANReceived = 1; // 0 means "nothing received"
    ++FBlocksProcessed;
    bool handled = false;
    switch (block.Id) {
    case kRouteMsgId:
        if (OnRouteMsgReceived) {
            OnRouteMsgReceived(this, block);
            handled = true;
        }
        break;
    case kFaderChNameId: handled = ProcessFaderChName(block); break;
    case kChSetupNameId: handled = ProcessSetupName(block, false); break;
    case kMxSetupNameId: handled = ProcessSetupName(block, true); break;
    default: break;
    }
    if (!handled)
        DoCANBlockReceived(block, handled);
    if (handled)
        ++FBlocksHandled;
    else
        ++FBlocksUnhandled;
}

void TQuorCommunicationClient::DoCANBlockReceived(const QuorCANBlock &block, bool &handled)
{
    if (OnCANBlockReceived)
        OnCANBlockReceived(this, block, handled);
}

bool TQuorCommunicationClient::ProcessSetupName(const QuorCANBlock &block, bool mixer)
{
    auto &event = mixer ? OnMxSetupNameReceived : OnChSetupNameReceived;
    if (!event)
        return false;
    TNameState &state = mixer ? g_mxSetupName : g_chSetupName;
    const int sequence = block.Data[1];
    if (sequence == 0) {
        state.Id = block.Data[0];
        state.Text.clear();
    } else if (block.Data[0] != state.Id) {
        return true;
    }
    state.Sequence = sequence;
    for (int i = 2; i < 8; ++i)
        state.Text += QChar::fromLatin1(char(block.Data[i]));
    if (sequence == 1)
        event(this, state.Id, TrimName(state.Text));
    return true;
}

bool TQuorCommunicationClient::ProcessFaderChName(const QuorCANBlock &block)
{
    if (!OnFaderChNameReceived)
        return false;
    if (block.Length < 8)
        return true;
    TNameState &state = g_faderChName;
    const int sequence = block.Data[2];
    const int id = block.Data[0] * 256 + block.Data[1];
    if (sequence == 0) {
        state.Id = id;
        state.Text.clear();
    } else if (sequence != state.Sequence + 1 || id != state.Id) {
        return true;
    }
    state.Sequence = sequence;
    for (int i = 4; i < 8; ++i)
        state.Text += QChar::fromLatin1(char(block.Data[i]));
    if (sequence == 3)
        OnFaderChNameReceived(this, state.Id, TrimName(state.Text));
    return true;
}

void TQuorCommunicationClient::DoErrorMsgReceived(const QuorCANBlock &block, TConnectionType type,
                                                  std::uint32_t udpIp, bool v6)
{
    auto &event = v6 ? OnErrorMsgReceivedV6 : OnErrorMsgReceived;
    if (!event)
        return;
    TMessageSource source;
    source.ConnectionType = type == Kestralib_ns::qctUnknown ? GetConnectionType() : type;
    switch (source.ConnectionType) {
    case Kestralib_ns::qctCOM: source.Source = QStringLiteral("COM") + QString::number(COMPort); break;
    case Kestralib_ns::qctTCP: source.Source = IPToStr(FHostIP); break;
    case Kestralib_ns::qctUDP: source.Source = IPToStr(udpIp); break;
    default: break;
    }
    event(this, block, source, udpIp);
}

void TQuorCommunicationClient::CountProgress(unsigned position, unsigned total)
{
    BytesSum += position < g_lastProgressPosition ? position : position - g_lastProgressPosition;
    g_lastProgressPosition = position;
    if (total == 0)
        total = 1;
    const unsigned percent = unsigned(std::uint64_t(position) * 100 / total);
    if (percent != FProgressPercent) {
        FProgressPercent = std::uint8_t(percent);
        if (OnProgress)
            OnProgress(this, int(position), int(BytesSum), int(total));
    }
}

// ---- File transfer -------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kFileStartId = 0x99000000;
constexpr std::uint32_t kFileDataId = 0x98000000;
constexpr std::uint32_t kFileEndId = 0x99000001;
constexpr std::uint32_t kDeviceStoring = 0x82010001;
constexpr std::uint32_t kNoFlags = 0x30000;      // clear the read buffer around the outermost read
constexpr std::uint32_t kStartFlags = 0xA0000;   // the same, without pumping the message queue
constexpr unsigned kMaxPayload = 250;

std::uint32_t Get32(const QuorCANBlock &b, int at)
{
    return qFromBigEndian<quint32>(b.Data + at);
}

void Put32(QuorCANBlock &b, int at, std::uint32_t value)
{
    qToBigEndian<quint32>(value, b.Data + at);
}

// The device's error text: its length byte at `lengthAt`, the characters behind it.
QString DeviceText(const QuorCANBlock &b, int lengthAt)
{
    const int n = std::min<int>(b.Data[lengthAt], int(Kestralib_ns::kCANBlockDataSize) - lengthAt - 1);
    return QString::fromLatin1(reinterpret_cast<const char *>(b.Data + lengthAt + 1), n);
}

void MakeStart(QuorCANBlock &request, char mode, std::uint32_t size, const QByteArray &name)
{
    request = QuorCANBlock{};
    request.Id = kFileStartId;
    request.Data[5] = std::uint8_t(mode);
    Put32(request, 6, size);
    const int n = int(name.size());
    request.Data[10] = std::uint8_t(n);
    std::memcpy(request.Data + 11, name.constData(), std::size_t(n));
    request.Length = std::uint8_t(11 + n);
}

// Sizes the stream for a file of `size` bytes.
void SetStreamSize(QIODevice &stream, qint64 size)
{
    if (auto *buffer = qobject_cast<QBuffer *>(&stream))
        buffer->buffer().resize(size);
    else if (auto *file = qobject_cast<QFileDevice *>(&stream))
        file->resize(size);
}

} // namespace

QString TQuorCommunicationClient::MessageText(std::uint32_t id)
{
    for (const auto &m : kMessages)
        if (m.Id == id)
            return QString::fromUtf16(m.Text);
    return QString();
}

unsigned TQuorCommunicationClient::StoreWaitSteps(std::int64_t size, bool &limited)
{
    const std::int64_t steps = (size / 65535 + 1) * 200 + 500;
    limited = steps > 51900;
    return limited ? 51900u : unsigned(steps);
}

// What every transfer holds for its duration: the transfer handle, the poll timer off, and on
// every way out the timer restored and the blocks set aside dropped.
class TQuorCommunicationClient::TTransferScope
{
public:
    explicit TTransferScope(TQuorCommunicationClient &c)
        : m_c(c)
        , m_timerWasActive(c.FPollTimer && c.FPollTimer->isActive())
    {
        m_c.SetTransferActive(true);
        if (m_c.FPollTimer)
            m_c.FPollTimer->stop();
        m_c.ErrorMsg.clear();
    }
    ~TTransferScope()
    {
        if (m_c.FPollTimer && m_timerWasActive)
            m_c.FPollTimer->start();
        m_c.SetTransferActive(false);
        m_c.FileTransferID = 0;
        m_c.ClearReadBuffer();
    }

private:
    TQuorCommunicationClient &m_c;
    bool m_timerWasActive;
};

std::uint32_t TQuorCommunicationClient::Fail(std::uint32_t code)
{
    ErrorMsg = MessageText(code);
    return code;
}

std::uint32_t TQuorCommunicationClient::SendFile(QIODevice &stream, const QByteArray &name)
{
    TTransferScope scope(*this);
    TicksSend = 0;
    stream.seek(0);
    const qint64 size = stream.size();
    QuorCANBlock request{}, answer{};
    MakeStart(request, 'w', std::uint32_t(size), name);
    answer.Id = kFileStartId;
    answer.Data[5] = 'w';
    if (!RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0x0000000000FF0000ull, 60000, kStartFlags))
        return Fail(0xA101000B);
    if (const std::uint32_t status = Get32(answer, 0)) {
        ErrorMsg = DeviceText(answer, 10);
        return status;
    }
    const std::uint8_t handle = answer.Data[4];
    request.Data[4] = handle;
    CountProgress(0, unsigned(size));
    std::int64_t keepAlive = Now() + 1000;
    while (stream.pos() < size) {
        if (Now() > keepAlive) {
            keepAlive = Now() + 2000;
            DoTimerProc();
        }
        const qint64 position = stream.pos();
        const auto k = unsigned(std::min<qint64>(kMaxPayload, size - position));
        request.Id = kFileDataId;
        Put32(request, 0, std::uint32_t(position));
        // A stream that yields fewer bytes than it claims ends the transfer instead of looping.
        if (stream.read(reinterpret_cast<char *>(request.Data + 5), k) != qint64(k))
            return Fail(0xA101000C);
        request.Length = std::uint8_t(k + 5);
        if (!SendBlock(request, kNoFlags))
            return Fail(0xA101000C);
        CountProgress(unsigned(stream.pos()), unsigned(size));
    }

    request.Id = kFileEndId;
    request.Length = 9;
    Put32(request, 0, 0);
    Put32(request, 5, Bo_ns::CalcStreamRangeCRC32(&stream, 0, size));
    answer.Id = kFileEndId;
    answer.Data[4] = handle;
    if (!RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0x00000000FF000000ull, 60000, kNoFlags))
        return Fail(0xA101000D);

    bool limited = false;
    const unsigned steps = StoreWaitSteps(size, limited);
    if (limited)
        Quorinfo_ns::QuorInfo().Print(0x8003, u"SendFile Time to wait for write/burn limited!");
    CountProgress(0, steps);
    if (Get32(answer, 0) == kDeviceStoring) {
        bool stored = false;
        for (unsigned i = 0; i < steps && FStatus == qcsConnected; ++i) {
            CountProgress(i, steps);
            if (ReadBlockFiltered(answer, 0xFFFFFFFFu, 0, 0x00000000FF000000ull, 10, kNoFlags)) {
                stored = true;
                break;
            }
        }
        if (!stored)
            return Fail(0xA101000F);
    }
    if (const std::uint32_t status = Get32(answer, 0)) {
        ErrorMsg = DeviceText(answer, 9);
        return status;
    }
    return 0;
}

std::uint32_t TQuorCommunicationClient::ReadFile(QIODevice &stream, const QByteArray &name)
{
    TTransferScope scope(*this);
    QuorCANBlock request{}, answer{};
    MakeStart(request, 'r', 0, name);
    answer.Id = kFileStartId;
    answer.Data[5] = 'r';
    if (!RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0x0000000000FF0000ull, 120000, kStartFlags))
        return Fail(0xA101000B);
    if (const std::uint32_t status = Get32(answer, 0)) {
        ErrorMsg = DeviceText(answer, 10);
        return status;
    }
    const std::uint8_t handle = answer.Data[4];
    const qint64 size = Get32(answer, 6);
    CountProgress(0, unsigned(size));
    SetStreamSize(stream, size);
    stream.seek(0);
    while (stream.pos() < size) {
        answer.Id = kFileDataId;
        Put32(answer, 0, std::uint32_t(stream.pos()));
        answer.Data[4] = handle;
        if (!ReadBlockFiltered(answer, 0xFFFFFFFFu, 0, 0xFFFFFFFFFF000000ull, -1, kNoFlags))
            return Fail(0xA101000C);
        if (answer.Data[4] != handle) {
            Quorinfo_ns::QuorInfo().Print(0x8005, u"TQuorCommunicationClient::ReadFile parallel file transfer detected");
            continue;
        }
        // A block too short for its header carries nothing; one longer than the rest of the file
        // is cut to the file's size.
        const qint64 payload = std::min<qint64>(answer.Length >= 5 ? answer.Length - 5 : 0, size - stream.pos());
        if (payload == 0 || stream.write(reinterpret_cast<const char *>(answer.Data + 5), payload) != payload)
            return Fail(0xA101000C);
        CountProgress(unsigned(stream.pos()), unsigned(size));
    }

    Quorinfo_ns::QuorInfo().Print(0x8006, u"Waiting for transfer result...");
    answer.Id = kFileEndId;
    answer.Data[4] = handle;
    if (!ReadBlockFiltered(answer, 0xFFFFFFFFu, 0, 0x00000000FF000000ull, -1, kNoFlags))
        return Fail(0xA101000D);
    QuorCANBlock reply{};
    reply.Id = kFileEndId;
    reply.Length = 10;
    reply.Data[4] = answer.Data[4];
    const std::uint32_t crc = Bo_ns::CalcStreamRangeCRC32(&stream, 0, stream.size());
    const std::uint32_t verdict = crc == Get32(answer, 5) ? 0u : 0xA101000Eu;
    if (verdict)
        ErrorMsg = MessageText(verdict);
    Put32(reply, 0, verdict);
    SendBlock(reply, kNoFlags);
    return verdict;
}

// ---- V6 UDP commands -------------------------------------------------------------------------

bool TQuorCommunicationClient::SendUDPV6(Kestralib_ns::TUDPMsgV6 &message)
{
    if (!CanCall())
        return false;
    QVariant var;
    if (!message.ToVariant(var, nullptr))
        return false;
    const std::int64_t since = Now() - FLastSend;
    if (since >= 0 && since < std::int64_t(TicksSend)) {
        PumpMessages();
        const std::int64_t rest = std::int64_t(TicksSend) - (Now() - FLastSend);
        if (rest > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(rest));
    }
    std::int32_t result = 0;
    const std::int32_t h =
        CallServer(Disp::SendUDPBlockV6, {RpcValue::i4(FClientHandle), RpcValue::fromVariant(var)}, result);
    const bool sent = h == hr::S_OK && result == qssOK;
    if (!sent) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(TicksSendFailed));
    }
    FLastSend = Now();
    return sent;
}

namespace {

QByteArray UDPCommand(std::uint32_t command, std::uint32_t id, std::uint8_t value, std::uint16_t parameter)
{
    QByteArray bytes(11, '\0');
    qToBigEndian<quint32>(command, bytes.data());
    qToBigEndian<quint32>(id, bytes.data() + 4);
    bytes[8] = char(value);
    qToBigEndian<quint16>(parameter, bytes.data() + 9);
    return bytes;
}

} // namespace

bool TQuorCommunicationClient::SendUDPCommand(std::uint32_t command, std::uint32_t id, std::uint8_t value,
                                              std::uint16_t parameter)
{
    Kestralib_ns::TUDPMsgV6 message;
    message.SetFromIP(0xFFFFFFFFu); // every device
    message.SetFromPort(2009);
    message.SetData(UDPCommand(command, id, value, parameter));
    SendUDPV6(message);
    return true;
}

bool TQuorCommunicationClient::SendUDPCommand8(std::uint32_t id, std::uint8_t value, std::uint16_t parameter)
{
    return SendUDPCommand(0xFE000008u, id, value, parameter);
}

bool TQuorCommunicationClient::SendUDPCommand7(std::uint32_t id, std::uint8_t value, std::uint16_t parameter)
{
    return SendUDPCommand(0xFE000007u, id, value, parameter);
}
