/*
 * Keeps one client's link to the Kestra server process and carries device traffic over it.
 * ConnectServer makes a version-4 object to compare versions, installs or updates where needed,
 * then makes the version-5 object FServer that CallServer talks to. A poll timer drains CAN blocks
 * and UDP messages into the event handlers. The filtered reads wait for one matching block and set
 * the others aside in FReadBuffer; SendFile and ReadFile are built on them. FReadDepth keeps the
 * timer out of a running read, and FStatus decides whether calls and sends are made.
 */
#include "TQuorCommunicationClient.h"

#include "HResult.h"
#include "IQuorConnectionDialog.h"
#include "IBCDevice.h"
#include "KestraDataHttp.h"
#include "IQuorInstaller.h"
#include "TKestraUpdateLock.h"
#include "QuorServerState.h"
#include "StreamCRC.h"
#include "StringUtils.h"
#include "FileUtils.h"
#include "RpcEndpoint.h"
#include "RpcRegistration.h"
#include "Exception.h"
#include "PrivateFile.h"
#include "TQuorExceptionStruct.h"
#include "TFileInfoProvider.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QCoreApplication>
#include <QFileDevice>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

using platform::RpcValue;
using Kestralib_ns::QuorCANBlock;
using Disp = Kestra_tlb::DispV4;
namespace hr = platform::hresult;

namespace {

// Read in three ways: the constructor registers the texts for display, MessageText looks one up
// for ErrorMsg, and ClientMessages hands out the whole table. The %s in 0xA1010009 takes the
// argument of ShowMessage, which UpdateServer fills with the install path; MessageText returns a
// text as it stands here.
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
// Set around the message in SetStatus. The display may serve events and so lead back into
// SetStatus, which would otherwise open a second message over the first.
bool g_popupShowing = false;
int g_pumpDepth = 0;

// A name being put together from several blocks: Text grows with each block taken, Id tells which
// name is under way and Sequence the number of the last block taken. The -1 matches no id a block
// can carry, so a later part without its first block is ignored.
struct TNameState
{
    QString Text;
    int Id = -1;
    int Sequence = -1;
};
TNameState g_chSetupName, g_mxSetupName, g_faderChName;
// Starts above any ordinary position, so that the first CountProgress adds the position itself and
// not a difference.
unsigned g_lastProgressPosition = 0x40000000u;
std::int64_t g_nextTimeStampPoll = 0;
std::int64_t g_deviceTimeStampRefresh = 0;
std::int64_t g_hostNamesRefresh = 0;
// The longest wait of a transfer shown with Cancel without serving the message queue.
constexpr std::int64_t kCancellableSliceMs = 100;

// A V6 message that carries a device's error block.
constexpr std::uint32_t kV6ErrorMsgId = 0xFE000002;

// Milliseconds of the monotonic clock (time since boot), as the system tick count counts.
std::int64_t SystemMilliseconds()
{
    // The steady clock does not follow changes of the system's date or time, so a deadline
    // computed from it stays right when the user sets the clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Strips every character up to 0x20 at both ends, so control characters and zero bytes go along
// with the blanks. A text made of such characters alone gives an empty string: begin runs up to
// end and the second loop does not start.
QString TrimName(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// For log lines. Results 0 to 25 are server states with a text of their own; every other number is
// looked up as a client status, whose fallback text shows the number.
QString ServerStateName(std::int64_t result)
{
    if (result >= 0 && result <= 25)
        return QuorServerStateText(result);
    return TQuorCommunicationClient::GetStatusName(int(result));
}

// The server program is install item 1.
constexpr std::uint32_t kServerItem = 1;

// Packs data bytes 0 to 7 with byte 0 on top: 01 02 followed by six zero bytes gives
// 0x0102000000000000. All eight bytes are taken whatever the block's Length says; the caller masks
// off those that do not count.
std::uint64_t First8(const QuorCANBlock &b)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | b.Data[i];
    return v;
}

} // namespace

// Hands out the static table itself, not a copy: the pointer stays valid while the program runs
// and must not be freed.
const TClientMessage *ClientMessages(int &count)
{
    count = int(std::size(kMessages));
    return kMessages;
}

// The order matters. FillDefaults comes before any use of FAccess, since a part left empty cannot
// be called until then. The status texts, the client handle, the clock and the message display
// must be there before ConnectServer, which uses them. The poll timer starts only after
// ConnectServer, so no tick reaches a half-made connection while events are served during an
// installation.
TQuorCommunicationClient::TQuorCommunicationClient(QObject *owner, TKestraServerAccess access)
    : QObject(owner)
    , FAccess(std::move(access))
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::TQuorCommunicationClient");
    FAccess.FillDefaults();
    // A static local: the first component of the process registers the table, later ones skip it.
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
    // The upper bound is exclusive, so the handle lies between 1 and 0x7FFFFFFF: never 0 and never
    // negative as a signed number. The server calls that carry a handle name this client by it.
    FClientHandle = std::int32_t(QRandomGenerator::global()->bounded(1u, 0x80000000u));
    // Held as a function so that another clock can take its place. The deadlines and pauses below
    // are measured with it.
    Now = [] { return SystemMilliseconds(); };
    ShowUserMessage = [](std::uint32_t id, const QString &argument) {
        Quorinfo_ns::QuorInfo().ShowMessageById(id, QStringLiteral("O"), argument);
    };
    // Inside the server program no installer is asked for: it registers its own running file and
    // takes the required version from there too.
    Inst_ns::IQuorInstaller *installer = FAccess.CCIntern ? nullptr : FAccess.Installer();
    if (FAccess.CCIntern) {
        // The server program requires at least its own version.
        FPackedServerVersion = FAccess.ProgramVersion();
    } else if (!installer || !installer->GetVersion(kServerItem, FPackedServerVersion)) {
        // With 0 as the required version any server with a version of 0 or above passes
        // IsOlderVersion, so a client that does not know its packed version still uses the server
        // it finds and starts no update.
        FPackedServerVersion = 0;
        Quorinfo_ns::QuorInfo().Print(0x2002, u"QuorCC(0x%08x)::Construct - Got no version for packed Kestra.",
                                      quintptr(this));
    }

    FPollTimer = new QTimer(this);
    FPollTimer->setObjectName(QStringLiteral("QUOR_CCPoll_TIMER"));
    Quorinfo_ns::QuorInfo().Print(0x8005, u"QuorCC(0x%08x)::Construct - connect server.", quintptr(this));
    ConnectServer();
    FPollTimer->setInterval(int(FTimerInterval));
    connect(FPollTimer, &QTimer::timeout, this, &TQuorCommunicationClient::OnTimer);
    FPollTimer->start();

    // The device types each category admits. With ccConfig57 only type 1 passes; the empty set of
    // ccMaintainance admits all types.
    FCategoryTypes = {{ccMaintainance, {}},
                      {ccConfig, {0, 1, 2, 8, 9, 10, 13, 14, 15, 17}},
                      {ccConfig57, {1}},
                      {ccConfigLW, {2}},
                      {ccConfig61, {8, 9, 10, 13, 14, 15}},
                      {ccQuorOSDevice, {4, 5}}};
}

// The timer goes first, so no tick can come for a server object that is being dropped. Its pointer
// is set to null because the other methods test it before use. Deleting it here also takes it off
// the list of children that QObject deletes later.
TQuorCommunicationClient::~TQuorCommunicationClient()
{
    Quorinfo_ns::TQuorFI trace(u"~TQuorCommunicationClient::TQuorCommunicationClient");
    FPollTimer->stop();
    delete FPollTimer;
    FPollTimer = nullptr;
    DisconnectServer();
}

// Empty for a status without an entry in FStatusTexts, such as qcsInvalidCANBlock.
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

// A broadcast connection does not name its link, so the serial number decides: 3 means a COM port,
// 300 means TCP. OpenConnection fills SerialNr and ConnectionKind, so the answer describes the
// device opened last.
TConnectionType TQuorCommunicationClient::GetConnectionType() const
{
    switch (ConnectionKind) {
    case Kestralib_ns::qckBroadcast: return SerialNr > 255 ? Kestralib_ns::qctTCP : Kestralib_ns::qctCOM;
    case Kestralib_ns::qckFixedIP: return Kestralib_ns::qctTCP;
    case Kestralib_ns::qckCOMPort: return Kestralib_ns::qctCOM;
    default: return Kestralib_ns::qctUnknown;
    }
}

// A type is excluded only by a non-empty set that lacks it. A category that is not in the map
// excludes nothing.
bool TQuorCommunicationClient::IsDeviceTypeExcluded(int deviceType) const
{
    auto it = FCategoryTypes.find(FConnectionCategory);
    if (it == FCategoryTypes.end() || it->second.empty())
        return false;
    return it->second.count(deviceType) == 0;
}

// The first break of the server interface is not reported: the server objects are dropped,
// ConnectServer runs again and the method returns without storing the broken status. ConnectServer
// clears FReconnectTried on success, so a later break gets its own attempt. A break that comes
// while the flag is still set is stored, reported and may be shown. After a successful reconnect
// the status is qcsDisconnected, so the device has to be opened again.
void TQuorCommunicationClient::SetStatus(TQuorClientStatus status)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::SetStatus");
    if (status == qcsCOMInterfaceBroken && FReconnectTried == 0) {
        // Set before ConnectServer: a break reported while the version check runs then does not
        // start a reconnect inside this one.
        FReconnectTried = 1;
        DisconnectServer();
        Quorinfo_ns::QuorInfo().Print(0x8005, u"QuorCC(0x%08x)::SetStatus - retry to connect server.",
                                      quintptr(this));
        ConnectServer();
        return;
    }
    if (status == qcsCOMInterfaceBroken) {
        // Stored and reported on each call, even when unchanged; the other statuses below are
        // reported only on a change.
        FStatus = status;
        if (OnStatusChanged)
            OnStatusChanged(this);
        const std::uint32_t now = std::uint32_t(Now());
        // The unsigned 32-bit difference stays right when the tick value wraps: now 0x10 and a
        // last popup at 0xFFFFFFF0 give 0x20, that is 32 ms. A TicksPopupMessage of 0 turns the
        // message off.
        if (TicksPopupMessage != 0 && std::uint32_t(now - g_lastPopup) > TicksPopupMessage && !g_popupShowing) {
            g_popupShowing = true;
            ShowMessage(0xA1010003);
            g_popupShowing = false;
            // The time is read anew because the message may have been open for long; the pause
            // until the next one counts from its end.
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

// Draws a number for the transfer, for example 127 for a random value of 0.5, and sets it back to
// 0 at the end. The requests carry it in their Handle, and the filtered reads accept only blocks
// with this number or 0. A call that changes nothing returns first, so the number cannot change in
// the middle of a transfer.
void TQuorCommunicationClient::SetTransferActive(bool active)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::SetTransferActive");
    if (active == FTransferActive)
        return;
    FileTransferID = active ? std::uint8_t((Random ? Random() : QRandomGenerator::global()->generateDouble()) * 255) : 0;
    FTransferActive = active;
    if (OnStatusChanged)
        OnStatusChanged(this);
}

// The number counts all attempts, not the repeats after the first: 1 sends once, and with 0
// SendBlock returns false without sending.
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

// The value is kept even when no call can be made. The server gets filter and mask together, so
// either setter sends both.
void TQuorCommunicationClient::SetFilter(std::uint32_t value)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::SetFilter");
    FFilter = value;
    std::int32_t result = 0;
    if (CanCall())
        CallServer(Disp::SetFilter,
                   {RpcValue::i4(FClientHandle), RpcValue::i4(std::int32_t(FFilter)), RpcValue::i4(std::int32_t(FFilterMask))},
                   result);
}

// The mask is stored first, because SetFilter sends the stored mask along with the unchanged
// filter.
void TQuorCommunicationClient::SetFilterMask(std::uint32_t value)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::SetFilterMask");
    FFilterMask = value;
    SetFilter(FFilter);
}

// Works before the timer exists too: the constructor applies FTimerInterval once the connection is
// made.
void TQuorCommunicationClient::SetTimerInterval(unsigned ms)
{
    FTimerInterval = ms;
    if (FPollTimer)
        FPollTimer->setInterval(int(ms));
}

void TQuorCommunicationClient::SetOptions(unsigned options)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::SetOptions");
    if ((options & qcoRemoteServerAllowed) != (FOptions & qcoRemoteServerAllowed))
        FOptions = options;
}

// The test before a server call: CallServer uses FServer without a check of its own. A status of
// qcsDisconnected passes, since it speaks of the device; the server can still be asked.
bool TQuorCommunicationClient::CanCall() const
{
    return FStatus != qcsCOMInitializationFailed && FServer;
}

// Reports on two levels. The return value tells whether the call got through, the result what the
// server made of it, so callers test both: a refused request still comes back with a good HRESULT.
// The result is the last output; a failed call or an answer without outputs gives
// qssGeneralFailure, so the caller never sees a value from an earlier call. FServer must not be
// null.
std::int32_t TQuorCommunicationClient::CallServer(Disp method, const platform::RpcArgs &args, std::int32_t &result,
                                                  platform::RpcArgs *outputs)
{
    auto answer = FServer->Call(method, args);
    result = answer.outputs.empty() ? std::int32_t(qssGeneralFailure) : answer.outputs.back().toInt();
    if (answer.hr < 0)
        result = qssGeneralFailure;
    // Moved out only now, because the result above is read from the same list.
    if (outputs)
        *outputs = std::move(answer.outputs);
    return answer.hr;
}

