#pragma once
// The trailer of a device update file: the image, then three big-endian words (file version, file
// type, and the CRC-32 of every byte before the CRC word itself).
#include <QString>

#include <cstdint>

class TQuorFileCRC
{
public:
    static constexpr int kTrailerSize = 12;

    struct TTrailer
    {
        bool Valid = false;
        std::uint32_t Version = 0;  // major number in the high byte
        std::uint32_t FileType = 0; // see the update file types of the maintenance tool
    };

    // Reads the whole file. Valid when it could be read completely, holds at least the trailer and
    // its last word is the CRC-32 of the rest; version and type are 0 unless valid.
    static TTrailer ReadFileTrailer(const QString &path);
    // The same for bytes already in memory.
    static TTrailer ReadTrailer(const QByteArray &bytes);
};
