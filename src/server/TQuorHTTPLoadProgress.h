#pragma once
// Shows a download's progress as a task of the progress monitor: "Download is
// running..." with the total size as its count.
#include "IQuorHTTPClient.h"
#include "TOPMRunable.h"

namespace Quorsvc_web {

class TQuorHTTPLoadProgress final : public Quorweb::IQuorHTTPClientListener
{
public:
    TQuorHTTPLoadProgress() = default;
    ~TQuorHTTPLoadProgress();
    TQuorHTTPLoadProgress(const TQuorHTTPLoadProgress&) = delete;
    TQuorHTTPLoadProgress& operator=(const TQuorHTTPLoadProgress&) = delete;

    void OnStart(void* request, int64_t total) override;
    // The monitor's answer: non-zero while the download may go on.
    int OnProgress(void* request, int64_t received) override;

private:
    Quorinfo_ns::TOPMRunable m_task;
    bool m_stopped = false;
};

} // namespace Quorsvc_web
