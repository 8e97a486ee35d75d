/*
 * Runs a pool of threads that turns a byte stream into one zlib stream. The owner's calls fill a
 * chunk and queue it under m_lock; a worker takes the next untaken job, compresses it with its own
 * zlib state and stores the result in that same job. Because the queue keeps the order of the
 * content, chunks may finish in any order and still be joined front to back once nothing is
 * pending. A failed job sets m_failed, which stays set and makes Finish answer false.
 */
#include "BackgroundDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace Bo_ns {

namespace {

using TOutput = TBackgroundDeflate::TOutput;

TOutput Bytes(std::initializer_list<unsigned char> bytes)
{
    TOutput piece{std::unique_ptr<unsigned char[]>(new unsigned char[bytes.size()]), bytes.size()};
    std::copy(bytes.begin(), bytes.end(), piece.bytes.get());
    return piece;
}

} // namespace

TBackgroundDeflate::TBackgroundDeflate(int workers)
{
    // hardware_concurrency may answer 0 when the count is unknown; the resulting -1 is raised to
    // 1. With 8 cores, 7 is cut to 4.
    if (workers <= 0)
        workers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, MaxWorkers);
    workers = std::min(workers, MaxWorkers);
    for (int i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            // Fewer threads to be had: those started do the work, and with
            // none IsRunning tells the owner to deflate itself.
            break;
        }
    }
}

TBackgroundDeflate::~TBackgroundDeflate()
{
    {
        // Set under the lock so that a worker between testing its condition and going to sleep
        // cannot miss the wake. A chunk already being deflated is still completed before join
        // returns.
        std::lock_guard<std::mutex> guard(m_lock);
        m_abandon = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void TBackgroundDeflate::Feed(const char* data, qint64 n)
{
    while (n > 0) {
        // A full chunk goes once more bytes follow it, so that the last one
        // Finish hands over is never empty.
        if (qint64(m_current.size()) == Chunk)
            Dispatch(false);
        if (m_current.empty())
            m_current.reserve(std::size_t(Chunk));
        // Example: 1048577 bytes fed to an empty chunk fill it with 1048576; the next round
        // dispatches it and keeps 1 byte.
        const qint64 take = std::min(n, Chunk - qint64(m_current.size()));
        m_current.insert(m_current.end(), data, data + take);
        data += take;
        n -= take;
    }
}

void TBackgroundDeflate::Dispatch(bool last)
{
    auto job = std::make_unique<TJob>();
    job->length = qint64(m_current.size());
    job->last = last;
    // The old tail goes to this job before it is replaced, and the new one is copied before
    // m_current is moved away. The first job gets an empty dictionary.
    job->dictionary = std::move(m_tail);
    const std::size_t keep = std::min(m_current.size(), std::size_t(Window));
    m_tail.assign(m_current.end() - std::ptrdiff_t(keep), m_current.end());
    job->input = std::move(m_current);
    m_current = {};
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // A failure ends the wait too, even with the queue full.
        m_room.wait(guard, [this] { return m_failed || m_pending < MaxQueued; });
        if (m_failed)
            return; // Finish says so
        m_jobs.push_back(std::move(job));
        ++m_pending;
    }
    m_wake.notify_one();
}

bool TBackgroundDeflate::Finish(const char* data, qint64 n, std::vector<TOutput>& out)
{
    if (!IsRunning())
        return false;
    Feed(data, n);
    Dispatch(true);
    std::unique_lock<std::mutex> guard(m_lock);
    m_room.wait(guard, [this] { return m_failed || m_pending == 0; });
    // The jobs stay in place here, since other workers may still be using theirs.
    if (m_failed)
        return false;
    out.clear();
    out.reserve(m_jobs.size() + 2);
    out.push_back(Bytes({0x78, 0x01}));
    uLong adler = 1; // of no bytes
    for (std::unique_ptr<TJob>& job : m_jobs) {
        // Each chunk was summed alone, starting from 1, so the sums must be combined in content
        // order, each with its own chunk's length.
        adler = adler32_combine(adler, job->adler, z_off_t(job->length));
        out.push_back(std::move(job->output));
    }
    m_jobs.clear();
    // zlib stores the checksum highest byte first; empty content, whose sum is 1, ends in 00 00 00
    // 01.
    out.push_back(Bytes({quint8(adler >> 24), quint8(adler >> 16), quint8(adler >> 8), quint8(adler)}));
    return true;
}

bool TBackgroundDeflate::Deflate(void* zstream, TJob& job)
{
    auto& zs = *static_cast<z_stream*>(zstream);
    // The state is reused from job to job, so the reset must come before this chunk's dictionary
    // is set.
    if (deflateReset(&zs) != Z_OK)
        return false;
    if (!job.dictionary.empty() &&
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(job.dictionary.data()),
                             uInt(job.dictionary.size())) != Z_OK)
        return false;
    job.adler = adler32_z(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(job.input.data()),
                          job.input.size());
    // Room for all of it as a rule; the sync flush's empty stored block and
    // the last bits fit the margin, and more room is made when not.
    std::size_t room = deflateBound(&zs, uLong(job.input.size())) + 16;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[room]);
    std::size_t size = 0;
    zs.next_in = reinterpret_cast<Bytef*>(job.input.data());
    zs.avail_in = uInt(job.input.size());
    const int flush = job.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        if (size == room) {
            std::unique_ptr<unsigned char[]> more(new unsigned char[2 * room]);
            std::memcpy(more.get(), bytes.get(), size);
            bytes = std::move(more);
            room *= 2;
        }
        zs.next_out = bytes.get() + size;
        zs.avail_out = uInt(room - size);
        const int rc = deflate(&zs, flush);
        size = room - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only means no progress was possible with the room given; the next round
        // enlarges a full buffer.
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            return false;
        // A sync flush is through once zlib has taken everything and had room to spare.
        if (!job.last && zs.avail_in == 0 && zs.avail_out != 0)
            break;
    }
    job.output = TOutput{std::move(bytes), size};
    job.input = {};
    job.dictionary = {};
    return true;
}

void TBackgroundDeflate::Run()
{
    // compress2's parameters at level 1, without the zlib wrapper: Finish
    // puts one around all the chunks.
    z_stream zs{};
    bool ok = deflateInit2(&zs, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(ok ? &zs : nullptr, deflateEnd);
    for (;;) {
        TJob* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_abandon || m_taken < m_jobs.size(); });
            if (m_abandon)
                return;
            // The pointer outlives the lock: the deque holds owning pointers, and Finish clears
            // them only when no job is pending.
            job = m_jobs[m_taken++].get();
        }
        bool done = false;
        // Without a zlib state the worker still takes jobs and fails them, so that the owner's
        // waits end.
        if (ok) {
            try {
                done = Deflate(&zs, *job);
            } catch (const std::bad_alloc&) {
                done = false;
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            --m_pending;
            if (!done)
                m_failed = true;
        }
        m_room.notify_one();
    }
}

} // namespace Bo_ns
