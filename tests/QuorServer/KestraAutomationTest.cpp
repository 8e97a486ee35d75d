#include "CapturedServerLog.h"
#include "DeviceAddr.h"
#include "Exception.h"
#include "HResult.h"
#include "IPinger.h"
#include "IdleLink.h"
#include "KestraDataHttp.h"
#include "KestraTlb.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "TKestraAutoServer.h"
#include "TKestraComRT.h"
#include "TKestraIntfV3Impl.h"
#include "TKestraIntfV5Impl.h"
#include "UDPMsg.h"
#include "UDPMsgsV6.h"
#include "UDPRingBuffer.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QRegularExpression>
#include <QtEndian>

#include <functional>
#include <future>
#include <QThread>

using platform::RpcArgs;
using platform::RpcValue;
namespace hr = platform::hresult;
using D4 = Kestra_tlb::DispV4;
using D3 = Kestra_tlb::DispV3;

namespace {

// The identities and dispatch ids of the automation contract, written from its tables.
TEST(KestraContract, IdentitiesAndDispatchIdsAreTheContracts)
{
    struct Id
    {
        const char *name;
        QUuid got;
        const char *want;
    } ids[] = {
        {"library", Kestra_tlb::LIBID_Kestra, "{316DC4DC-30ED-4318-9026-459B9AEA8C42}"},
        {"IKestraIntfV3", Kestra_tlb::IID_IKestraIntfV3, "{7D397188-C980-4F91-8771-D3F01CE3AD71}"},
        {"IKestraIntfV4", Kestra_tlb::IID_IKestraIntfV4, "{7D397188-C980-4F91-8771-D3F01CE3AD04}"},
        {"IKestraIntfV5", Kestra_tlb::IID_IKestraIntfV5, "{7E2BC17A-970C-4CEA-90AC-769495FD0B5A}"},
        {"KestraIntfV3", Kestra_tlb::CLSID_KestraIntfV3, "{FB9C7125-4993-40B9-A03F-237D7856DE07}"},
        {"KestraIntfV4", Kestra_tlb::CLSID_KestraIntfV4, "{C6B7D95B-7002-4A7A-94D1-6478A7CCD204}"},
        {"KestraIntfV5", Kestra_tlb::CLSID_KestraIntfV5, "{82977848-57CA-42D1-B686-640C2A649233}"},
    };
    for (const Id &i : ids)
        EXPECT_EQ(i.got, QUuid(QString::fromLatin1(i.want))) << i.name;

    struct Disp
    {
        D4 got;
        std::int32_t want;
    } v4[] = {{D4::CloseConnection, 1},       {D4::GetUDPStatus, 2},         {D4::GetVersion, 3},
              {D4::OpenSerialConnection, 4},  {D4::OpenTCPConnection, 5},    {D4::ReadBlock, 6},
              {D4::ReadUDPBlock, 7},          {D4::SendBlock, 8},            {D4::SendUDPBlock, 9},
              {D4::ReadBlockEx, 10},          {D4::SetFilter, 11},           {D4::ReadUDPBroadCasts, 12},
              {D4::OpenConnection, 13},       {D4::Ping, 14},                {D4::SetLogging, 15},
              {D4::LogText, 16},              {D4::AddKnownDevice, 17},      {D4::RemoveKnownDevice, 18},
              {D4::ReadBlock2, 19},           {D4::ReadBlockEx2, 20},        {D4::GetUDPStatusV6, 21},
              {D4::ReadUDPBlockV6, 22},       {D4::SendUDPBlockV6, 23},      {D4::ReadUDPBroadCastsV6, 24},
              {D4::ReadOSBroadCasts, 25},     {D4::SendOSBroadCast, 27},     {D4::KestraCommand, 28}};
    for (const Disp &d : v4)
        EXPECT_EQ(std::int32_t(d.got), d.want);
    struct Disp3
    {
        D3 got;
        std::int32_t want;
    } v3[] = {{D3::CloseConnection, 0x60020000},      {D3::GetUDPStatus, 0x60020001},
              {D3::GetVersion, 0x60020002},           {D3::OpenSerialConnection, 0x60020003},
              {D3::OpenTCPConnection, 0x60020004},    {D3::ReadBlock, 6},
              {D3::ReadUDPBlock, 7},                  {D3::SendBlock, 8},
              {D3::SendUDPBlock, 9},                  {D3::ReadBlockEx, 10},
              {D3::SetFilter, 11},                    {D3::ReadUDPBroadCasts, 12},
              {D3::OpenConnection, 13},               {D3::Ping, 14}};
    for (const Disp3 &d : v3)
        EXPECT_EQ(std::int32_t(d.got), d.want);
}

// A pinger whose host never answers.
class SilentPinger : public IPinger
{
public:
    int DoPing(const QByteArray &, std::int32_t &result, std::uint32_t) override
    {
        result = -1;
        return 0;
    }
    int DoPingAsync(const QByteArray &, std::int32_t &, std::uint32_t) override { return 2; }
};

struct Automation
{
    explicit Automation(bool withCore = true) : core(CoreEnvironment())
    {
        TKestraAutomation::TEnvironment env;
        env.ServerVersion = 0x05060708;
        env.ServerPath = QStringLiteral("/opt/quor/Kestra");
        env.LogfileName = [] { return QStringLiteral("server.log"); };
        env.MakePinger = [] { return std::make_unique<SilentPinger>(); };
        automation = std::make_shared<TKestraAutomation>(env);
        if (withCore)
            automation->SetServer(&core);
    }

