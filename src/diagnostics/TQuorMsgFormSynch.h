#pragma once
// A message that a worker thread asks the main thread to show.

#include <QString>

#include <cstdint>

namespace Quorinfo_ns {

struct TQuorMsgFormSynch
{
    int Kind = 0;
    QString Text;
    QString Letters;
    std::uint32_t Id = 0;
    int Result = 0; // 0 until the form has answered

    // Main thread: shows the form and stores its result; a failure leaves 0.
    void DisplaySynch();
};

} // namespace Quorinfo_ns
