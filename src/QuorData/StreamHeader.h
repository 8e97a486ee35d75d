#pragma once
// Looking at a binary stream's header (file kind, versions, write time) and
// checking its CRC before a filter is chosen, and rewriting the header of a
// 32-bit project stream.

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace Bo_ns {

// The 20 bytes a binary stream begins with; numbers in host order once read.
struct TStreamHeader
{
    char FileID[4] = {};
    quint32 FileVersion = 0;
    quint32 WriteTime = 0;
    quint32 LowestSoftwareVersion = 0;
    quint32 LowestFirmwareVersion = 0;
};

// The stream header followed by the header of a 32-bit stream's root block.
struct TStreamHeader32 : TStreamHeader
{
    quint32 RootID = 0;
    quint32 RootOptions = 0;
    quint32 RootSize = 0;
};

bool ReadStreamHeader(TStreamHeader& header, QIODevice* stream, bool checkCRC);
// The CRC is always checked.
bool ReadStreamHeader(TStreamHeader32& header, QIODevice* stream);
bool LoadStreamHeader(TStreamHeader32& header, const QString& fileName);
// Writes the record over the first 32 bytes and renews the trailing CRC.
bool UpdateStreamHeader(TStreamHeader32& header, QIODevice* stream);

} // namespace Bo_ns