// Ties polling to the transport: a failing HRESULT stops the timer, a good one starts it again. A
// refusal by the server does not count, so an OpenConnection answered with a good HRESULT keeps
// the timer running even when the device was not opened. A running timer is left alone, as a new
// start would begin its interval again.
void TQuorCommunicationClient::EnableTimerByHr(std::int32_t hrValue)
{
    if (!FPollTimer)
        return;
    if (hrValue < 0)
        FPollTimer->stop();
    else if (!FPollTimer->isActive())
        FPollTimer->start();
}

// Serves the waiting events, so timer ticks, event handlers and reads started from them may run
// before it returns. Callers must look again at times, buffers and status afterwards. An exception
// that comes out of the events is logged and goes no further.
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

// Opens the device described by the address, into which this client's number is written first. On
// success the connection's data are taken over; after a refusal they stay as they were and only
// the status changes to qcsDisconnected. An address that cannot be packed returns false with the
// status untouched.
bool TQuorCommunicationClient::OpenConnection(Kestralib_ns::TDeviceAddr &address)
{
    if (FAccess.CCIntern && !FServer) {
        // Inside the server program a missing server object counts as a failed call.
        SetStatus(qcsDisconnected);
        EnableTimerByHr(hr::E_FAIL);
        return false;
    }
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
        // The low 24 bits of the MAC serve as the serial number. Up to 254 it is the COM port
        // itself, so 3 means COM3; above that the port comes from the address.
        const std::uint32_t serial = address.MAC & 0xFFFFFF;
        COMPort = serial <= 254 ? int(serial & 0xFF) : int(address.GetCOMPort() & 0xFF);
        ConnectionKind = TQuorConnectionKind(address.ConnectionKind);
        SerialNr = serial;
    }
    SetStatus(ok ? qcsConnected : qcsDisconnected);
    EnableTimerByHr(h);
    return ok;
}

// The client counts as disconnected whatever the server answers; only the return value tells
// whether the server agreed. ReadBlock calls this when the server reports that the recipient is
// not connected.
bool TQuorCommunicationClient::CloseConnection()
{
    if (!CanCall() && !(FAccess.CCIntern && !FServer))
        return false;
    std::int32_t result = 0;
    // Inside the server program a missing server object counts as a failed call.
    const std::int32_t h =
        FServer ? CallServer(Disp::CloseConnection, {RpcValue::i4(FClientHandle)}, result) : hr::E_FAIL;
    const bool ok = h == hr::S_OK && result == qssOK;
    if (!ok)
        Quorinfo_ns::QuorInfo().Print(0x8003, u"QuorCC(0x%08x)::CloseConnection - failed, set client disconnected!",
                                      quintptr(this));
    SetStatus(qcsDisconnected);
    EnableTimerByHr(h);
    return ok;
}

// Raises the error event on top of the normal delivery: the block still goes back to the reader. A
// block of the error class raises the older event, the one alternative id the V6 event. The
// address is 0 because these blocks come over the device's own connection.
void TQuorCommunicationClient::HandleErrorBlock(const QuorCANBlock &block)
{
    if ((block.Id & Kestralib_ns::kBlockClassMask) == Kestralib_ns::kErrorBlockClass)
        DoErrorMsgReceived(block, Kestralib_ns::qctTCP, 0, false);
    else if (block.Id == Kestralib_ns::kMessageBlockIdAlt)
        DoErrorMsgReceived(block, Kestralib_ns::qctTCP, 0, true);
}

// Takes one block that is already waiting, without waiting for one. False means that there was
// none or that something failed; the status tells a lost server or connection from an empty queue.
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
    // The server answers "port not open" while the device link is down; a block or "no new
    // messages" means its pool has the link again.
    if (FStatus == qcsReconnect && h >= 0 && (result == qssOK || result == qssNoNewMessages))
        SetStatus(qcsConnected);
    if (result == qssRecipientNotConnected) {
        Quorinfo_ns::QuorInfo().Print(
            0x8003, u"QuorCC(0x%08x)::ReadBlock - got error state(qssRecipientNotConnected) from ReadBlock2-call!",
            quintptr(this));
        // Sets the status to qcsDisconnected, so that the next ticks no longer ask for blocks.
        CloseConnection();
        return false;
    }
    // A complete answer holds the block and, last, the result. With a single output the first one
    // would be the result itself, hence the test for two.
    if (h != hr::S_OK || result != qssOK || out.size() < 2)
        return false;
    QVariant var = out[0].toVariant();
    if (!Kestralib_ns::Variant2CANBlock(var, block))
        return false;
    HandleErrorBlock(block);
    return true;
}

// Waits for one block at the server. When the server answers early that there is nothing new, it
// is asked again for the rest of the time: with a time-out of 1000 and an empty answer after 400
// ms the second call gets 600. A time-out of 0 asks once, because the test comes after the call.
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
    // The rest goes below 0 once the time is used up. Up to 50 ms over is taken as normal; -80
    // logs that 80 ms were exceeded.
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
    // No new message at the end of the time is the ordinary outcome of a wait and is not logged.
    if (result != qssNoNewMessages)
        Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::ReadBlockEx - Failed with status(%s),  timeout(%u) %s ms exceeded.",
                                      quintptr(this), ServerStateName(result), timeout,
                                      QString::number(remaining < 0 ? -remaining : remaining));
    return false;
}

// Common part of the reads that take a handle and return one value. The value is set only when
// call and server both report success. An answer that claims success without carrying a value
// becomes qssConvertFailure, so that callers do not convert an empty one.
std::int32_t TQuorCommunicationClient::ReadVariant(Disp method, std::int32_t handle, QVariant &var,
                                                   std::int32_t &result)
{
    platform::RpcArgs out;
    const std::int32_t h = CallServer(method, {RpcValue::i4(handle)}, result, &out);
    if (h == hr::S_OK && result == qssOK) {
        if (out.size() < 2)
            result = qssConvertFailure;
        else
            var = out[0].toVariant();
    }
    return h;
}

// The conversion runs only after full success, so the caller's object is not touched when nothing
// came. A failed call is reported as a broken interface, and SetStatus may reconnect the server
// before this returns false.
bool TQuorCommunicationClient::ReadConverted(Disp method, std::int32_t handle,
                                             const std::function<bool(QVariant &)> &convert)
{
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    QVariant var;
    const std::int32_t h = ReadVariant(method, handle, var, result);
    if (h < 0) {
        SetStatus(qcsCOMInterfaceBroken);
        return false;
    }
    return h == hr::S_OK && result == qssOK && convert(var);
}

bool TQuorCommunicationClient::ReadUDPBlock(Kestralib_ns::TUDPMsg &message)
{
    return ReadConverted(Disp::ReadUDPBlock, FClientHandle,
                         [&](QVariant &var) { return Kestralib_ns::Variant2UDPMsg(var, message); });
}

// Split in two so that the poll can fetch the raw value with ReadUDPBlockV6Data and leave the
// conversion until a message has come.
bool TQuorCommunicationClient::ReadUDPBlockV6(Kestralib_ns::TUDPMsgV6 &message)
{
    QVariant var;
    return ReadUDPBlockV6Data(var) && message.FromVariant(var, nullptr);
}

bool TQuorCommunicationClient::ReadUDPBlockV6Data(QVariant &var)
{
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    const std::int32_t h = ReadVariant(Disp::ReadUDPBlockV6, FClientHandle, var, result);
    if (h < 0) {
        Quorinfo_ns::QuorInfo().Print(0x102, u"QuorCC(0x%08x)::ReadUDPBlockV6 - server call failed (0x%08x)",
                                      quintptr(this), std::uint32_t(h));
        SetStatus(qcsCOMInterfaceBroken);
        return false;
    }
    return h == hr::S_OK && result == qssOK;
}

// Passes 0 where ReadUDPBlock passes the client's handle; the V6 form does the same. The server
// answers with a whole list instead of one message.
bool TQuorCommunicationClient::ReadUDPBroadCasts(std::vector<Kestralib_ns::TUDPMsg> &records)
{
    return ReadConverted(Disp::ReadUDPBroadCasts, 0,
                         [&](QVariant &var) { return Kestralib_ns::Variant2UDPMsgVector(var, records); });
}

// The list is cleared only once the server has answered with success. After a failed call the
// previous messages are still there, and GetDeviceTimeStamp goes on searching them.
bool TQuorCommunicationClient::ReadUDPBroadCastsV6(Kestralib_ns::TUDPMsgsV6 &messages)
{
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    QVariant var;
    const std::int32_t h = ReadVariant(Disp::ReadUDPBroadCastsV6, 0, var, result);
    bool ok = h == hr::S_OK && result == qssOK;
    if (ok) {
        messages.Clear();
        ok = messages.FromVariant(var, nullptr);
    }
    if (!ok)
        Quorinfo_ns::QuorInfo().Print(
            0x8002,
            u"QuorCC(0x%08x)::ReadUDPBroadCastsV6 - failed, state-result(%s), result(%s), device connection state(%s)!",
            quintptr(this), ServerStateName(result), h < 0 ? QStringLiteral("ERR") : QStringLiteral("OK"),
            GetStatusName(FStatus));
    // Comes after the log line, which shows the connection state at the time of the failure:
    // SetStatus may reconnect and change it.
    if (h < 0)
        SetStatus(qcsCOMInterfaceBroken);
    return ok;
}

int TQuorCommunicationClient::SelectDeviceAddress(Kestralib_ns::TDeviceAddr &address, bool fallBack)
{
    return ShowConnectionDialog(*this, address, fallBack);
}

// Looks for the device among the broadcasts the server has collected and fills the address from
// the first match, ready for OpenConnection. Messages without a device part are skipped, and
// without a match the address stays as it was. The read replaces the content of FV6Broadcasts, so
// no pointer into that list may be kept across a call.
bool TQuorCommunicationClient::GetDeviceInfo(std::uint32_t projectId, std::uint8_t deviceId,
                                             Kestralib_ns::TDeviceAddr &address)
{
    if (!ReadUDPBroadCastsV6(FV6Broadcasts))
        return false;
    for (std::size_t i = 0; i < FV6Broadcasts.Size(); ++i) {
        Kestralib_ns::TUDPMsgV6 *message = FV6Broadcasts[i];
        Kestralib_ns::IBCDevice *device = message->GetBCDevice();
        if (!device || device->GetPID() != projectId || device->GetDID() != deviceId)
            continue;
        address.ConnectionKind = Kestralib_ns::qckBroadcast;
        address.IP = message->GetFromIP();
        // Only the low 24 bits, the part OpenConnection reads the serial number from.
        address.MAC = device->GetMAC() & 0xFFFFFF;
        address.ProjectID = projectId;
        address.DeviceID = deviceId;
        address.FirmwareVersion = device->GetFirmwareVersion();
        address.Name.SetText(device->GetName());
        return true;
    }
    return false;
}

bool TQuorCommunicationClient::SetLogging(std::int32_t logTypes)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::SetLogging");
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    const std::int32_t h =
        CallServer(Disp::SetLogging, {RpcValue::i4(FClientHandle), RpcValue::i4(logTypes)}, result);
    return h == hr::S_OK && result == qssOK;
}

// The command is three bytes: the code as base plus offset, for example 0x10 + 2 = 0x12, then the
// setup and the module number. The sum is cut to eight bits. True means that the server took the
// block, not that the device has carried it out.
bool TQuorCommunicationClient::LoadSaveSetup(std::uint8_t baseCode, std::uint8_t codeOffset, std::uint8_t moduleNo,
                                             std::uint8_t setupNo)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::LoadSaveSetup");
    // The poll timer must not read the connection while the command goes out.
    const bool polling = FPollTimer && FPollTimer->isActive();
    if (polling)
        FPollTimer->stop();
    QuorCANBlock block{};
    block.Id = kSetupCommandId;
    block.Length = 3;
    block.Data[0] = std::uint8_t(baseCode + codeOffset);
    block.Data[1] = setupNo;
    block.Data[2] = moduleNo;
    const bool sent = SendBlock(block, kFlagsCommand);
    // Only a timer that was running before is started again.
    if (polling && FPollTimer)
        FPollTimer->start();
    return sent;
}

// Besides giving the path, this is the last test of a new connection:
// CheckAndEnsureInstalledVersion takes a server that cannot name its location as not usable. The
// text is set only on success.
bool TQuorCommunicationClient::GetServerLocation(QString &text)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::GetServerLocation");
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    platform::RpcArgs out;
    const std::int32_t h = CallServer(
        Disp::KestraCommand,
        {RpcValue::ui4(Kestra_tlb::kCmdServerPath), RpcValue::i4(FClientHandle), RpcValue::empty()}, result, &out);
    if (h != hr::S_OK || result != qssOK || out.size() < 2)
        return false;
    const QVariant var = out[0].toVariant();
    if (var.typeId() != QMetaType::QString)
        return false;
    text = var.toString();
    return true;
}

