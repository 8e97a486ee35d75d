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
#include "UDPMsgsV6.h"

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
    int created = 0; // connection attempts: creations of the version object
    std::int32_t version = 0x03001100;
    std::vector<std::pair<std::uint32_t, QByteArray>> udpSent; // destination, datagram
    std::int32_t udpResult = qssOK;
    // V6 broadcasts pending for this client, and the server's broadcast lists: sender and datagram.
    std::deque<std::pair<std::uint32_t, QByteArray>> v6Pending;
    std::vector<std::pair<std::uint32_t, QByteArray>> v6List;
    std::vector<Kestralib_ns::TUDPMsg> v5List;
    std::int32_t listResult = qssOK;
    QString location = QStringLiteral("/opt/quor/Kestra");
    std::int32_t commandResult = qssOK;
    // Answers KestraCommand calls other than the location request when set.
    std::function<platform::RpcClient::Result(const platform::RpcArgs &)> command;
    std::int32_t loggingResult = qssOK;

    int CallsOf(Disp method) const
    {
        int n = 0;
        for (const auto &c : calls)
            n += c.first == method;
        return n;
    }
};

inline std::unique_ptr<Kestralib_ns::TUDPMsgV6> V6Message(std::uint32_t ip, const QByteArray &datagram)
{
    auto m = std::make_unique<Kestralib_ns::TUDPMsgV6>();
    m->SetFromIP(ip);
    m->SetFromPort(2009);
    m->SetData(datagram);
    return m;
}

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
        case Disp::GetVersion: return answer(m_s->version);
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
        case Disp::ReadUDPBlockV6: {
            if (m_s->v6Pending.empty())
                return answer(qssNoNewMessages, {RpcValue::empty()});
            QVariant var;
            V6Message(m_s->v6Pending.front().first, m_s->v6Pending.front().second)->ToVariant(var, nullptr);
            m_s->v6Pending.pop_front();
            return answer(qssOK, {RpcValue::fromVariant(var)});
        }
        case Disp::ReadUDPBroadCastsV6: {
            if (m_s->listResult != qssOK)
                return answer(m_s->listResult, {RpcValue::empty()});
            Kestralib_ns::TUDPMsgsV6 list(nullptr, 0, u"Vector");
            for (const auto &[ip, datagram] : m_s->v6List)
                list.InsertElem(Bo_ns::BO_END_POS, V6Message(ip, datagram).release(), true);
            QVariant var;
            list.ToVariant(var, nullptr);
            return answer(qssOK, {RpcValue::fromVariant(var)});
        }
        case Disp::ReadUDPBroadCasts: {
            if (m_s->listResult != qssOK)
                return answer(m_s->listResult, {RpcValue::empty()});
            QVariant var;
            Kestralib_ns::UDPMsgVector2Variant(m_s->v5List, var);
            return answer(qssOK, {RpcValue::fromVariant(var)});
        }
        case Disp::SetLogging: return answer(m_s->loggingResult);
        case Disp::KestraCommand: {
            if (m_s->command && args.size() == 3 && args[0].toUInt() != Kestra_tlb::kCmdServerPath)
                return m_s->command(args);
            if (args.size() != 3 || args[0].toUInt() != Kestra_tlb::kCmdServerPath || m_s->commandResult != qssOK)
                return answer(m_s->commandResult == qssOK ? qssInvalidCommand : m_s->commandResult,
                              {RpcValue::empty()});
            return answer(qssOK, {RpcValue::str(m_s->location)});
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
