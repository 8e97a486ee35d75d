#pragma once
// Hands a control's events to its editor before the control sees them: the handler answers
// whether the event is consumed. Main thread only.
#include <QObject>

#include <functional>

class TEditorEventFilter final : public QObject
{
public:
    using THandler = std::function<bool(QObject* watched, QEvent* event)>;
    explicit TEditorEventFilter(THandler handler) : m_handler(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    THandler m_handler;
};