// Sends one block with up to FRetries attempts. Attempts are made only in the statuses
// qcsConnected and qcsReconnect; in any other the method returns false without a server call. True
// means that the server accepted the block. Events may be served between attempts unless the flags
// forbid it, so a caller's handlers can run during the call.
bool TQuorCommunicationClient::SendBlock(const QuorCANBlock &block, std::uint32_t flags)
{
    QVariant var;
    if (!Kestralib_ns::CANBlock2Variant(block, var)) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::SendBlock - CANBlock2Variant failed!", quintptr(this));
        return false;
    }
    if (!CanCall())
        return false;
    // Keeps at least TicksSend ms between the end of one send and the start of the next. The
    // second condition ends the wait should the clock ever stand before the last send.
    if (TicksSend != 0) {
        // Bounded: the clock moves on while we yield.
        while (Now() - FLastSend < std::int64_t(TicksSend) && Now() >= FLastSend)
            std::this_thread::sleep_for(std::chrono::milliseconds(0));
    }
    unsigned tries = 0;
    bool sent = false;
    std::int32_t result = qssOK;
    const RpcValue arg = RpcValue::fromVariant(var);
    // While the server reconnects the device, sends still go to it: the device pool reconnects on its
    // own (its background sends), and the first send it takes again ends the reconnect status.
    while (tries < FRetries && !sent && (FStatus == qcsConnected || FStatus == qcsReconnect)) {
        const std::int32_t h = CallServer(Disp::SendBlock, {RpcValue::i4(FClientHandle), arg}, result);
        sent = h == hr::S_OK && result == qssOK;
        if (sent && FStatus == qcsReconnect)
            SetStatus(qcsConnected);
        if (!sent) {
            if (result == qssSendFailedTryReconnection && h >= 0) {
                SetStatus(qcsReconnect);
                std::this_thread::sleep_for(std::chrono::milliseconds(TicksSendFailed));
                break; // not counted; the next send asks again
            }
            // These two results end the attempts at once: the device link is gone, and the status
            // tells so.
            if (h >= 0 && (result == qssReconnectionFailed || result == qssPortNotOpen)) {
                SetStatus(qcsDisconnected);
                break;
            }
            // Other failures are tried again after a pause. With kFlagNoMessagePump the events
            // stay in the queue meanwhile, so no handler can run in the middle of the send.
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
    // Set after a failed send too, so the pause counts from the last attempt.
    FLastSend = Now();
    return sent;
}

// Compares id, length and the first eight data bytes, each under its mask. A mask of 0 leaves that
// part open.
bool TQuorCommunicationClient::MatchesMasks(const QuorCANBlock &candidate, const QuorCANBlock &pattern,
                                            std::uint32_t idMask, std::uint8_t lengthMask, std::uint64_t dataMask,
                                            std::uint8_t transferId)
{
    if ((candidate.Id & idMask) != (pattern.Id & idMask))
        return false;
    if ((candidate.Length & lengthMask) != (pattern.Length & lengthMask))
        return false;
    // Only as many data bytes count as the pattern is long. A Length of 2 keeps the bits
    // 0xFFFF000000000000 of the mask, bytes 0 and 1; a Length of 0 keeps none, so the data are not
    // compared at all. A Length of 8 or more is a case of its own, since shifting a 64-bit value
    // by 64 is undefined.
    const unsigned n = pattern.Length >= 8 ? 8 : pattern.Length;
    // Keep the n most significant bytes: the mask's top byte lies over data byte 0.
    const std::uint64_t kept = n == 0 ? 0 : (n == 8 ? dataMask : dataMask & ~((~0ull) >> (8 * n)));
    if ((First8(candidate) & kept) != (First8(pattern) & kept))
        return false;
    // A block that carries the number of another transfer is turned down; 0 is accepted during a
    // transfer as well as outside one.
    return candidate.Handle == transferId || candidate.Handle == 0;
}

// The same test with the masks held in a block. The mask's Length plays two parts: it masks the
// length bits, and when it is not 0 it also demands equal lengths and gives the number of data
// bytes compared. A Length of 3 compares bytes 0 to 2, each under its own mask byte; with 0
// neither length nor data matter.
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

// A cancel sticks: once TransferCancelled has answered yes, the flag stays until the next
// TTransferScope clears it, even if the callback answers no later on. Outside a transfer the
// answer is false.
bool TQuorCommunicationClient::CancelRequested()
{
    if (FTransferActive && TransferCancelled && TransferCancelled())
        FTransferWasCancelled = true;
    return FTransferWasCancelled && FTransferActive;
}

// The loop behind both filtered reads. Each round takes one block; the wanted one goes back in
// pattern, any other goes to ProcessBlock while a copy stays in FReadBuffer for a later read that
// wants it. The match must work on its own copy of the wanted block, because pattern is
// overwritten. The loop ends with a match, at the deadline, on a cancel or when a read fails.
template <typename Match>
bool TQuorCommunicationClient::ReadFilteredLoop(
    QuorCANBlock &pattern, int timeout, std::uint32_t flags, bool bufferFirst, Match match,
    const std::function<void(std::int64_t overrun, std::int64_t reads)> &overrun, bool *fromBuffer)
{
    // A negative time-out stands for the component's normal read time.
    if (timeout < 0)
        timeout = int(TicksRead);
    // Only the outermost read may empty the buffer. A nested one, started by a handler while
    // events are served, would throw away blocks the outer read has set aside. The clearing stands
    // before the counter goes up, since ClearReadBuffer refuses while a read is counted.
    if (FReadDepth == 0 && (flags & kFlagClearReadBuffer))
        ClearReadBuffer();
    // While the counter is above 0 OnTimer returns at once, so a tick cannot take the awaited
    // block away.
    ++FReadDepth;
    const std::int64_t deadline = Now() + timeout;
    bool found = false;
    std::int64_t remaining = timeout;
    std::int64_t reads = 0;
    // A transfer shown with Cancel never holds the window: short waits, the queue served between.
    const bool cancellable = FTransferActive && TransferCancelled;
    // Cancel can be pressed only while events are served, so this goes before the caller's wish
    // not to serve them.
    if (cancellable)
        flags &= ~kFlagNoMessagePump;
    for (;;) {
        if (cancellable && CancelRequested())
            break;
        QuorCANBlock block{};
        // With 2500 ms left a cancellable read waits 100 ms at a time; any other read hands the
        // whole 2500 ms to the server in one call.
        const std::int64_t slice = cancellable ? std::min<std::int64_t>(remaining, kCancellableSliceMs) : remaining;
        ++reads;
        // An answer already set aside (by a nested read while the queue was served, or by an earlier
        // call) is not waited for: only a block that is there now may still come before it.
        const auto buffered = std::find_if(FReadBuffer.begin(), FReadBuffer.end(), match);
        // The server is asked here only when the buffer already holds a match. A block that it
        // still delivers goes through the tests below first: ReadBlockFiltered prefers it if it
        // matches, ReadBlockFiltered2 takes the oldest match from the buffer.
        if (buffered != FReadBuffer.end() && !ReadBlock(block)) {
            pattern = *buffered;
            if (fromBuffer)
                *fromBuffer = true;
            FReadBuffer.erase(buffered);
            found = true;
            break;
        }
        if (buffered == FReadBuffer.end() && !ReadBlockEx(unsigned(slice > 0 ? slice : 0), block)) {
            remaining = deadline - Now();
            // An empty slice is not the end of a cancellable read: events are served and the next
            // slice begins while time is left and the connection stands. Any other read has used
            // up its whole time by now, or has failed.
            if (cancellable && remaining > 0 && FStatus == qcsConnected) {
                PumpMessages();
                continue;
            }
            break;
        }
        bool isAnswer = false;
        if (!bufferFirst && match(block)) {
            pattern = block;
            found = isAnswer = true;
        } else {
            FReadBuffer.push_back(block);
            // From the start: nested reads may have taken blocks out of the buffer meanwhile.
            for (std::size_t i = 0; i < FReadBuffer.size(); ++i) {
                if (match(FReadBuffer[i])) {
                    pattern = FReadBuffer[i];
                    // The new block was put at the end. With three blocks in the buffer a match at
                    // index 2 is therefore the new one, the answer itself. A match at a lower
                    // index was processed when it arrived, so in that case the new block still has
                    // to go to ProcessBlock.
                    isAnswer = i + 1 == FReadBuffer.size();
                    if (fromBuffer)
                        *fromBuffer = !isAnswer;
                    FReadBuffer.erase(FReadBuffer.begin() + std::ptrdiff_t(i));
                    found = true;
                    break;
                }
            }
        }
        // The answer belongs to the caller alone and raises no event; every other block is
        // delivered at once, without waiting for the end of the read.
        if (!isAnswer)
            ProcessBlock(block);
        if (found)
            break;
        remaining = deadline - Now();
        if (!(flags & kFlagNoMessagePump) && remaining > 0) {
            PumpMessages();
            // Taken again, because the events served may have used up the rest of the time.
            remaining = deadline - Now();
        }
        if (remaining <= 0)
            break;
    }
    if (const std::int64_t left = deadline - Now(); left < -50 && overrun)
        overrun(-left, reads);
    // The counter goes down before the clearing, which would be refused otherwise. In a nested
    // read it stays above 0, and the outer read's blocks are kept.
    --FReadDepth;
    if (FReadDepth == 0 && (flags & kFlagClearReadBuffer))
        ClearReadBuffer();
    return found;
}

// The pattern is both question and answer. It is copied to want first, because the found block is
// written over it; when nothing is found it keeps its content. The transfer number is copied too,
// so that a transfer starting or ending while events are served does not change what this read
// accepts.
bool TQuorCommunicationClient::ReadBlockFiltered(QuorCANBlock &pattern, std::uint32_t idMask,
                                                 std::uint8_t lengthMask, std::uint64_t dataMask, int timeout,
                                                 std::uint32_t flags)
{
    const QuorCANBlock want = pattern;
    const std::uint8_t transfer = FileTransferID;
    auto &log = Quorinfo_ns::QuorInfo();
    // The server program's build traces each filtered read when its filter asks for details.
    const bool trace = FAccess.CCIntern && log.MessageLevel() >= 5;
    if (trace)
        log.Print(0x8005, u"TQuorCommunicationClient::ReadBlockFiltered - handle(0x%08x) ENTER block-id/mask(0x%08x/0x%08x) ...",
                  std::uint32_t(FClientHandle), want.Id, idMask);
    bool fromBuffer = false;
    auto overrun = [&](std::int64_t by, std::int64_t reads) {
        log.Print(0x8002,
                  u"QuorCC(0x%08x)::%s - timeout(%i) %s ms exceeded for CAN-block %08X %u %s, readrounds(%s), "
                  u"RBF-deep(%u), state(%s)",
                  quintptr(this), "TQuorCommunicationClient::ReadBlockFiltered", timeout < 0 ? int(TicksRead) : timeout,
                  QString::number(by), idMask,
                  unsigned(lengthMask), QStringLiteral("%1").arg(dataMask, 16, 16, QLatin1Char('0')).toUpper(),
                  QString::number(reads), unsigned(FReadDepth), GetStatusName(FStatus));
    };
    const bool found = ReadFilteredLoop(pattern, timeout, flags, false, [&](const QuorCANBlock &c) {
        return MatchesMasks(c, want, idMask, lengthMask, dataMask, transfer);
    }, overrun, &fromBuffer);
    if (trace && found)
        log.Print(0x8005,
                  fromBuffer ? u"TQuorCommunicationClient::ReadBlockFiltered - handle(0x%08x) Got buffered block-id/mask(0x%08x/0x%08x)"
                             : u"TQuorCommunicationClient::ReadBlockFiltered - handle(0x%08x) Got block-id/mask(0x%08x/0x%08x)",
                  std::uint32_t(FClientHandle), pattern.Id, idMask);
    return found;
}

// Differs from ReadBlockFiltered in the mask and in the order of search: a new block is put behind
// those already set aside before the search, so among several matches the earliest arrival is
// returned.
bool TQuorCommunicationClient::ReadBlockFiltered2(QuorCANBlock &pattern, const QuorCANBlock &mask, int timeout,
                                                  std::uint32_t flags)
{
    const QuorCANBlock want = pattern;
    const std::uint8_t transfer = FileTransferID;
    auto overrun = [&](std::int64_t by, std::int64_t reads) {
        Quorinfo_ns::QuorInfo().Print(
            0x8002,
            u"QuorCC(0x%08x)::ReadBlockFiltered2 - timeout(%i) %s ms exceeded for CAN-block %08X %3d %s, "
            u"readrounds(%s), RBF-deep(%u), state(%s)",
            quintptr(this), timeout < 0 ? int(TicksRead) : timeout, QString::number(by), mask.Id, int(mask.Length),
            QStringLiteral("%1").arg(First8(mask), 16, 16, QLatin1Char('0')).toUpper(), QString::number(reads),
            unsigned(FReadDepth), GetStatusName(FStatus));
    };
    return ReadFilteredLoop(pattern, timeout, flags, true,
                            [&](const QuorCANBlock &c) { return MatchesMaskBlock(c, want, mask, transfer); },
                            overrun);
}

// Sends the request and waits for its answer, and does both again when none came. Each attempt has
// the full time-out: three retries at 60000 ms can take three minutes. A failed send ends the
// loop, as SendBlock has made its own attempts by then. The request's Handle is overwritten with
// the current transfer number, and without an answer the pattern is handed back as it came.
bool TQuorCommunicationClient::RequestBlockFiltered(QuorCANBlock &request, QuorCANBlock &pattern,
                                                    std::uint32_t idMask, std::uint8_t lengthMask,
                                                    std::uint64_t dataMask, int timeout, std::uint32_t flags)
{
    bool found = false;
    const QuorCANBlock want = pattern;
    for (unsigned t = 0; t < FRetries && !found && !CancelRequested(); ++t) {
        request.Handle = FileTransferID;
        if (!SendBlock(request, flags)) {
            if (FAccess.CCIntern)
                Quorinfo_ns::QuorInfo().Print(0x2002,
                                              u"RequestBlockFiltered::QuorCC(0x%08x) - SendBlock(FAILED) canblock(%s).",
                                              std::uint32_t(FClientHandle), Kestralib_ns::CANBlock2String(request));
            break;
        }
        pattern = want;
        found = ReadBlockFiltered(pattern, idMask, lengthMask, dataMask, timeout, flags);
    }
    if (!found)
        pattern = want;
    return found;
}

// The counterpart for a mask block. It logs each attempt without an answer and does not ask for a
// cancel between attempts.
bool TQuorCommunicationClient::RequestBlockFiltered2(QuorCANBlock &request, QuorCANBlock &pattern,
                                                     const QuorCANBlock &mask, int timeout, std::uint32_t flags)
{
    if (FStatus == qcsCOMInitializationFailed) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC(0x%08x)::RequestBlockFiltered2 - COM not initialized!",
                                      quintptr(this));
        return false;
    }
    // The difference to this count in the log shows whether the device sent anything at all during
    // the wait, or only not the wanted block.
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

