#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>

#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

// Receives numbered messages with two word parameters on the thread it lives on, in place of a
// hidden window. Sending calls the handler directly on the owning thread (and blocks a caller
// on another thread until it has run); posting queues the message behind the thread's events.
class MsgTarget : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<intptr_t(uint32_t msg, quintptr wParam, intptr_t lParam)>;

    // Message numbers that fit the event types Qt reserves for programs.
    static constexpr uint32_t kMaxMessage = uint32_t(QEvent::MaxUser) - uint32_t(QEvent::User);

    explicit MsgTarget(Handler handler = {}, QObject *parent = nullptr);
    ~MsgTarget() override;

    // An identifier for log lines, like a window handle.
    quintptr handle() const { return quintptr(this); }

    intptr_t send(uint32_t msg, quintptr wParam = 0, intptr_t lParam = 0);

    // Any thread. False when the message number is out of range or no application object exists
    // to deliver it; nothing is queued then.
    bool post(uint32_t msg, quintptr wParam = 0, intptr_t lParam = 0);

    // Drops every queued post of `msg` that has not been delivered and answers how many there were.
    int removePosted(uint32_t msg);
    int pendingCount(uint32_t msg) const;

protected:
    // The window procedure; the default one calls the handler given at construction, else answers 0.
    virtual intptr_t handleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);
    bool event(QEvent *e) override;

private:
    class PostedMessage;
    class SentMessage;

    Handler m_handler;
    mutable std::mutex m_pendingMutex;
    QHash<uint32_t, int> m_pending; // queued posts per message
};

} // namespace platform
