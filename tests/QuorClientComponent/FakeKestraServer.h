#pragma once
// A scripted server object: blocks queued for the reads, results chosen per send, every call
// recorded. A "waiting" read with nothing queued moves the test clock by its time-out, so waits
// cost no real time.

#include "HResult.h"
#include "QuorCANBlock.h"
#include "QuorServerState.h"
#include "TKestraServerProxy.h"
#include "UDPMsg.h"
#include "UDPMsgV6.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Quorcc_test {

using Kestralib_ns::QuorCANBlock;
using Disp = Kestra_tlb::DispV4;

struct FakeState
{
    std::int64_t clock = 1000;
    bool alive = true;
    std::deque<QuorCANBlock> blocks;
    std::deque<Kestralib_ns::TUDPMsg> broadcasts;
    std::deque<std::int32_t> sendResults; // qssOK when empty
    std::vector<QuorCANBlock> sent;
    std::vector<std::pair<Disp, platform::RpcArgs>> calls;
    std::int32_t openResult = qssOK;
    std::int32_t readResult = qssOK; // a ReadBlock2 answer other than a block
    // Called on every SendBlock: lets a test put the device's answer in the queue.
    std::function<void(const QuorCANBlock &)> device;
    // Called by every read that finds nothing queued.
    std::function<void()> idle;
    int created = 0;
    std::vector<std::pair<std::uint32_t, QByteArray>> udpSent; // destination, datagram
    std::int32_t udpResult = qssOK;
};

class FakeKestraServer : public TKestraServerProxy
{
public:
    explicit FakeKestraServer(std::shared_ptr<FakeState> s) : m_s(std::move(s)) {}

    platform::RpcClient::Result Call(Disp method, const platform::RpcArgs &args) override
    {
        using platform::RpcValue;
        namespace hr = platform::hresult;
        m_s->calls.emplace_back(method, args);
        if (!m_s->alive)
            return {hr::RPC_E_DISCONNECTED, {}};
        auto answer = [](std::int32_t result, std::vector<RpcValue> out = {}) {
            out.push_back(RpcValue::i4(result));
            return platform::RpcClient::Result{result == qssOK ? hr::S_OK : hr::S_FALSE, out};
        };
        switch (method) {
        case Disp::OpenConnection: return answer(m_s->openResult);
        case Disp::CloseConnection:
        case Disp::SetFilter: return answer(qssOK);
        case Disp::ReadBlock2:
        case Disp::ReadBlockEx2: {
            if (m_s->readResult != qssOK)
                return answer(m_s->readResult, {RpcValue::empty()});
            if (m_s->blocks.empty() && m_s->idle)
                m_s->idle();
            if (m_s->blocks.empty()) {
                if (method == Disp::ReadBlockEx2)
                    m_s->clock += args[1].toInt();
                return answer(qssNoNewMessages, {RpcValue::empty()});
            }
            QVariant var;
            Kestralib_ns::CANBlock2Variant(m_s->blocks.front(), var);
            m_s->blocks.pop_front();
            return answer(qssOK, {RpcValue::fromVariant(var)});
        }
        case Disp::ReadUDPBlock: {
            if (m_s->broadcasts.empty())
                return answer(qssNoNewMessages, {RpcValue::empty()});
            QVariant var;
            Kestralib_ns::UDPMsg2Variant(m_s->broadcasts.front(), var);
            m_s->broadcasts.pop_front();
            return answer(qssOK, {RpcValue::fromVariant(var)});
        }
        case Disp::SendBlock: {
            QVariant var = args[1].toVariant();
            QuorCANBlock block{};
            Kestralib_ns::Variant2CANBlock(var, block);
            m_s->sent.push_back(block);
            std::int32_t result = qssOK;
            if (!m_s->sendResults.empty()) {
                result = m_s->sendResults.front();
                m_s->sendResults.pop_front();
            }
            if (result == qssOK && m_s->device)
                m_s->device(block);
            return answer(result);
        }
        case Disp::SendUDPBlockV6: {
            QVariant var = args[1].toVariant();
            Kestralib_ns::TUDPMsgV6 message;
            if (!message.FromVariant(var, nullptr))
                return answer(qssReadVariantDataFailed);
            m_s->udpSent.emplace_back(message.GetFromIP(), message.GetDataBytes());
            return answer(m_s->udpResult);
        }
        default: return answer(qssNotSupported);
        }
    }

private:
    std::shared_ptr<FakeState> m_s;
};

} // namespace Quorcc_test
