#pragma once
// Deflates a stream of bytes at level 1 on a thread of its own while its owner
// goes on producing them: a large compressed block's content is compressed
// while the rest of the content is still being written. zlib's output does
// not depend on how its input is divided, so the result is the stream one
// compress2 call at level 1 makes of all the bytes.
//
// Threads: Feed, Finish and the destructor belong to the owner's thread; the
// worker touches only the pieces handed to it and its own output.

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
    TBackgroundDeflate();
    // Abandons what is not finished and waits for the worker.
    ~TBackgroundDeflate();

    // False when no thread could be started: the owner deflates the bytes itself then.
    bool IsRunning() const { return m_worker.joinable(); }

    TBackgroundDeflate(const TBackgroundDeflate&) = delete;
    TBackgroundDeflate& operator=(const TBackgroundDeflate&) = delete;

    // Hands over a copy of the next n bytes. Waits while the worker is
    // MaxQueued pieces behind, so that the copies stay few.
    void Feed(const char* data, qint64 n);
    // A piece of the output: OutputPiece bytes of room, the first `size` of them written.
    struct TOutput
    {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t size = 0;
    };
    static constexpr std::size_t OutputPiece = 1 << 20;

    // Hands over the last n bytes and answers the whole deflated stream, in
    // pieces, in out; false when zlib failed or memory ran out.
    bool Finish(const char* data, qint64 n, std::vector<TOutput>& out);

    static constexpr int MaxQueued = 8;

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake; // the worker waits for pieces here
    std::condition_variable m_room; // the owner waits for room and for the end here
    std::deque<std::vector<char>> m_pieces;
    bool m_finishing = false;
    bool m_abandon = false;
    bool m_done = false;
    bool m_failed = false;
    // The worker's alone until m_done: the output in pieces that never move
    // once written, every one full but the last.
    std::vector<TOutput> m_out;
    std::thread m_worker;
};

} // namespace Bo_ns
