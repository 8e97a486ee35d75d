#pragma once
// Every block format a database entry is stored in, full and values-only, and
// a round trip of one object through one of them.
#include "HWTestObjects.h"

#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary.h"

#include <ostream>

namespace hwtest {

enum class TStreamKind { Binary, BigBinary, Binary32, XML };

struct TStreamFormat
{
    TStreamKind kind;
    quint16 flags;
};

inline std::ostream& operator<<(std::ostream& out, const TStreamFormat& format)
{
    const char* names[] = {"binary", "big binary", "binary32", "xml"};
    return out << names[int(format.kind)] << (format.flags & bffValuesOnly ? ", values only" : "");
}

inline const TStreamFormat AllStreamFormats[] = {
    {TStreamKind::Binary, 0},    {TStreamKind::BigBinary, 0},    {TStreamKind::Binary32, 0},
    {TStreamKind::XML, 0},       {TStreamKind::Binary, bffValuesOnly}, {TStreamKind::BigBinary, bffValuesOnly},
    {TStreamKind::Binary32, bffValuesOnly}, {TStreamKind::XML, bffValuesOnly},
};

// The formats whose block IDs take 32 bits: children keyed by a name hash
// (resources, relations) need them; the database file is written in binary32.
inline const TStreamFormat WideIDStreamFormats[] = {
    {TStreamKind::Binary32, 0},
    {TStreamKind::XML, 0},
    {TStreamKind::Binary32, bffValuesOnly},
    {TStreamKind::XML, bffValuesOnly},
};

inline std::unique_ptr<TBlockFilter> MakeStreamFilter(const TStreamFormat& format, QIODevice* stream)
{
    switch (format.kind) {
    case TStreamKind::Binary:
        return std::make_unique<TBinaryFilter>(stream, format.flags, &g_HWDBVersion);
    case TStreamKind::BigBinary:
        return std::make_unique<TBigBinaryFilter>(stream, format.flags, &g_HWDBVersion);
    case TStreamKind::Binary32:
        return std::make_unique<TBinaryFilter32>(stream, format.flags, &g_HWDBVersion);
    case TStreamKind::XML:
        break;
    }
    return std::make_unique<TXMLFilter>(stream, format.flags, &g_HWDBVersion);
}

// Writes the source and reads the bytes into the target.
inline void RoundTrip(IBlockObject* source, IBlockObject* target, const TStreamFormat& format)
{
    TQuorMemoryStream stream;
    stream.open(QIODevice::ReadWrite);
    EXPECT_LE(MakeStreamFilter(format, &stream)->Write(u"HWI", source), 0);
    stream.seek(0);
    EXPECT_LE(MakeStreamFilter(format, &stream)->Read(u"HWI", target), 0);
}

} // namespace hwtest
