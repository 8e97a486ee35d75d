#include "TKestraIntfV3Impl.h"

#include "HResult.h"
#include "KestraTlb.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "TKestraCallArgs.h"
#include "UDPMsg.h"

using namespace Kestralib_ns;
using platform::RpcValue;
namespace hr = platform::hresult;
using Disp3 = Kestra_tlb::DispV3;

TKestraIntfV3Impl::TKestraIntfV3Impl(std::shared_ptr<TKestraAutomation> automation, std::uint64_t connection)
    : TKestraIntfV4Impl(std::move(automation), "TKestraIntfV3Impl", 3, connection)
{
}

std::int32_t TKestraIntfV3Impl::GetVersionV3(std::uint32_t &Version)
{
    std::int32_t v = 0;
    const std::int32_t h = GetVersion(v);
    if (h == hr::S_OK)
        Version = std::uint32_t(v);
    return h == hr::E_FAIL ? hr::S_FALSE : h;
}

std::int32_t TKestraIntfV3Impl::ReadUDPBroadCastsV3(std::uint32_t aHandle, QVariant &aUDPVector, std::int8_t &Success)
{
    return Guarded("ReadUDPBroadCasts", hr::S_FALSE, [&] {
        Tie(aHandle, "ReadUDPBroadCasts");
        QuorServer *core = m_auto->Server();
        if (!core) {
            Success = std::int8_t(qssGeneralFailure);
            return hr::S_FALSE;
        }
        std::vector<TUDPMsg> records;
        core->GetDevicesV5(records);
        if (!UDPMsgVector2Variant(records, aUDPVector)) {
            Success = std::int8_t(qssConvertFailure);
            return hr::S_FALSE;
        }
        // The count's low byte, read as a signed byte: 0 and 128..255 records answer S_FALSE too.
        Success = std::int8_t(std::uint8_t(records.size()));
        return Success > 0 ? hr::S_OK : hr::S_FALSE;
    });
}

std::int32_t TKestraIntfV3Impl::Invoke(const platform::RpcPeer &, std::int32_t dispId, const platform::RpcArgs &in,
                                       platform::RpcArgs &out)
{
    using Disp4 = Kestra_tlb::DispV4;
    switch (static_cast<Disp3>(dispId)) {
    case Disp3::GetVersion: {
        TKestraCallArgs args(in, 0);
        if (!args.Ok())
            return args.Failure();
        std::uint32_t version = 0;
        const std::int32_t h = GetVersionV3(version);
        out.push_back(RpcValue::ui4(version));
        return h;
    }
    case Disp3::Ping: // same arguments and answer as version 4
        return InvokeV4(std::int32_t(Disp4::Ping), in, out);
    case Disp3::ReadUDPBroadCasts: {
        TKestraCallArgs args(in, 1);
        const std::uint32_t handle = args.UI4(0);
        if (!args.Ok())
            return args.Failure();
        QVariant vector;
        std::int8_t success = 0;
        const std::int32_t h = ReadUDPBroadCastsV3(handle, vector, success);
        out.push_back(RpcValue::fromVariant(vector));
        out.push_back(RpcValue::i1(success));
        return h;
    }
    default:
        break;
    }

    // The rest: the version-4 work under the version-4 dispatch id, Result cut to its low byte. An
    // unsigned wait above 0x7FFFFFFF arrives negative there and is held to 300 ms like any long one.
    static const std::pair<Disp3, Disp4> same[] = {
        {Disp3::CloseConnection, Disp4::CloseConnection},
        {Disp3::GetUDPStatus, Disp4::GetUDPStatus},
        {Disp3::OpenSerialConnection, Disp4::OpenSerialConnection},
        {Disp3::OpenTCPConnection, Disp4::OpenTCPConnection},
        {Disp3::ReadBlock, Disp4::ReadBlock},
        {Disp3::ReadUDPBlock, Disp4::ReadUDPBlock},
        {Disp3::SendBlock, Disp4::SendBlock},
        {Disp3::SendUDPBlock, Disp4::SendUDPBlock},
        {Disp3::ReadBlockEx, Disp4::ReadBlockEx},
        {Disp3::SetFilter, Disp4::SetFilter},
        {Disp3::OpenConnection, Disp4::OpenConnection},
    };
    for (const auto &[v3, v4] : same) {
        if (dispId != std::int32_t(v3))
            continue;
        platform::RpcArgs v4out;
        const std::int32_t h = InvokeV4(std::int32_t(v4), in, v4out);
        if (v4out.empty())
            return h; // the arguments did not fit
        const std::int32_t result = v4out.back().toInt();
        v4out.pop_back();
        out = std::move(v4out);
        out.push_back(RpcValue::i1(std::int8_t(std::uint8_t(result))));
        return h;
    }
    return hr::DISP_E_MEMBERNOTFOUND;
}
