#include "CapturedServerLog.h"
#include "IQuorServiceWeb.h"
#include "QuorAppExports.h"
#include "QuorServer.h"
#include "TQuorAppServiceInfo.h"

#include <gtest/gtest.h>

namespace {

// The application's web service as the server core sees it: it answers each address with a code of
// its own and counts its starts and stops.
class RecordingWeb : public Quorapp::TQuorAppServiceBase, public Quorsvc_web::IQuorServiceWeb
{
public:
    bool Init(Quorapp::IQuorApp *, const Bo_ns::TQuorClassID &) override
    {
        ++starts;
        return true;
    }
    bool Exit(Quorapp::IQuorApp *, const Bo_ns::TQuorClassID &) override
    {
        ++stops;
        return true;
    }
    Quorapp::IQuorAppService *GetService() override { return this; }
    uint32_t Query(const QString &url, QString &response) override
    {
        urls << url;
        response = QStringLiteral("reply of ") + url;
        return 404;
    }
    uint32_t Download(const QString &, QBuffer &) override { return 0; }
    uint32_t SelectFromCatalogue(const QString &, Quorsvc_web::TCatalogueItem &, const QString &) override
    {
        return 201;
    }

    QStringList urls;
    int starts = 0;
    int stops = 0;
};

// Without an injected web service the core asks the process's application, itself, for
// "QuorWebCom": an on-demand service is started for the request and stopped after it, and the
// service's code and text are the answer. An application without the service gives the 500 answer
// and its line.
TEST(QuorServerWeb, RequestGoesThroughTheApplicationsWebService)
{
    {
        QuorServer core;
        ASSERT_EQ(GetProcessQuorApp(), &core);
        RecordingWeb web;
        web.SetState(Quorapp::kServiceOnDemand, true);
        Quorapp::TQuorAppServiceInfo info;
        info.Name = QString::fromUtf16(Quorsvc_web::WebServiceName);
        info.Service = &web;
        info.ComponentID = Quorsvc_web::WebServiceID;
        ASSERT_TRUE(core.RegisterComponent(info));

        QString response;
        EXPECT_EQ(core.CallHttp(response, QStringLiteral("https://updates.example.com/a"), QString(),
                                QStringLiteral("Get")),
                  404);
        EXPECT_EQ(response, QStringLiteral("reply of https://updates.example.com/a"));
        EXPECT_EQ(web.urls, QStringList{QStringLiteral("https://updates.example.com/a")});
        EXPECT_EQ(web.starts, 1);
        EXPECT_EQ(web.stops, 1);
        // The service's user count went back to zero, so the next request starts it again.
        EXPECT_EQ(core.CallHttp(response, QStringLiteral("https://updates.example.com/b"), QString(),
                                QStringLiteral("Get")),
                  404);
        EXPECT_EQ(web.starts, 2);
        EXPECT_EQ(web.stops, 2);
    }
    {
        CapturedServerLog log;
        QuorServer core; // no web service registered
        QString response;
        EXPECT_EQ(core.CallHttp(response, QStringLiteral("https://updates.example.com/a"), QString(),
                                QStringLiteral("Get")),
                  500);
        EXPECT_TRUE(log.has(QStringLiteral("QuorServer::RequestHttp - Not http-service !")));
    }
    EXPECT_EQ(GetProcessQuorApp(), nullptr);
}

} // namespace
