/*
 * Fetches web replies through the HTTP client in two steps, where Request runs the transfer and
 * yields a handle and Read copies the stored body out. Query turns a reply into text, Download
 * fits a stream to it, and SelectFromCatalogue runs a form that is given this service. They answer
 * 0 for success and a code otherwise. Init must have obtained a client before Query or Download
 * can work, and Exit or the destructor releases it.
 */
#include "TQuorServiceWeb.h"

#include "QuorAppTrace.h"
#include "TCatalogFrm.h"
#include "TQuorHTTPLoadProgress.h"

#include <QBuffer>

#include <exception>
#include <vector>

namespace Quorsvc_web {

TQuorServiceWeb::TQuorServiceWeb(TEntry entry)
    : m_entry(std::move(entry)), m_runner([](TCatalogFrm& form) { return form.exec(); })
{
}

TQuorServiceWeb::~TQuorServiceWeb()
{
    ReleaseClient();
}

bool TQuorServiceWeb::Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    // The web library is part of the program: nothing is installed or loaded from a folder.
    ReleaseClient();
    m_client = m_entry ? m_entry() : nullptr;
    AddInterfaceID(componentID);
    return m_client != nullptr;
}

bool TQuorServiceWeb::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    ReleaseClient();
    return true;
}

void TQuorServiceWeb::ReleaseClient()
{
    if (m_client)
        m_client->Release();
    m_client = nullptr;
}

uint32_t TQuorServiceWeb::Query(const QString& url, QString& response)
{
    // Preset so that the caller gets an error text on the early return below.
    response = QStringLiteral("ERROR: Quor HTTP Client not ready");
    if (!m_client)
        return qwrNotLoaded;
    uint32_t handle = 0;
    const uint32_t code = m_client->Request(nullptr, url, handle);
    if (code != 0) {
        // An HTTP status comes through as the code, so a 404 reads 0x00000194.
        response = QString::asprintf("ERROR: Quor HTTP Client query failed. ResultCode(0x%08x)", code);
        return code;
    }
    std::vector<char> buffer(QuerySize);
    uint32_t size = QuerySize;
    const uint32_t read = m_client->Read(handle, buffer.data(), size);
    if (read != 0)
        return read;
    response = QString::fromLocal8Bit(buffer.data(), qsizetype(std::min(size, QuerySize)));
    return 0;
}

uint32_t TQuorServiceWeb::Download(const QString& url, QBuffer& stream)
{
    // Lives until the function returns, so its destructor ends the progress task on the error
    // paths too.
    TQuorHTTPLoadProgress progress;
    if (!m_client)
        return qwrNotLoaded;
    uint32_t handle = 0;
    const uint32_t code = m_client->Request(&progress, url, handle);
    if (code != 0)
        return code;
    QByteArray& bytes = stream.buffer();
    uint32_t size = 0;
    // The first Read offers no room and only asks for the size: for 5000 bytes it reports 5000 and
    // the reply stays stored for the second Read.
    if (m_client->Read(handle, bytes.data(), size) == Quorweb::qhrBufferTooSmall)
        bytes.resize(qsizetype(size));
    size = uint32_t(bytes.size());
    const uint32_t read = m_client->Read(handle, bytes.data(), size);
    // An empty reply passes the first Read without a resize, so a stream that held older data is
    // emptied here.
    if (read == 0)
        bytes.resize(qsizetype(size));
    return read;
}

uint32_t TQuorServiceWeb::SelectFromCatalogue(const QString& catalogue, TCatalogueItem& item, const QString& typeFilter)
{
    TCatalogFrm form(this);
    form.LoadCatalogue(catalogue);
    form.SetTypeFilter(typeFilter);
    // On a cancel the caller's item stays untouched.
    if (m_runner(form) != QDialog::Accepted)
        return qwrCatalogueCancelled;
    item = form.GetSelectedItem();
    return 0;
}

Quorapp::IQuorAppService* CreateServiceWeb(Quorapp::IQuorApp*)
{
    try {
        return new TQuorServiceWeb();
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceWeb::kTraceError, u"Could not create TQuorServiceWeb: %s", e.what());
    }
    return nullptr;
}

bool DestroyServiceWeb(Quorapp::IQuorAppService* service)
{
    try {
        delete dynamic_cast<TQuorServiceWeb*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceWeb::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}

} // namespace Quorsvc_web
