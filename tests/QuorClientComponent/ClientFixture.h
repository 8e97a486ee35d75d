/*
 * Puts a real TQuorCommunicationClient on top of a scripted server, so tests need neither the
 * Kestra program nor an installer. ScriptedServerAccess fills the client's access record, Make
 * builds a client from it and replaces its clock and user messages, and Open connects it to a
 * device with a fixed IP. Client, server proxy and test share one FakeState, which the test
 * scripts and then inspects. A test that wants a fresh state must replace m_s before it calls
 * Make.
 */
#pragma once

#include "FakeKestraServer.h"
#include "TQuorCommunicationClient.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quorcc_test {

// data may hold at most 255 bytes, because Length is one byte; the bytes after them stay zero.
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

// The access of a component to the scripted server: every class made on `s` while `up` holds,
// no installer, nothing registered, the update lock and install folders below `folder`.
inline TKestraServerAccess ScriptedServerAccess(std::shared_ptr<FakeState> s, std::shared_ptr<bool> up,
                                                const QString &folder)
{
    TKestraServerAccess access;
    access.Create = [s, up](const QUuid &classId, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
        // Counts requests for this one class only, and before the check of up, so failed attempts
        // count as well.
        if (classId == Kestra_tlb::CLSID_KestraIntfV4)
            ++s->created;
        // Read through the shared pointer on each call, so a test can take the server down or
        // bring it back after the client was made.
        if (!*up) {
            hr = platform::hresult::E_FAIL;
            return nullptr;
        }
        hr = platform::hresult::S_OK;
        // Creating a class brings back a server that a test had marked as dead.
        s->alive = true;
        return std::make_unique<FakeKestraServer>(s);
    };
    access.Installer = [] { return nullptr; };
    access.Register = [](const QString &) { return false; };
    access.RegisteredPath = [] { return QString(); };
    access.ServerRunning = [] { return false; };
    access.ExpectedDigest = [](std::uint32_t) { return QByteArray(); };
    access.TerminateApplication = [] {};
    access.LockFolder = folder;
    access.AppDirectory = folder + QStringLiteral("/app");
    access.UserDirectory = folder + QStringLiteral("/user");
    return access;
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
        auto c = std::make_unique<TQuorCommunicationClient>(nullptr, Access(serverUp));
        // Captures the state and not the fixture, so the client keeps its clock even after a test
        // puts a new state into m_s.
        c->Now = [s] { return s->clock; };
        c->TicksSend = 0;
        c->TicksSendFailed = 0;
        c->UseInternalTimer = false;
        // Keeps the message ids for the test to compare. It captures the fixture, so the client
        // must not outlive it.
        c->ShowUserMessage = [this](std::uint32_t id, const QString &) { m_shown.push_back(id); };
        return c;
    }
    // The scripted server behind every class; no installer, nothing registered.
    TKestraServerAccess Access(bool serverUp)
    {
        // Create reads this flag, and m_up follows the latest call: with two clients made, it
        // switches the server of the second one only.
        auto up = std::make_shared<bool>(serverUp);
        m_up = up;
        return ScriptedServerAccess(m_s, up, m_lockDir.path());
    }
    // The default address is 192.168.1.1.
    bool Open(TQuorCommunicationClient &c, std::uint32_t ip = 0xC0A80101, std::uint32_t serial = 0x123456)
    {
        Kestralib_ns::TDeviceAddr a;
        a.ConnectionKind = Kestralib_ns::qckFixedIP;
        a.IP = ip;
        a.MAC = serial;
        return c.OpenConnection(a);
    }

    QTemporaryDir m_lockDir;
    std::shared_ptr<FakeState> m_s = std::make_shared<FakeState>();
    std::shared_ptr<bool> m_up;
    std::vector<std::uint32_t> m_shown;
};

} // namespace Quorcc_test
