#include "StreamCRC.h"

#include "QuorMemoryStream.h"

#include <QIODevice>

#include "Crc32.h"

namespace Bo_ns {

namespace {

// Continues a CRC over more bytes, one table step per byte.
quint32 Update(quint32 crc, const uchar* bytes, qint64 n)
{
    for (qint64 i = 0; i < n; ++i)
        crc = Crc32Table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

quint32 CrcOfRead(QIODevice* stream, qint64 count)
{
    quint32 crc = 0xFFFFFFFFu;
    if (auto* mem = dynamic_cast<TQuorMemoryStream*>(stream)) {
        const qint64 pos = mem->pos();
        const qint64 n = qBound<qint64>(0, count, mem->size() - pos);
        crc = Update(crc, reinterpret_cast<const uchar*>(mem->Memory() + pos), n);
        mem->seek(pos + n);
        return ~crc;
    }
    // Other streams are read in chunks of 256 bytes.
    uchar chunk[256];
    while (count > 0) {
        const qint64 n = stream->read(reinterpret_cast<char*>(chunk), qMin<qint64>(count, sizeof chunk));
        if (n <= 0)
            break;
        crc = Update(crc, chunk, n);
        count -= n;
    }
    return ~crc;
}

} // namespace

quint32 CalcStreamCRC32(QIODevice* stream, qint64 count)
{
    if (!stream)
        return 0;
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
