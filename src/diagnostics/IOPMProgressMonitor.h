#pragma once
// The process-wide progress monitor as long operations see it. The user
// interface implements it (a tree of nested tasks) and installs it through the
// hub (OPMHub.h); the monitor lives on the main thread.

#include <QString>

#include <cstdint>
#include <functional>

namespace Quorinfo_ns {

class IOPMProgressMonitor
{
public:
    virtual ~IOPMProgressMonitor() = default;
    // Opens a task inside the current one.
    virtual void BeginTask(const QString &text, uint32_t count) = 0;
    virtual void SetTaskCount(uint32_t count) = 0;
    virtual void SetPosition(uint32_t position) = 0;
    virtual void SetTaskDetail(const QString &text) = 0;
    // May be ignored by a monitor.
    virtual void SetTaskHint(const QString &text) = 0;
    // Closes the current task.
    virtual void EndTask(bool success) = 0;
    virtual void Deactivate() = 0;
    virtual void Activate() = 0;
    virtual bool SetAbortHandler(std::function<void()> handler) = 0;
    // Sets the detail text and advances the position by n.
    virtual void StepDetail(const QString &text, uint32_t n) = 0;
    virtual void AddInfo(const QString &text) = 0;
    virtual void AddWarning(const QString &text) = 0;
    virtual void AddError(const QString &text) = 0;
    // Hidden while a modal message is shown.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

} // namespace Quorinfo_ns
