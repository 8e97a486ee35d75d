#include "BackgroundDeflate.h"

#include <zlib.h>

#include <limits>
#include <memory>
#include <system_error>
#include <utility>

namespace Bo_ns {

namespace {

using TOutput = TBackgroundDeflate::TOutput;
constexpr std::size_t OutputPiece = TBackgroundDeflate::OutputPiece;

// One piece through deflate, straight into the output pieces; the last piece
// of input ends the stream.
bool DeflatePiece(z_stream& zs, const char* data, qint64 n, bool last, std::vector<TOutput>& out)
{
    const auto* next = reinterpret_cast<const Bytef*>(data);
    qint64 left = n;
    for (;;) {
        if (zs.avail_in == 0 && left > 0) {
            const uInt take = uInt(qMin<qint64>(left, std::numeric_limits<uInt>::max()));
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = take;
            next += take;
            left -= take;
        }
        if (out.empty() || out.back().size == OutputPiece) {
            // Not cleared: deflate fills what it reports.
            out.push_back(TOutput{std::unique_ptr<unsigned char[]>(new unsigned char[OutputPiece]), 0});
        }
        TOutput& piece = out.back();
        zs.next_out = piece.bytes.get() + piece.size;
        zs.avail_out = uInt(OutputPiece - piece.size);
        const int flush = last && left == 0 ? Z_FINISH : Z_NO_FLUSH;
        const int rc = deflate(&zs, flush);
        piece.size = OutputPiece - zs.avail_out;
        if (rc == Z_STREAM_END)
            return true;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            return false;
        // Without the finish, a piece is through once zlib has taken all of it
        // and had room to spare.
        if (flush == Z_NO_FLUSH && zs.avail_in == 0 && left == 0 && zs.avail_out != 0)
            return true;
    }
}

} // namespace

TBackgroundDeflate::TBackgroundDeflate()
{
    try {
        m_worker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: IsRunning tells the owner to deflate itself.
    }
}

TBackgroundDeflate::~TBackgroundDeflate()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_abandon = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void TBackgroundDeflate::Feed(const char* data, qint64 n)
{
    if (n <= 0)
        return;
    std::vector<char> piece(data, data + n);
    std::unique_lock<std::mutex> guard(m_lock);
    m_room.wait(guard, [this] { return m_done || int(m_pieces.size()) < MaxQueued; });
    if (m_done)
        return; // failed: Finish says so
    m_pieces.push_back(std::move(piece));
    guard.unlock();
    m_wake.notify_one();
}

bool TBackgroundDeflate::Finish(const char* data, qint64 n, std::vector<TOutput>& out)
{
    Feed(data, n);
    std::unique_lock<std::mutex> guard(m_lock);
    m_finishing = true;
    m_wake.notify_one();
    m_room.wait(guard, [this] { return m_done; });
    if (m_failed)
        return false;
    out = std::move(m_out);
    return true;
}

void TBackgroundDeflate::Run()
{
    // compress2's parameters at level 1: zlib's defaults otherwise.
    z_stream zs{};
    bool ok = deflateInit(&zs, 1) == Z_OK;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(ok ? &zs : nullptr, deflateEnd);
    try {
        for (;;) {
            std::vector<char> piece;
            bool last = false;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_wake.wait(lock, [this] { return m_abandon || m_finishing || !m_pieces.empty(); });
                if (m_abandon || !ok)
                    break;
                if (!m_pieces.empty()) {
                    piece = std::move(m_pieces.front());
                    m_pieces.pop_front();
                }
                last = m_finishing && m_pieces.empty();
            }
            m_room.notify_one();
            ok = DeflatePiece(zs, piece.data(), qint64(piece.size()), last, m_out);
            if (!ok || last)
                break;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failed = !ok;
        m_done = true;
    }
    m_room.notify_all();
}

} // namespace Bo_ns
