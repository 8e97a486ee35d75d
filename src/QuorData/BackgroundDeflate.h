#pragma once
// Deflates a stream of bytes at level 1 on threads of their own while its
// owner goes on producing them: a large compressed block's content is
// compressed while the rest of the content is still being written.
//
// Deflate alone is several times slower than writing the content, so one
// thread would keep the owner waiting. The content is cut into chunks of
// Chunk bytes, and up to MaxWorkers workers deflate them side by side, each
// chunk primed with the 32 KB before it (so matches reach back as they would
// in one stream) and ended with a sync flush. Joined behind the zlib header
// of level 1 (0x78 0x01) and followed by the Adler-32 of all the bytes, the
// pieces are one zlib stream that any inflate reads. Its bytes depend on the
// content alone, not on the number of workers or how the owner hands the
// content over; content of at most one chunk gives exactly the stream one
// compress2 call at level 1 makes.
//
// Threads: Feed, Finish and the destructor belong to the owner's thread; a
// worker touches only the chunk it has taken and its own output.

#include <QtGlobal>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Bo_ns {

class TBackgroundDeflate
{
public:
    // workers 0: as many as the machine has cores beside the owner's, at
    // least one and at most MaxWorkers.
    explicit TBackgroundDeflate(int workers = 0);
    // Abandons what is not finished and waits for the workers.
    ~TBackgroundDeflate();

    // False when no thread could be started: the owner deflates the bytes itself then.
    bool IsRunning() const { return !m_workers.empty(); }

    TBackgroundDeflate(const TBackgroundDeflate&) = delete;
    TBackgroundDeflate& operator=(const TBackgroundDeflate&) = delete;

    // Takes a copy of the next n bytes. Waits while MaxQueued chunks are
    // handed over and not yet deflated, so that the copies stay few.
    void Feed(const char* data, qint64 n);
    // A piece of the output: its first `size` bytes.
    struct TOutput
    {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t size = 0;
    };

    // Takes the last n bytes and answers the whole zlib stream, in pieces, in
    // out; false when zlib failed or memory ran out. A deflater makes one
    // stream: nothing is fed to it after Finish.
    bool Finish(const char* data, qint64 n, std::vector<TOutput>& out);

    static constexpr qint64 Chunk = 1 << 20;
    static constexpr qint64 Window = 1 << 15;
    static constexpr int MaxQueued = 8;
    static constexpr int MaxWorkers = 4;

private:
    struct TJob
    {
        std::vector<char> input;      // freed once deflated
        std::vector<char> dictionary; // the end of the chunk before
        qint64 length = 0;
        bool last = false;
        TOutput output;
        unsigned long adler = 1;
    };
    void Run();
    // Hands the chunk being filled over as the next job.
    void Dispatch(bool last);
    static bool Deflate(void* zstream, TJob& job);

    std::mutex m_lock;
    std::condition_variable m_wake; // the workers wait for jobs here
    std::condition_variable m_room; // the owner waits for room and for the end here
    // Every job handed over, in order; m_taken of them have gone to workers.
    std::deque<std::unique_ptr<TJob>> m_jobs;
    std::size_t m_taken = 0;
    int m_pending = 0; // handed over and not yet deflated
    bool m_abandon = false;
    bool m_failed = false;
    // The owner's alone: the chunk being filled and the end of the one before.
    std::vector<char> m_current;
    std::vector<char> m_tail;
    std::vector<std::thread> m_workers;
};

} // namespace Bo_ns
