/*
 * Loads an update file into memory and accepts its closing words as a trailer only when the CRC
 * matches everything before it; any failure yields a default TTrailer with Valid false.
 */
#include "TQuorFileCRC.h"

#include "Crc32.h"

#include <QFile>
#include <QtEndian>

TQuorFileCRC::TTrailer TQuorFileCRC::ReadFileTrailer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A file that changed size while we read it is not the file that was checked.
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
        return {};
    return ReadTrailer(bytes);
}

TQuorFileCRC::TTrailer TQuorFileCRC::ReadTrailer(const QByteArray &bytes)
{
    if (bytes.size() < kTrailerSize)
        return {};
    const auto *end = reinterpret_cast<const uchar *>(bytes.constData() + bytes.size());
    const std::uint32_t crc = qFromBigEndian<quint32>(end - 4);
    // In a 100-byte file the CRC covers bytes 0 to 95, so the version at 88 and the type at 92 are
    // covered too.
    if (Crc32Buffer(bytes.constData(), std::size_t(bytes.size() - 4)) != crc)
        return {};
    TTrailer trailer;
    trailer.Valid = true;
    trailer.Version = qFromBigEndian<quint32>(end - 12);
    trailer.FileType = qFromBigEndian<quint32>(end - 8);
    return trailer;
}
