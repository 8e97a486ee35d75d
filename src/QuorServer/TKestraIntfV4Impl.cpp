#include "TKestraIntfV4Impl.h"

#include "DeviceAddr.h"
#include "Exception.h"
#include "HResult.h"
#include "KestraTlb.h"
#include "QuorCANBlock.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "ServerTrace.h"
#include "StringUtils.h"
#include "TKestraCallArgs.h"
#include "UDPMsg.h"
#include "UDPMsgV6.h"
#include "UDPMsgsV6.h"

#include <optional>

using namespace Kestralib_ns;
using platform::RpcValue;
namespace hr = platform::hresult;
using Disp = Kestra_tlb::DispV4;

TKestraIntfV4Impl::TKestraIntfV4Impl(std::shared_ptr<TKestraAutomation> automation, std::uint64_t connection)
    : TKestraIntfV4Impl(std::move(automation), "TKestraIntfV4Impl", 4, connection)
{
}

TKestraIntfV4Impl::TKestraIntfV4Impl(std::shared_ptr<TKestraAutomation> automation, const char *className,
                                     int version, std::uint64_t connection)
    : m_className(className), m_version(version), m_auto(std::move(automation)), m_connection(connection)
{
    m_auto->ObjectOpened(m_connection);
    ServerTrace::Print(0x104, u"%s::%s(Factory, Controller) main-thread(0x%08x)", m_className, m_className,
                       m_auto->Environment().MainThreadId);
    if (m_auto->Server() && m_auto->Environment().ObjectCreated)
        m_auto->Environment().ObjectCreated(this);
}

TKestraIntfV4Impl::~TKestraIntfV4Impl()
{
    if (QuorServer *server = m_auto->Server()) {
        if (FClientHandle)
            server->RemoveClientCOMObject(FClientHandle, this);
        if (m_auto->Environment().ObjectGone)
            m_auto->Environment().ObjectGone(this);
    }
    m_auto->ObjectClosed(m_connection);
    ServerTrace::Print(0x104, u"~%s::%s(0x%08x)", m_className, m_className, quintptr(this));
}

std::int32_t TKestraIntfV4Impl::Answer(std::int32_t result)
{
    return result == qssOK ? hr::S_OK : hr::S_FALSE;
}

QString TKestraIntfV4Impl::MethodText(const char *method) const
{
    return QString::fromLatin1(m_className) + QStringLiteral("::") + QString::fromLatin1(method);
}

bool TKestraIntfV4Impl::Tie(std::uint32_t handle, const char *method)
{
    if (!handle)
        return true;
    QuorServer *server = m_auto->Server();
    // A client reaches only its own devices: the handle must not be one the server keeps for
    // itself, nor one that another client's connection is using.
    if (server && (!QuorServer::IsClientHandle(handle) || !server->ClaimClientHandle(handle, m_connection))) {
        ServerTrace::Print(0x103, u"%s - client-handle(0x%08x) refused: reserved or in use by another client",
                           MethodText(method), handle);
        return false;
    }
    std::uint32_t expected = 0;
    if (!FClientHandle.compare_exchange_strong(expected, handle))
        return true; // tied for life to the first handle
    ServerTrace::Print(0x104, u"%s - relate COM-object(0x%08x) to client-handle(0x%08x)", MethodText(method),
                       quintptr(this), handle);
    if (server)
        server->AddClientCOMObject(handle, this);
    return true;
}

// Every method with a handle: the tie, then the work when the server core exists. Without it the
// call fails as a general failure (nothing else is defined for that state). A refused handle
// answers as one the server does not know.
#define WITH_CORE(method, handle)                                                                                 \
    if (!Tie(std::uint32_t(handle), method)) {                                                                    \
        Result = qssRecipientUnknown;                                                                             \
        return hr::S_FALSE;                                                                                       \
    }                                                                                                             \
    QuorServer *core = m_auto->Server();                                                                          \
    if (!core) {                                                                                                  \
        Result = qssGeneralFailure;                                                                               \
        return hr::S_FALSE;                                                                                       \
    }

