/*
 * Keeps one process-wide presenter behind a mutex and lets DisplaySynch run its ShowForm callback
 * for a queued message.
 */
#include "TQuorMsgFormSynch.h"

#include "Debugger.h"
#include "TQuorMessagePresenter.h"

#include <cstdio>
#include <mutex>

namespace Quorinfo_ns {

namespace {
std::mutex g_presenterMutex;
TQuorMessagePresenter g_presenter;
} // namespace

void SetMessagePresenter(TQuorMessagePresenter presenter)
{
    std::lock_guard lock(g_presenterMutex);
    g_presenter = std::move(presenter);
}

TQuorMessagePresenter MessagePresenter()
{
    std::lock_guard lock(g_presenterMutex);
    return g_presenter;
}

void TQuorMsgFormSynch::DisplaySynch()
{
    try {
        // Works on a copy, so the lock is free while the form is open.
        const TQuorMessagePresenter presenter = MessagePresenter();
        // A missing callback takes the same path as a failing one: logged, with Result 0.
        if (!presenter.ShowForm)
            throw 0;
        Result = presenter.ShowForm(Kind, Text, Id, Letters);
    } catch (...) {
        platform::DebugOutput(QStringLiteral("TQuorMsgFormSynch::DisplaySynch - FAILED to show TQuorMsgForm!"));
        Result = 0;
    }
}

} // namespace Quorinfo_ns