// Refuses while a filtered read is running, because that read may still find its answer among the
// blocks set aside.
bool TQuorCommunicationClient::ClearReadBuffer()
{
    if (FReadDepth != 0)
        return false;
    FReadBuffer.clear();
    return true;
}

// Event calls and reads of a tick run inside a guard that logs what escapes (with the call site
// and the call's text) and passes it on unchanged.
#define QUORCC_GUARDED(function, text, expr)                                                                 \
    QuorGuardedCall("QuorClientComponent\\QuorCC_Events", "TQuorCommunicationClient::" function, __LINE__, text, \
                    [&]() -> decltype(auto) { return expr; })

// A tick that comes while a filtered read serves events is dropped, as it would take the awaited
// block from the server. Nothing is lost by that: the blocks wait at the server or in the buffer,
// and a later tick carries on.
void TQuorCommunicationClient::OnTimer()
{
    if (!UseInternalTimer || FReadDepth > 0 || !FServer)
        return;
    // Inside the server program a file transfer keeps the poll off for its whole length.
    if (FAccess.CCIntern && FTransferActive)
        return;
    if (MainFormMinimized && MainFormMinimized())
        return;
    QUORCC_GUARDED("OnTimer", "DoTimerProc()", DoTimerProc());
}

// One round of polling: blocks of the connection, older UDP messages, V6 messages, then time
// stamps. Besides the timer, SendFile calls it between data blocks, since the transfer has stopped
// the timer.
void TQuorCommunicationClient::DoTimerProc()
{
    if (FStatus == qcsConnected || FStatus == qcsReconnect) {
        QuorCANBlock block{};
        int passed = 0;
        // At most 64 blocks a round, so a device that sends without pause cannot hold the main
        // thread; the rest waits for the next round. The count is tested before the read, so no
        // block is taken from the server and then dropped.
        while (passed < 64 && QUORCC_GUARDED("DoTimerProc", "result = ReadBlock(cb)", ReadBlock(block))) {
            QUORCC_GUARDED("DoTimerProc", "ProcessBlock(cb)", ProcessBlock(block));
            ++passed;
        }
        // Reports a silence once: setting the time to 0 turns the watch off until ProcessBlock
        // sees a block again. With a limit of 3000 and the last block at 10000 the event comes in
        // the first round from 13000 on.
        if (FLastCANReceived > 0 && Now() >= FLastCANReceived + std::int64_t(TicksNoCANReceived)) {
            if (OnNoCANBlockReceived)
                QUORCC_GUARDED("DoTimerProc", "DoNoCANBlockReceived()", OnNoCANBlockReceived(this));
            FLastCANReceived = 0;
        }
        if (FPollTimer && !FPollTimer->isActive())
            FPollTimer->start();
    }
    Kestralib_ns::TUDPMsg message;
    // The conditions stand before the read, so a message is taken from the server only when this
    // branch will deal with it. The loop runs until none is left.
    while (PeriodicReadBroadcasts && DeviceGeneration == qgKX5710 && ReadUDPBlock(message)) {
        std::uint32_t word = 0;
        // In this record the block's length is at byte 8, its id at byte 10 and its data from byte
        // 14 on. The id is copied bytewise because offset 10 is not aligned for a 32-bit access,
        // and it keeps the byte order of the machine.
        std::memcpy(&word, message.Data + 10, 4);
        if ((word & 0xFFFF0000u) == Kestralib_ns::kErrorBlockClass) {
            if (FStatus == qcsConnected && message.SenderIP == FHostIP)
                continue; // that device's errors arrive over TCP
            QuorCANBlock block{};
            block.Length = message.Data[8];
            block.Id = word;
            std::memcpy(block.Data, message.Data + 14, 8);
            QUORCC_GUARDED("DoTimerProc", "DoErrorMsgReceived(CB, qctUDP, UDP.FromIP)",
                           DoErrorMsgReceived(block, Kestralib_ns::qctUDP, message.SenderIP, false));
        } else if (OnBroadcastReceived) {
            QUORCC_GUARDED("DoTimerProc", "FOnBroadcastReceived(this, UDP)", OnBroadcastReceived(this, message));
        }
    }
    ReadV6Broadcasts();
    PollTimeStamps();
}

// Takes messages until none is left or one cannot be unpacked. Error messages go to the V6 error
// event, all others to OnUDPV6Received.
void TQuorCommunicationClient::ReadV6Broadcasts()
{
    while (PeriodicReadBroadcasts && DeviceGeneration == qgKX5840) {
        // The message object (a block object) is made only for a message that came: most polls
        // find none.
        QVariant var;
        if (!ReadUDPBlockV6Data(var))
            break;
        Kestralib_ns::TUDPMsgV6 message;
        if (!message.FromVariant(var, nullptr))
            break;
        if (message.GetUDPID() != kV6ErrorMsgId) {
            // The handler gets the address of a local object, valid only during the event; it must
            // copy what it wants to keep.
            if (OnUDPV6Received)
                QUORCC_GUARDED("DoTimerProc", "FOnUDPV6Received(this, &UDPV6)", OnUDPV6Received(this, &message));
            continue;
        }
        if (FStatus == qcsConnected && message.GetFromIP() == FHostIP)
            continue; // that device's errors arrive over TCP
        const QuorCANBlock *block = QUORCC_GUARDED("DoTimerProc", "CB = UDPV6.GetCB()", message.GetCANBlock());
        // An error message may come without a block, and then no event is raised.
        if (block)
            DoErrorMsgReceived(*block, Kestralib_ns::qctUDP, message.GetFromIP(), true);
    }
}

// Compares the devices' time stamps with those of the previous poll and reports each change.
void TQuorCommunicationClient::PollTimeStamps()
{
    if (!PeriodicReadTimestamps || Now() <= g_nextTimeStampPoll)
        return;
    // Set before the read, so a failed read is not repeated before a second has passed either.
    g_nextTimeStampPoll = Now() + 1000;
    if (!ReadUDPBroadCastsV6(FV6Broadcasts))
        return;
    for (std::uint32_t i = 0; i < FV6Broadcasts.Size(); ++i) {
        Kestralib_ns::IBCDevice *device = FV6Broadcasts[i]->GetBCDevice();
        if (!device)
            continue;
        const std::uint32_t serial = device->GetMAC();
        auto known = FTimeStamps.find(serial);
        // A device seen for the first time is only recorded; an event needs an earlier stamp that
        // differs. The map is keyed by the device's full number, while the event gets the low 24
        // bits.
        if (known != FTimeStamps.end() && known->second != device->GetTS() && OnTimeStampChanged)
            OnTimeStampChanged(this, serial & 0xFFFFFF);
        FTimeStamps[serial] = device->GetTS();
    }
}

// Offers a block to its special event first and to OnCANBlockReceived only if that did not take
// it. Without a handler for the special event the block goes on to the general one, which may mark
// it as handled itself. The counters of handled and unhandled blocks together make up
// FBlocksProcessed.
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
        QUORCC_GUARDED("DoCANBlockReceived", "FOnCANBlockReceived(this, CB, Handled)",
                       OnCANBlockReceived(this, block, handled));
}

// Joins a name from two blocks with six characters each. Byte 0 is the id, byte 1 the block number
// and bytes 2 to 7 the characters: Studio in block 0 and A with five blanks in block 1 give
// StudioA. Without a handler it returns false, which sends the block on to OnCANBlockReceived.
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
        // A part of some other name is swallowed: it counts as handled but leaves the collected
        // text alone.
        return true;
    }
    state.Sequence = sequence;
    for (int i = 2; i < 8; ++i)
        state.Text += QChar::fromLatin1(char(block.Data[i]));
    if (sequence == 1) {
        const QString name = TrimName(state.Text);
        if (mixer)
            QUORCC_GUARDED("ProcessMxSetupName", "FOnMxSetupNameReceived(this, ID, name)", event(this, state.Id, name));
        else
            QUORCC_GUARDED("ProcessChSetupName", "FOnChSetupNameReceived(this, ID, name)", event(this, state.Id, name));
    }
    return true;
}

// Joins a name from four blocks with four characters each. Bytes 0 and 1 are the id with the high
// byte first, so 1 and 4 give 260; byte 2 is the block number from 0 to 3 and the characters begin
// at byte 4.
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
        // A block out of turn or with another id is ignored and leaves the state as it was. Block
        // 0 always starts a new name.
        return true;
    }
    state.Sequence = sequence;
    for (int i = 4; i < 8; ++i)
        state.Text += QChar::fromLatin1(char(block.Data[i]));
    if (sequence == 3) {
        const QString name = TrimName(state.Text);
        QUORCC_GUARDED("ProcessFaderChName", "FOnFaderChNameReceived(this, ID, name)",
                       OnFaderChNameReceived(this, state.Id, name));
    }
    return true;
}

// Adds to an error where it came from, as a text for the user: the COM port, or the device's name
// found by its address. An unknown type is replaced by that of the open connection. It returns
// first when nobody listens, because GetNameFromIP may have to ask the server for its broadcast
// lists.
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
    case Kestralib_ns::qctTCP: source.Source = GetNameFromIP(FHostIP); break;
    case Kestralib_ns::qctUDP: source.Source = GetNameFromIP(udpIp); break;
    default: break;
    }
    event(this, block, source, udpIp);
}

// BytesSum grows by the advance since the last call; a position below the last one belongs to a
// new run and counts in full. Positions 250, 500 and then 100 add 250, 250 and 100 after a start
// at 0.
void TQuorCommunicationClient::CountProgress(unsigned position, unsigned total)
{
    BytesSum += position < g_lastProgressPosition ? position : position - g_lastProgressPosition;
    g_lastProgressPosition = position;
    // Avoids a division by zero for an empty file.
    if (total == 0)
        total = 1;
    // Computed with 64 bits, since position times 100 exceeds 32 bits from about 43 million on.
    // The event is raised only when the whole percentage changes, not for every block.
    const unsigned percent = unsigned(std::uint64_t(position) * 100 / total);
    if (percent != FProgressPercent) {
        FProgressPercent = std::uint8_t(percent);
        if (OnProgress)
            OnProgress(this, int(position), int(BytesSum), int(total));
    }
}

// Inside the server program the read counter is raised around the event, so that a read started by
// the handler counts as nested and cannot empty FReadBuffer during the transfer.
void TQuorCommunicationClient::CountProgressNested(unsigned position, unsigned total)
{
    if (!FAccess.CCIntern) {
        CountProgress(position, total);
        return;
    }
    ++FReadDepth;
    CountProgress(position, total);
    --FReadDepth;
}

// ---- File transfer -------------------------------------------------------------------------

namespace {

// A transfer in either direction is a start block with its answer, the data blocks, and an end
// block with the checksum, which the receiving side answers with a status.
constexpr std::uint32_t kFileStartId = 0x99000000;
constexpr std::uint32_t kFileDataId = 0x98000000;
constexpr std::uint32_t kFileEndId = 0x99000001;
// Stands in the status of the end answer while the device is still writing the file. It is no
// error: SendFile goes on waiting for the final status.
constexpr std::uint32_t kDeviceStoring = 0x82010001;
constexpr std::uint32_t kNoFlags = 0x30000;      // clear the read buffer around the outermost read
constexpr std::uint32_t kStartFlags = 0xA0000;   // the same, without pumping the message queue
// Five bytes of offset and handle stand before the payload, and 5 + 250 = 255 is the most the
// one-byte length can hold.
constexpr unsigned kMaxPayload = 250;
constexpr std::uint32_t kDeviceRecordV6Id = 0x9A000004;

std::uint32_t Get32(const QuorCANBlock &b, int at)
{
    // The numbers in the transfer blocks have their high byte first on every machine. The four
    // bytes from at on must lie within the block's data.
    return qFromBigEndian<quint32>(b.Data + at);
}

void Put32(QuorCANBlock &b, int at, std::uint32_t value)
{
    // Position 250 is written as 00 00 00 FA.
    qToBigEndian<quint32>(value, b.Data + at);
}

// The device's error text: its length byte at `lengthAt`, the characters behind it.
QString DeviceText(const QuorCANBlock &b, int lengthAt)
{
    // Cut to the room behind the length byte, so a length that is too large does not read past the
    // block's data.
    const int n = std::min<int>(b.Data[lengthAt], int(Kestralib_ns::kCANBlockDataSize) - lengthAt - 1);
    return QString::fromLatin1(reinterpret_cast<const char *>(b.Data + lengthAt + 1), n);
}

// The start block carries the name after 11 bytes of header and its length in one byte.
constexpr int kMaxTransferName = 255 - 11;

// Builds the request for either direction: the mode at byte 5, the size from byte 6, the name's
// length at byte 10 and the name behind it. The other bytes stay 0. The name is copied unchecked,
// so callers first compare its size with kMaxTransferName.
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
    // Knows memory buffers and files; any other stream keeps its size.
    if (auto *buffer = qobject_cast<QBuffer *>(&stream))
        buffer->buffer().resize(size);
    else if (auto *file = qobject_cast<QFileDevice *>(&stream))
        file->resize(size);
}

} // namespace

