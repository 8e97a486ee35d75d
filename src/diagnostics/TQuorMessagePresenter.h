#pragma once
// How the trace-message engine reaches a screen. The engine has no widgets: the
// GUI library installs the message form here at start-up (InstallMessageForm);
// a process without it answers shown messages as "form could not be created".

#include <QString>

#include <cstdint>
#include <functional>

namespace Quorinfo_ns {

struct TQuorMessagePresenter
{
    // Shows the message form modally on the main thread; answers the result.
    std::function<int(int kind, const QString &text, std::uint32_t id, const QString &letters)> ShowForm;
    // The plain message box used before the engine is ready.
    std::function<void(const QString &caption, const QString &text)> ShowSimpleBox;
};

void SetMessagePresenter(TQuorMessagePresenter presenter);
TQuorMessagePresenter MessagePresenter();

} // namespace Quorinfo_ns
