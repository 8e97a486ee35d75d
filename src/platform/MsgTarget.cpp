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

// A send from another thread: the message and the promise its answer keeps. Freed unhandled (the
// target went first), it breaks the promise, and the sender gets 0.
class MsgTarget::SentMessage : public QEvent
{
public:
    SentMessage(uint32_t msg, quintptr wParam, intptr_t lParam)
        : QEvent(type()), msg(msg), wParam(wParam), lParam(lParam)
    {
    }
    static QEvent::Type type()
    {
        static const QEvent::Type registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    const uint32_t msg;
    const quintptr wParam;
    const intptr_t lParam;
    std::promise<intptr_t> answer;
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
    if (!QCoreApplication::instance())
        return 0;
    // Qt hands the event over under a lock of its own that the thread checker cannot see; made and
    // queued under ours, and taken by the receiver under it too, the hand-over is one it can follow.
    auto *sent = new SentMessage(msg, wParam, lParam);
    std::future<intptr_t> answer = sent->answer.get_future();
    {
        std::lock_guard lock(m_pendingMutex);
        QCoreApplication::postEvent(this, sent);
    }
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
    // Senders and posters make and queue their events under this lock; taking it before the event
    // is read lets the thread checker see them made.
    std::unique_lock lock(m_pendingMutex);
    if (e->type() == SentMessage::type()) {
        lock.unlock();
        auto *sent = static_cast<SentMessage *>(e);
        sent->answer.set_value(handleMessage(sent->msg, sent->wParam, sent->lParam));
        return true;
    }
    auto *posted = dynamic_cast<PostedMessage *>(e);
    if (!posted) {
        lock.unlock();
        return QObject::event(e);
    }
    auto it = m_pending.find(posted->msg);
    if (it != m_pending.end() && --it.value() <= 0)
        m_pending.erase(it);
    lock.unlock();
    handleMessage(posted->msg, posted->wParam, posted->lParam);
    return true;
}

} // namespace platform
