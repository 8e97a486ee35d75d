/*
 * Serves the calls of a version 5 object: Invoke picks out the command entry and leaves every
 * other dispatch id to InvokeV4 of the base class. KestraCommand ties the object to the handle,
 * catches exceptions and turns the result code into an HRESULT, while RunCommand chooses the work
 * by command number. Data is input and output at once: one QVariant goes down by reference and
 * returns to the caller as the first output value, ahead of the result code.
 */
#include "TKestraIntfV5Impl.h"

#include "Exception.h"
#include "HResult.h"
#include "KestraDataHttp.h"
#include "KestraTlb.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "ServerTrace.h"
#include "TKestraCallArgs.h"

using namespace Kestralib_ns;
namespace hr = platform::hresult;

TKestraIntfV5Impl::TKestraIntfV5Impl(std::shared_ptr<TKestraAutomation> automation, std::uint64_t connection)
    : TKestraIntfV4Impl(std::move(automation), "TKestraIntfV5Impl", 5, connection)
{
}

std::int32_t TKestraIntfV5Impl::KestraCommand(std::uint32_t Command, std::int32_t Handle, QVariant &Data,
                                              std::int32_t &Result)
{
    Quorinfo_ns::TQuorFI fi(u"TKestraIntfV5Impl::KestraCommand", ServerTrace::Engine());
    Result = qssOK;
    try {
        // Only naming the client needs the handle; the other commands are served whatever it is.
        const bool ownHandle = Tie(std::uint32_t(Handle), "KestraCommand");
        // Tie has already run for every command, so a mere path query with a non-zero handle can
        // tie the object too; its outcome counts only here.
        if (Command == Kestra_tlb::kCmdSetClientName && !ownHandle)
            Result = qssRecipientUnknown;
        else
            Result = RunCommand(Command, Handle, Data);
        return Answer(Result);
    } catch (const platform::Exception &e) {
        ServerTrace::Print(0x101, u"Exception inside COM call: %s : %s", "TKestraIntfV5Impl::KestraCommand",
                           e.Message());
    } catch (...) {
        ServerTrace::Print(0x101, u"Exception inside COM call: %s", "TKestraIntfV5Impl::KestraCommand");
    }
    // Reached only after an exception, which must not leave the call; Data keeps whatever the work
    // had put into it by then.
    Result = qssAnyExeptionOccurred;
    return hr::S_FALSE;
}

std::int32_t TKestraIntfV5Impl::RunCommand(std::uint32_t Command, std::int32_t Handle, QVariant &Data)
{
    const TKestraAutomation::TEnvironment &env = m_auto->Environment();
    QuorServer *core = m_auto->Server();
    switch (Command) {
    case Kestra_tlb::kCmdSetClientName:
        return core ? core->SetClientName(std::uint32_t(Handle), Data) : qssGeneralFailure;
    case std::uint32_t(kKestraCommandHttp): {
        if (!core)
            return qssReadVariantDataFailed;
        // A client's request goes out only as a web request to a named host (the web service owns
        // the time and size limits); anything else is refused as not carried out.
        QVariant probe = Data;
        // FromVariant works on a copy, so whatever it does to its argument, RequestHttp gets the
        // Data the client sent.
        TKestraDataHttpReq request;
        if (!request.FromVariant(probe) || !m_auto->IsAllowedHttpUri(request.GetText(QStringLiteral("HttpUri")))) {
            // Data goes back as an output value, so without this the client would receive its own
            // request in place of an answer.
            Data = QVariant();
            return qssReadVariantDataFailed;
        }
        return core->RequestHttp(Data);
    }
    case Kestra_tlb::kCmdServerPath:
        if (core)
            return core->GetExeNameVariant(Data);
        // Without a core the environment answers, so both path queries work with no server
        // running.
        Data = QVariant(env.ServerPath);
        return qssOK;
    case Kestra_tlb::kCmdLogfileName:
        if (core)
            return core->GetLogFileNameVariant(Data);
        // The callback may be unset; the answer is then an empty string, still with qssOK.
        Data = QVariant(env.LogfileName ? env.LogfileName() : QString());
        return qssOK;
    default:
        return qssInvalidCommand;
    }
}

std::int32_t TKestraIntfV5Impl::Invoke(const platform::RpcPeer &, std::int32_t dispId, const platform::RpcArgs &in,
                                       platform::RpcArgs &out)
{
    if (dispId != std::int32_t(Kestra_tlb::DispV4::KestraCommand))
        return InvokeV4(dispId, in, out);
    TKestraCallArgs args(in, 3);
    const std::uint32_t command = args.UI4(0);
    const std::int32_t handle = args.I4(1);
    QVariant data = args.Var(2);
    // One check covers all three conversions; on a failure no command has run and out is still
    // untouched.
    if (!args.Ok())
        return args.Failure();
    std::int32_t result = 0;
    const std::int32_t h = KestraCommand(command, handle, data, result);
    out.push_back(platform::RpcValue::fromVariant(data));
    out.push_back(platform::RpcValue::i4(result));
    return h;
}
