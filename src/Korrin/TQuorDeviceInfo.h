#pragma once
// What a device tells of itself when asked for its information block: five 32-bit words in this
// order. Each transfer starts with a record of its own, zeroed but for its size.
#include <cstdint>

struct TQuorDeviceInfo
{
    static constexpr std::uint32_t kSize = 20;
    // An answer without the container version carries none: every container then differs.
    static constexpr std::int32_t kNoContainerVersion = -1;

    std::uint32_t Size = kSize;
    // 0: the device's logic controller is not ready.
    std::uint32_t ControllerType = 0;
    // Byte 3 major, byte 2 minor; byte 0 decides whether the version is compared at all.
    std::uint32_t FirmwareWord = 0;
    std::uint32_t FurtherWord = 0;
    std::int32_t ContainerVersion = 0;
};
