#pragma once
// The CRC-32 of the block streams (reflected polynomial 0xEDB88320, initial
// value 0xFFFFFFFF, final complement) computed over a range of a stream.

#include <QtGlobal>

class QIODevice;

namespace Bo_ns {

// The CRC of count bytes from the stream's position (0: the rest of the
// stream); the position ends behind the bytes read.
quint32 CalcStreamCRC32(QIODevice* stream, qint64 count);

// The CRC of count bytes from position from; the stream's position is kept.
quint32 CalcStreamRangeCRC32(QIODevice* stream, qint64 from, qint64 count);

} // namespace Bo_ns
