/*
 * Performs a web request inside a local event loop and stores the body under a new handle, from
 * which Read later copies it out. The handle counter and the reply map are the state shared
 * between threads; m_lock guards both and is not held while the transfer runs. A caller passes the
 * handle that Request gave to Read, and a successful Read of a non-empty body uses that handle up.
 */
#include "TQuorHTTPClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <new>

namespace Quorweb {

void TQuorHTTPClient::Release()
{
    delete this;
}

uint32_t TQuorHTTPClient::Request(IQuorHTTPClientListener* listener, const QString& url, uint32_t& handle)
{
    handle = 0;
    // Only web addresses: a catalogue's URL must not reach local files or resources.
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty())
        return qhrBadURL;

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool started = false;
    bool cancelled = false;
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    if (listener) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if (!started) {
                started = true;
                listener->OnStart(reply, total);
            }
            if (!cancelled && listener->OnProgress(reply, received) == 0) {
                cancelled = true;
                reply->abort();
            }
        });
    }
    timer.start(m_timeoutMs);
    // A quit() before exec() has no effect, so entering the loop for a finished reply would miss
    // its wake-up.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    delete reply;

    // abort() also finishes the reply with an error, so both flags are tested before status and
    // error; otherwise a cancel would be reported as a transport failure.
    if (cancelled)
        return qhrCancelled;
    if (timedOut)
        return qhrTimedOut;
    if (status >= 400 && status <= 599)
        return uint32_t(status);
    if (error != QNetworkReply::NoError)
        return qhrTransportFailed;

    std::lock_guard guard(m_lock);
    // Handle 0 stands for no reply, so the counter skips it after wrapping.
    if (m_nextHandle == 0)
        ++m_nextHandle;
    handle = m_nextHandle++;
    m_replies[handle] = body;
    while (m_replies.size() > MaxKeptReplies)
        m_replies.erase(m_replies.begin());
    return qhrOK;
}

uint32_t TQuorHTTPClient::Read(uint32_t handle, void* buffer, uint32_t& size)
{
    std::lock_guard guard(m_lock);
    const auto found = m_replies.find(handle);
    if (found == m_replies.end())
        return qhrUnknownRequest;
    const QByteArray& body = found->second;
    // Reading with size 0 a body of 500 bytes sets size to 500 and keeps the reply, so a second
    // call with 500 bytes of room gets it.
    if (size < uint32_t(body.size()) || (!buffer && !body.isEmpty())) {
        size = uint32_t(body.size());
        return qhrBufferTooSmall;
    }
    size = uint32_t(body.size());
    if (body.isEmpty())
        return qhrOK; // kept: a caller may read an empty reply twice (size first, then data)
    std::memcpy(buffer, body.constData(), size_t(body.size()));
    m_replies.erase(found);
    return qhrOK;
}

IQuorHTTPClient* CreateQuorHTTPClient()
{
    return new (std::nothrow) TQuorHTTPClient();
}

} // namespace Quorweb
