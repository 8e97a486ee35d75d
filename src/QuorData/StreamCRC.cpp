/*
 * Runs a CRC-32 over part of a stream or over a text's code units. Both stream functions share one
 * reader that starts at the current position and leaves it behind the bytes read; the range
 * variant adds a seek there and back.
 */
#include "StreamCRC.h"

#include "QuorMemoryStream.h"

#include <QIODevice>

#include "Crc32.h"

#include <vector>

namespace Bo_ns {

namespace {

quint32 CrcOfRead(QIODevice* stream, qint64 count)
{
    if (auto* mem = dynamic_cast<TQuorMemoryStream*>(stream)) {
        const qint64 pos = mem->pos();
        // A count past the end is cut to what is left: at position 90 of 100 bytes, a count of 20
        // covers 10.
        const qint64 n = qBound<qint64>(0, count, mem->size() - pos);
        const quint32 crc = Crc32Buffer(mem->Memory() + pos, size_t(n));
        mem->seek(pos + n);
        return crc;
    }
    // Other streams are read in chunks of 64 KiB.
    std::vector<char> chunk(size_t(qBound<qint64>(1, count, qint64(65536))));
    quint32 crc = 0;
    while (count > 0) {
        const qint64 n = stream->read(chunk.data(), qMin<qint64>(count, qint64(chunk.size())));
        // An early end or a read error is not reported: the result is then the CRC of the bytes
        // received.
        if (n <= 0)
            break;
        crc = Crc32Update(crc, chunk.data(), size_t(n));
        count -= n;
    }
    return crc;
}

} // namespace

quint32 Utf16CRC32(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return Crc32Buffer(bytes.constData(), size_t(bytes.size()));
}

quint32 CalcStreamCRC32(QIODevice* stream, qint64 count)
{
    if (!stream)
        return 0;
    // Zero or less means the rest only here; the range variant then covers no bytes.
    if (count <= 0)
        count = stream->size() - stream->pos();
    return CrcOfRead(stream, count);
}

quint32 CalcStreamRangeCRC32(QIODevice* stream, qint64 from, qint64 count)
{
    if (!stream)
        return 0;
    const qint64 pos = stream->pos();
    stream->seek(from);
    const quint32 crc = CrcOfRead(stream, count);
    stream->seek(pos);
    return crc;
}

} // namespace Bo_ns