std::int32_t TKestraIntfV4Impl::AddKnownDevice(std::int32_t aHandle, QVariant aDeviceAddress, std::int32_t &Result)
{
    return Guarded("AddKnownDevice", hr::S_FALSE, [&] {
        WITH_CORE("AddKnownDevice", aHandle)
        TDeviceAddr address;
        if (!address.FromVariant(aDeviceAddress)) {
            Result = qssConvertFailure;
            return hr::S_FALSE;
        }
        Result = core->AddDevice(address, false, false) ? qssOK : qssGeneralFailure;
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::CloseConnection(std::int32_t aHandle, std::int32_t &Result)
{
    return Guarded("CloseConnection", hr::S_FALSE, [&] {
        WITH_CORE("CloseConnection", aHandle)
        if (m_version == 5)
            ServerTrace::Print(0x105, u"TKestraIntfV5Impl::CloseConnection main-thread(%u/0x%08x)",
                               m_auto->Environment().MainThreadId, m_auto->Environment().MainThreadId);
        Result = core->CloseConnection(std::uint32_t(aHandle));
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::GetUDPStatus(std::int32_t aHandle, std::int32_t &Result)
{
    return Guarded("GetUDPStatus", hr::S_FALSE, [&] {
        WITH_CORE("GetUDPStatus", aHandle)
        Result = core->GetUDPStatus(std::uint32_t(aHandle));
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::GetUDPStatusV6(std::int32_t aHandle, std::int32_t &)
{
    return Guarded("GetUDPStatusV6", hr::S_FALSE, [&] {
        Tie(std::uint32_t(aHandle), "GetUDPStatusV6");
        return hr::S_FALSE;
    });
}

std::int32_t TKestraIntfV4Impl::GetVersion(std::int32_t &Version)
{
    const bool v5 = m_version == 5;
    return Guarded("GetVersion", v5 ? hr::S_FALSE : hr::E_FAIL, [&] {
        if (!m_auto->Server()) {
            if (m_version == 4)
                ServerTrace::Print(0x102, u"TKestraIntfV4Impl::GetVersion NO - KESTRA !");
            return hr::E_ABORT;
        }
        if (m_version == 4)
            ServerTrace::DebugOutput(QStringLiteral("TKestraIntfV4Impl::GetVersion : access DS->ServerVersion"));
        Version = std::int32_t(m_auto->Environment().ServerVersion);
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::LogText(std::int32_t aHandle, const QString &aAction, const QString &aText,
                                        std::int32_t aLogType, std::int32_t &Result)
{
    return Guarded("LogText", hr::S_FALSE, [&] {
        WITH_CORE("LogText", aHandle)
        Result = core->LogClientText(std::uint32_t(aHandle), aAction, aText, std::uint32_t(aLogType));
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::OpenConnection(std::int32_t aHandle, QVariant aDeviceAddress, std::int32_t &Result)
{
    return Guarded("OpenConnection", hr::S_FALSE, [&] {
        WITH_CORE("OpenConnection", aHandle)
        if (m_version == 5)
            ServerTrace::Print(0x105, u"TKestraIntfV5Impl::OpenConnection main-thread(%u/0x%08x)",
                               m_auto->Environment().MainThreadId, m_auto->Environment().MainThreadId);
        TDeviceAddr address;
        if (!address.FromVariant(aDeviceAddress)) {
            Result = qssConvertFailure;
            return hr::S_FALSE;
        }
        if (m_version != 3)
            ServerTrace::Print(0x8004, u"Connect request form client");
        Result = core->OpenConnection(std::uint32_t(aHandle), address);
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::OpenSerialConnection(std::int32_t aHandle, std::int32_t aPort, std::int32_t &Result)
{
    return Guarded("OpenSerialConnection", hr::S_FALSE, [&] {
        WITH_CORE("OpenSerialConnection", aHandle)
        TDeviceAddr address;
        address.ConnectionKind = qckCOMPort;
        address.SetCOMPort(std::uint8_t(aPort));
        Result = core->OpenSerialConnection(std::uint32_t(aHandle), aPort, address);
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::OpenTCPConnection(std::int32_t aHandle, const QString &aHost, std::int32_t aPort,
                                                  std::int32_t &Result)
{
    return Guarded("OpenTCPConnection", hr::S_FALSE, [&] {
        WITH_CORE("OpenTCPConnection", aHandle)
        TDeviceAddr address;
        address.ConnectionKind = qckFixedIP;
        StrToIP(aHost, address.IP); // a host name leaves the address's IP as it was made
        Result = core->OpenTCPConnection(std::uint32_t(aHandle), aHost, std::uint32_t(aPort), address);
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::Ping(const QString &aHost, std::int32_t aTimeOut, std::int32_t &ResponseTime)
{
    return Guarded("Ping", hr::S_FALSE, [&] {
        ResponseTime = -1;
        ResponseTime = m_auto->Ping(aHost, aTimeOut);
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::ReadBlockWith(std::int32_t aHandle, std::int32_t timeOut, int maxLength,
                                              QVariant &aCANBlock, std::int32_t &Result, const char *method)
{
    return Guarded(method, hr::S_FALSE, [&] {
        aCANBlock = QVariant();
        WITH_CORE(method, aHandle)
        QuorCANBlock block;
        Result = timeOut < 0 ? core->ReadBlock2(std::uint32_t(aHandle), block, maxLength)
                             : core->ReadBlockEx2(std::uint32_t(aHandle), std::uint32_t(timeOut), block, maxLength);
        if (Result != qssOK)
            return hr::S_FALSE;
        if (!CANBlock2Variant(block, aCANBlock)) {
            aCANBlock = QVariant();
            Result = qssConvertFailure;
            return hr::S_FALSE;
        }
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::ReadBlock(std::int32_t aHandle, QVariant &aCANBlock, std::int32_t &Result)
{
    return ReadBlockWith(aHandle, -1, 8, aCANBlock, Result, "ReadBlock");
}

std::int32_t TKestraIntfV4Impl::ReadBlock2(std::int32_t aHandle, QVariant &aCANBlock, std::int32_t &Result)
{
    return ReadBlockWith(aHandle, -1, 255, aCANBlock, Result, "ReadBlock2");
}

// A negative wait reaches the server core as a large unsigned one, which it holds to 300 ms.
std::int32_t TKestraIntfV4Impl::ReadBlockEx(std::int32_t aHandle, std::int32_t aTimeOut, QVariant &aCANBlock,
                                            std::int32_t &Result)
{
    return ReadBlockWith(aHandle, aTimeOut < 0 ? std::int32_t(QuorServer::kReadExMaxMs) : aTimeOut, 8, aCANBlock,
                         Result, "ReadBlockEx");
}

std::int32_t TKestraIntfV4Impl::ReadBlockEx2(std::int32_t aHandle, std::int32_t aTimeOut, QVariant &aCANBlock,
                                             std::int32_t &Result)
{
    return ReadBlockWith(aHandle, aTimeOut < 0 ? std::int32_t(QuorServer::kReadExMaxMs) : aTimeOut, 255, aCANBlock,
                         Result, "ReadBlockEx2");
}

std::int32_t TKestraIntfV4Impl::ReadOSBroadCasts(std::int32_t aHandle, QVariant &, std::int32_t &)
{
    return Guarded("ReadOSBroadCasts", hr::S_FALSE, [&] {
        Tie(std::uint32_t(aHandle), "ReadOSBroadCasts");
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::ReadUDPBlock(std::int32_t aHandle, QVariant &aUDPBlock, std::int32_t &Result)
{
    return Guarded("ReadUDPBlock", hr::S_FALSE, [&] {
        WITH_CORE("ReadUDPBlock", aHandle)
        TUDPMsg record{};
        Result = core->ReadUDPBlock(std::uint32_t(aHandle), record);
        if (Result == qssOK && !UDPMsg2Variant(record, aUDPBlock))
            Result = qssConvertFailure;
        if (Result != qssOK) {
            aUDPBlock = QVariant();
            return hr::S_FALSE;
        }
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::ReadUDPBlockV6(std::int32_t aHandle, QVariant &aUDPBlock, std::int32_t &Result)
{
    if (m_version == 5) {
        Result = qssGeneralFailure;
        aUDPBlock = QVariant();
    }
    // Most calls are polls that find nothing: the message (a block object) is made only for one
    // that came.
    std::optional<TUDPMsgV6> message;
    const auto work = [&] {
        WITH_CORE("ReadUDPBlockV6", aHandle)
        if (core->GetUDPStatusV6(std::uint32_t(aHandle)) == qssNoNewMessages) {
            Result = qssNoNewMessages;
        } else {
            message.emplace();
            Result = core->ReadUDPBlockV6(std::uint32_t(aHandle), *message);
        }
        if (Result == qssOK && !message->ToVariant(aUDPBlock, nullptr))
            Result = qssConvertFailure;
        if (Result != qssOK) {
            aUDPBlock = QVariant();
            return hr::S_FALSE;
        }
        return hr::S_OK;
    };
    if (m_version != 5)
        return Guarded("ReadUDPBlockV6", hr::S_FALSE, work);
    // Version 5 names the message it was reading in its exception lines.
    Quorinfo_ns::TQuorFI fi(u"TKestraIntfV5Impl::ReadUDPBlockV6", ServerTrace::Engine());
    try {
        return work();
    } catch (const platform::EReadError &e) {
        ServerTrace::Print(0x101,
                           u"TKestraIntfV5Impl::ReadUDPBlockV6 - Exception(%s) inside COM call; related to stream read "
                           u"access: \"%s\" !!!! UDPMsg: \"%s\"",
                           "EReadError", e.Message(), message ? message->Describe() : QString());
    } catch (const platform::Exception &e) {
        ServerTrace::Print(0x101, u"TKestraIntfV5Impl::ReadUDPBlockV6 - Exception(%s) inside COM call: \"%s\" !!! UDPMsg: \"%s\"",
                           "Exception", e.Message(), message ? message->Describe() : QString());
    } catch (...) {
        ServerTrace::Print(0x101, u"TKestraIntfV5Impl::ReadUDPBlockV6 - Exception inside COM call !!! UDPMsg: \"%s\"",
                           message ? message->Describe() : QString());
    }
    return hr::S_FALSE;
}

std::int32_t TKestraIntfV4Impl::ReadUDPBroadCasts(std::int32_t aHandle, QVariant &aUDPVector, std::int32_t &Result)
{
    return Guarded("ReadUDPBroadCasts", hr::S_FALSE, [&] {
        WITH_CORE("ReadUDPBroadCasts", aHandle)
        std::vector<TUDPMsg> records;
        core->GetDevicesV5(records);
        Result = UDPMsgVector2Variant(records, aUDPVector) ? qssOK : qssConvertFailure;
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::ReadUDPBroadCastsV6(std::int32_t aHandle, QVariant &aUDPVector, std::int32_t &Result)
{
    return Guarded("ReadUDPBroadCastsV6", hr::S_FALSE, [&] {
        WITH_CORE("ReadUDPBroadCastsV6", aHandle)
        std::vector<std::unique_ptr<TUDPMsgV6>> messages;
        core->GetDevicesV6(messages);
        TUDPMsgsV6 list(nullptr, 0, u"Vector");
        for (auto &m : messages)
            list.InsertElem(Bo_ns::BO_END_POS, m.release(), true);
        Result = list.ToVariant(aUDPVector, nullptr) ? qssOK : qssConvertFailure;
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::RemoveKnownDevice(std::int32_t aHandle, QVariant aDeviceAddress,
                                                  std::int32_t &Result)
{
    return Guarded("RemoveKnownDevice", hr::S_FALSE, [&] {
        WITH_CORE("RemoveKnownDevice", aHandle)
        TDeviceAddr address;
        if (!address.FromVariant(aDeviceAddress)) {
            Result = qssConvertFailure;
            return hr::S_FALSE;
        }
        Result = core->RemoveDevice(address);
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::SendBlock(std::int32_t aHandle, QVariant aCANBlock, std::int32_t &Result)
{
    return Guarded("SendBlock", hr::S_FALSE, [&] {
        WITH_CORE("SendBlock", aHandle)
        QuorCANBlock block;
        if (!Variant2CANBlock(aCANBlock, block)) {
            Result = qssConvertFailure;
            return hr::S_FALSE;
        }
        Result = core->SendBlock(std::uint32_t(aHandle), block);
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::SendOSBroadCast(std::int32_t aHandle, QVariant, std::int32_t &)
{
    return Guarded("SendOSBroadCast", hr::S_FALSE, [&] {
        Tie(std::uint32_t(aHandle), "SendOSBroadCast");
        return hr::S_OK;
    });
}

std::int32_t TKestraIntfV4Impl::SendUDPBlock(std::int32_t aHandle, QVariant aUDPBlock, std::int32_t &Result)
{
    return Guarded("SendUDPBlock", hr::S_FALSE, [&] {
        WITH_CORE("SendUDPBlock", aHandle)
        TUDPMsg record{};
        if (!Variant2UDPMsg(aUDPBlock, record)) {
            Result = qssConvertFailure;
            return hr::S_FALSE;
        }
        Result = core->SendUDPBlock(std::uint32_t(aHandle), record.SenderIP, record);
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::SendUDPBlockV6(std::int32_t aHanlde, QVariant aUDPBlock, std::int32_t &Result)
{
    return Guarded("SendUDPBlockV6", hr::S_FALSE, [&] {
        WITH_CORE("SendUDPBlockV6", aHanlde)
        TUDPMsgV6 message;
        const bool read = aUDPBlock.typeId() == QMetaType::QByteArray && message.FromVariant(aUDPBlock, nullptr);
        aUDPBlock = QVariant();
        if (!read) {
            Result = qssConvertFailure;
            return hr::S_FALSE;
        }
        Result = core->SendUDPBlockV6(std::uint32_t(aHanlde), message.GetFromIP(), message);
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::SetFilter(std::int32_t aHandle, std::int32_t aFilter, std::int32_t aFilterMask,
                                          std::int32_t &Result)
{
    return Guarded("SetFilter", hr::S_FALSE, [&] {
        WITH_CORE("SetFilter", aHandle)
        Result = core->SetFilter(std::uint32_t(aHandle), std::uint32_t(aFilter), std::uint32_t(aFilterMask));
        return Answer(Result);
    });
}

std::int32_t TKestraIntfV4Impl::SetLogging(std::int32_t aHandle, std::int32_t aLogTypes, std::int32_t &Result)
{
    return Guarded("SetLogging", hr::S_FALSE, [&] {
        WITH_CORE("SetLogging", aHandle)
        Result = core->SetClientLogging(std::uint32_t(aHandle), std::uint32_t(aLogTypes));
        return hr::S_OK;
    });
}

#undef WITH_CORE

std::int32_t TKestraIntfV4Impl::Invoke(const platform::RpcPeer &, std::int32_t dispId, const platform::RpcArgs &in,
                                       platform::RpcArgs &out)
{
    return InvokeV4(dispId, in, out);
}

std::int32_t TKestraIntfV4Impl::GetIDsOfNames(const QStringList &names, std::vector<std::int32_t> &ids)
{
    const QUuid &iid = m_version == 3   ? Kestra_tlb::IID_IKestraIntfV3
                       : m_version == 5 ? Kestra_tlb::IID_IKestraIntfV5
                                        : Kestra_tlb::IID_IKestraIntfV4;
    return Kestra_tlb::GetIDsOfNames(iid, names, ids) ? platform::hresult::S_OK
                                                      : platform::hresult::DISP_E_UNKNOWNNAME;
}

std::int32_t TKestraIntfV4Impl::InvokeV4(std::int32_t dispId, const platform::RpcArgs &in, platform::RpcArgs &out)
{
    std::int32_t result = 0;
    QVariant var;
    std::int32_t hresult = hr::DISP_E_MEMBERNOTFOUND;
    // Each method: its in-arguments checked, then its out-arguments in table order.
    auto run = [&](std::size_t count, auto &&call, bool withVariant) {
        TKestraCallArgs args(in, count);
        std::int32_t h = call(args);
        if (!args.Ok())
            return args.Failure();
        if (withVariant)
            out.push_back(RpcValue::fromVariant(var));
        out.push_back(RpcValue::i4(result));
        return h;
    };
    switch (static_cast<Disp>(dispId)) {
    case Disp::CloseConnection:
        return run(1, [&](TKestraCallArgs &a) { int h = a.I4(0); return a.Ok() ? CloseConnection(h, result) : 0; }, false);
    case Disp::GetUDPStatus:
        return run(1, [&](TKestraCallArgs &a) { int h = a.I4(0); return a.Ok() ? GetUDPStatus(h, result) : 0; }, false);
    case Disp::GetVersion:
        return run(0, [&](TKestraCallArgs &a) { return a.Ok() ? GetVersion(result) : 0; }, false);
    case Disp::OpenSerialConnection:
        return run(2, [&](TKestraCallArgs &a) {
            int h = a.I4(0), p = a.I4(1);
            return a.Ok() ? OpenSerialConnection(h, p, result) : 0;
        }, false);
    case Disp::OpenTCPConnection:
        return run(3, [&](TKestraCallArgs &a) {
            int h = a.I4(0);
            QString host = a.Str(1);
            int p = a.I4(2);
            return a.Ok() ? OpenTCPConnection(h, host, p, result) : 0;
        }, false);
    case Disp::ReadBlock:
    case Disp::ReadBlock2:
    case Disp::ReadUDPBlock:
    case Disp::ReadUDPBroadCasts:
    case Disp::ReadUDPBlockV6:
    case Disp::ReadUDPBroadCastsV6:
    case Disp::ReadOSBroadCasts:
        return run(1, [&](TKestraCallArgs &a) {
            int h = a.I4(0);
            if (!a.Ok())
                return 0;
            switch (static_cast<Disp>(dispId)) {
            case Disp::ReadBlock: return ReadBlock(h, var, result);
            case Disp::ReadBlock2: return ReadBlock2(h, var, result);
            case Disp::ReadUDPBlock: return ReadUDPBlock(h, var, result);
            case Disp::ReadUDPBroadCasts: return ReadUDPBroadCasts(h, var, result);
            case Disp::ReadUDPBlockV6: return ReadUDPBlockV6(h, var, result);
            case Disp::ReadUDPBroadCastsV6: return ReadUDPBroadCastsV6(h, var, result);
            default: return ReadOSBroadCasts(h, var, result);
            }
        }, true);
    case Disp::ReadBlockEx:
    case Disp::ReadBlockEx2:
        return run(2, [&](TKestraCallArgs &a) {
            int h = a.I4(0), t = a.I4(1);
            if (!a.Ok())
                return 0;
            return dispId == int(Disp::ReadBlockEx) ? ReadBlockEx(h, t, var, result) : ReadBlockEx2(h, t, var, result);
        }, true);
    case Disp::SendBlock:
    case Disp::SendUDPBlock:
    case Disp::SendUDPBlockV6:
    case Disp::SendOSBroadCast:
    case Disp::OpenConnection:
    case Disp::AddKnownDevice:
    case Disp::RemoveKnownDevice:
        return run(2, [&](TKestraCallArgs &a) {
            int h = a.I4(0);
            QVariant v = a.Var(1);
            if (!a.Ok())
                return 0;
            switch (static_cast<Disp>(dispId)) {
            case Disp::SendBlock: return SendBlock(h, v, result);
            case Disp::SendUDPBlock: return SendUDPBlock(h, v, result);
            case Disp::SendUDPBlockV6: return SendUDPBlockV6(h, v, result);
            case Disp::SendOSBroadCast: return SendOSBroadCast(h, v, result);
            case Disp::OpenConnection: return OpenConnection(h, v, result);
            case Disp::AddKnownDevice: return AddKnownDevice(h, v, result);
            default: return RemoveKnownDevice(h, v, result);
            }
        }, false);
    case Disp::SetFilter:
        return run(3, [&](TKestraCallArgs &a) {
            int h = a.I4(0), f = a.I4(1), m = a.I4(2);
            return a.Ok() ? SetFilter(h, f, m, result) : 0;
        }, false);
    case Disp::Ping:
        return run(2, [&](TKestraCallArgs &a) {
            QString host = a.Str(0);
            int t = a.I4(1);
            return a.Ok() ? Ping(host, t, result) : 0;
        }, false);
    case Disp::SetLogging:
        return run(2, [&](TKestraCallArgs &a) {
            int h = a.I4(0), l = a.I4(1);
            return a.Ok() ? SetLogging(h, l, result) : 0;
        }, false);
    case Disp::LogText:
        return run(4, [&](TKestraCallArgs &a) {
            int h = a.I4(0);
            QString action = a.Str(1), text = a.Str(2);
            int type = a.I4(3);
            return a.Ok() ? LogText(h, action, text, type, result) : 0;
        }, false);
    case Disp::GetUDPStatusV6:
        return run(1, [&](TKestraCallArgs &a) { int h = a.I4(0); return a.Ok() ? GetUDPStatusV6(h, result) : 0; }, false);
    case Disp::KestraCommand:
        break;
    }
    return hresult;
}
