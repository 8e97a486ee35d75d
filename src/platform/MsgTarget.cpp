#include "MsgTarget.h"

#include <future>
#include <memory>

#include <QCoreApplication>
#include <QThread>

namespace platform {

class MsgTarget::PostedMessage : public QEvent
{
public:
    PostedMessage(uint32_t msg, quintptr wParam, intptr_t lParam)
        : QEvent(QEvent::Type(int(QEvent::User) + int(msg))), msg(msg), wParam(wParam), lParam(lParam)
    {
    }
    const uint32_t msg;
    const quintptr wParam;
    const intptr_t lParam;
};

MsgTarget::MsgTarget(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler)) {}

MsgTarget::~MsgTarget()
{
    QCoreApplication::removePostedEvents(this);
}

intptr_t MsgTarget::send(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (QThread::currentThread() == thread())
        return handleMessage(msg, wParam, lParam);
    // A promise of our own instead of a blocking queued call: the sender then sees the handler's
    // work through a synchronisation the thread checker can follow, and a target that goes before
    // it handles the call breaks the promise (answer 0) instead of leaving the sender waiting.
    auto promise = std::make_shared<std::promise<intptr_t>>();
    std::future<intptr_t> answer = promise->get_future();
    const bool queued = QMetaObject::invokeMethod(
        this,
        [this, promise = std::move(promise), msg, wParam, lParam] {
            promise->set_value(handleMessage(msg, wParam, lParam));
        },
        Qt::QueuedConnection);
    if (!queued)
        return 0;
    try {
        return answer.get();
    } catch (const std::future_error &) {
        return 0;
    }
}

bool MsgTarget::post(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg > kMaxMessage || !QCoreApplication::instance())
        return false;
    std::lock_guard lock(m_pendingMutex);
    ++m_pending[msg];
    QCoreApplication::postEvent(this, new PostedMessage(msg, wParam, lParam));
    return true;
}

int MsgTarget::removePosted(uint32_t msg)
{
    if (msg > kMaxMessage)
        return 0;
    std::lock_guard lock(m_pendingMutex);
    QCoreApplication::removePostedEvents(this, int(QEvent::User) + int(msg));
    return m_pending.take(msg);
}

int MsgTarget::pendingCount(uint32_t msg) const
{
    std::lock_guard lock(m_pendingMutex);
    return m_pending.value(msg);
}

intptr_t MsgTarget::handleMessage(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    return m_handler ? m_handler(msg, wParam, lParam) : 0;
}

bool MsgTarget::event(QEvent *e)
{
    auto *posted = dynamic_cast<PostedMessage *>(e);
    if (!posted)
        return QObject::event(e);
    {
        std::lock_guard lock(m_pendingMutex);
        auto it = m_pending.find(posted->msg);
        if (it != m_pending.end() && --it.value() <= 0)
            m_pending.erase(it);
    }
    handleMessage(posted->msg, posted->wParam, posted->lParam);
    return true;
}

} // namespace platform
