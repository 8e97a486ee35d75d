// The deflater behind large compressed blocks: whatever the number of workers
// and however the content is handed over, the result is one zlib stream of
// level 1 that inflates to the content, as small as compress2's.

#include "BackgroundDeflate.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

using Bo_ns::TBackgroundDeflate;

namespace {

QByteArray Joined(const std::vector<TBackgroundDeflate::TOutput>& pieces)
{
    QByteArray bytes;
    for (const TBackgroundDeflate::TOutput& piece : pieces)
        bytes.append(reinterpret_cast<const char*>(piece.bytes.get()), qsizetype(piece.size));
    return bytes;
}

// Deflates content fed in pieces of `cut` bytes (the last given to Finish).
QByteArray Deflated(const QByteArray& content, int workers, qsizetype cut)
{
    TBackgroundDeflate deflater(workers);
    EXPECT_TRUE(deflater.IsRunning());
    qsizetype at = 0;
    while (content.size() - at > cut) {
        deflater.Feed(content.constData() + at, cut);
        at += cut;
    }
    std::vector<TBackgroundDeflate::TOutput> out;
    EXPECT_TRUE(deflater.Finish(content.constData() + at, content.size() - at, out));
    return Joined(out);
}

QByteArray Compress2(const QByteArray& content)
{
    std::vector<Bytef> bytes(compressBound(uLong(content.size())));
    uLongf length = uLongf(bytes.size());
    EXPECT_EQ(compress2(bytes.data(), &length, reinterpret_cast<const Bytef*>(content.constData()),
                        uLong(content.size()), 1),
              Z_OK);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(length));
}

// zlib's own one-shot inflate: it checks the header and the Adler-32 as well.
QByteArray Inflated(const QByteArray& stream, qsizetype length)
{
    QByteArray content(length, Qt::Uninitialized);
    uLongf size = uLongf(length);
    if (uncompress(reinterpret_cast<Bytef*>(content.data()), &size, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size())) != Z_OK ||
        size != uLongf(length))
        return QByteArray("not inflated");
    return content;
}

// A 12 KB block of noise repeated: matches reach back across every chunk
// boundary, and without them each chunk would cost another 12 KB.
QByteArray Repeats(qsizetype length)
{
    QByteArray block(12 * 1024, Qt::Uninitialized);
    quint32 state = 99;
    for (char& c : block) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    QByteArray content;
    while (content.size() < length)
        content += block;
    content.truncate(length);
    return content;
}

} // namespace

TEST(BackgroundDeflate, ContentOfSeveralChunksIsOneStreamWhateverTheWorkersAndCuts)
{
    const QByteArray content = Repeats(3 * TBackgroundDeflate::Chunk + 12345);
    const QByteArray one = Deflated(content, 1, 1 << 20);
    EXPECT_TRUE(one.startsWith("\x78\x01"));
    EXPECT_TRUE(Inflated(one, content.size()) == content);
    EXPECT_TRUE(Deflated(content, 4, 300007) == one);
    EXPECT_TRUE(Deflated(content, 2, 5 * TBackgroundDeflate::Chunk) == one);
    // Each chunk is primed with the end of the one before it.
    const QByteArray reference = Compress2(content);
    EXPECT_LE(one.size(), reference.size() + 4 * 64) << "compress2 makes " << reference.size();
}

TEST(BackgroundDeflate, ContentOfOneChunkIsCompress2sStream)
{
    struct Case
    {
        const char* name;
        qsizetype length;
    };
    const Case cases[] = {{"nothing", 0}, {"a little", 1000}, {"exactly one chunk", TBackgroundDeflate::Chunk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray content = Repeats(c.length);
        EXPECT_TRUE(Deflated(content, 2, 70000) == Compress2(content));
    }
}

TEST(BackgroundDeflate, ContentEndingOnAChunkBoundaryInflates)
{
    const QByteArray content = Repeats(2 * TBackgroundDeflate::Chunk);
    const QByteArray stream = Deflated(content, 3, TBackgroundDeflate::Chunk);
    EXPECT_TRUE(Inflated(stream, content.size()) == content);
}

// Under the sanitizers: no wait without end, nothing left behind.
TEST(BackgroundDeflate, ADeflaterDroppedWhileItWorksStopsItsWorkers)
{
    const QByteArray content = Repeats(5 * TBackgroundDeflate::Chunk);
    TBackgroundDeflate deflater(2);
    deflater.Feed(content.constData(), content.size());
}
