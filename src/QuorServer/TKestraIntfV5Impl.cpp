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

TKestraIntfV5Impl::TKestraIntfV5Impl(std::shared_ptr<TKestraAutomation> automation)
    : TKestraIntfV4Impl(std::move(automation), "TKestraIntfV5Impl", 5)
{
}

std::int32_t TKestraIntfV5Impl::KestraCommand(std::uint32_t Command, std::int32_t Handle, QVariant &Data,
                                              std::int32_t &Result)
{
    Result = qssOK;
    try {
        Tie(std::uint32_t(Handle), "KestraCommand");
        Result = RunCommand(Command, Handle, Data);
        return Answer(Result);
    } catch (const platform::Exception &e) {
        ServerTrace::Print(0x101, u"Exception inside COM call: %s : %s", "TKestraIntfV5Impl::KestraCommand",
                           e.Message());
    } catch (...) {
        ServerTrace::Print(0x101, u"Exception inside COM call: %s", "TKestraIntfV5Impl::KestraCommand");
    }
    Result = qssAnyExeptionOccurred;
    return hr::S_FALSE;
}

std::int32_t TKestraIntfV5Impl::RunCommand(std::uint32_t Command, std::int32_t Handle, QVariant &Data)
{
    const TKestraAutomation::TEnvironment &env = m_auto->Environment();
    switch (Command) {
    case Kestra_tlb::kCmdSetClientName: {
        if (Data.typeId() != QMetaType::QString)
            return qssReadVariantDataFailed;
        const QString name = Data.toString();
        Data = QVariant();
        QuorServer *core = m_auto->Server();
        return core ? core->SetClientName(std::uint32_t(Handle), name) : qssGeneralFailure;
    }
    case std::uint32_t(kKestraCommandHttp): {
        TKestraDataHttpReq request;
        if (!request.FromVariant(Data))
            return qssReadVariantDataFailed;
        // A client's request leaves the machine only to an allowed https host, through a
        // client with time and size limits; everything else is refused as not carried out.
        if (!env.RequestHttp || !m_auto->IsAllowedHttpUri(request.GetText(QStringLiteral("HttpUri"))))
            return qssReadVariantDataFailed;
        TKestraDataHttpRes response;
        if (!env.RequestHttp(request, response) || !response.ToVariant(Data))
            return qssReadVariantDataFailed;
        return qssOK;
    }
    case Kestra_tlb::kCmdServerPath:
        Data = QVariant(env.ServerPath);
        return qssOK;
    case Kestra_tlb::kCmdLogfileName:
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
    if (!args.Ok())
        return args.Failure();
    std::int32_t result = 0;
    const std::int32_t h = KestraCommand(command, handle, data, result);
    out.push_back(platform::RpcValue::fromVariant(data));
    out.push_back(platform::RpcValue::i4(result));
    return h;
}
