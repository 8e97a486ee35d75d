#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM and SIGINT into a call on the thread that owns this object (the main thread), so
// that a program asked to end by a signal ends as it does when the user closes it. The handler
// itself only writes the signal's number into a pipe (async-signal-safe); the pipe's reading end
// is watched by the event loop, which then calls `onSignal` with the number.
//
// One object at a time: the handlers are installed by the constructor and the previous ones
// restored by the destructor. A signal that arrives while no event loop runs is handled when one
// runs again.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers are installed (false when the pipe could not be made or another
    // object of this class is alive).
    bool IsInstalled() const { return m_installed; }

private:
    void Drain();

    std::function<void(int)> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};

} // namespace platform
