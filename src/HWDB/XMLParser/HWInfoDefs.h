#pragma once
// Marker values and the name rule shared by every part of the hardware database.
#include <QString>
#include <QtGlobal>

namespace Hwinfo_ns {

// No value: undefined, not found.
inline constexpr qint32 HWUndefined = 0x7FFFFFFF;
// Not set: the default, written "/" in the XML sources.
inline constexpr qint32 HWNotSet = 0x7FFFFFFA;
// Wildcard, written "*" in the XML sources (unlimited as a link capacity).
inline constexpr qint32 HWWildcard = 0x7FFFFFFE;

// A name as the database compares it: leading "$" dropped, upper case.
QString HWNormaliseName(const QString& name);

// The ID of a name: CRC-32 over the UTF-16LE code units of the normalised
// name, without terminator (the empty name gives 0).
quint32 HWStrToID(const QString& name);

// CRC-32 over the UTF-16LE code units of a text as it is, without terminator.
quint32 HWUtf16Crc32(const QString& text);

// The text of an ID without a known name: "Unknown String Hash: " and the ID
// as 8 upper-case hexadecimal digits.
QString HWUnknownHashText(quint32 id);

} // namespace Hwinfo_ns