// Gives an empty text for a number that is not in the table.
QString TQuorCommunicationClient::MessageText(std::uint32_t id)
{
    for (const auto &m : kMessages)
        if (m.Id == id)
            return QString::fromUtf16(m.Text);
    return QString();
}

// The number of waits of 10 ms for the device to store a file: 200 for every full 65535 bytes, 200
// more, and 500 on top. For 1000000 bytes that is (15 + 1) * 200 + 500 = 3700 steps or 37 seconds.
// The cap of 51900 steps, 519 seconds, takes effect from 16842495 bytes on.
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
    // The timer's state is noted before the timer is stopped, so that the destructor restarts only
    // one that was running. The flag of an earlier cancel is cleared here; otherwise the new
    // transfer would end at its first test.
    explicit TTransferScope(TQuorCommunicationClient &c)
        : m_c(c)
        , m_timerWasActive(c.FPollTimer && c.FPollTimer->isActive())
    {
        m_c.SetTransferActive(true);
        m_c.FTransferWasCancelled = false;
        if (m_c.FPollTimer)
            m_c.FPollTimer->stop();
        m_c.ErrorMsg.clear();
    }
    ~TTransferScope()
    {
        if (m_c.FPollTimer && m_timerWasActive)
            m_c.FPollTimer->start();
        // Raises OnStatusChanged, so the handler learns of the end on every way out of SendFile
        // and ReadFile.
        m_c.SetTransferActive(false);
        m_c.FileTransferID = 0;
        m_c.ClearReadBuffer();
    }

private:
    TQuorCommunicationClient &m_c;
    bool m_timerWasActive;
};

// For failures found on this side, whose texts are in the table. A status sent by the device
// brings its own text, which DeviceText reads from the block.
std::uint32_t TQuorCommunicationClient::Fail(std::uint32_t code)
{
    ErrorMsg = MessageText(code);
    return code;
}

// Sends the whole stream to the device under the given name. Returns 0 on success, otherwise the
// device's status or a number from the message table, with the text in ErrorMsg. The steps are the
// start request, data blocks of up to 250 bytes, the end block with the checksum, and the wait
// until the device has stored the file.
std::uint32_t TQuorCommunicationClient::SendFile(QIODevice &stream, const QByteArray &name)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::SendFile");
    Quorinfo_ns::TFunctionProf prof(u"TQuorCommunicationClient::SendFile");
    TTransferScope scope(*this);
    // Without this every data block would wait out the pause between sends.
    TicksSend = 0;
    stream.seek(0);
    const qint64 size = stream.size();
    QuorCANBlock request{}, answer{};
    if (name.size() > kMaxTransferName)
        return Fail(0xA1010011);
    MakeStart(request, 'w', std::uint32_t(size), name);
    answer.Id = kFileStartId;
    answer.Data[5] = 'w';
    // The length mask of 0 leaves the length of the answer open, as it may carry an error text.
    const bool started =
        RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0x0000000000FF0000ull, 60000, kStartFlags);
    prof.Step(u"TransferInit");
    if (!started)
        return Fail(0xA101000B);
    // The answer begins with the device's status; anything but 0 is a refusal with its text from
    // byte 10 on.
    if (const std::uint32_t status = Get32(answer, 0)) {
        ErrorMsg = DeviceText(answer, 10);
        return status;
    }
    // The device's own handle for this transfer. It goes into byte 4 of the blocks that follow and
    // is separate from FileTransferID, which travels in the block's Handle.
    const std::uint8_t handle = answer.Data[4];
    request.Data[4] = handle;
    CountProgress(0, unsigned(size));
    std::int64_t keepAlive = Now() + 1000;
    while (stream.pos() < size) {
        // The timer is off during the transfer, so the loop runs a round of polling itself, first
        // after one second and then no sooner than every two. Messages of the device are delivered
        // that way even in a long transfer.
        if (Now() > keepAlive) {
            keepAlive = Now() + 2000;
            DoTimerProc();
        }
        const qint64 position = stream.pos();
        // A file of 600 bytes goes out as 250, 250 and 100.
        const auto k = unsigned(std::min<qint64>(kMaxPayload, size - position));
        request.Id = kFileDataId;
        Put32(request, 0, std::uint32_t(position));
        // A stream that yields fewer bytes than it claims ends the transfer instead of looping.
        if (stream.read(reinterpret_cast<char *>(request.Data + 5), k) != qint64(k))
            return Fail(0xA101000C);
        request.Length = std::uint8_t(k + 5);
        // A cancel is looked for before each block and ends the transfer with the same number as a
        // failed send.
        if (CancelRequested() || !SendBlock(request, kNoFlags))
            return Fail(0xA101000C);
        CountProgressNested(unsigned(stream.pos()), unsigned(size));
    }
    prof.Step(u"TransferData");

    if (FAccess.CCIntern)
        Quorinfo_ns::QuorInfo().Print(0x2005, u"TQuorCommunicationClient::SendFile - QuorCC(0x%08x) - request CBID6_FILE_TRANSFER_END ...",
                                      std::uint32_t(FClientHandle));
    request.Id = kFileEndId;
    // Nine bytes: four zero bytes, the handle, which still stands at byte 4 from the data blocks,
    // and the checksum of the whole stream.
    request.Length = 9;
    Put32(request, 0, 0);
    Put32(request, 5, Bo_ns::CalcStreamRangeCRC32(&stream, 0, size));
    answer.Id = kFileEndId;
    answer.Data[4] = handle;
    if (!RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0x00000000FF000000ull, 60000, kNoFlags))
        return Fail(0xA101000D);
    prof.Step(u"TransferFinish");

    bool limited = false;
    const unsigned steps = StoreWaitSteps(size, limited);
    if (FAccess.CCIntern) {
        if (limited) {
            Quorinfo_ns::QuorInfo().Print(0x8003, u"SendFile Time to wait for write/burn limited! FileSize(%i) WaitTime(%i)s",
                                          int(size), 519);
            Quorinfo_ns::QuorInfo().FlushLog();
        } else {
            Quorinfo_ns::QuorInfo().Print(0x8005, u"SendFile Time to wait for write/burn. FileSize(%i) WaitTime(%i)s",
                                          int(size), int(steps * 10 / 1000));
        }
    } else if (limited) {
        Quorinfo_ns::QuorInfo().Print(0x8003, u"SendFile Time to wait for write/burn limited!");
    }
    // The progress starts again from 0, now with the waiting steps as its total.
    CountProgress(0, steps);
    // A device that has finished already answers with its final status, and the wait is skipped.
    if (Get32(answer, 0) == kDeviceStoring) {
        bool stored = false;
        for (unsigned i = 0; i < steps && FStatus == qcsConnected && !CancelRequested(); ++i) {
            CountProgressNested(i, steps);
            // The first end answer still holds the id and the handle, so it serves as the pattern
            // for the final one and is replaced by it. Each turn waits up to 10 ms; a cancel or a
            // lost connection ends the loop as well.
            if (ReadBlockFiltered(answer, 0xFFFFFFFFu, 0, 0x00000000FF000000ull, 10, kNoFlags)) {
                stored = true;
                if (FAccess.CCIntern)
                    Quorinfo_ns::QuorInfo().Print(0x8005, u"SendFile wait for write/burn done. FileSize(%i) WaitTime(%i)s",
                                                  int(size), int(i * 10 / 1000));
                break;
            }
        }
        if (!stored)
            return Fail(0xA101000F);
    }
    prof.Step(u"TransferStore");
    if (const std::uint32_t status = Get32(answer, 0)) {
        // In the end answer the text's length is at byte 9, in the start answer at byte 10.
        ErrorMsg = DeviceText(answer, 9);
        return status;
    }
    return 0;
}

// Reads a file of the device into the stream, replacing its content. Returns 0 only when the
// checksum of the received bytes agrees with the device's; otherwise the stream may hold a part of
// the file or wrong data. A negative maxSize sets no limit.
std::uint32_t TQuorCommunicationClient::ReadFile(QIODevice &stream, const QByteArray &name, qint64 maxSize)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::ReadFile");
    Quorinfo_ns::TFunctionProf prof(u"TQuorCommunicationClient::ReadFile");
    TTransferScope scope(*this);
    QuorCANBlock request{}, answer{};
    if (name.size() > kMaxTransferName)
        return Fail(0xA1010011);
    MakeStart(request, 'r', 0, name);
    answer.Id = kFileStartId;
    answer.Data[5] = 'r';
    const bool started =
        RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0x0000000000FF0000ull, 120000, kStartFlags);
    prof.Step(u"TransferInit");
    if (!started)
        return Fail(0xA101000B);
    if (const std::uint32_t status = Get32(answer, 0)) {
        ErrorMsg = DeviceText(answer, 10);
        return status;
    }
    const std::uint8_t handle = answer.Data[4];
    const qint64 size = Get32(answer, 6);
    // Checked against the announced size, before the stream is emptied or any data are taken.
    if (maxSize >= 0 && size > maxSize) {
        Quorinfo_ns::QuorInfo().Print(0x8002, u"TQuorCommunicationClient::ReadFile - %s: %lld bytes, at most %lld allowed",
                                      QString::fromLatin1(name), static_cast<long long>(size),
                                      static_cast<long long>(maxSize));
        ErrorMsg = QStringLiteral("The device's file \"%1\" has %2 bytes, more than the %3 bytes it may have.\n\n"
                                  "The file is not read. Check the device, then try again.")
                       .arg(QString::fromLatin1(name))
                       .arg(size)
                       .arg(maxSize);
        return 0xA1010011;
    }
    CountProgress(0, unsigned(size));
    // The size is the device's word until the data are there: the stream grows with what arrives,
    // so a faulty size costs no memory.
    SetStreamSize(stream, 0);
    // The stream was emptied before, so its size at the end is the number of bytes received, and
    // no tail of a longer earlier content gets into the checksum.
    stream.seek(0);
    while (stream.pos() < size) {
        answer.Id = kFileDataId;
        // The pattern names the offset that is due next, so the data are written in file order. A
        // block that arrives early is set aside in FReadBuffer and found there when its offset is
        // due.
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
        // A block without payload would leave the position where it is and the loop would wait for
        // the same offset again, so it ends the transfer.
        if (payload == 0 || stream.write(reinterpret_cast<const char *>(answer.Data + 5), payload) != payload)
            return Fail(0xA101000C);
        CountProgress(unsigned(stream.pos()), unsigned(size));
    }
    prof.Step(u"TransferData");

    Quorinfo_ns::QuorInfo().Print(0x8006, u"Waiting for transfer result...");
    answer.Id = kFileEndId;
    answer.Data[4] = handle;
    if (!ReadBlockFiltered(answer, 0xFFFFFFFFu, 0, 0x00000000FF000000ull, -1, kNoFlags))
        return Fail(0xA101000D);
    prof.Step(u"TransferFinish");
    QuorCANBlock reply{};
    reply.Id = kFileEndId;
    reply.Length = 10;
    reply.Data[4] = answer.Data[4];
    const std::uint32_t crc = Bo_ns::CalcStreamRangeCRC32(&stream, 0, stream.size());
    // The end block carries the device's checksum from byte 5 on. The verdict is 0 or the number
    // of the checksum message; it goes both to the device and to the caller.
    const std::uint32_t verdict = crc == Get32(answer, 5) ? 0u : 0xA101000Eu;
    if (verdict)
        ErrorMsg = MessageText(verdict);
    Put32(reply, 0, verdict);
    // Whether the reply gets through does not change the verdict on the data already received.
    SendBlock(reply, kNoFlags);
    prof.Step(u"TransferChecksumCheck");
    return verdict;
}

// ---- Device lookup ---------------------------------------------------------------------------

std::uint32_t TQuorCommunicationClient::GetDeviceTimeStamp(std::uint32_t projectId, std::uint8_t deviceId)
{
    // The lists are read again once more than five seconds have passed; calls in between search
    // them as they stand. V6 devices are searched first, then the older records, and 0 means that
    // neither list has the device.
    if (Now() > g_deviceTimeStampRefresh) {
        g_deviceTimeStampRefresh = Now() + 5000;
        ReadUDPBroadCastsV6(FV6Broadcasts);
        ReadUDPBroadCasts(FUDPBuffer);
    }
    for (std::uint32_t i = 0; i < FV6Broadcasts.Size(); ++i) {
        const Kestralib_ns::IBCDevice *device = FV6Broadcasts[i]->GetBCDevice();
        if (device && device->GetPID() == projectId && device->GetDID() == deviceId)
            return device->GetTS();
    }
    for (const Kestralib_ns::TUDPMsg &record : FUDPBuffer) {
        Kestralib_ns::TBCDevice device;
        device.AssignV5Info(record.Data);
        if (device.GetDID() == deviceId && device.GetPID() == projectId)
            return device.GetTS();
    }
    return 0;
}

