#pragma once
// The one place where numbers of the binary block formats meet their byte
// order: every multi-byte number in a block stream is big-endian.

#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <type_traits>

namespace Bo_ns {

template <class T> inline void PutBigEndian(T value, uchar* dest)
{
    static_assert(std::is_integral_v<T>);
    qToBigEndian<T>(value, dest);
}

template <class T> inline T GetBigEndian(const uchar* src)
{
    static_assert(std::is_integral_v<T>);
    return qFromBigEndian<T>(src);
}

// Doubles travel as their IEEE 754 bytes, most significant first.
inline void PutBigEndianDouble(double value, uchar* dest)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToBigEndian<quint64>(bits, dest);
}

inline double GetBigEndianDouble(const uchar* src)
{
    const quint64 bits = qFromBigEndian<quint64>(src);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A number stored in 0, 1, 2 or 4 bytes (the widths of the item-ID converters); any other
// size counts as 4.
inline void PutBigEndianSized(quint32 value, quint32 size, uchar* dest)
{
    switch (size) {
    case 0:
        break;
    case 1:
        dest[0] = uchar(value);
        break;
    case 2:
        PutBigEndian(quint16(value), dest);
        break;
    default:
        PutBigEndian(value, dest);
        break;
    }
}

inline quint32 GetBigEndianSized(quint32 size, const uchar* src)
{
    switch (size) {
    case 0:
        return 0;
    case 1:
        return src[0];
    case 2:
        return GetBigEndian<quint16>(src);
    default:
        return GetBigEndian<quint32>(src);
    }
}

} // namespace Bo_ns
