#pragma once
// The process-wide progress monitor as long operations see it. The user
// interface implements it (a tree of nested tasks) and installs it through the
// hub (OPMHub.h); the monitor lives on the main thread.

#include <QString>

#include <cstdint>

namespace Quorinfo_ns {

class IOPMProgressMonitor;

// The state-event handler of a monitor: an object and a function of it, called with the
// monitor, an event code (1 attached, 2 detached, 3 activated, 4 deactivated) and a value.
// Two handlers are the same when both object and function are; an empty one is never called.
struct TOPMStateHandler
{
    using Function = void (*)(void *object, IOPMProgressMonitor *monitor, uint16_t code, uint32_t value);

    void *Object = nullptr;
    Function Call = nullptr;

    // A handler calling the member function on the object.
    template <auto Method, class T>
    static TOPMStateHandler Bind(T *object)
    {
        return {object, [](void *o, IOPMProgressMonitor *m, uint16_t code, uint32_t value) {
                    (static_cast<T *>(o)->*Method)(m, code, value);
                }};
    }

    explicit operator bool() const { return Call != nullptr; }
    bool operator==(const TOPMStateHandler &) const = default;
    void operator()(IOPMProgressMonitor *monitor, uint16_t code, uint32_t value) const
    {
        if (Call)
            Call(Object, monitor, code, value);
    }
};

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
    // Installs the state-event handler; false (and nothing changes) when it is the installed one.
    virtual bool SetAbortHandler(TOPMStateHandler handler) = 0;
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