// Turns an address into the name its device broadcasts, or into dotted form when none is known.
// The names are refreshed at most about once a second. Entries are added or overwritten but not
// removed, so a device that has fallen silent keeps its name.
QString TQuorCommunicationClient::GetNameFromIP(std::uint32_t address)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::GetNameFromIP");
    const std::int64_t now = Now();
    if (now - g_hostNamesRefresh > 1000 || now < g_hostNamesRefresh) {
        std::vector<Kestralib_ns::TUDPMsg> records;
        if (ReadUDPBroadCasts(records)) {
            for (const Kestralib_ns::TUDPMsg &record : records) {
                Kestralib_ns::TBCDevice device;
                device.AssignV5Info(record.Data);
                QString name = device.GetDeviceName();
                // Trailing blanks are taken off, as the name is shown to the user.
                while (name.endsWith(QLatin1Char(' ')))
                    name.chop(1);
                FHostNames[record.SenderIP] = name;
            }
        }
        Kestralib_ns::TUDPMsgsV6 messages(nullptr, 0, u"Vector");
        // Read after the older records, so for an address found in both lists the V6 display name
        // stays.
        if (ReadUDPBroadCastsV6(messages)) {
            for (std::uint32_t i = 0; i < messages.Size(); ++i)
                if (const Kestralib_ns::IBCDevice *device = messages[i]->GetBCDevice())
                    FHostNames[messages[i]->GetFromIP()] = device->GetDisplayName();
        }
        g_hostNamesRefresh = now;
    }
    auto it = FHostNames.find(address);
    return it != FHostNames.end() ? it->second : IPToStr(address);
}

// Asks the connected device for its own record. The request carries no data, and since the length
// and data masks are 0 any block with this id is taken as the answer. The comparison of sizes
// shows whether the message kept all the bytes.
bool TQuorCommunicationClient::RequestDeviceRecordV6(Kestralib_ns::TUDPMsgV6 &message)
{
    QuorCANBlock request{}, answer{};
    request.Id = kDeviceRecordV6Id;
    answer.Id = kDeviceRecordV6Id;
    if (!RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0, -1, kNoFlags))
        return false;
    message.SetData(QByteArray(reinterpret_cast<const char *>(answer.Data), answer.Length));
    return message.GetDataBytes().size() == answer.Length;
}

void TQuorCommunicationClient::RegisterKestraTypes()
{
    Kestralib_ns::RegisterKestraTypes();
}

// ---- V6 UDP commands -------------------------------------------------------------------------

bool TQuorCommunicationClient::StartServerEarly(const QString &lockFolder)
{
    // The lock file is there from the first install on, and an update holds it while it runs.
    TKestraUpdateLock lock(lockFolder, TKestraUpdateLock::TTry::Existing);
    // The launch is tried only with the lock in hand. When another process holds it, this returns
    // false without waiting and leaves the server to the normal connection. The lock is released
    // on return.
    return lock.Held() && platform::RpcClient::launch(QString::fromLatin1(Kestra_tlb::kEndpoint),
                                                      Kestra_tlb::CLSID_KestraIntfV4);
}

bool TQuorCommunicationClient::EndUnusedEarlyServer()
{
    return platform::RpcClient::endUnclaimedLaunch();
}

// Sends one message without a second attempt. The pause is shared with SendBlock through
// FLastSend, so blocks and UDP messages keep their distance from each other too.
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
        // Serving the events counts towards the pause: with TicksSend 20, a last send 5 ms ago and
        // 3 ms spent on events, 12 ms are left to sleep.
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

// Eleven bytes with the high byte of each number first. Command 0xFE000007 with id 1, value 2 and
// parameter 0x0304 gives FE 00 00 07 00 00 00 01 02 03 04.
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

// The selection counts only inside the server program, where 1 picks the other command; a client
// sends 0xFE000007 whatever it passes.
bool TQuorCommunicationClient::SendUDPCommand7(std::uint32_t id, std::uint8_t value, std::uint16_t parameter,
                                               std::uint8_t commandSelect)
{
    return SendUDPCommand(FAccess.CCIntern && commandSelect == 1 ? 0xFE000014u : 0xFE000007u, id, value, parameter);
}

// ---- Server connection, installation and update ----------------------------------------------

namespace {

// Failures of the server check, each carrying only its message.
class EKestraErrCom : public platform::Exception
{
public:
    using platform::Exception::Exception;
};
// The types choose the catch branch in CheckAndEnsureInstalledVersion and with it the log line and
// the message. This one stands for an update that did not run through.
class EKestraUpdateErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};
// The update ran, but the server that answers afterwards is still too old.
class EKestraUpdateVersionErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};
class EKestraUpdateErrInstRunnig : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

void TQuorCommunicationClient::ShowMessage(std::uint32_t id, const QString &argument)
{
    if (ShowUserMessage)
        ShowUserMessage(id, argument);
}

// Makes sure that hr::S_OK always comes with an object and any other code with null, so callers
// need to test only one of the two. The code starts as a failure for a factory that does not set
// it, and a missing object turns a success code into a failure.
std::unique_ptr<TKestraServerProxy> TQuorCommunicationClient::CreateServer(const QUuid &classId, std::int32_t &hr)
{
    hr = hr::E_FAIL;
    auto proxy = FAccess.Create(classId, hr);
    if (!proxy && hr >= 0)
        hr = hr::E_FAIL;
    if (hr != hr::S_OK)
        proxy.reset();
    return proxy;
}

// Asks up to three times, with a pause between, until a version other than 0 comes back. With
// stopOnFailure a failed call ends the questions at once; without it, as after an update, the next
// attempt follows. Returns whether the last call got through; the version may still be 0 then,
// which counts as older than any positive required version. FServerV4 must be there.
bool TQuorCommunicationClient::AskVersion(std::int32_t &version, bool stopOnFailure, int sleepMs)
{
    std::int32_t h = hr::S_OK;
    version = 0;
    for (int i = 0; i < 3; ++i) {
        const auto answer = FServerV4->Call(Disp::GetVersion, {});
        h = answer.hr;
        version = h >= 0 && !answer.outputs.empty() ? answer.outputs.back().toInt() : 0;
        if ((stopOnFailure && h < 0) || version != 0)
            break;
        SleepMs(sleepMs);
    }
    return h >= 0;
}

// A client holds the update lock over the whole check. A second client started at the same time
// waits in the lock's constructor and then finds the server the first one has installed, instead
// of writing the same file alongside it.
void TQuorCommunicationClient::ConnectServer()
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::ConnectServer");
    auto &log = Quorinfo_ns::QuorInfo();
    if (FAccess.CCIntern) {
        // The server program checks itself: no other client is to wait for it.
        log.Print(0x8004, u"QuorCC: ConnectServer Begin");
        ServerMachine = GetLocalComputerName();
        CheckAndEnsureInstalledVersion();
        log.Print(0x8004, u"QuorCC: ConnectServer, intern, Finished");
    } else {
        TKestraUpdateLock lock(FAccess.LockFolder);
        log.Print(0x8004, u"QuorCC: ConnectServer (Mutex %s)",
                  lock.Created() ? QStringLiteral("Created") : QStringLiteral("Opened"));
        log.Print(0x8004, u"QuorCC: ConnectServer Begin");
        ServerMachine = GetLocalComputerName();
        CheckAndEnsureInstalledVersion();
        log.Print(0x8004, u"QuorCC: ConnectServer Finished");
        log.Print(0x8004, u"QuorCC: ConnectServer Closing Mutex");
    }
    if (FStatus != qcsCOMInitializationFailed) {
        // Gives the next break of the interface its own reconnect attempt in SetStatus.
        FReconnectTried = 0;
        Kestralib_ns::TUDPMsgV6 v6;
        ReadUDPBlockV6(v6);
        Kestralib_ns::TUDPMsg v5;
        ReadUDPBlock(v5);
    }
}

// Makes the version-4 object, installing the server if that fails, and compares versions. A server
// that is recent enough gets the version-5 object at once. An older one is given time to end, is
// updated, and then goes through the same steps. True leaves the status at qcsDisconnected: the
// server is ready, but no device is open. Failures are thrown and end in the catch branches, which
// set qcsCOMInitializationFailed.
bool TQuorCommunicationClient::CheckAndEnsureInstalledVersion()
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::CheckAndEnsureInstalledVersion");
    auto &log = Quorinfo_ns::QuorInfo();
    bool result = false;
    bool handled = false;
    // The common end of the catch branches. The server objects are dropped first, then the reason
    // is logged and, unless the number is 0, a message is shown.
    const auto fail = [&](std::uint32_t logId, const char16_t *format, const QString &text, std::uint32_t message) {
        DisconnectServer();
        log.Print(logId, format, text);
        if (message)
            ShowMessage(message);
        SetStatus(qcsCOMInitializationFailed);
        handled = true;
    };
    try {
        std::int32_t h = hr::S_OK;
        FServerV4 = CreateServer(Kestra_tlb::CLSID_KestraIntfV4, h);
        // Inside the server program only its check of a server started by hand installs.
        if (h == hr::EPT_S_NOT_REGISTERED) {
            // Neither starting nor installing a server helps: nobody could reach it.
            log.Print(0x8002, u"QuorCC: (1) no local endpoint for Kestra: its socket path does not fit a socket address (%s)",
                      platform::RpcEndpoint::folder());
            ShowMessage(0xA1010005);
            throw platform::Exception(QStringLiteral("No local endpoint for Kestra!\nNo connection to Kestra possible."));
        }
        if (h != hr::S_OK && (!FAccess.CCIntern || FAccess.UpdateStandaloneRunning())) {
            log.Print(0x8005, u"QuorCC: (1) CoKestraIntfV4::Create() failed");
            // Denied access is not cured by installing. CheckComAccess has already told the user,
            // so the exception leads to a branch that shows no second message.
            if (!CheckComAccess(h))
                throw platform::Exception(
                    QStringLiteral("A COM access error occurred on Kestra creation!\nNo connection to Kestra possible."));
            DisconnectServer();
            if (!InstallServer())
                throw platform::Exception(
                    QStringLiteral("The Kestra could not be installed!\nNo connection to Kestra possible."));
            // A successful registration does not prove that the server can be started, so the
            // object is made again before the version is asked.
            FServerV4 = CreateServer(Kestra_tlb::CLSID_KestraIntfV4, h);
            if (h != hr::S_OK) {
                if (!CheckComAccess(h))
                    throw platform::Exception(QStringLiteral("The Kestra was installed or updated but is not accessible!"));
                log.Print(0x8005, u"QuorCC: (6) CoKestraIntfV4::Create() failed after InstallServer");
                ShowMessage(0xA1010005);
                throw platform::Exception(QStringLiteral("Got no valid interface for Kestra for some, unkown reason!"));
            }
        }
        // Reached without an object when the component runs inside the server program and the
        // check of a server started by hand is not running: nothing may be installed then.
        if (!FServerV4)
            throw platform::Exception(QStringLiteral(
                "Unexpected error on prepare of Kestra interface! Got invalid interface!\nNo connection to Kestra possible."));

        log.Print(0x8005, u"QuorCC: (8) Trying to get Kestra version");
        std::int32_t version = 0;
        const bool asked = AskVersion(version, true, 100);
        h = asked ? hr::S_OK : hr::E_FAIL;
        log.Print(0x8004, u"QuorCC: (9) Kestra version is %08x, required is %08x; COM-result(0x%08x) any COM-error(%s)",
                  std::uint32_t(version), FPackedServerVersion, std::uint32_t(h),
                  asked ? QStringLiteral("no") : QStringLiteral("yes"));
        // Only an older server is replaced. With 0x05010200 required, 0x05010100 leads to an
        // update, while 0x05010200 and 0x05020000 are used as they are.
        if (!asked || !IsOlderVersion(std::uint32_t(version), FPackedServerVersion, FAccess.CCIntern)) {
            if (!asked) {
                if (CheckComAccess(h))
                    throw EKestraErrCom(QStringLiteral("QuorCC: (9) Kestra get version failed"));
                throw platform::Exception(QStringLiteral("QuorCC: (9) Kestra get version failed, COM access error!"));
            }
            FServer = CreateServer(Kestra_tlb::CLSID_KestraIntfV5, h);
            if (h != hr::S_OK) {
                if (CheckComAccess(h))
                    throw EKestraErrCom(QStringLiteral("QuorCC: (17) Get Kestra V5 interface version failed!"));
                throw platform::Exception(QStringLiteral("QuorCC: (17) Get Kestra V5 interface version failed, COM access error!"));
            }
            QString location;
            if (!GetServerLocation(location))
                throw platform::Exception(QStringLiteral("QuorCC: (17) Call KestraCommand for location request failed!"));
            log.Print(0x8005, u"QuorCC: (17) handle(0x%08x)connected to server path(%s)", std::uint32_t(FClientHandle),
                      location);
            result = true;
        } else {
            bool forceKill = false;
            if (FAccess.CCIntern) {
                const bool standalone = FAccess.UpdateStandaloneRunning();
                log.Print(0x8004, u"QuorCC: Enter Update : Kestra version is %08x, required is %08x, CCIntern(%s) Kestra-StandaloneUpdt(%s)",
                          std::uint32_t(version), FPackedServerVersion, QStringLiteral("YES"),
                          standalone ? QStringLiteral("YES") : QStringLiteral("NO"));
                // The objects are let go before the count: as long as this client holds them, the
                // old server still has someone to serve.
                DisconnectServer();
                // A standalone start is itself a server process.
                const int expected = standalone ? 1 : 0;
                const int running = FAccess.WaitServerProcesses(expected, 5000);
                if (running > expected)
                    log.Print(0x8003, u"QuorCC: (9) Update warn.: there is an unwanted Kestra instance count(%i) running",
                              running - expected);
                // These early servers do not end when their last object goes.
                const std::uint32_t cleared = std::uint32_t(version) & ~0x40u;
                // Bit 6 is left out of the comparison: 0x03000042 becomes 0x03000002, which lies
                // in the range, so UpdateServer closes the remaining server processes.
                forceKill = cleared >= 0x03000000u && cleared <= 0x03000004u;
            } else {
                DisconnectServer();
                // The old server ends by itself once its last object is gone.
                const std::int64_t start = Now();
                // Waits at most 50 turns or five seconds, whichever comes first, and then goes on
                // with the update even if the server still answers.
                for (int i = 0; i < 50 && IsServerWindowPresent() && Now() - start < 5000; ++i) {
                    SleepMs(100);
                    PumpMessages();
                }
            }
            if (!UpdateServer(forceKill))
                throw EKestraUpdateErr(QStringLiteral("Update of Kestra failed for some reason!"));
            FServerV4 = CreateServer(Kestra_tlb::CLSID_KestraIntfV4, h);
            if (h != hr::S_OK) {
                if (CheckComAccess(h))
                    throw EKestraErrCom(QStringLiteral("QuorCC: (15) Kestra update failed! Failed to create COM interface "
                                                       "for Kestra access after update of Kestra!"));
                throw platform::Exception(QStringLiteral("QuorCC: Got no COM-interface after update of Kestra!"));
            }
            AskVersion(version, false, FAccess.CCIntern ? 500 : 100);
            // Checks the server that really answers now. An old process still serving would be
            // found out here, although the new file is written and registered.
            if (IsOlderVersion(std::uint32_t(version), FPackedServerVersion, FAccess.CCIntern)) {
                log.Print(0x8002,
                          FAccess.CCIntern ? u"QuorCC: (10) Update failed.: Kestra version is %08x, required is %08x"
                                    : u"QuorCC: (14) Update failed.: Kestra version is %08x, required is %08x",
                          std::uint32_t(version), FPackedServerVersion);
                throw EKestraUpdateVersionErr(QStringLiteral("Got still wrong Kestra version after seemingly update of Kestra!"));
            }
            FServer = CreateServer(Kestra_tlb::CLSID_KestraIntfV5, h);
            if (h != hr::S_OK) {
                if (CheckComAccess(h))
                    throw EKestraErrCom(QStringLiteral("QuorCC: (16) Kestra update failed! Failed to create COM interface "
                                                       "V5 for Kestra access after update of Kestra!"));
                throw platform::Exception(
                    QStringLiteral("QuorCC: (16) Got no COM-interface V5 after update of Kestra, COM  access error occurred!"));
            }
            QString location;
            bool located = false;
            // An exception in this last test does not count as a failed update, because the new
            // program is already in place and has the right version. It leads to the request to
            // restart instead.
            try {
                Kestralib_ns::TUDPMsgV6 pending;
                ReadUDPBlockV6(pending);
                located = GetServerLocation(location);
            } catch (...) {
                located = false;
            }
            if (located) {
                log.Print(0x8005, u"QuorCC: (10) handle(0x%08x)connected to server path(%s)",
                          std::uint32_t(FClientHandle), location);
                ShowMessage(0x81010004);
                FServerUpdated = true;
                result = true;
            } else {
                ShowMessage(0x21010010);
                // Closes CanCall for the time until the application ends, so nothing more is sent
                // to the server.
                SetStatus(qcsCOMInitializationFailed);
                FAccess.TerminateApplication();
            }
        }
        if (result)
            SetStatus(qcsDisconnected);
    } catch (const EKestraUpdateVersionErr &e) {
        // The special types stand before platform::Exception, their base class. The other way
        // round the base branch would catch them all and no message would be shown.
        fail(0x8002, u"QuorCC: Version error(%s) on Kestra update", e.Message(), 0xA1010007);
    } catch (const EKestraUpdateErr &e) {
        fail(0x8003, u"QuorCC: Update failed! Error(%s)", e.Message(), 0xA1010007);
    } catch (const EKestraErrCom &e) {
        fail(0x8002, u"QuorCC: Error(%s) during interface use!", e.Message(), 0xA1010008);
    } catch (const platform::Exception &e) {
        fail(0x8002, u"QuorCC: (7) Error(%s) during init", e.Message(), 0);
    } catch (const std::exception &e) {
        fail(0x8002, u"QuorCC: (7) Error(%s) during init", QString::fromLocal8Bit(e.what()), 0);
    } catch (...) {
        fail(0x8002, u"QuorCC: (7) Any Error during init%s", QString(), 0);
    }
    (void)handled;
    log.Print(0x8005, u"QuorCC: CheckAndEnsure server version done, ret(%s) state(%s)",
              result ? QStringLiteral("True") : QStringLiteral("False"), GetStatusText());
    return result;
}

