#pragma once

#include "FakeKestraServer.h"
#include "TQuorCommunicationClient.h"

#include <gtest/gtest.h>

namespace Quorcc_test {

inline QuorCANBlock Block(std::uint32_t id, std::vector<std::uint8_t> data, std::uint8_t handle = 0)
{
    QuorCANBlock b{};
    b.Id = id;
    b.Handle = handle;
    b.Length = std::uint8_t(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        b.Data[i] = data[i];
    return b;
}

// A component on the scripted server, with the test clock and no pacing waits.
class ClientFixture : public ::testing::Test
{
protected:
    std::unique_ptr<TQuorCommunicationClient> Make(bool serverUp = true)
    {
        auto s = m_s;
        auto up = std::make_shared<bool>(serverUp);
        m_up = up;
        auto c = std::make_unique<TQuorCommunicationClient>(
            nullptr, [s, up](std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
                ++s->created;
                if (!*up) {
                    hr = platform::hresult::E_FAIL;
                    return nullptr;
                }
                hr = platform::hresult::S_OK;
                s->alive = true;
                return std::make_unique<FakeKestraServer>(s);
            });
        c->Now = [s] { return s->clock; };
        c->TicksSend = 0;
        c->TicksSendFailed = 0;
        c->UseInternalTimer = false;
        c->ShowUserMessage = [this](std::uint32_t id) { m_shown.push_back(id); };
        return c;
    }
    bool Open(TQuorCommunicationClient &c, std::uint32_t ip = 0xC0A80101, std::uint32_t serial = 0x123456)
    {
        Kestralib_ns::TDeviceAddr a;
        a.ConnectionKind = Kestralib_ns::qckFixedIP;
        a.IP = ip;
        a.MAC = serial;
        return c.OpenConnection(a);
    }

    std::shared_ptr<FakeState> m_s = std::make_shared<FakeState>();
    std::shared_ptr<bool> m_up;
    std::vector<std::uint32_t> m_shown;
};

} // namespace Quorcc_test
