/*
 * Reads, checks and rewrites the big-endian header at the start of a binary stream whose last four
 * bytes hold a CRC over the bytes before them. The readers fetch the raw bytes, decode them into
 * the record and test the CRC last, so a record may be filled although the answer is false. The
 * position is put back after each look, so a caller can inspect a stream without losing its place.
 * The update works the other way and ends by reading back what it wrote.
 */
#include "StreamHeader.h"

#include "ByteOrder.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"
#include "StreamCRC.h"

#include <QFile>

#include <cstring>

namespace Bo_ns {

namespace {

// The CRC covers everything but its own four bytes: in a 36-byte stream, bytes 0 to 31 are summed
// and compared with bytes 32 to 35, high byte first.
bool CrcMatches(QIODevice* stream)
{
    const qint64 size = stream->size();
    if (size < 4)
        return false;
    uchar stored[4];
    const qint64 pos = stream->pos();
    stream->seek(size - 4);
    const bool got = stream->read(reinterpret_cast<char*>(stored), 4) == 4;
    stream->seek(pos);
    return got && CalcStreamRangeCRC32(stream, 0, size - 4) == GetBigEndian<quint32>(stored);
}

void Decode(TStreamHeader& h, const uchar* b)
{
    std::memcpy(h.FileID, b, 4);
    h.FileVersion = GetBigEndian<quint32>(b + 4);
    h.WriteTime = GetBigEndian<quint32>(b + 8);
    h.LowestSoftwareVersion = GetBigEndian<quint32>(b + 12);
    h.LowestFirmwareVersion = GetBigEndian<quint32>(b + 16);
}

bool ReadHeaderBytes(QIODevice* stream, uchar* bytes, qint64 length, const char* who)
{
    // A null stream counts as size -1, which the trace then shows; a short stream shows its real
    // size.
    const qint64 size = stream ? stream->size() : -1;
    if (!stream || size < length) {
        internal::Trace(0x102, QStringLiteral("%1::ReadStreamHeader -> got invalid stream-pointer(0x%2) or "
                                              "stream-len(%3)!")
                                   .arg(QLatin1String(who))
                                   .arg(quintptr(stream), 8, 16, QLatin1Char('0'))
                                   .arg(size));
        return false;
    }
    const qint64 pos = stream->pos();
    stream->seek(0);
    const bool ok = stream->read(reinterpret_cast<char*>(bytes), length) == length;
    stream->seek(pos);
    return ok;
}

} // namespace

bool ReadStreamHeader(TStreamHeader& header, QIODevice* stream, bool checkCRC)
{
    uchar bytes[20];
    if (!ReadHeaderBytes(stream, bytes, 20, "BF-Bin"))
        return false;
    Decode(header, bytes);
    // Nothing here compares FileID or the versions with expected values; that is left to the
    // caller.
    if (checkCRC && !CrcMatches(stream)) {
        internal::Trace(0x102, QStringLiteral("BF-Bin::ReadStreamHeader -> CRC failed!"));
        return false;
    }
    return true;
}

bool ReadStreamHeader(TStreamHeader32& header, QIODevice* stream)
{
    uchar bytes[32];
    if (!ReadHeaderBytes(stream, bytes, 32, "BF-BigBin"))
        return false;
    Decode(header, bytes);
    header.RootID = GetBigEndian<quint32>(bytes + 20);
    header.RootOptions = GetBigEndian<quint32>(bytes + 24);
    header.RootSize = GetBigEndian<quint32>(bytes + 28);
    if (!CrcMatches(stream)) {
        internal::Trace(0x102, QStringLiteral("BF-BigBin::ReadStreamHeader -> CRC failed!"));
        return false;
    }
    return true;
}

bool LoadStreamHeader(TStreamHeader32& header, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        internal::Trace(0x102, QStringLiteral("BF-BigBin::LoadStreamHeader -> could not open file(%1): %2")
                                   .arg(fileName, file.errorString()));
        return false;
    }
    // The whole file is loaded, not just 32 bytes, because the CRC check needs every byte up to
    // the end.
    TQuorMemoryStream memory(65536);
    memory.write(file.readAll());
    memory.seek(0);
    return ReadStreamHeader(header, &memory);
}

bool UpdateStreamHeader(TStreamHeader32& header, QIODevice* stream)
{
    // The CRC overwrites the last four bytes: a stream without room for the
    // header and its CRC is left alone.
    if (!stream || stream->size() < 36)
        return false;
    const qint64 pos = stream->pos();
    uchar bytes[32];
    std::memcpy(bytes, header.FileID, 4);
    PutBigEndian<quint32>(header.FileVersion, bytes + 4);
    PutBigEndian<quint32>(header.WriteTime, bytes + 8);
    PutBigEndian<quint32>(header.LowestSoftwareVersion, bytes + 12);
    PutBigEndian<quint32>(header.LowestFirmwareVersion, bytes + 16);
    PutBigEndian<quint32>(header.RootID, bytes + 20);
    PutBigEndian<quint32>(header.RootOptions, bytes + 24);
    PutBigEndian<quint32>(header.RootSize, bytes + 28);
    stream->seek(0);
    bool ok = stream->write(reinterpret_cast<const char*>(bytes), 32) == 32;
    const qint64 size = stream->size();
    uchar crc[4];
    // Calculated only once the new header is in the stream, since those 32 bytes are part of the
    // range; the other order would store a CRC of the old header.
    PutBigEndian<quint32>(CalcStreamRangeCRC32(stream, 0, size - 4), crc);
    stream->seek(size - 4);
    ok = ok && stream->write(reinterpret_cast<const char*>(crc), 4) == 4;
    stream->seek(pos);
    // Reading back fills the record again from the stream and checks the CRC just stored, so true
    // means both were found there as written.
    return ok && ReadStreamHeader(header, stream);
}

} // namespace Bo_ns
