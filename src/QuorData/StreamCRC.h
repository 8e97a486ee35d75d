#pragma once
// The CRC-32 of the block streams (reflected polynomial 0xEDB88320, initial
// value 0xFFFFFFFF, final complement) computed over a range of a stream.

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace Bo_ns {

// The CRC of count bytes from the stream's position (0: the rest of the
// stream); the position ends behind the bytes read.
quint32 CalcStreamCRC32(QIODevice* stream, qint64 count);

// The CRC of count bytes from position from; the stream's position is kept.
quint32 CalcStreamRangeCRC32(QIODevice* stream, qint64 from, qint64 count);

// The same CRC over a text's UTF-16 code units, low byte first, without terminator (the empty
// text gives 0): the keys of names and property sets.
quint32 Utf16CRC32(const QString& text);

} // namespace Bo_ns
