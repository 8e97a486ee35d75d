#pragma once
// Stand-in for the controls and dialogs (subsystem 19) until they are built:
// the splash screen, whose list of progress tasks serves as the process-wide
// progress monitor while it exists. Main thread only.
#include "IOPMProgressMonitor.h"

#include <QWidget>

#include <functional>

class QCursor;
class QListWidget;

// The control library's classes with the class registry: of the stand-in's, only the list-entry
// object of the controllers; nothing without a registry.
void RegisterControlTypes();
void UnregisterControlTypes();

// Numbers of the graphical editors' cursors in the cursor table.
inline constexpr int kCursorPanOpenHand = 10;
inline constexpr int kCursorPanClosedHand = 11;
inline constexpr int kCursorBuildAccepted = 12;
inline constexpr int kCursorBuildRejected = 13;
// Installs the four cursors of the graphical editors under their numbers; true when all four
// are there. Until the program carries its own cursor images, the platform's shapes stand in.
bool QuorResourceLoad();
// The cursor installed under the number; the arrow when none is.
QCursor QuorScreenCursor(int number);

// The event of a progress monitor: three values (32-bit, 16-bit, 32-bit) for the one listener
// that set it; an empty event is not called.
using TOPMProgressEvent = std::function<void(uint32_t, uint16_t, uint32_t)>;

class IOPMProgressEventSource
{
public:
    virtual void SetProgressEvent(TOPMProgressEvent event) = 0;

protected:
    ~IOPMProgressEventSource() = default;
};

class TSplashScreenForm : public QWidget,
                          public Quorinfo_ns::IOPMProgressMonitor,
                          public IOPMProgressEventSource
{
    Q_OBJECT
public:
    explicit TSplashScreenForm(QWidget* parent = nullptr);
    ~TSplashScreenForm() override;

    // The texts of the tasks begun while it showed, in order.
    QStringList TaskTexts() const;

    void BeginTask(const QString& text, uint32_t count) override;
    void SetTaskCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskDetail(const QString&) override {}
    void SetTaskHint(const QString&) override {}
    void EndTask(bool) override {}
    void Deactivate() override {}
    void Activate() override {}
    bool SetAbortHandler(std::function<void()>) override { return false; }
    void StepDetail(const QString&, uint32_t) override {}
    void AddInfo(const QString&) override {}
    void AddWarning(const QString&) override {}
    void AddError(const QString&) override {}
    void Suspend() override {}
    void Resume() override {}

    // The splash screen's task list raises no events of its own yet; it keeps the listener.
    void SetProgressEvent(TOPMProgressEvent event) override { m_event = std::move(event); }
    bool HasProgressEvent() const { return bool(m_event); }

private:
    QListWidget* m_tasks;
    TOPMProgressEvent m_event;
};
