#pragma once
// Byte helpers of the wire records: byte-order swaps and the byte arrays that
// stand in for automation VARIANTs.

#include <QByteArray>
#include <QVariant>
#include <QtEndian>

#include <cstdint>

namespace Kestralib_ns {

inline uint16_t Swap16(uint16_t value) { return qbswap(value); }
inline uint32_t Swap32(uint32_t value) { return qbswap(value); }
inline uint64_t Swap64(uint64_t value) { return qbswap(value); }

// Consumes an "in" VARIANT: copies its byte array into bytes and clears it,
// whatever it held. False when it held no byte array.
bool TakeVariantBytes(QVariant &variant, QByteArray &bytes);

} // namespace Kestralib_ns
