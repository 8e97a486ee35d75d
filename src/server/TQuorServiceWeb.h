#pragma once
// The server's web service: HTTP requests through the web library (the
// server's HTTP command asks through Query from automation threads) and the
// file catalogue form. A regular service, started with the application.
#include "IQuorHTTPClient.h"
#include "IQuorServiceWeb.h"
#include "TCatalogueItem.h"
#include "TQuorAppServiceBase.h"

#include <functional>

namespace Quorsvc_web {

class TCatalogFrm;

class TQuorServiceWeb : public Quorapp::TQuorAppServiceBase, public IQuorServiceWeb
{
public:
    static constexpr uint32_t kTraceError = 0x202;
    // The most a query returns.
    static constexpr uint32_t QuerySize = 16384;

    // The web library's entry; tests hand in another one.
    using TEntry = std::function<Quorweb::IQuorHTTPClient*()>;
    // Shows the catalogue form modally and answers its result; tests answer for the user.
    using TFormRunner = std::function<int(TCatalogFrm& form)>;

    explicit TQuorServiceWeb(TEntry entry = &Quorweb::CreateQuorHTTPClient);
    ~TQuorServiceWeb() override;

    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;

    Quorapp::IQuorAppService* GetService() override { return this; }
    uint32_t Query(const QString& url, QString& response) override;
    uint32_t Download(const QString& url, QBuffer& stream) override;
    uint32_t SelectFromCatalogue(const QString& catalogue, TCatalogueItem& item, const QString& typeFilter) override;

    void SetFormRunner(TFormRunner runner) { m_runner = std::move(runner); }

private:
    void ReleaseClient();

    TEntry m_entry;
    TFormRunner m_runner;
    Quorweb::IQuorHTTPClient* m_client = nullptr;
};

// Creates the service; null, with a log line, when that fails.
Quorapp::IQuorAppService* CreateServiceWeb(Quorapp::IQuorApp* app);
// Deletes a service made by CreateServiceWeb; a failure is logged and answers false.
bool DestroyServiceWeb(Quorapp::IQuorAppService* service);

} // namespace Quorsvc_web