// True means only that the failure is not one of access rights: E_FAIL gives true as well. On a
// denial the status and the message are dealt with here, so the caller just has to give up.
bool TQuorCommunicationClient::CheckComAccess(std::int32_t h)
{
    if (h != hr::E_ACCESSDENIED)
        return true;
    Quorinfo_ns::QuorInfo().Print(0x8002, u"QuorCC: (2) COM access denied");
    SetStatus(qcsCOMInitializationFailed);
    ShowMessage(0xA1010001);
    return false;
}

// No window is looked for: the answer is that of ServerRunning, and false when there is no such
// function.
bool TQuorCommunicationClient::IsServerWindowPresent()
{
    return FAccess.ServerRunning && FAccess.ServerRunning();
}

// Tells the server that this client goes and drops both objects. The answer is not needed, since
// the objects go in any case. The call is made directly and not through the method
// CloseConnection, which would change the status and the timer; setting the status is left to the
// caller. It may be called when nothing is connected.
void TQuorCommunicationClient::DisconnectServer()
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::DisconnectServer");
    if (FServer) {
        std::int32_t result = 0;
        CallServer(Disp::CloseConnection, {RpcValue::i4(FClientHandle)}, result);
        FServer.reset();
    }
    FServerV4.reset();
}

QString TQuorCommunicationClient::PathMethodName(std::uint8_t method)
{
    switch (method) {
    case ksi_RegLocalSeverV4: return QStringLiteral("ksi_RegLocalSeverV4");
    case ksi_AppDirectory: return QStringLiteral("ksi_AppDirectory");
    case ksi_UserDirectory: return QStringLiteral("ksi_UserDirectory");
    default: return QStringLiteral("UNKOWN KestraPathToInstallType");
    }
}

// Gives the full path at which the server program may be written, or an empty text when no place
// will do. The first method is tried and, if it fails, the fallback once; tried keeps the loop to
// two rounds. The file name is always kServerFileName, whatever program is registered.
QString TQuorCommunicationClient::GetKestraPathToInstall(std::uint8_t method, std::uint8_t fallback)
{
    auto &log = Quorinfo_ns::QuorInfo();
    const QString fileName = QString::fromLatin1(kServerFileName);
    const QString key = platform::RpcRegistration::keyPath(Kestra_tlb::CLSID_KestraIntfV4);
    QString path;
    bool tried = false;
    for (;;) {
        bool failed = false;
        switch (method) {
        case ksi_RegLocalSeverV4: {
            log.Print(0x8003, u"QuorCC::GetKestraPathToInstall -> try to read current install path from LocalServer-key(%s) ...",
                      key);
            const QString value = FAccess.RegisteredPath();
            // No registration and one without a path differ only in the log; both lead to the
            // fallback.
            if (value.isNull()) {
                log.Print(0x8003, u"QuorCC::GetKestraPathToInstall -> failed to access LocalServer-key(%s) in registry",
                          key);
                failed = true;
                break;
            }
            if (value.isEmpty()) {
                log.Print(0x8003, u"QuorCC::GetKestraPathToInstall -> got no valid current install path from LocalServer-key(%s).",
                          key);
                failed = true;
                break;
            }
            log.Print(0x8003, u"QuorCC::GetKestraPathToInstall -> prepare current install path(%s) got from LocalServer-key(%s) ...",
                      value, key);
            // Only the folder of the registered program is used: a registered /home/u/srv/old
            // leads to /home/u/srv with the server's own file name.
            const QString folder = QFileInfo(value).absolutePath();
            path = QDir(folder).filePath(fileName);
            // A client writes nothing beside its own program: a server registered there is put in
            // the user's folder instead.
            const bool ownFolder = !FAccess.CCIntern && QDir(folder) == QDir(FAccess.AppDirectory);
            if (ownFolder || !CanWriteDirectory(path)) {
                log.Print(0x8003, u"GetKestraPathToInstall -> got invalid directory(%s) from LocalServer-key value(%s)",
                          folder, path);
                path.clear();
                failed = true;
            }
            break;
        }
        case ksi_AppDirectory: path = QDir(FAccess.AppDirectory).filePath(fileName); break;
        case ksi_UserDirectory:
            // The user's own folder; made when the program is written there.
            path = QDir(FAccess.UserDirectory).filePath(fileName);
            // Returned here, so that the write test at the end is not put to a folder that does
            // not exist yet; WriteAndRegister makes it.
            if (!QFileInfo::exists(FAccess.UserDirectory))
                return path;
            break;
        default: break;
        }
        if (!failed) {
            // The server program's build names the method that produced the path.
            if (FAccess.CCIntern && !path.isEmpty()) {
                QString name = PathMethodName(method);
                if (name.startsWith(QStringLiteral("ksi_")))
                    name.replace(0, 4, QStringLiteral("kpi_"));
                log.Print(0x8005, u"QuorCC::GetKestraPathToInstall -> %s(%s)", name, path);
            }
            break;
        }
        log.Print(0x8003, u"QuorCC::GetKestraPathToInstall -> failed to calculate path through method(%s)",
                  PathMethodName(method));
        if (tried || fallback == ksi_None || fallback == method)
            break;
        log.Print(0x8003, u"QuorCC::GetKestraPathToInstall -> try calculate path through fallback method(%s)",
                  PathMethodName(fallback));
        method = fallback;
        tried = true;
    }
    // Tests the places that did not come from the registration as well, so a path returned from
    // here has passed the write test.
    if (!path.isEmpty() && !CanWriteDirectory(path))
        path.clear();
    return path;
}

