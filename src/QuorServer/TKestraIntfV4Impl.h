#pragma once
// The server's automation object of interface version 4: tied to its client's
// handle by the first call that carries one, it converts the call's VARIANTs
// into wire records, calls the server core and answers HRESULT and Result.
// Version 5 adds the command entry; version 3 answers through the same work.
//
// Threads: calls arrive on the RPC workers, several at once, also on one object;
// the object holds no lock of its own (the tie is one compare-and-exchange).
#include "Exception.h"
#include "IRpcObject.h"
#include "ServerTrace.h"
#include "TKestraAutomation.h"
#include "TQuorFI.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <memory>

class TKestraIntfV4Impl : public platform::IRpcObject
{
public:
    // connection: the RPC connection of the client that made the object; the client handles the
    // object serves belong to it.
    explicit TKestraIntfV4Impl(std::shared_ptr<TKestraAutomation> automation, std::uint64_t connection = 0);
    ~TKestraIntfV4Impl() override;

    std::int32_t Invoke(const platform::RpcPeer &peer, std::int32_t dispId, const platform::RpcArgs &in,
                        platform::RpcArgs &out) override;
    // Names of the object's interface (version 3, 4 or 5) from the type library, for late binding.
    std::int32_t GetIDsOfNames(const QStringList &names, std::vector<std::int32_t> &ids) override;

    std::uint32_t ClientHandle() const { return FClientHandle; }

    std::int32_t AddKnownDevice(std::int32_t aHandle, QVariant aDeviceAddress, std::int32_t &Result);
    std::int32_t CloseConnection(std::int32_t aHandle, std::int32_t &Result);
    std::int32_t GetUDPStatus(std::int32_t aHandle, std::int32_t &Result);
    std::int32_t GetUDPStatusV6(std::int32_t aHandle, std::int32_t &Result);
    std::int32_t GetVersion(std::int32_t &Version);
    std::int32_t LogText(std::int32_t aHandle, const QString &aAction, const QString &aText, std::int32_t aLogType,
                         std::int32_t &Result);
    std::int32_t OpenConnection(std::int32_t aHandle, QVariant aDeviceAddress, std::int32_t &Result);
    std::int32_t OpenSerialConnection(std::int32_t aHandle, std::int32_t aPort, std::int32_t &Result);
    std::int32_t OpenTCPConnection(std::int32_t aHandle, const QString &aHost, std::int32_t aPort,
                                   std::int32_t &Result);
    std::int32_t Ping(const QString &aHost, std::int32_t aTimeOut, std::int32_t &ResponseTime);
    std::int32_t ReadBlock(std::int32_t aHandle, QVariant &aCANBlock, std::int32_t &Result);
    std::int32_t ReadBlock2(std::int32_t aHandle, QVariant &aCANBlock, std::int32_t &Result);
    std::int32_t ReadBlockEx(std::int32_t aHandle, std::int32_t aTimeOut, QVariant &aCANBlock, std::int32_t &Result);
    std::int32_t ReadBlockEx2(std::int32_t aHandle, std::int32_t aTimeOut, QVariant &aCANBlock,
                              std::int32_t &Result);
    std::int32_t ReadOSBroadCasts(std::int32_t aHandle, QVariant &aUDPVector, std::int32_t &Result);
    std::int32_t ReadUDPBlock(std::int32_t aHandle, QVariant &aUDPBlock, std::int32_t &Result);
    std::int32_t ReadUDPBlockV6(std::int32_t aHandle, QVariant &aUDPBlock, std::int32_t &Result);
    std::int32_t ReadUDPBroadCasts(std::int32_t aHandle, QVariant &aUDPVector, std::int32_t &Result);
    std::int32_t ReadUDPBroadCastsV6(std::int32_t aHandle, QVariant &aUDPVector, std::int32_t &Result);
    std::int32_t RemoveKnownDevice(std::int32_t aHandle, QVariant aDeviceAddress, std::int32_t &Result);
    std::int32_t SendBlock(std::int32_t aHandle, QVariant aCANBlock, std::int32_t &Result);
    std::int32_t SendOSBroadCast(std::int32_t aHandle, QVariant aOSBC, std::int32_t &Result);
    std::int32_t SendUDPBlock(std::int32_t aHandle, QVariant aUDPBlock, std::int32_t &Result);
    std::int32_t SendUDPBlockV6(std::int32_t aHanlde, QVariant aUDPBlock, std::int32_t &Result);
    std::int32_t SetFilter(std::int32_t aHandle, std::int32_t aFilter, std::int32_t aFilterMask,
                           std::int32_t &Result);
    std::int32_t SetLogging(std::int32_t aHandle, std::int32_t aLogTypes, std::int32_t &Result);

    // The answer of a successful or failed operation: S_OK for result 0, else S_FALSE.
    static std::int32_t Answer(std::int32_t result);

protected:
    TKestraIntfV4Impl(std::shared_ptr<TKestraAutomation> automation, const char *className, int version,
                      std::uint64_t connection);

    // Ties the object to the first non-zero handle it sees, once, and tells the server core. False
    // (nothing tied) for a reserved handle or one that another client's connection uses.
    bool Tie(std::uint32_t handle, const char *method);
    // Runs the work of a method and turns an exception into a log line and `failure`.
    template <typename Work>
    std::int32_t Guarded(const char *method, std::int32_t failure, Work &&work);
    QString MethodText(const char *method) const;
    std::int32_t ReadBlockWith(std::int32_t aHandle, std::int32_t timeOut, int maxLength, QVariant &aCANBlock,
                               std::int32_t &Result, const char *method);
    // The dispatch of the methods both version 4 and version 5 have.
    std::int32_t InvokeV4(std::int32_t dispId, const platform::RpcArgs &in, platform::RpcArgs &out);

    const char *const m_className;
    const int m_version; // 3, 4 or 5: where the versions' log lines and answers differ
    std::shared_ptr<TKestraAutomation> m_auto;
    const std::uint64_t m_connection;
    std::atomic<std::uint32_t> FClientHandle{0};
};

template <typename Work>
std::int32_t TKestraIntfV4Impl::Guarded(const char *method, std::int32_t failure, Work &&work)
{
    Quorinfo_ns::TQuorFI fi(ServerTrace::ScopeName(m_className, method), ServerTrace::Engine());
    try {
        return work();
    } catch (const platform::Exception &e) {
        ServerTrace::Print(0x101, u"Exception inside COM call: %s : %s", MethodText(method), e.Message());
    } catch (...) {
        ServerTrace::Print(0x101, u"Exception inside COM call: %s", MethodText(method));
    }
    return failure;
}
