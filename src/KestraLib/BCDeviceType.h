#pragma once
// The device types that a device broadcast reports, with their display names.

#include <QString>

#include <cstdint>

namespace Kestralib_ns {

using TBCDeviceType = uint8_t;

// The type of device records decoded from older-generation device-info messages.
inline constexpr TBCDeviceType kBCDeviceTypeV5 = 42;
// The type of device records built for virtual broadcasts.
inline constexpr TBCDeviceType kBCDeviceTypeConnLost = 255;

// Display name of a type; "(unknown)" for codes without a name of their own.
QString BCDeviceTypeName(TBCDeviceType type);

} // namespace Kestralib_ns
