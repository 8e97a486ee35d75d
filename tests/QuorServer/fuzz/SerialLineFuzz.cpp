// Feeds arbitrary bytes from the serial line to the reader's unframing: every frame it queues must
// be whole (its byte count matched its length byte) and its data must stay inside the record.
// Built with libFuzzer under the sanitizers (scripts/fuzz-data).

#include "SerialReaderThread.h"
#include "TBAutoLock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One reader for the whole run; its own thread reads no line (-1) and only sleeps.
    static SerialReaderThread::TBlockQueue queue;
    static Quorutil_ns::TQuorSyncObject lock;
    static SerialReaderThread reader(-1, &queue, &lock);
    static int receipts = 0;
    static const bool wired = (reader.SetCallbacks([] { ++receipts; }, [] { ++receipts; },
                                                   [](bool, std::uint8_t, std::uint8_t &) { return true; }),
                               true);
    (void)wired;

    reader.Feed(data, int(size));
    Quorutil_ns::TBAutoLock guard(&lock, true);
    for (const auto &block : queue) {
        // Nothing of the line lands past the data the length byte announced.
        for (int i = block->Length; i < int(sizeof block->Data); ++i)
            if (block->Data[i] != 0 || block->Handle != 0)
                std::abort();
    }
    queue.clear();
    return 0;
}
