/*
 * Checks the client in the mode it has inside the server program, and its logging and setup calls.
 * MakeIntern takes the fixture's access record, sets CCIntern and puts in installer and register
 * functions that count their calls, so tests can show that neither was used. The logging and setup
 * tests use the plain Make and compare the calls and blocks recorded in the FakeState.
 */
#include "ClientFixture.h"

#include <QTimer>

namespace Quorcc_test {
namespace {

// The component inside the server program: it reaches the server that runs, and installs nothing.
class ClientIntern : public ClientFixture
{
protected:
    std::unique_ptr<TQuorCommunicationClient> MakeIntern(bool serverUp)
    {
        // The record has to be complete before the client is constructed, because the constructor
        // already connects: the tests check status and interface count right after it.
        TKestraServerAccess access = Access(serverUp);
        access.CCIntern = true;
        access.Installer = [this]() -> Inst_ns::IQuorInstaller * {
            ++m_installerAsked;
            return nullptr;
        };
        access.Register = [this](const QString &) {
            ++m_registered;
            // Answers yes, unlike the fixture's function, so only the counter shows whether the
            // client asked.
            return true;
        };
        auto c = std::make_unique<TQuorCommunicationClient>(nullptr, access);
        c->UseInternalTimer = false;
        return c;
    }
    int m_installerAsked = 0;
    int m_registered = 0;
};

TEST_F(ClientIntern, ConnectsToTheRunningServerWithoutTheInstaller)
{
    auto c = MakeIntern(true);
    EXPECT_TRUE(c->CCIntern());
    EXPECT_EQ(c->Status(), qcsDisconnected);
    EXPECT_EQ(c->GetInterfaceCount(), 2);
    EXPECT_EQ(m_installerAsked, 0);
    // Gives back both interfaces, so the count drops from 2 to 0.
    c->DisconnectServer();
    EXPECT_EQ(c->GetInterfaceCount(), 0);
}

TEST_F(ClientIntern, WithoutARunningServerNothingIsInstalledOrRegistered)
{
    auto c = MakeIntern(false);
    EXPECT_EQ(c->Status(), qcsCOMInitializationFailed);
    EXPECT_EQ(m_s->created, 1); // one try, no second one after an install
    EXPECT_EQ(m_installerAsked, 0);
    EXPECT_EQ(m_registered, 0);
    EXPECT_EQ(c->GetInterfaceCount(), 0);
    EXPECT_FALSE(c->SetLogging(1));
}

TEST_F(ClientIntern, SetLoggingPassesHandleAndLevelAndReportsTheServersAnswer)
{
    auto c = Make();
    EXPECT_TRUE(c->SetLogging(-1));
    ASSERT_EQ(m_s->CallsOf(Disp::SetLogging), 1);
    // call refers to an entry in m_s->calls, so it is read before the second SetLogging, which
    // reaches the server again.
    const auto &call = std::find_if(m_s->calls.begin(), m_s->calls.end(),
                                    [](const auto &entry) { return entry.first == Disp::SetLogging; })->second;
    ASSERT_EQ(call.size(), 2u);
    EXPECT_EQ(call[0].toInt(), c->ClientHandle());
    EXPECT_EQ(call[1].toInt(), -1);
    m_s->loggingResult = qssPortNotOpen;
    EXPECT_FALSE(c->SetLogging(0));
}

TEST_F(ClientIntern, LoadSaveSetupSendsOneSetupBlock)
{
    auto c = Make();
    ASSERT_TRUE(Open(*c));
    // Started by hand so that the later check can tell whether LoadSaveSetup leaves a running
    // timer running.
    c->PollTimer()->start(1000);
    ASSERT_TRUE(c->LoadSaveSetup(10, 1, 2, 0));
    ASSERT_EQ(m_s->sent.size(), 1u);
    const QuorCANBlock &b = m_s->sent[0];
    EXPECT_EQ(b.Id, 0x111C0000u);
    ASSERT_EQ(b.Length, 3);
    // The arguments 10, 1, 2, 0 come out as the three data bytes 11, 0, 2.
    EXPECT_EQ(b.Data[0], 11);
    EXPECT_EQ(b.Data[1], 0);
    EXPECT_EQ(b.Data[2], 2);
    EXPECT_TRUE(c->PollTimer()->isActive()) << "the poll timer runs again afterwards";
    // Not connected: nothing goes out and the caller hears it.
    c->CloseConnection();
    EXPECT_FALSE(c->LoadSaveSetup(10, 1, 0, 0));
    EXPECT_EQ(m_s->sent.size(), 1u);
}

} // namespace
} // namespace Quorcc_test