namespace {

// Runs the work on a thread of its own and answers this thread's messages (no user input) until
// it is done, at least once: a step of the start that takes a second keeps the program
// responsive. The work touches nothing that the messages could change.
template <class Work>
auto WhileAnsweringMessages(Work work)
{
    // The work may refer to the caller's local variables, because this function does not return
    // before it is done. An exception thrown by the work comes out of get on the calling thread.
    auto done = std::async(std::launch::async, std::move(work));
    do {
        // Without an application object there are no events to serve, and only the waiting
        // remains.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    } while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
    return done.get();
}

} // namespace

// Brings the server program to one place and registers it. The checks run in a fixed order: the
// place, the image, its digest, the folder, the writing, the file read back. The first one that
// fails is logged with its reason and gives false, so the caller can try its next place.
// Registration comes last, so a file that failed a check is not registered.
bool TQuorCommunicationClient::WriteAndRegister(Inst_ns::IQuorInstaller &installer, const QString &path,
                                                const char16_t *failLog)
{
    auto &log = Quorinfo_ns::QuorInfo();
    // Never a relative path, nor a place in the temporary folder that others can prepare: what is
    // registered there would be run from it. A folder of the user's own there (a home made in the
    // temporary folder) is as good as any other.
    const QFileInfo info(path);
    const QString temp = QDir(FAccess.TempDirectory).absolutePath();
    // The slash at the end matters: /tmp/a lies in /tmp, but /tmp2/a does not, although it begins
    // with the same letters.
    const bool inTemp = info.absolutePath() == temp || info.absolutePath().startsWith(temp + u'/');
    if (path.isEmpty() || !info.isAbsolute() || (inTemp && !platform::PrivateFile::isOwnFolder(info.absolutePath()))) {
        log.Print(0x8002, failLog, path, QStringLiteral("no install place"));
        return false;
    }
    QBuffer image;
    image.open(QIODevice::ReadWrite);
    if (!installer.CopyFileData(kServerItem, &image)) {
        log.Print(0x8002, failLog, path, QStringLiteral("no server program in the installer"));
        return false;
    }
    // Only the build's own server program is written and run. The digests of the image and of the
    // file written (tens of megabytes each) are taken, and the file written, on a thread of their
    // own: this thread answers its messages meanwhile, the watchdog's among them.
    const QByteArray expected = FAccess.ExpectedDigest(kServerItem);
    const QString failure = WhileAnsweringMessages([&]() -> QString {
        const QByteArray digest = QCryptographicHash::hash(image.data(), QCryptographicHash::Sha256).toHex();
        // Without an expected digest nothing is written either: an empty one counts as a mismatch.
        if (expected.isEmpty() || digest != expected)
            return QStringLiteral("digest does not match the manifest");
        if (!QFileInfo::exists(info.absolutePath())) {
            // Only the user's own folder is made here, for the user alone.
            if (!QDir().mkpath(info.absolutePath()) ||
                !QFile::setPermissions(info.absolutePath(),
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
                return QStringLiteral("folder not made");
        }
        // Made now, it must still be the user's alone.
        if (inTemp && !platform::PrivateFile::isOwnFolder(info.absolutePath()))
            return QStringLiteral("no install place");
        // QSaveFile writes beside the target and puts the file in its place only on commit, so a
        // failed write leaves the previous program as it was. The rights are set before that, and
        // the program appears under its name with them.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(image.data()) != image.size() ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
            !file.commit())
            return file.errorString();
        // Read back from the final path, so the digest covers what is on the disk and not only
        // what was handed over for writing.
        QFile written(path);
        if (!written.open(QIODevice::ReadOnly) ||
            QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha256).toHex() != expected)
            return QStringLiteral("written file differs");
        return QString();
    });
    if (!failure.isEmpty()) {
        log.Print(0x8002, failLog, path, failure);
        return false;
    }
    return FAccess.Register(path);
}

// Called when no server object can be made. True means that the program is registered; whether it
// starts is seen when the caller makes the object again. On false the message has been shown and
// the status set already.
bool TQuorCommunicationClient::InstallServer()
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::InstallServer");
    auto &log = Quorinfo_ns::QuorInfo();
    if (FAccess.CCIntern) {
        // The running server program registers its own file, unchanged.
        const QString own = GetKestraPathToInstall(ksi_AppDirectory, ksi_None);
        if (!own.isEmpty() && FAccess.Register(own)) {
            log.Print(0x8004, u"QuorCC: Install Kestra succeeded to %s", own);
            log.Print(0x8004, u"QuorCC: (5) InstallServer ok");
            return true;
        }
        log.Print(0x8002, u"QuorCC::InstallServer (4) -> Faild to register selfcontained Kestra(%s)", own);
        ShowMessage(0xA101000A);
        SetStatus(qcsCOMInitializationFailed);
        return false;
    }
    // The registered place or the user's own folder: never the program's own folder, which may be
    // shared by all users or read-only.
    QString path = GetKestraPathToInstall(ksi_RegLocalSeverV4, ksi_UserDirectory);
    log.Print(0x8004, u"QuorCC: (3) Trying to install Kestra to %s", path);
    Inst_ns::IQuorInstaller *installer = FAccess.Installer();
    if (!installer) {
        ShowMessage(0xA1010012);
        SetStatus(qcsCOMInitializationFailed);
        return false;
    }
    if (WriteAndRegister(*installer, path, u"QuorCC::InstallServer (3) -> Failed to unpack Kestra to %s, msg(%s)")) {
        log.Print(0x8004, u"QuorCC: Install Kestra succeeded to %s", path);
        return true;
    }
    const QString first = path;
    path = GetKestraPathToInstall(ksi_UserDirectory, ksi_None);
    log.Print(0x8004, u"QuorCC: (4) Trying to install Kestra to %s", path);
    // The first path may have come from the fallback and be the user's folder already; a second
    // attempt there would only repeat the failure.
    if (path != first &&
        WriteAndRegister(*installer, path, u"QuorCC::InstallServer (4) -> Failed to unpack Kestra to %s, msg(%s)")) {
        log.Print(0x8004, u"QuorCC: (5) InstallServer ok");
        return true;
    }
    ShowMessage(0xA101000A);
    SetStatus(qcsCOMInitializationFailed);
    return false;
}

// Replaces the program of a server that is too old. It goes like InstallServer, but lets go of the
// server first, pauses for a moment, and with forceKill closes the server processes still running.
// On false the message has been shown and the status set here.
bool TQuorCommunicationClient::UpdateServer(bool forceKill)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::UpdateServer");
    auto &log = Quorinfo_ns::QuorInfo();
    DisconnectServer();
    SleepMs(250);
    if (FAccess.CCIntern) {
        const QString own = GetKestraPathToInstall(ksi_AppDirectory, ksi_None);
        log.Print(0x8004, u"QuorCC: (10) Trying to update Kestra at %s, ForceKill(%s)", own,
                  forceKill ? QStringLiteral("YES") : QStringLiteral("NO"));
        // An empty path means every server process of the user except this one.
        if (forceKill)
            StopKestra(QString());
        // Nothing is written: the running program file is registered as it stands.
        if (own.isEmpty() || !FAccess.Register(own)) {
            ShowMessage(0xA1010009, own);
            SetStatus(qcsCOMInitializationFailed);
            return false;
        }
        log.Print(0x8004, u"QuorCC: (13) UpdateServer ok");
        return true;
    }
    QString path = GetKestraPathToInstall(ksi_RegLocalSeverV4, ksi_UserDirectory);
    log.Print(0x8004, u"QuorCC: (10) Trying to update Kestra at %s", path);
    if (forceKill)
        StopKestra(QString());
    Inst_ns::IQuorInstaller *installer = FAccess.Installer();
    if (!installer) {
        ShowMessage(0xA1010012);
        SetStatus(qcsCOMInitializationFailed);
        return false;
    }
    const char16_t *failLog = u"QuorCC::UpdateServer -> Failed to update Kestra at %s, msg(%s)";
    bool done = WriteAndRegister(*installer, path, failLog);
    // The second place is the user's own folder (never the program's own folder); it is the last,
    // as it stands for the temporary folder too.
    if (!done) {
        const QString first = path;
        path = GetKestraPathToInstall(ksi_UserDirectory, ksi_None);
        log.Print(0x8004, u"QuorCC: (11) Trying to update Kestra to %s", path);
        // The order of the two conditions keeps the same place from being written twice.
        done = path != first && WriteAndRegister(*installer, path, failLog);
    }
    if (!done) {
        ShowMessage(0xA1010009, path);
        SetStatus(qcsCOMInitializationFailed);
        return false;
    }
    log.Print(0x8004, u"QuorCC: (13) UpdateServer ok");
    return true;
}

QString TQuorCommunicationClient::GetLocalComputerName()
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::GetLocalComputerName");
    // Empty: the server on this computer. No computer identity is taken or sent.
    return QString();
}

// Always throws; SetServerMachine catches it and goes back to the server on this computer.
std::unique_ptr<TKestraServerProxy> TQuorCommunicationClient::CreateRemoteServer(const QString &computerName)
{
    throw platform::Exception(
        QStringLiteral("Kestra on computer(%1) not reachable: only the server on this computer is.").arg(computerName));
}

// An empty name, or any name while remote servers are not allowed, leads to a new object of the
// server on this computer. The version is not asked here; only the version-5 object is made.
void TQuorCommunicationClient::SetServerMachine(const QString &name)
{
    if (name == ServerMachine)
        return;
    ServerMachine = name;
    if (name.isEmpty() || !(FOptions & qcoRemoteServerAllowed)) {
        DisconnectServer();
        std::int32_t h = hr::S_OK;
        FServer = CreateServer(Kestra_tlb::CLSID_KestraIntfV5, h);
        if (!FServer)
            SetStatus(qcsCOMInitializationFailed);
        return;
    }
    DisconnectServer();
    try {
        FServer = CreateRemoteServer(name);
    } catch (const std::exception &) {
        DisconnectServer();
        SetStatus(qcsCOMInitializationFailed);
        // The name has been stored above and is not empty, so this call does not return at its
        // first test. It takes the local branch and goes no deeper.
        SetServerMachine(QString());
    }
}

// ---- Operations of the server program's build ------------------------------------------------

void TQuorCommunicationClient::Release()
{
    // The component must have been made with new, and neither it nor its members may be used after
    // this call.
    delete this;
}

// With ignoreBit6 the bit 0x40 is cleared in both numbers, so 0x05000041 and 0x05000001 count as
// equal, and equal is not older. The comparison is signed: a version with its top bit set counts
// as negative and lies below all others.
bool TQuorCommunicationClient::IsOlderVersion(std::uint32_t server, std::uint32_t required, bool ignoreBit6)
{
    if (ignoreBit6) {
        server &= ~0x40u;
        required &= ~0x40u;
    }
    return std::int32_t(server) < std::int32_t(required);
}

// Answers 0xFFFFFFFF when there is no installer or it gives no version, whereas the constructor
// takes 0 in that case.
std::uint32_t TQuorCommunicationClient::GetContainedServerVersion(Inst_ns::IQuorInstaller *installer)
{
    Quorinfo_ns::TQuorFI trace(u"IQuorCommunicationClient::GetContainedServerVersion");
    std::uint32_t version = 0;
    if (installer && installer->GetVersion(kServerItem, version))
        return version;
    return 0xFFFFFFFFu;
}

// Builds its own access parts with the defaults, so the version can be asked without a component
// and without a connection to the server.
std::uint32_t TQuorCommunicationClient::GetContainedServerVersion()
{
    TKestraServerAccess access;
    access.FillDefaults();
    return GetContainedServerVersion(access.Installer());
}



// Has the server carry out an HTTP request, packed as named texts into one command. True means
// that the server accepted the command and says nothing about the outcome of the request itself.
bool TQuorCommunicationClient::RequestHttp(QString &resultData, const QString &uri, const QString &body,
                                           const QString &cmd)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::RequestHttp");
    if (!CanCall())
        return false;
    Kestralib_ns::TKestraDataHttpReq request;
    request.SetText(QStringLiteral("HttpUri"), uri);
    request.SetText(QStringLiteral("HttpBody"), body);
    request.SetText(QStringLiteral("HttpCmd"), cmd);
    QVariant var;
    if (!request.ToVariant(var))
        return false;
    std::int32_t result = 0;
    platform::RpcArgs out;
    const std::int32_t h =
        CallServer(Disp::KestraCommand,
                   {RpcValue::ui4(std::uint32_t(Kestralib_ns::kKestraCommandHttp)), RpcValue::i4(FClientHandle),
                    RpcValue::fromVariant(var)},
                   result, &out);
    const bool ok = h == hr::S_OK && result == qssOK;
    if (ok && out.size() >= 2) {
        QVariant answer = out[0].toVariant();
        Kestralib_ns::TKestraDataHttpRes response;
        // The answer's code is not passed on; an answer that cannot be read leaves the text.
        if (response.FromVariant(answer))
            resultData = response.GetText(QStringLiteral("HttpResData"));
    }
    return ok;
}

// For commands that need no parameter and answer with a text. The empty value keeps the
// parameter's place, because the arguments go by position.
bool TQuorCommunicationClient::KestraCMD_TextResult(std::uint32_t command, QString &text)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::KestraCMD_TextResult");
    if (!CanCall())
        return false;
    std::int32_t result = 0;
    platform::RpcArgs out;
    const std::int32_t h = CallServer(
        Disp::KestraCommand, {RpcValue::ui4(command), RpcValue::i4(FClientHandle), RpcValue::empty()}, result, &out);
    if (h != hr::S_OK || result != qssOK || out.size() < 2)
        return false;
    const QVariant var = out[0].toVariant();
    // Only a string answer is a text; anything else leaves Text as it was.
    if (var.typeId() != QMetaType::QString)
        return false;
    text = var.toString();
    return true;
}

// Appends to the text and does not replace it: user name, computer name and the numbers of the
// devices seen, in hexadecimal, as in user|pc|1a2b;1a2c. The separator is empty before the first
// device, so the list has no semicolon at its start.
bool TQuorCommunicationClient::GetClientIdentText(QString &text)
{
    text += QStringLiteral("%1|%2|").arg(FAccess.UserName(), FAccess.ComputerName());
    Kestralib_ns::TUDPMsgsV6 messages(nullptr, 0, u"Vector");
    if (ReadUDPBroadCastsV6(messages)) {
        QString separator;
        for (std::size_t i = 0; i < messages.Size(); ++i) {
            Kestralib_ns::IBCDevice *device = messages[i]->GetBCDevice();
            if (!device)
                continue;
            text += separator + QString::number(device->GetMAC(), 16);
            separator = QStringLiteral(";");
        }
    }
    return false;
}

// Closes the user's server processes with the given path, compared without regard to case, or all
// of them for an empty path. With no server running the answer is true at once; with servers
// running but none at that path it is false.
bool TQuorCommunicationClient::StopKestra(const QString &path)
{
    Quorinfo_ns::TQuorFI trace(u"TQuorCommunicationClient::StopKestra");
    auto &log = Quorinfo_ns::QuorInfo();
    QList<TQuorProcessEntry> running = FAccess.ServerProcesses();
    log.Print(0x8005, u"TQuorCommunicationClient::StopKestra - Try to close still running Kestra, path(%s), found instances(%i)",
              path, int(running.size()));
    if (running.isEmpty())
        return true;
    const auto matches = [&path](const TQuorProcessEntry &entry) {
        return path.isEmpty() || entry.path.toUpper() == path.toUpper();
    };
    if (!std::any_of(running.begin(), running.end(), matches))
        return false;
    log.Print(0x8003, u"Try to close still running Kestra instances, path(%s)", path.isEmpty() ? QStringLiteral("ALL") : path);
    bool closed = true;
    for (const TQuorProcessEntry &entry : running) {
        // Inside the server program the list contains this process too, and it must not end
        // itself.
        if (entry.processId == FAccess.OwnProcessId || !matches(entry))
            continue;
        // The call stands before the && so that each process is asked to close even after one has
        // failed.
        closed = FAccess.CloseProcess(entry.processId) && closed;
    }
    if (!closed)
        return false;
    running = FAccess.ServerProcesses();
    // Counts all remaining server processes, not only those with the given path: true means that
    // none but this process is left.
    return std::none_of(running.begin(), running.end(), [this](const TQuorProcessEntry &entry) {
        return entry.processId != FAccess.OwnProcessId;
    });
}