    QuorServer::TEnvironment CoreEnvironment()
    {
        QuorServer::TEnvironment env;
        env.ExePath = QStringLiteral("/opt/quor/Kestra");
        env.ReadDeviceInfo = false;
        env.MakeTCP = [](std::uint32_t, const QString &) { return std::make_unique<IdleLink>(); };
        env.HttpService = [this](const QString &uri, const QString &body, const QString &command, QString &response) {
            ++httpRequests;
            httpCalls << (command + QLatin1Char(' ') + uri + QLatin1Char(' ') + body);
            response = QStringLiteral("<html/>");
            return 200;
        };
        return env;
    }

    int httpRequests = 0;
    QStringList httpCalls;
    QuorServer core;
    std::shared_ptr<TKestraAutomation> automation;
};

platform::RpcPeer g_peer;

struct Answer
{
    std::int32_t hr;
    RpcArgs out;
};

Answer Call(platform::IRpcObject &o, std::int32_t dispId, RpcArgs in)
{
    Answer a;
    a.hr = o.Invoke(g_peer, dispId, in, a.out);
    return a;
}
Answer Call(platform::IRpcObject &o, D4 id, RpcArgs in)
{
    return Call(o, std::int32_t(id), std::move(in));
}
Answer Call(platform::IRpcObject &o, D3 id, RpcArgs in)
{
    return Call(o, std::int32_t(id), std::move(in));
}

RpcValue I4(std::int32_t v)
{
    return RpcValue::i4(v);
}

TEST(KestraIntfV4, LateBoundCallsAnswerHresultAndResultByTheMethodTable)
{
    Automation a;
    TKestraIntfV5Impl v5(a.automation);
    const RpcValue notBytes = RpcValue::varStr(QStringLiteral("x"));
    struct Case
    {
        const char *name;
        D4 id;
        RpcArgs in;
        std::int32_t hr;
        RpcArgs out; // in table order: VARIANT first where the method has one, Result last
    } cases[] = {
        {"ReadBlock, no pool", D4::ReadBlock, {I4(5)}, hr::S_FALSE, {RpcValue::empty(), I4(qssRecipientNotConnected)}},
        {"ReadBlockEx2, no pool", D4::ReadBlockEx2, {I4(5), I4(10)}, hr::S_FALSE,
         {RpcValue::empty(), I4(qssRecipientNotConnected)}},
        {"SendBlock of a text", D4::SendBlock, {I4(5), notBytes}, hr::S_FALSE, {I4(qssConvertFailure)}},
        {"SendBlock, no pool", D4::SendBlock, {I4(5), RpcValue::bytes(QByteArray(300, 1))}, hr::S_FALSE,
         {I4(qssRecipientNotConnected)}},
        {"OpenConnection of a text", D4::OpenConnection, {I4(5), notBytes}, hr::S_FALSE, {I4(qssConvertFailure)}},
        {"AddKnownDevice of a text", D4::AddKnownDevice, {I4(5), notBytes}, hr::S_FALSE, {I4(qssConvertFailure)}},
        {"RemoveKnownDevice of a text", D4::RemoveKnownDevice, {I4(5), RpcValue::empty()}, hr::S_FALSE,
         {I4(qssConvertFailure)}},
        {"CloseConnection, no pool", D4::CloseConnection, {I4(5)}, hr::S_FALSE, {I4(qssRecipientNotConnected)}},
        {"SetFilter, no pool", D4::SetFilter, {I4(5), I4(1), I4(2)}, hr::S_FALSE, {I4(qssRecipientNotConnected)}},
        {"SetLogging, no pool", D4::SetLogging, {I4(5), I4(1)}, hr::S_OK, {I4(qssRecipientNotConnected)}},
        {"LogText, no pool", D4::LogText,
         {I4(5), RpcValue::str(QStringLiteral("a")), RpcValue::str(QStringLiteral("t")), I4(1)}, hr::S_OK,
         {I4(qssRecipientNotConnected)}},
        {"GetUDPStatus, nothing new", D4::GetUDPStatus, {I4(5)}, hr::S_OK, {I4(qssNoNewMessages)}},
        {"GetUDPStatusV6 does nothing", D4::GetUDPStatusV6, {I4(5)}, hr::S_FALSE, {I4(0)}},
        {"ReadOSBroadCasts does nothing", D4::ReadOSBroadCasts, {I4(5)}, hr::S_OK, {RpcValue::empty(), I4(0)}},
        {"SendOSBroadCast does nothing", D4::SendOSBroadCast, {I4(5), RpcValue::bytes("x")}, hr::S_OK, {I4(0)}},
        {"GetVersion", D4::GetVersion, {}, hr::S_OK, {I4(0x05060708)}},
        {"Ping without an answer", D4::Ping, {RpcValue::str(QStringLiteral("127.0.0.1")), I4(10)}, hr::S_OK,
         {I4(-1)}},
        {"ReadUDPBroadCasts, no device", D4::ReadUDPBroadCasts, {I4(5)}, hr::S_OK,
         {RpcValue::bytes(QByteArray::fromHex("00B00000")), I4(0)}},
        {"ReadUDPBlock, nothing new", D4::ReadUDPBlock, {I4(5)}, hr::S_FALSE, {RpcValue::empty(), I4(qssNoNewMessages)}},
        {"ReadUDPBlockV6, nothing new", D4::ReadUDPBlockV6, {I4(5)}, hr::S_FALSE,
         {RpcValue::empty(), I4(qssNoNewMessages)}},
        {"SendUDPBlock of a text", D4::SendUDPBlock, {I4(5), notBytes}, hr::S_FALSE, {I4(qssConvertFailure)}},
        {"SendUDPBlockV6 of a text", D4::SendUDPBlockV6, {I4(5), notBytes}, hr::S_FALSE, {I4(qssConvertFailure)}},
        {"SendUDPBlockV6 of junk", D4::SendUDPBlockV6, {I4(5), RpcValue::bytes("junk")}, hr::S_FALSE,
         {I4(qssConvertFailure)}},
    };
    {
        const Answer list = Call(v5, D4::ReadUDPBroadCastsV6, {I4(5)});
        EXPECT_EQ(list.hr, hr::S_OK);
        ASSERT_EQ(list.out.size(), 2u);
        EXPECT_EQ(list.out[1].toInt(), qssOK);
        QVariant v = list.out[0].toVariant();
        Kestralib_ns::TUDPMsgsV6 back(nullptr, 0, u"Vector");
        ASSERT_TRUE(back.FromVariant(v, nullptr));
        EXPECT_EQ(back.Size(), 0u);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Answer got = Call(v5, c.id, c.in);
        EXPECT_EQ(got.hr, c.hr);
        ASSERT_EQ(got.out.size(), c.out.size());
        for (std::size_t i = 0; i < c.out.size(); ++i)
            EXPECT_TRUE(got.out[i] == c.out[i]) << "output " << i;
    }
}

// A pinger that cannot be made (the system has no socket left) answers like a host that is silent,
// and the failure is in the log with the host.
TEST(KestraIntfV4, APingWhosePingerFailsAnswersMinusOneAndIsLogged)
{
    Automation a;
    TKestraAutomation::TEnvironment env = a.automation->Environment();
    env.MakePinger = []() -> std::unique_ptr<IPinger> { throw platform::Exception(QStringLiteral("no socket")); };
    auto automation = std::make_shared<TKestraAutomation>(env);
    automation->SetServer(&a.core);
    TKestraIntfV5Impl v5(automation);
    CapturedServerLog log;
    const Answer got = Call(v5, D4::Ping, {RpcValue::str(QStringLiteral("192.168.1.10")), I4(10)});
    EXPECT_EQ(got.hr, hr::S_OK);
    ASSERT_EQ(got.out.size(), 1u);
    EXPECT_TRUE(got.out[0] == I4(-1));
    EXPECT_EQ(log.count(QStringLiteral("QuorServer::Ping : exception while ping: no socket (Addr = 192.168.1.10)")), 1)
        << log.dump();
}

TEST(KestraIntfV4, MalformedCallsAreRefusedBeforeTheWork)
{
    Automation a;
    TKestraIntfV4Impl v4(a.automation);
    EXPECT_EQ(Call(v4, D4::ReadBlock, {}).hr, hr::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(v4, D4::OpenTCPConnection, {I4(1), I4(2), I4(3)}).hr, hr::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(v4, D4::SetFilter, {I4(1), RpcValue::str(QStringLiteral("f")), I4(3)}).hr,
              hr::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(v4, 26, {}).hr, hr::DISP_E_MEMBERNOTFOUND);
    // Version 4 has no command entry.
    EXPECT_EQ(Call(v4, D4::KestraCommand, {RpcValue::ui4(0x80000001u), I4(0), RpcValue::empty()}).hr,
              hr::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(v4.ClientHandle(), 0u); // refused calls tie nothing
}

TEST(KestraIntfV4, ObjectsTieToTheirFirstHandleAndUntieOnRelease)
{
    Automation a;
    CapturedServerLog log;
    auto first = std::make_unique<TKestraIntfV4Impl>(a.automation);
    auto second = std::make_unique<TKestraIntfV5Impl>(a.automation);
    Call(*first, D4::GetUDPStatus, {I4(0)}); // handle 0 ties nothing
    EXPECT_EQ(first->ClientHandle(), 0u);
    Call(*first, D4::GetUDPStatus, {I4(0x1234)});
    Call(*first, D4::GetUDPStatus, {I4(0x9999)}); // served for 0x9999, the tie stays
    Call(*second, D4::SendUDPBlockV6, {I4(0x1234), RpcValue::empty()});
    EXPECT_EQ(first->ClientHandle(), 0x1234u);
    EXPECT_EQ(second->ClientHandle(), 0x1234u);
    EXPECT_EQ(a.core.ClientCOMObjectCount(0x1234), 2u);
    EXPECT_EQ(a.core.ClientCOMObjectCount(0x9999), 0u);
    EXPECT_EQ(log.count(QStringLiteral("TKestraIntfV4Impl::GetUDPStatus - relate COM-object(0x")), 1);
    EXPECT_EQ(log.count(QStringLiteral("TKestraIntfV5Impl::SendUDPBlockV6 - relate COM-object(0x")), 1);

    first.reset();
    EXPECT_EQ(a.core.ClientCOMObjectCount(0x1234), 1u);
    second.reset();
    EXPECT_EQ(a.core.ClientCOMObjectCount(0x1234), 0u);
    EXPECT_EQ(log.count(QStringLiteral("~TKestraIntfV4Impl::TKestraIntfV4Impl(0x")), 1);
    EXPECT_EQ(log.count(QStringLiteral("TKestraIntfV5Impl::TKestraIntfV5Impl(Factory, Controller) main-thread(0x")), 1);
}

TEST(KestraIntfV4, WithoutServerCoreVersionAnswersAbort)
{
    Automation a(false);
    CapturedServerLog log;
    TKestraIntfV3Impl v3(a.automation);
    TKestraIntfV4Impl v4(a.automation);
    TKestraIntfV5Impl v5(a.automation);
    EXPECT_EQ(Call(v3, D3::GetVersion, {}).hr, hr::E_ABORT);
    EXPECT_EQ(Call(v4, D4::GetVersion, {}).hr, hr::E_ABORT);
    EXPECT_EQ(Call(v5, D4::GetVersion, {}).hr, hr::E_ABORT);
    EXPECT_EQ(log.count(QStringLiteral("TKestraIntfV4Impl::GetVersion NO - KESTRA !")), 1);
    // Other methods fail plainly.
    EXPECT_EQ(Call(v4, D4::CloseConnection, {I4(3)}).hr, hr::S_FALSE);
}

TEST(KestraIntfV5, CommandEntryAnswersByCommand)
{
    Automation a;
    TKestraIntfV5Impl v5(a.automation);
    auto request = [](const char *uri) {
        Kestralib_ns::TKestraDataHttpReq req;
        req.SetText(QStringLiteral("HttpUri"), QString::fromLatin1(uri));
        QVariant v;
        EXPECT_TRUE(req.ToVariant(v));
        return RpcValue::bytes(v.toByteArray());
    };
    const RpcValue untouched = RpcValue::bytes("keep");
    struct Case
    {
        const char *name;
        std::uint32_t command;
        std::int32_t handle;
        RpcValue data;
        std::int32_t hr;
        std::int32_t result;
        RpcValue dataOut;
    } cases[] = {
        {"unknown command", 3, 0, untouched, hr::S_FALSE, qssInvalidCommand, untouched},
        {"server path", Kestra_tlb::kCmdServerPath, 0, RpcValue::empty(), hr::S_OK, qssOK,
         RpcValue::varStr(QStringLiteral("/opt/quor/Kestra"))},
        {"log file name (none open)", Kestra_tlb::kCmdLogfileName, 0, RpcValue::i4(3), hr::S_OK, qssOK,
         RpcValue::varStr(QString())},
        {"name of a handle without connection", Kestra_tlb::kCmdSetClientName, 77,
         RpcValue::varStr(QStringLiteral("n")), hr::S_FALSE, qssRecipientUnknown, RpcValue::empty()},
        {"name that is no text, handle without connection", Kestra_tlb::kCmdSetClientName, 77, untouched,
         hr::S_FALSE, qssRecipientUnknown, untouched},
        {"web request that is no block", 2, 0, RpcValue::bytes("junk"), hr::S_FALSE, qssReadVariantDataFailed,
         RpcValue::empty()},
        {"a file is refused", 2, 0, request("file:///etc/passwd"), hr::S_FALSE, qssReadVariantDataFailed,
         RpcValue::empty()},
        {"no host is refused", 2, 0, request("https:///x"), hr::S_FALSE, qssReadVariantDataFailed,
         RpcValue::empty()},
        {"user part is refused", 2, 0, request("https://me:secret@updates.example.com/x"), hr::S_FALSE,
         qssReadVariantDataFailed, RpcValue::empty()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Answer got = Call(v5, D4::KestraCommand, {RpcValue::ui4(c.command), I4(c.handle), c.data});
        EXPECT_EQ(got.hr, c.hr);
        ASSERT_EQ(got.out.size(), 2u);
        EXPECT_TRUE(got.out[0] == c.dataOut);
        EXPECT_EQ(got.out[1].toInt(), c.result);
    }
    EXPECT_EQ(a.httpRequests, 0);

    // Any host, by http or https, as the running server has no list of its own.
    for (const char *uri : {"http://elsewhere.example.org/y", "https://updates.example.com/x"})
        EXPECT_EQ(Call(v5, D4::KestraCommand, {RpcValue::ui4(2), I4(0), request(uri)}).hr, hr::S_OK) << uri;
    const Answer allowed = Call(v5, D4::KestraCommand, {RpcValue::ui4(2), I4(0), request("https://updates.example.com/x")});
    EXPECT_EQ(allowed.hr, hr::S_OK);
    EXPECT_EQ(a.httpRequests, 3);
    QVariant answer = allowed.out.at(0).toVariant();
    Kestralib_ns::TKestraDataHttpRes res;
    ASSERT_TRUE(res.FromVariant(answer));
    EXPECT_EQ(res.GetNumber(QStringLiteral("HttpResCode")), 200u);
}

// A web request goes out as a plain "Get" of the address; the answer block carries the code, the
// response and the request's own command. Without a web service the answer is code 500.
TEST(KestraIntfV5, WebRequestIsAnsweredThroughTheServersWebService)
{
    auto request = [](const char *uri, const char *cmd) {
        Kestralib_ns::TKestraDataHttpReq req;
        req.SetText(QStringLiteral("HttpUri"), QString::fromLatin1(uri));
        req.SetText(QStringLiteral("HttpBody"), QStringLiteral("payload"));
        req.SetText(QStringLiteral("HttpCmd"), QString::fromLatin1(cmd));
        QVariant v;
        EXPECT_TRUE(req.ToVariant(v));
        return RpcValue::bytes(v.toByteArray());
    };
    auto answerOf = [](const Answer &got) {
        auto res = std::make_unique<Kestralib_ns::TKestraDataHttpRes>();
        QVariant v = got.out.at(0).toVariant();
        EXPECT_TRUE(res->FromVariant(v));
        return res;
    };
    {
        Automation a;
        TKestraIntfV5Impl v5(a.automation);
        const Answer got =
            Call(v5, D4::KestraCommand, {RpcValue::ui4(2), I4(0), request("https://updates.example.com/v", "Post")});
        EXPECT_EQ(got.hr, hr::S_OK);
        EXPECT_EQ(got.out.at(1).toInt(), qssOK);
        EXPECT_EQ(a.httpCalls, QStringList{QStringLiteral("Get https://updates.example.com/v ")});
        auto res = answerOf(got);
        EXPECT_EQ(res->GetText(QStringLiteral("HttpReqUri")), QStringLiteral("https://updates.example.com/v"));
        EXPECT_EQ(res->GetText(QStringLiteral("HttpReqCmd")), QStringLiteral("Post"));
        EXPECT_EQ(res->GetNumber(QStringLiteral("HttpResCode")), 200u);
        EXPECT_EQ(res->GetText(QStringLiteral("HttpResData")), QStringLiteral("<html/>"));
    }
    {
        CapturedServerLog log;
        QuorServer core; // no web service
        QVariant data;
        {
            Kestralib_ns::TKestraDataHttpReq req;
            req.SetText(QStringLiteral("HttpUri"), QStringLiteral("https://updates.example.com/v"));
            ASSERT_TRUE(req.ToVariant(data));
        }
        EXPECT_EQ(core.RequestHttp(data), qssOK);
        Kestralib_ns::TKestraDataHttpRes res;
        ASSERT_TRUE(res.FromVariant(data));
        EXPECT_EQ(res.GetNumber(QStringLiteral("HttpResCode")), 500u);
        EXPECT_TRUE(log.has(QStringLiteral("QuorServer::RequestHttp - Not http-service !")));
        QVariant junk(QByteArray("junk"));
        EXPECT_EQ(core.RequestHttp(junk), qssReadVariantDataFailed);
    }
}

TEST(KestraIntfV5, ClientNameIsSetForAHandleWithItsConnection)
{
    Automation a;
    TKestraIntfV5Impl v5(a.automation);
    std::int32_t r = -1;
    ASSERT_EQ(v5.OpenTCPConnection(0x51, QStringLiteral("127.0.0.1"), 3008, r), hr::S_OK);
    int listRebuilds = 0;
    a.core.SetDevicesChanged([&](bool force) { listRebuilds += force ? 1 : 0; });
    auto name = [&](std::int32_t handle, RpcValue data) {
        return Call(v5, D4::KestraCommand, {RpcValue::ui4(Kestra_tlb::kCmdSetClientName), I4(handle), data});
    };
    const Answer named = name(0x51, RpcValue::varStr(QStringLiteral("Plemora")));
    EXPECT_EQ(named.hr, hr::S_OK);
    EXPECT_TRUE(named.out.at(0) == RpcValue::empty()); // the text is cleared
    EXPECT_EQ(named.out.at(1).toInt(), qssOK);
    EXPECT_EQ(listRebuilds, 1); // the main window shows the new name at once

    const Answer notText = name(0x51, RpcValue::bytes("keep"));
    EXPECT_EQ(notText.out.at(1).toInt(), qssReadVariantDataFailed);
    EXPECT_TRUE(notText.out.at(0) == RpcValue::bytes("keep"));
    EXPECT_EQ(listRebuilds, 1);

    // An entry without a pool (left by a filter call of a handle never opened).
    Call(v5, D4::SetFilter, {I4(0x52), I4(0), I4(0)});
    EXPECT_EQ(name(0x52, RpcValue::varStr(QStringLiteral("n"))).out.at(1).toInt(), qssGeneralFailure);
}

// A client handle serves only the RPC connection that used it first, until that connection has no
// object left; the server's reserved handles serve no client.
TEST(KestraIntfV4, ClientHandlesBelongToTheConnectionThatUsedThemFirst)
{
    Automation a;
    CapturedServerLog log;
    auto mine = std::make_unique<TKestraIntfV5Impl>(a.automation, 1);
    auto mineToo = std::make_unique<TKestraIntfV4Impl>(a.automation, 1);
    TKestraIntfV5Impl other(a.automation, 2);
    std::int32_t r = -1;
    ASSERT_EQ(mine->OpenTCPConnection(0x1234, QStringLiteral("127.0.0.1"), 3008, r), hr::S_OK);
    EXPECT_EQ(Call(*mineToo, D4::SetFilter, {I4(0x1234), I4(0), I4(0)}).out.at(0).toInt(), qssOK);

    const RpcValue block = RpcValue::bytes(QByteArray(262, 0));
    struct Case
    {
        const char *name;
        D4 id;
        RpcArgs in;
    } refused[] = {
        {"another's handle: send", D4::SendBlock, {I4(0x1234), block}},
        {"another's handle: close", D4::CloseConnection, {I4(0x1234)}},
        {"another's handle: read", D4::ReadBlockEx2, {I4(0x1234), I4(10)}},
        {"another's handle: name", D4::KestraCommand,
         {RpcValue::ui4(Kestra_tlb::kCmdSetClientName), I4(0x1234), RpcValue::varStr(QStringLiteral("x"))}},
        {"the server's own handle", D4::CloseConnection, {I4(-1)}},
        {"the device logging handle", D4::SendBlock, {I4(-4), block}},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        const Answer got = Call(other, c.id, c.in);
        EXPECT_EQ(got.hr, hr::S_FALSE);
        EXPECT_EQ(got.out.back().toInt(), qssRecipientUnknown);
    }
    EXPECT_EQ(other.ClientHandle(), 0u); // nothing tied
    EXPECT_EQ(a.core.ClientCOMObjectCount(0x1234), 2u);
    EXPECT_NE(a.core.GetPoolByClient(0x1234), nullptr); // still open
    EXPECT_TRUE(log.has(QStringLiteral("TKestraIntfV5Impl::SendBlock - client-handle(0x00001234) refused")));
    // Commands that need no handle are served whatever it carries.
    EXPECT_EQ(Call(other, D4::KestraCommand, {RpcValue::ui4(Kestra_tlb::kCmdServerPath), I4(0x1234), RpcValue::empty()})
                  .hr,
              hr::S_OK);

    mine.reset(); // the connection still has an object
    EXPECT_EQ(Call(other, D4::SetFilter, {I4(0x1234), I4(0), I4(0)}).out.at(0).toInt(), qssRecipientUnknown);
    mineToo.reset(); // its last: the handle is free
    EXPECT_EQ(Call(other, D4::SetFilter, {I4(0x1234), I4(0), I4(0)}).out.at(0).toInt(), qssOK);
    EXPECT_EQ(other.ClientHandle(), 0x1234u);
}

// Each method runs in a call-trace scope of its class and name; version 4 tells the debugger when it
// reads the server's version.
TEST(KestraIntfV4, MethodsRunInTheirTraceScopes)
{
    Automation a;
    CapturedServerLog log;
    QStringList debugger;
    ServerTrace::SetDebugOutput([&](const QString &text) { debugger << text; });
    TKestraIntfV4Impl v4(a.automation);
    TKestraIntfV5Impl v5(a.automation);
    Call(v5, D4::CloseConnection, {I4(5)});
    Call(v4, D4::GetVersion, {});
    Call(v5, D4::GetVersion, {});
    Call(v5, D4::KestraCommand, {RpcValue::ui4(3), I4(0), RpcValue::empty()});
    ServerTrace::SetDebugOutput(nullptr);
    const QStringList scopes = log.matching(QStringLiteral("STACK"));
    for (const char *name : {"TKestraIntfV5Impl::CloseConnection", "TKestraIntfV4Impl::GetVersion",
                             "TKestraIntfV5Impl::GetVersion", "TKestraIntfV5Impl::KestraCommand"})
        EXPECT_EQ(scopes.filter(QString::fromLatin1(name)).size(), 2) << name; // entry and exit
    EXPECT_EQ(debugger, QStringList{QStringLiteral("TKestraIntfV4Impl::GetVersion : access DS->ServerVersion")});
}

TEST(KestraIntfV3, SuccessCarriesTheResultsLowByte)
{
    Automation a;
    TKestraIntfV3Impl v3(a.automation);
    struct Case
    {
        const char *name;
        D3 id;
        RpcArgs in;
        std::int32_t hr;
        RpcArgs out;
    } cases[] = {
        {"ReadBlock, no pool", D3::ReadBlock, {RpcValue::ui4(5)}, hr::S_FALSE,
         {RpcValue::empty(), RpcValue::i1(qssRecipientNotConnected)}},
        {"SendBlock of a text", D3::SendBlock, {RpcValue::ui4(5), RpcValue::varStr(QStringLiteral("x"))}, hr::S_FALSE,
         {RpcValue::i1(qssConvertFailure)}},
        {"GetUDPStatus", D3::GetUDPStatus, {RpcValue::ui4(5)}, hr::S_OK, {RpcValue::i1(qssNoNewMessages)}},
        {"GetVersion", D3::GetVersion, {}, hr::S_OK, {RpcValue::ui4(0x05060708)}},
        {"ReadUDPBroadCasts, no device", D3::ReadUDPBroadCasts, {RpcValue::ui4(5)}, hr::S_FALSE,
         {RpcValue::bytes(QByteArray::fromHex("00B00000")), RpcValue::i1(0)}},
        {"OpenConnection of a text", D3::OpenConnection, {RpcValue::ui4(5), RpcValue::varStr(QStringLiteral("x"))},
         hr::S_FALSE, {RpcValue::i1(qssConvertFailure)}},
        {"Ping without an answer", D3::Ping, {RpcValue::str(QStringLiteral("h")), I4(5)}, hr::S_OK, {I4(-1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Answer got = Call(v3, c.id, c.in);
        EXPECT_EQ(got.hr, c.hr);
        ASSERT_EQ(got.out.size(), c.out.size());
        for (std::size_t i = 0; i < c.out.size(); ++i)
            EXPECT_TRUE(got.out[i] == c.out[i]) << "output " << i;
    }
    // Version 3 has no version-6, known-device, logging or command methods.
    EXPECT_EQ(Call(v3, D4::SetLogging, {RpcValue::ui4(5), I4(1)}).hr, hr::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(v3, D4::KestraCommand, {RpcValue::ui4(1), I4(5), RpcValue::empty()}).hr,
              hr::DISP_E_MEMBERNOTFOUND);
}

// Announces `count` older-generation devices to the server core's ring, each with its own address and serial.
void AnnounceDevicesV5(QuorServer &core, int count)
{
    for (int i = 1; i <= count; ++i) {
        Kestralib_ns::TUDPMsg record{};
        record.SenderIP = 0x0A000000u + std::uint32_t(i);
        record.DataLen = 64;
        qToBigEndian<std::uint32_t>(Kestralib_ns::kV5DeviceInfoId, record.Data);
        qToBigEndian<std::uint32_t>(std::uint32_t(i), record.Data + Kestralib_ns::kV5SerialOffset);
        core.GetUDPRing()->ProcessReceivedBlockV5(record);
    }
}

TEST(KestraIntfV3, BroadcastCountAnswersByItsLowByteReadAsSigned)
{
    struct Case
    {
        int devices;
        std::int32_t hr;
        std::int8_t success;
    } cases[] = {
        {1, hr::S_OK, 1},        {127, hr::S_OK, 127},   {128, hr::S_FALSE, -128},
        {255, hr::S_FALSE, -1},  {256, hr::S_FALSE, 0},  {257, hr::S_OK, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.devices);
        Automation a;
        AnnounceDevicesV5(a.core, c.devices);
        TKestraIntfV3Impl v3(a.automation);
        const Answer got = Call(v3, D3::ReadUDPBroadCasts, {RpcValue::ui4(5)});
        EXPECT_EQ(got.hr, c.hr);
        ASSERT_EQ(got.out.size(), 2u);
        EXPECT_TRUE(got.out[1] == RpcValue::i1(c.success));
        // The list is written whatever the answer: the header and one record per device.
        EXPECT_EQ(got.out[0].byteArray().size(), 4 + 176 * c.devices);
    }
}

// For registration the class objects are made at once; when the automation server goes, the
// version-4 and version-5 class objects log their end.
TEST(KestraAutoServer, ClassObjectsAreMadeForRegistrationAndLogTheirEnd)
{
    Automation a;
    CapturedServerLog log;
    ASSERT_NE(TKestraAutoServer::Create(a.automation, TKestraAutoServer::StartMode::Register,
                                        QStringLiteral("kestra-factory-test")),
              nullptr);
    TKestraAutoServer::Instance()->CreateFactories();
    for (const char *made : {"TCppAutoObjectFactory<TKestraIntfV3Impl>", "TCppAutoObjectFactory<TKestraIntfV4Impl>",
                             "TCppAutoObjectFactory<TKestraIntfV5Impl> "})
        EXPECT_EQ(log.count(QString::fromLatin1(made)), 1) << made;
    EXPECT_EQ(log.count(QStringLiteral("~TCppAutoObjectFactory")), 0);
    TKestraAutoServer::Destroy();
    EXPECT_EQ(log.count(QStringLiteral(
                  "~TCppAutoObjectFactory_KestraIntfV4Impl::TCppAutoObjectFactory_KestraIntfV4Impl(0x")),
              1);
    EXPECT_EQ(log.count(QStringLiteral(
                  "~TCppAutoObjectFactory_KestraIntfV5Impl::TCppAutoObjectFactory_KestraIntfV5Impl(0x")),
              1);
    EXPECT_EQ(log.count(QStringLiteral("~TCppAutoObjectFactory")), 2); // version 3's has no line of its own
}

TEST(KestraAutoServer, SwitchesAreWholeArguments)
{
    using M = TKestraAutoServer::StartMode;
    struct Case
    {
        QStringList args;
        M mode;
    } cases[] = {
        {{}, M::Normal},
        {{QStringLiteral("-Embedding")}, M::Automation},
        {{QStringLiteral("/embedding")}, M::Automation},
        {{QStringLiteral("-AUTOMATION")}, M::Automation},
        {{QStringLiteral("-regserver")}, M::Register},
        {{QStringLiteral("/RegServer")}, M::Register},
        {{QStringLiteral("-unregserver")}, M::Unregister},
        {{QStringLiteral("x"), QStringLiteral("/ShowOptions")}, M::ShowOptions},
        {{QStringLiteral("-showoptionsx")}, M::Normal},
        {{QStringLiteral("--showoptions")}, M::Normal},
        {{QStringLiteral("-Embeddings")}, M::Normal},
        {{QStringLiteral("x-Embedding")}, M::Normal},
        {{QStringLiteral("-optionsform:showoptions")}, M::Normal},
        {{QStringLiteral("Embedding")}, M::Normal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TKestraAutoServer::StartModeFromArgs(c.args), c.mode) << c.args.join(u' ').toStdString();
}

std::vector<int> g_order;
QThread *g_procThread = nullptr;
void ProcA()
{
    g_order.push_back(1);
    g_procThread = QThread::currentThread();
}
void ProcB()
{
    g_order.push_back(2);
}

TEST(KestraComRT, RegisteredProceduresRunOnceEachOnTheRunTimeThreadInOrder)
{
    g_order.clear();
    TKestraComRT *rt = TKestraComRT::Instance();
    ASSERT_NE(rt, nullptr);
    int inits = 0;
    rt->SetServerInit([&] { ++inits; });
    EXPECT_TRUE(rt->RunInitProcs()); // nothing registered: the server is still initialised
    EXPECT_EQ(inits, 1);

    EXPECT_TRUE(QuorRegisterFactory(&ProcA));
    EXPECT_TRUE(rt->AddInitProc(&ProcB));
    EXPECT_FALSE(rt->AddInitProc(&ProcA));
    EXPECT_FALSE(QuorRegisterFactory(nullptr));
    EXPECT_TRUE(rt->RunInitProcs());
    EXPECT_EQ(g_order, (std::vector<int>{1, 2}));
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(g_procThread, rt->Thread());
    EXPECT_NE(g_procThread, QThread::currentThread());
    TKestraComRT::Destroy();
}

class CountingRuntime : public Quorremote_ns::TRuntime
{
public:
    explicit CountingRuntime(bool throwOnInit = false) : TRuntime(true, "QUOR_TEST_RT"), m_throw(throwOnInit) {}
    ~CountingRuntime() override { Stop(); }
    std::atomic<int> inits{0}, deinits{0}, loops{0};
    // Runs the call on the run-time thread's message loop and waits for it. The end is told
    // through a promise rather than by a blocking queued call, whose hand-over the thread checker
    // cannot see (Qt is not built with it).
    void RunThere(const std::function<void()> &call)
    {
        std::promise<void> done;
        QMetaObject::invokeMethod(
            Thread()->eventDispatcher(),
            [&] {
                call();
                done.set_value();
            },
            Qt::QueuedConnection);
        done.get_future().wait();
    }

protected:
    void Init() override
    {
        ++inits;
        if (m_throw)
            throw platform::Exception(QStringLiteral("no init"));
    }
    void Deinit() override { ++deinits; }
    void Loop() override
    {
        ++loops;
        TRuntime::Loop();
    }

private:
    const bool m_throw;
};

TEST(TRuntime, ThrowingInitStillRunsTheLoopAndStopRunsDeinit)
{
    CapturedServerLog log;
    {
        CountingRuntime rt(true);
        rt.Start();
        rt.Start(); // one thread only
        EXPECT_TRUE(rt.IsRunning());
        EXPECT_EQ(rt.inits, 1);
        QThread *ranOn = nullptr;
        rt.RunThere([&] { ranOn = QThread::currentThread(); });
        EXPECT_EQ(ranOn, rt.Thread());
        for (int i = 0; i < 1000 && rt.loops == 0; ++i)
            QThread::msleep(1);
        EXPECT_GT(rt.loops, 0);
        rt.Stop();
        EXPECT_FALSE(rt.IsRunning());
        EXPECT_EQ(rt.deinits, 1);
    }
    const QStringList lines = log.lines();
    const auto exception = lines.indexOf(QRegularExpression(QStringLiteral(".*Exception on Init call in TRuntime err\\(no init\\).*")));
    const auto started = lines.indexOf(QRegularExpression(QStringLiteral(".*message loop starts, init done.*")));
    ASSERT_GE(exception, 0);
    EXPECT_GT(started, exception);
    EXPECT_TRUE(log.has(QStringLiteral("message loop stopped, deinit done")));
}

// The run-time thread sleeps until a message comes, rather than looking every millisecond; a
// message wakes it, and so does the stop.
TEST(TRuntime, AnIdleRunTimeThreadSleepsUntilAMessageComes)
{
    CountingRuntime rt;
    rt.Start();
    ASSERT_TRUE(rt.IsRunning());
    QThread::msleep(100);
    const int idle = rt.loops;
    EXPECT_LE(idle, 2); // the rounds of what was queued at its start, if anything
    rt.RunThere([] {});
    for (int i = 0; i < 1000 && rt.loops == idle; ++i)
        QThread::msleep(1);
    EXPECT_GT(rt.loops, idle);
    rt.Stop();
    EXPECT_FALSE(rt.IsRunning());
    EXPECT_EQ(rt.deinits, 1);
}

} // namespace
